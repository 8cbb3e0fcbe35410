#include "cubic_approximation.h"

#include "sampling.h"

#include <algorithm>
#include <vector>

namespace {

using nmtlib::CubicPiece;

IwVector3d BezierPoint(const CubicPiece& piece, double s) {
    const double r = 1.0 - s;
    return piece.control[0] * (r * r * r) + piece.control[1] * (3 * r * r * s) +
           piece.control[2] * (3 * r * s * s) + piece.control[3] * (s * s * s);
}

class CubicApproximation {
public:
    CubicApproximation(const IwCurve& curve, double tolerance, unsigned maxHalvings)
        : m_curve(curve), m_tolerance(tolerance), m_maxHalvings(maxHalvings) {}

    // Appends the pieces over [a, b], halving them until each lies within the tolerance of the
    // curve at its quarter points; 1001 when that takes more than the halvings allowed.
    long Approximate(double a, double b, std::vector<CubicPiece>& pieces) {
        Sample start;
        Sample end;
        if (const long status = m_curve.Evaluate(a, 1, 0, start.value); status != IW_SUCCESS)
            return status;
        if (const long status = m_curve.Evaluate(b, 1, 1, end.value); status != IW_SUCCESS)
            return status;
        return Approximate(a, start, b, end, 0, pieces);
    }

    double Achieved() const { return m_achieved; }

private:
    // A point of the curve with its first derivative.
    struct Sample {
        IwVector3d value[2];
    };

    // The same with the curve's point and derivative at a (from above) and b (from below)
    // already known; the middle is taken with its derivative so that the halves can reuse it.
    // A piece whose middle already misses the tolerance is halved without further checks.
    long Approximate(double a, const Sample& start, double b, const Sample& end, unsigned depth,
                     std::vector<CubicPiece>& pieces) {
        CubicPiece piece{a, b, {}};
        const double third = (b - a) / 3;
        piece.control[0] = start.value[0];
        piece.control[1] = start.value[0] + start.value[1] * third;
        piece.control[2] = end.value[0] - end.value[1] * third;
        piece.control[3] = end.value[0];
        const double m = 0.5 * (a + b);
        Sample middle;
        if (const long status = m_curve.Evaluate(m, 1, 0, middle.value); status != IW_SUCCESS)
            return status;
        double deviation = middle.value[0].DistanceBetween(BezierPoint(piece, 0.5));
        for (const double s : {0.25, 0.75}) {
            if (deviation > m_tolerance)
                break;
            IwVector3d point;
            if (const long status = m_curve.EvaluatePoint(a + s * (b - a), point);
                status != IW_SUCCESS)
                return status;
            deviation = std::max(deviation, point.DistanceBetween(BezierPoint(piece, s)));
        }
        if (deviation <= m_tolerance) {
            m_achieved = std::max(m_achieved, deviation);
            pieces.push_back(piece);
            return IW_SUCCESS;
        }
        if (depth >= m_maxHalvings)
            return IW_ERR_GENERAL;
        if (const long status = Approximate(a, start, m, middle, depth + 1, pieces);
            status != IW_SUCCESS)
            return status;
        return Approximate(m, middle, b, end, depth + 1, pieces);
    }

    const IwCurve& m_curve;
    double m_tolerance;
    unsigned m_maxHalvings;
    double m_achieved = 0.0;
};

} // namespace

namespace nmtlib {

long MakeCubicCurve(const IwContext& context, unsigned dim, const std::vector<CubicPiece>& pieces,
                    IwBSplineCurve*& curve) {
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = points.Add(pieces.front().control[0]);
    for (std::size_t i = 0; status == IW_SUCCESS && i < pieces.size(); ++i) {
        for (int k = 1; k <= 3 && status == IW_SUCCESS; ++k)
            status = points.Add(pieces[i].control[k]);
        if (status == IW_SUCCESS)
            status = knots.Add(pieces[i].a);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 ? 4 : 3);
    }
    if (status == IW_SUCCESS)
        status = knots.Add(pieces.back().b);
    if (status == IW_SUCCESS)
        status = multiplicities.Add(4);
    if (status != IW_SUCCESS)
        return status;
    return IwBSplineCurve::CreateCanonical(context, dim, 3, points, knots, multiplicities, nullptr,
                                           curve);
}

long ApproximateByCubics(const IwContext& context, const IwCurve& curve, const IwExtent1d& interval,
                         double tolerance, IwBSplineCurve*& result, double* achieved) {
    std::vector<double> breaks;
    if (const long status = CurveBreaks(curve, interval, breaks); status != IW_SUCCESS)
        return status;
    return ApproximateByCubics(context, curve, breaks, 12, tolerance, result, achieved);
}

long ApproximateByCubics(const IwContext& context, const IwCurve& curve,
                         const std::vector<double>& breaks, unsigned maxHalvings, double tolerance,
                         IwBSplineCurve*& result, double* achieved) {
    CubicApproximation approximation(curve, tolerance, maxHalvings);
    std::vector<CubicPiece> pieces;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        if (const long status = approximation.Approximate(breaks[i], breaks[i + 1], pieces);
            status != IW_SUCCESS)
            return status;
    if (const long status = MakeCubicCurve(context, curve.GetDim(), pieces, result);
        status != IW_SUCCESS)
        return status;
    if (achieved)
        *achieved = approximation.Achieved();
    return IW_SUCCESS;
}

} // namespace nmtlib

#include "cubic_approximation.h"

#include "sampling.h"

#include <algorithm>
#include <cmath>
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

    // Appends the pieces over [a, b], each within the tolerance of the curve at its middle and
    // quarter points; 1001 when a piece would have to be shorter than (b - a) / 2^maxHalvings.
    // The pieces are sized from the deviation of the last one tried: a cubic Hermite piece
    // misses a smooth curve by about the fourth power of its length, so that the next length is
    // chosen to just meet the tolerance. The remainder of [a, b] is shared out evenly, so that
    // no short piece is left at the end. Consecutive pieces share the curve's derivative at
    // their joint, which makes them join smoothly.
    long Approximate(double a, double b, std::vector<CubicPiece>& pieces) {
        Sample start;
        Sample end;
        if (const long status = m_curve.Evaluate(a, 1, 0, start.value); status != IW_SUCCESS)
            return status;
        if (const long status = m_curve.Evaluate(b, 1, 1, end.value); status != IW_SUCCESS)
            return status;
        const double shortest = std::ldexp(b - a, -static_cast<int>(m_maxHalvings));
        double step = b - a;
        bool smooth = false;
        while (a < b) {
            const double remaining = b - a;
            const double count = std::ceil(remaining / step * (1.0 - 1e-9));
            const double next = count <= 1 ? b : a + remaining / count;
            Sample reached = end;
            if (next < b)
                if (const long status = m_curve.Evaluate(next, 1, 0, reached.value);
                    status != IW_SUCCESS)
                    return status;
            CubicPiece piece = Hermite(a, start, next, reached);
            piece.smoothStart = smooth;
            double deviation = 0.0;
            if (const long status = Deviation(piece, deviation); status != IW_SUCCESS)
                return status;
            const double length = next - a;
            // The length that would just meet the tolerance, with a margin.
            const double fitting =
                deviation > 0 ? 0.95 * length * std::sqrt(std::sqrt(m_tolerance / deviation))
                              : 4 * length;
            if (deviation <= m_tolerance) {
                m_achieved = std::max(m_achieved, deviation);
                pieces.push_back(piece);
                a = next;
                start = reached;
                smooth = true;
                step = std::clamp(fitting, 0.2 * length, 4 * length);
                continue;
            }
            if (length <= shortest * (1.0 + 1e-9))
                return IW_ERR_GENERAL;
            step = std::max(std::clamp(fitting, 0.1 * length, 0.5 * length), shortest);
        }
        return IW_SUCCESS;
    }

    double Achieved() const { return m_achieved; }

private:
    // A point of the curve with its first derivative.
    struct Sample {
        IwVector3d value[2];
    };

    // The cubic from a to b with the curve's points and derivatives there.
    static CubicPiece Hermite(double a, const Sample& start, double b, const Sample& end) {
        CubicPiece piece{a, b, {}};
        const double third = (b - a) / 3;
        piece.control[0] = start.value[0];
        piece.control[1] = start.value[0] + start.value[1] * third;
        piece.control[2] = end.value[0] - end.value[1] * third;
        piece.control[3] = end.value[0];
        return piece;
    }

    // The largest distance of the piece from the curve at its middle and quarter points; the
    // quarter points are left out once the middle misses the tolerance.
    long Deviation(const CubicPiece& piece, double& deviation) const {
        deviation = 0.0;
        for (const double s : {0.5, 0.25, 0.75}) {
            if (deviation > m_tolerance)
                break;
            IwVector3d point;
            if (const long status = m_curve.EvaluatePoint(piece.a + s * (piece.b - piece.a), point);
                status != IW_SUCCESS)
                return status;
            deviation = std::max(deviation, point.DistanceBetween(BezierPoint(piece, s)));
        }
        return IW_SUCCESS;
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
        // A smooth joint is a knot of multiplicity 2: the joint point then lies where the
        // B-spline puts it, between its neighbours in the ratio of the pieces' lengths, which is
        // where two pieces with the same derivative have it.
        const bool smoothEnd = i + 1 < pieces.size() && pieces[i + 1].smoothStart;
        for (int k = 1; k <= (smoothEnd ? 2 : 3) && status == IW_SUCCESS; ++k)
            status = points.Add(pieces[i].control[k]);
        if (status == IW_SUCCESS)
            status = knots.Add(pieces[i].a);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 ? 4 : pieces[i].smoothStart ? 2 : 3);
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

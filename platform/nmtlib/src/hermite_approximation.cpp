#include "hermite_approximation.h"

#include "sampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using nmtlib::HermitePiece;

// A point of the curve with its first m derivatives.
template <int m> struct Sample { IwVector3d value[m + 1]; };

// The Bezier control points of the piece from a to b with the curve's values and derivatives
// there: the cubic (m = 1) or quintic (m = 2) Hermite interpolant.
template <int m>
HermitePiece<m> Hermite(double a, const Sample<m>& start, double b, const Sample<m>& end) {
    HermitePiece<m> piece{a, b, {}};
    const double h = b - a;
    constexpr int n = HermitePiece<m>::degree;
    piece.control[0] = start.value[0];
    piece.control[n] = end.value[0];
    piece.control[1] = start.value[0] + start.value[1] * (h / n);
    piece.control[n - 1] = end.value[0] - end.value[1] * (h / n);
    if constexpr (m == 2) {
        // The second derivative of a quintic at an end is 20 times the second difference of its
        // first three control points over the squared length.
        const double bend = h * h / 20;
        piece.control[2] = start.value[0] + start.value[1] * (2 * h / n) + start.value[2] * bend;
        piece.control[3] = end.value[0] - end.value[1] * (2 * h / n) + end.value[2] * bend;
    }
    return piece;
}

IwVector3d BezierPoint(const HermitePiece<1>& piece, double s) {
    const double r = 1.0 - s;
    return piece.control[0] * (r * r * r) + piece.control[1] * (3 * r * r * s) +
           piece.control[2] * (3 * r * s * s) + piece.control[3] * (s * s * s);
}

IwVector3d BezierPoint(const HermitePiece<2>& piece, double s) {
    const double r = 1.0 - s;
    const double r2 = r * r;
    const double s2 = s * s;
    return piece.control[0] * (r2 * r2 * r) + piece.control[1] * (5 * r2 * r2 * s) +
           piece.control[2] * (10 * r2 * r * s2) + piece.control[3] * (10 * r2 * s2 * s) +
           piece.control[4] * (5 * r * s2 * s2) + piece.control[5] * (s2 * s2 * s);
}

template <int m> class HermiteApproximation {
public:
    HermiteApproximation(const IwCurve& curve, double tolerance, unsigned maxHalvings)
        : m_curve(curve), m_tolerance(tolerance * kCheckedShare), m_maxHalvings(maxHalvings) {}

    // Appends the pieces over [a, b], each within its share of the tolerance (kCheckedShare) of
    // the curve at its middle and quarter points; 1001 when a piece would have to be shorter than
    // (b - a) / 2^maxHalvings. The pieces are sized from the deviation of the last one tried: a
    // Hermite piece of degree 2m + 1 misses a smooth curve by about the (2m + 2)-th power of its
    // length, so that the next length is chosen to just meet the tolerance. The remainder of [a, b]
    // is shared out evenly, so that no short piece is left at the end. Consecutive pieces share the
    // curve's derivatives at their joint, which makes them join smoothly; so does the first with
    // the piece before it when smoothStart.
    long Approximate(double a, double b, bool smoothStart, std::vector<HermitePiece<m>>& pieces) {
        Sample<m> start;
        Sample<m> end;
        if (const long status = m_curve.Evaluate(a, m, 0, start.value); status != IW_SUCCESS)
            return status;
        if (const long status = m_curve.Evaluate(b, m, 1, end.value); status != IW_SUCCESS)
            return status;
        const double shortest = std::ldexp(b - a, -static_cast<int>(m_maxHalvings));
        double step = b - a;
        bool smooth = smoothStart;
        while (a < b) {
            const double remaining = b - a;
            const double count = std::ceil(remaining / step * (1.0 - 1e-9));
            const double next = count <= 1 ? b : a + remaining / count;
            Sample<m> reached = end;
            if (next < b)
                if (const long status = m_curve.Evaluate(next, m, 0, reached.value);
                    status != IW_SUCCESS)
                    return status;
            HermitePiece<m> piece = Hermite<m>(a, start, next, reached);
            piece.smoothStart = smooth;
            double deviation = 0.0;
            if (const long status = Deviation(piece, deviation); status != IW_SUCCESS)
                return status;
            const double length = next - a;
            // The length that would just meet the tolerance, with a margin.
            const double fitting =
                deviation > 0 ? 0.95 * length * Root(m_tolerance / deviation) : 4 * length;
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
    // The share of the tolerance that a piece may miss the curve by at its check points. A
    // quintic piece's deviation between them can exceed theirs where the curve's higher
    // derivatives vary across the piece, which the margin keeps within the tolerance.
    static constexpr double kCheckedShare = m == 1 ? 1.0 : 0.5;

    // The (2m + 2)-th root, by which a piece's length scales with its deviation.
    static double Root(double ratio) {
        if constexpr (m == 1)
            return std::sqrt(std::sqrt(ratio));
        else
            return std::cbrt(std::sqrt(ratio));
    }

    // The largest distance of the piece from the curve at its middle and quarter points; the
    // quarter points are left out once the middle misses the tolerance.
    long Deviation(const HermitePiece<m>& piece, double& deviation) const {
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

// The B-spline of dimension dim through Hermite pieces that join end to end (at least one): each
// interior joint a knot of multiplicity 2m + 1, so that the pieces keep their own end
// derivatives, or of multiplicity m + 1 where the later piece starts smoothly, which leaves the
// joint C^m. A smooth cubic joint drops the joint point; a smooth quintic one replaces the two
// control points next to the joint and the joint itself by the one point that the blossom of the
// joined pieces gives there.
template <int m>
long MakeHermiteCurve(const IwContext& context, unsigned dim,
                      const std::vector<HermitePiece<m>>& pieces, IwBSplineCurve*& curve) {
    constexpr int n = HermitePiece<m>::degree;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = points.Add(pieces.front().control[0]);
    for (std::size_t i = 0; status == IW_SUCCESS && i < pieces.size(); ++i) {
        const HermitePiece<m>& piece = pieces[i];
        const bool smoothEnd = i + 1 < pieces.size() && pieces[i + 1].smoothStart;
        // A smooth start's first m control points went into the joint point already.
        const int first = piece.smoothStart ? m : 1;
        for (int k = first; k <= (smoothEnd ? n - m : n) && status == IW_SUCCESS; ++k)
            status = points.Add(piece.control[k]);
        if constexpr (m == 2) {
            if (smoothEnd && status == IW_SUCCESS) {
                const double stretch = (pieces[i + 1].b - piece.a) / (piece.b - piece.a);
                status =
                    points.Add(piece.control[3] + (piece.control[4] - piece.control[3]) * stretch);
            }
        }
        if (status == IW_SUCCESS)
            status = knots.Add(piece.a);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 ? n + 1 : piece.smoothStart ? m + 1 : n);
    }
    if (status == IW_SUCCESS)
        status = knots.Add(pieces.back().b);
    if (status == IW_SUCCESS)
        status = multiplicities.Add(n + 1);
    if (status != IW_SUCCESS)
        return status;
    return IwBSplineCurve::CreateCanonical(context, dim, n, points, knots, multiplicities, nullptr,
                                           curve);
}

// smoothBreaks[i], when given, tells whether the curve's first m derivatives are continuous at
// breaks[i], so that the pieces may join smoothly there.
template <int m>
long ApproximateByHermitePieces(const IwContext& context, const IwCurve& curve,
                                const std::vector<double>& breaks,
                                const std::vector<bool>* smoothBreaks, unsigned maxHalvings,
                                double tolerance, IwBSplineCurve*& result, double* achieved) {
    HermiteApproximation<m> approximation(curve, tolerance, maxHalvings);
    std::vector<HermitePiece<m>> pieces;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const bool smoothStart = i > 0 && smoothBreaks && (*smoothBreaks)[i];
        if (const long status =
                approximation.Approximate(breaks[i], breaks[i + 1], smoothStart, pieces);
            status != IW_SUCCESS)
            return status;
    }
    if (const long status = MakeHermiteCurve(context, curve.GetDim(), pieces, result);
        status != IW_SUCCESS)
        return status;
    if (achieved)
        *achieved = approximation.Achieved();
    return IW_SUCCESS;
}

} // namespace

namespace nmtlib {

long MakeCubicCurve(const IwContext& context, unsigned dim, const std::vector<CubicPiece>& pieces,
                    IwBSplineCurve*& curve) {
    return MakeHermiteCurve(context, dim, pieces, curve);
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
    return ApproximateByHermitePieces<1>(context, curve, breaks, nullptr, maxHalvings, tolerance,
                                         result, achieved);
}

long ApproximateByQuintics(const IwContext& context, const IwCurve& curve,
                           const std::vector<double>& breaks, const std::vector<bool>& smoothBreaks,
                           unsigned maxHalvings, double tolerance, IwBSplineCurve*& result,
                           double* achieved) {
    return ApproximateByHermitePieces<2>(context, curve, breaks, &smoothBreaks, maxHalvings,
                                         tolerance, result, achieved);
}

} // namespace nmtlib

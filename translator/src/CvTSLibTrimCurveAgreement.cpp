// Whether a parameter-space trim curve and an edge curve describe the same boundary: a trim
// curve that follows its edge at the same parameters can be kept instead of dropping the edge
// onto the surface again.

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <vector>

namespace {

// The even steps each knot span of the trim curve is compared at: about kSamples over the
// curve, at least kFewestSteps and at most kStepsPerDegree times its degree in a span. The image
// of a span is smooth, so that a curve which leaves it shows between the steps; a curve of many
// spans, such as a dropped edge, has short spans that their ends and middles follow closely.
constexpr int kSamples = 32;
constexpr int kFewestSteps = 2;
constexpr int kStepsPerDegree = 4;
// Breaks held without growing the list: the ends and a few knots, all a straight edge has.
constexpr std::size_t kBreaksHeld = 8;
// Interval ends within this share of the interval's length are the same.
constexpr double kSameEnd = 1e-9;
// Parameter points this close (relative) to the surface's domain lie in it.
constexpr double kRounding = 1e-12;

// Appends the distinct knots of curve strictly inside interval to breaks. A B-spline of one span
// has none there, and is not asked for its knots.
long AddInnerKnots(const IwCurve& curve, const IwExtent1d& interval,
                   std::pmr::vector<double>& breaks) {
    const auto* spline = nmtlib::ObjectAs<const IwBSplineCurve>(&curve);
    if (spline != nullptr && spline->GetNumberControlPoints() == spline->GetDegree() + 1)
        return 1000;
    IwTA<double> knots;
    if (const long status = curve.GetKnots(knots, nullptr); status != 1000)
        return status;
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        if (knots[i] > interval.GetMin() && knots[i] < interval.GetMax())
            breaks.push_back(knots[i]);
    return 1000;
}

// Whether curve is straight between its knots: degree 1 and unweighted.
bool IsPiecewiseStraight(const IwCurve& curve) {
    return curve.GetDegree() == 1 && !curve.IsRational();
}

// A B-spline's ends as it gives them, for the points asked exactly there: a straight one reads
// them from its control points instead of evaluating itself.
class CurveEnds {
public:
    void Read(const IwCurve& curve) {
        const auto* spline = nmtlib::ObjectAs<const IwBSplineCurve>(&curve);
        double t0 = 0.0;
        double t1 = 0.0;
        m_read = spline != nullptr && spline->GetEnds(m_start, t0, m_end, t1) == IW_SUCCESS;
        m_interval = IwExtent1d(t0, t1);
    }

    // The point of curve (the one read) at t.
    long PointAt(const IwCurve& curve, double t, IwVector3d& point) const {
        if (m_read && (t == m_interval.GetMin() || t == m_interval.GetMax())) {
            point = t == m_interval.GetMin() ? m_start : m_end;
            return IW_SUCCESS;
        }
        return curve.EvaluatePoint(t, point);
    }

private:
    bool m_read = false;
    IwExtent1d m_interval;
    IwVector3d m_start;
    IwVector3d m_end;
};

// The points a trim curve is compared with its edge at, and the comparison at each.
class Agreement {
public:
    Agreement(const IwCurve& uvCurve, const IwSurface& surface, const IwCurve& curve,
              double tolerance)
        : m_uvCurve(uvCurve), m_surface(surface), m_curve(curve), m_tolerance(tolerance),
          m_own(uvCurve.GetNaturalInterval()), m_domain(surface.GetNaturalUVDomain()) {}

    // Whether the comparison may be made at the breaks of both curves only: the surface carries
    // straight lines to straight lines at proportional parameters and both curves are straight
    // between their knots. The distance between the two images is then a convex function of the
    // parameter between consecutive breaks, largest at one of them. Both curves' ends, where
    // the comparison starts and stops, are then read once.
    bool ReadAffine() {
        const auto* spline = nmtlib::ObjectAs<const IwBSplineSurface>(&m_surface);
        m_affine = spline != nullptr && IsPiecewiseStraight(m_uvCurve) &&
                   IsPiecewiseStraight(m_curve) && spline->GetAffineFrame(m_origin, m_du, m_dv);
        if (m_affine) {
            m_uvEnds.Read(m_uvCurve);
            m_curveEnds.Read(m_curve);
        }
        return m_affine;
    }

    // Whether the trim curve's point at t lies in the surface's domain, beyond rounding, and its
    // surface point within tolerance of the edge curve's point at t. A point that cannot be
    // evaluated says as much as a point off the curve.
    bool At(double t) const {
        IwVector3d uv;
        IwVector3d onSurface;
        IwVector3d onCurve;
        if (m_uvEnds.PointAt(m_uvCurve, std::clamp(t, m_own.GetMin(), m_own.GetMax()), uv) != 1000)
            return false;
        const IwVector2d at(uv.x, uv.y);
        if (!m_domain.Contains(at, kRounding * (1.0 + at.Length())))
            return false;
        const IwVector2d in = m_domain.ClampPoint2d(at);
        if (m_affine)
            onSurface = m_origin + m_du * Share(m_domain.GetUInterval(), in.x) +
                        m_dv * Share(m_domain.GetVInterval(), in.y);
        else if (m_surface.EvaluatePoint(in, onSurface) != 1000)
            return false;
        return m_curveEnds.PointAt(m_curve, t, onCurve) == 1000 &&
               onSurface.DistanceBetween(onCurve) <= m_tolerance;
    }

private:
    // Where value lies in interval: 0 at its start, 1 at its end.
    static double Share(const IwExtent1d& interval, double value) {
        return (value - interval.GetMin()) / interval.GetLength();
    }

    const IwCurve& m_uvCurve;
    const IwSurface& m_surface;
    const IwCurve& m_curve;
    const double m_tolerance;
    const IwExtent1d m_own;
    const IwExtent2d m_domain;
    bool m_affine = false;
    IwVector3d m_origin;
    IwVector3d m_du;
    IwVector3d m_dv;
    CurveEnds m_uvEnds;
    CurveEnds m_curveEnds;
};

} // namespace

long CvTSLibTrimmingTools::IsUVCurveAlongCurve(const IwCurve& uvCurve, const IwSurface& surface,
                                               const IwCurve& curve, const IwExtent1d& interval,
                                               double tolerance, bool& along) {
    along = false;
    const IwExtent1d own = uvCurve.GetNaturalInterval();
    const double slack = kSameEnd * interval.GetLength();
    if (interval.IsEmpty() || std::abs(own.GetMin() - interval.GetMin()) > slack ||
        std::abs(own.GetMax() - interval.GetMax()) > slack)
        return 1000;
    Agreement agreement(uvCurve, surface, curve, tolerance);
    // The breaks live on the stack while they fit, as a straight edge's do.
    alignas(double) std::byte room[kBreaksHeld * sizeof(double)];
    std::pmr::monotonic_buffer_resource held(room, sizeof(room));
    std::pmr::vector<double> breaks(&held);
    breaks.reserve(kBreaksHeld);
    breaks.push_back(interval.GetMin());
    if (const long status = AddInnerKnots(uvCurve, interval, breaks); status != 1000)
        return status;
    if (agreement.ReadAffine()) {
        if (const long status = AddInnerKnots(curve, interval, breaks); status != 1000)
            return status;
        breaks.push_back(interval.GetMax());
        std::sort(breaks.begin(), breaks.end());
        along = std::all_of(breaks.begin(), std::unique(breaks.begin(), breaks.end()),
                            [&](double t) { return agreement.At(t); });
        return 1000;
    }
    breaks.push_back(interval.GetMax());
    const int most =
        std::max(kFewestSteps, kStepsPerDegree * static_cast<int>(uvCurve.GetDegree()));
    const int steps =
        std::clamp(kSamples / static_cast<int>(breaks.size() - 1), kFewestSteps, most);
    for (std::size_t span = 0; span + 1 < breaks.size(); ++span)
        for (int k = span == 0 ? 0 : 1; k <= steps; ++k)
            if (!agreement.At(breaks[span] + (breaks[span + 1] - breaks[span]) * k / steps))
                return 1000;
    along = true;
    return 1000;
}

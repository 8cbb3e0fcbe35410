// Whether a parameter-space trim curve and an edge curve describe the same boundary: a trim
// curve that follows its edge at the same parameters can be kept instead of dropping the edge
// onto the surface again.

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The even steps each knot span of the trim curve is compared at: about kSamples over the
// curve, at least kFewestSteps and at most kStepsPerDegree times its degree in a span. The image
// of a span is smooth, so that a curve which leaves it shows between the steps; a curve of many
// spans, such as a dropped edge, has short spans that their ends and middles follow closely.
constexpr int kSamples = 32;
constexpr int kFewestSteps = 2;
constexpr int kStepsPerDegree = 4;
// Interval ends within this share of the interval's length are the same.
constexpr double kSameEnd = 1e-9;
// Parameter points this close (relative) to the surface's domain lie in it.
constexpr double kRounding = 1e-12;

// The ends of interval with the distinct knots of curve between them, in increasing order.
long SpanBreaks(const IwCurve& curve, const IwExtent1d& interval, std::vector<double>& breaks) {
    IwTA<double> knots;
    if (const long status = curve.GetKnots(knots, nullptr); status != 1000)
        return status;
    breaks.assign(1, interval.GetMin());
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        if (knots[i] > interval.GetMin() && knots[i] < interval.GetMax())
            breaks.push_back(knots[i]);
    breaks.push_back(interval.GetMax());
    return 1000;
}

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
    std::vector<double> breaks;
    if (const long status = SpanBreaks(uvCurve, interval, breaks); status != 1000)
        return status;
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    const int most =
        std::max(kFewestSteps, kStepsPerDegree * static_cast<int>(uvCurve.GetDegree()));
    const int steps =
        std::clamp(kSamples / static_cast<int>(breaks.size() - 1), kFewestSteps, most);
    for (std::size_t span = 0; span + 1 < breaks.size(); ++span)
        for (int k = span == 0 ? 0 : 1; k <= steps; ++k) {
            const double t = breaks[span] + (breaks[span + 1] - breaks[span]) * k / steps;
            IwVector3d uv;
            IwVector3d onSurface;
            IwVector3d onCurve;
            if (uvCurve.EvaluatePoint(std::clamp(t, own.GetMin(), own.GetMax()), uv) != 1000)
                return 1000;
            // A point outside the surface's domain, beyond rounding, or one the surface cannot
            // give says as much as a point off the curve.
            const IwVector2d at(uv.x, uv.y);
            if (!domain.Contains(at, kRounding * (1.0 + at.Length())) ||
                surface.EvaluatePoint(domain.ClampPoint2d(at), onSurface) != 1000 ||
                curve.EvaluatePoint(t, onCurve) != 1000 ||
                onSurface.DistanceBetween(onCurve) > tolerance)
                return 1000;
        }
    along = true;
    return 1000;
}

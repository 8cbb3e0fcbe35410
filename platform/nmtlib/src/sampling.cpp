/*
 * Turns knots into breaks, breaks into evenly spread parameters, and parameters into surface
 * points. The break functions check the interval, fetch the knots and filter them; SurfaceGrid
 * does this for both directions and spreads samples over the spans, and its lists are what
 * SurfaceGridPoints takes. A list of breaks holds at least two values, which the spreading
 * functions count on. Failing kit calls pass their status straight up.
 */
#include "sampling.h"
#include "IwBSplineSurface.h"

#include <algorithm>
#include <cmath>

namespace nmtlib {

namespace {

// Parameters this close to a knot, relative to the largest knot (at least 1), are that knot to
// NLib's cuts and polygons.
constexpr double kKnotRounding = 1e-12;

// The ends of interval with the knots strictly inside it. A knot within rounding of an end (an
// edge cut a hair off the knot) makes no break: a span that short is empty to NLib.
void BreaksFromKnots(const IwTA<double>& knots, const IwExtent1d& interval,
                     std::vector<double>& breaks) {
    // At most the two ends and every knot: one allocation instead of one per doubling.
    breaks.clear();
    breaks.reserve(knots.GetSize() + 2);
    breaks.push_back(interval.GetMin());
    // The slack grows with the larger end knot: knots from 0 to 1000 give 1e-9, knots from 0 to
    // 0.5 give 1e-12.
    const double rounding = knots.IsEmpty()
                                ? 0.0
                                : kKnotRounding * std::max({1.0, std::abs(knots[0]),
                                                            std::abs(knots[knots.GetSize() - 1])});
    // Comparing with the last break taken also drops repeated knots: 0, 0, 0.5, 0.5, 1, 1 over [0,
    // 1] leaves 0, 0.5, 1.
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        if (knots[i] > breaks.back() + rounding && knots[i] < interval.GetMax() - rounding)
            breaks.push_back(knots[i]);
    // An interval of zero length still gets its end pushed, so there is one span, of equal breaks,
    // rather than none.
    if (interval.GetMax() > breaks.back() || breaks.size() == 1)
        breaks.push_back(interval.GetMax());
}

bool IsUsable(const IwExtent1d& interval) {
    return !interval.IsEmpty() && std::isfinite(interval.GetMin()) &&
           std::isfinite(interval.GetMax());
}

} // namespace

long CurveBreaks(const IwCurve& curve, const IwExtent1d& interval, std::vector<double>& breaks) {
    if (!IsUsable(interval))
        return IW_ERR_GENERAL;
    IwTA<double> knots;
    if (const long status = curve.GetKnots(knots, nullptr); status != IW_SUCCESS)
        return status;
    BreaksFromKnots(knots, interval, breaks);
    return IW_SUCCESS;
}

long SurfaceBreaks(const IwSurface& surface, IwSurfParamType direction, const IwExtent1d& range,
                   std::vector<double>& breaks) {
    if (!IsUsable(range))
        return IW_ERR_GENERAL;
    IwTA<double> knots;
    if (const long status = surface.GetKnots(direction, knots, nullptr); status != IW_SUCCESS)
        return status;
    BreaksFromKnots(knots, range, breaks);
    return IW_SUCCESS;
}

// Breaks 0, 1, 3 with perSpan 2 give 0, 0.5, 1, 2, 3: two steps per span, plus the very first
// value.
std::vector<double> SpreadOverSpans(const std::vector<double>& breaks, unsigned perSpan) {
    std::vector<double> parameters;
    parameters.reserve((breaks.size() - 1) * perSpan + 1);
    parameters.push_back(breaks.front());
    for (std::size_t span = 0; span + 1 < breaks.size(); ++span) {
        const double a = breaks[span];
        const double b = breaks[span + 1];
        for (unsigned k = 1; k < perSpan; ++k)
            parameters.push_back(a + (b - a) * k / perSpan);
        // The break itself is pushed, not a computed value, so that samples at knots carry no
        // rounding.
        parameters.push_back(b);
    }
    return parameters;
}

unsigned SamplesPerSpan(const std::vector<double>& breaks, unsigned perSpan,
                        unsigned minimumTotal) {
    const auto spans = static_cast<unsigned>(std::max<std::size_t>(1, breaks.size() - 1));
    // The division rounds up: 3 spans and a minimum of 10 give (10 + 2) / 3 = 4 per span, 12 in
    // all.
    return std::max(perSpan, (minimumTotal + spans - 1) / spans);
}

long EndKnots(const IwExtent1d& range, unsigned long degree, IwTA<double>& knots,
              IwTA<unsigned long>* multiplicities) {
    // Emptied first, so whatever the caller's arrays held does not mix with the two ends.
    knots.RemoveAll();
    if (multiplicities)
        multiplicities->RemoveAll();
    for (const double end : {range.GetMin(), range.GetMax()}) {
        if (const long status = knots.Add(end); status != IW_SUCCESS)
            return status;
        if (multiplicities)
            if (const long status = multiplicities->Add(degree + 1); status != IW_SUCCESS)
                return status;
    }
    return IW_SUCCESS;
}

} // namespace nmtlib

namespace nmtlib {

long DomainBreaks(const IwSurface& surface, const IwExtent2d& domain, std::vector<double>& uBreaks,
                  std::vector<double>& vBreaks) {
    // U goes first; when V then fails, uBreaks has already been replaced.
    if (const long status = SurfaceBreaks(surface, IW_SP_U, domain.GetUInterval(), uBreaks);
        status != IW_SUCCESS)
        return status;
    return SurfaceBreaks(surface, IW_SP_V, domain.GetVInterval(), vBreaks);
}

long SurfaceGrid(const IwSurface& surface, const IwExtent2d& domain, unsigned perSpan,
                 unsigned minimumPerDirection, std::vector<double>& us, std::vector<double>& vs) {
    // Local breaks keep us and vs untouched when either direction fails.
    std::vector<double> uBreaks;
    std::vector<double> vBreaks;
    if (const long status = DomainBreaks(surface, domain, uBreaks, vBreaks); status != IW_SUCCESS)
        return status;
    us = SpreadOverSpans(uBreaks, SamplesPerSpan(uBreaks, perSpan, minimumPerDirection));
    vs = SpreadOverSpans(vBreaks, SamplesPerSpan(vBreaks, perSpan, minimumPerDirection));
    return IW_SUCCESS;
}

long SurfaceGridPoints(const IwSurface& surface, const std::vector<double>& us,
                       const std::vector<double>& vs, std::vector<IwVector3d>& points) {
    // One row of vs.size() points per u, with v running fastest: with 4 vs, the point at (us[2],
    // vs[1]) is points[9].
    points.resize(us.size() * vs.size());
    // The kinds built on B-spline surfaces evaluate as B-spline surfaces do.
    if (const auto* bspline = dynamic_cast<const IwBSplineSurface*>(&surface))
        return bspline->EvaluateGrid(us.data(), us.size(), vs.data(), vs.size(), points.data());
    for (std::size_t i = 0; i < us.size(); ++i)
        for (std::size_t j = 0; j < vs.size(); ++j)
            if (const long status =
                    surface.EvaluatePoint(IwVector2d(us[i], vs[j]), points[i * vs.size() + j]);
                status != IW_SUCCESS)
                return status;
    return IW_SUCCESS;
}

} // namespace nmtlib

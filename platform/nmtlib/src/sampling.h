#pragma once

// Helpers of the generic curve and surface operations: the knot spans of an interval and
// sampling over them.

#include "IwCurve.h"
#include "IwSurface.h"

#include <vector>

namespace nmtlib {

// The interval's ends with the curve's knots strictly inside it, increasing; a knot within
// rounding of an end is left out. 1001 for an empty or non-finite interval; a failing GetKnots
// passes its status on.
long CurveBreaks(const IwCurve& curve, const IwExtent1d& interval, std::vector<double>& breaks);

// The same for a surface's knots of direction within range.
long SurfaceBreaks(const IwSurface& surface, IwSurfParamType direction, const IwExtent1d& range,
                   std::vector<double>& breaks);

// perSpan + 1 evenly spaced parameters on every span between consecutive breaks, shared ends
// taken once.
std::vector<double> SpreadOverSpans(const std::vector<double>& breaks, unsigned perSpan);

// Samples per span so that the whole interval has at least minimumTotal of them.
unsigned SamplesPerSpan(const std::vector<double>& breaks, unsigned perSpan, unsigned minimumTotal);

// Knots of a piece without interior knots: the ends of range, each of multiplicity degree + 1
// when multiplicities are asked for.
long EndKnots(const IwExtent1d& range, unsigned long degree, IwTA<double>& knots,
              IwTA<unsigned long>* multiplicities);

// The point and first derivative at t (at a knot, from the span above unless fromBelow). Inline:
// quadrature and sampling call it per point.
inline long PointAndTangent(const IwCurve& curve, double t, IwVector3d& point, IwVector3d& tangent,
                            int fromBelow = 0) {
    IwVector3d values[2];
    const long status = curve.Evaluate(t, 1, fromBelow, values);
    point = values[0];
    tangent = values[1];
    return status;
}

} // namespace nmtlib

namespace nmtlib {

// The breaks (SurfaceBreaks) of both directions within domain.
long DomainBreaks(const IwSurface& surface, const IwExtent2d& domain, std::vector<double>& uBreaks,
                  std::vector<double>& vBreaks);

// A grid of parameter points over domain: every knot span of each direction sampled perSpan
// times, at least minimumPerDirection times along each direction. us and vs receive the values.
long SurfaceGrid(const IwSurface& surface, const IwExtent2d& domain, unsigned perSpan,
                 unsigned minimumPerDirection, std::vector<double>& us, std::vector<double>& vs);

// The points of surface at every (us[i], vs[j]), points[i * vs.size() + j], each as
// IwSurface::EvaluatePoint gives it; the first failure of those, in that order, else 1000. A
// B-spline surface finds the basis of each parameter once.
long SurfaceGridPoints(const IwSurface& surface, const std::vector<double>& us,
                       const std::vector<double>& vs, std::vector<IwVector3d>& points);

} // namespace nmtlib

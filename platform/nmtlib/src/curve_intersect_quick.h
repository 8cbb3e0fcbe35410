#pragma once

// Intersections of two curves that are known without searching along them.

#include "IwCurve.h"
#include "IwSolution.h"

namespace nmtlib {

// settled becomes true, with solutions filled, when the meetings of first over firstInterval
// and second over secondInterval within tolerance follow from their control polygons alone:
// none when the polygons' boxes lie further apart than tolerance; the shared end point alone
// when both are straight non-rational B-splines sharing one end and parting from it at an
// angle of at least 30 degrees. Otherwise settled is false and solutions untouched.
long QuickCurveIntersect(const IwCurve& first, const IwExtent1d& firstInterval,
                         const IwCurve& second, const IwExtent1d& secondInterval, double tolerance,
                         bool& settled, IwTA<IwCurveCurveSolution>& solutions);

} // namespace nmtlib

#pragma once

// Intersections of two curves that are known without searching along them.

#include "IwCurve.h"
#include "IwSolution.h"

namespace nmtlib {

// Whether the stretch along which two curves stay within tolerance of each other, running
// before and after their nearest meeting, is a coincident stretch rather than one meeting:
// curves crossing at an angle whose sine is sine part by sine x at x from the meeting, so they
// leave the tolerance within tolerance / sine on either side; a stretch running on at least
// twice that far (and longer than twice the tolerance) is coincident.
bool IsCoincidentStretch(double sine, double before, double after, double tolerance);

// settled becomes true, with solutions filled, when the meetings of first over firstInterval
// and second over secondInterval within tolerance follow from their control polygons alone:
// none when the polygons' boxes lie further apart than tolerance; for two straight
// non-rational B-splines (control points on one line, running one way), those of their
// segments, solved in closed form. Otherwise settled is false and solutions untouched.
long QuickCurveIntersect(const IwCurve& first, const IwExtent1d& firstInterval,
                         const IwCurve& second, const IwExtent1d& secondInterval, double tolerance,
                         bool& settled, IwTA<IwCurveCurveSolution>& solutions);

} // namespace nmtlib

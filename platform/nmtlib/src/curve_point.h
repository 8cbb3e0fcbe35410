#pragma once

// Whether a point lies on a curve, answered without the full nearest-point search where a
// nearby foot settles it.

#include "IwCurve.h"

namespace nmtlib {

// A point of curve over interval as near to point as DropPoint's when point lies within
// tolerance of the curve: its parameter t and distance. A foot reached by Newton steps from the
// nearest of a few samples (the curve's breaks and the middles between) settles a point on the
// curve; any other point gets DropPoint's nearest point.
long PointOnCurve(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& point,
                  double tolerance, double& t, double& distance);

} // namespace nmtlib

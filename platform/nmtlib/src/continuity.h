#pragma once

// Continuity at a joint of curve pieces or across a knot line of a surface.

#include "IwTypes.h"
#include "IwVector.h"

namespace nmtlib {

// The continuity between the two sides of a joint, given on each side the point and the
// derivatives of orders 1 to orders (1 or 2) in the running direction. scale is the size of the
// geometry, for the positional test.
IwContinuityType JointContinuity(const IwVector3d* below, const IwVector3d* above, unsigned orders,
                                 double scale);

// Whether two tangents point the same way (both null counts as agreeing).
bool TangentsAgree(const IwVector3d& a, const IwVector3d& b);

} // namespace nmtlib

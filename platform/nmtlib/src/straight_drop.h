#pragma once

// The drop of a straight curve onto a flat, untwisted patch, found in closed form.

#include "IwContext.h"
#include "IwExtent.h"

class IwBSplineCurve;
class IwCurve;
class IwSurface;

namespace nmtlib {

// When surface is an affine plane (a bilinear B-spline patch whose four corners form a
// parallelogram, so that its point moves linearly with each parameter), curve over interval a
// straight degree-1 B-spline segment, and the feet of the segment's ends lie in domain within
// tolerance of the curve: the segment's image is the straight segment between the ends' feet,
// parametrized as the curve is, and it is made into uv (taken true). The distance between curve
// and image is largest at an end (both move linearly), and distance receives it. Otherwise taken
// is false and nothing is made, for the general drop to answer.
long DropStraightOntoAffinePlane(const IwContext& context, const IwSurface& surface,
                                 const IwExtent2d& domain, const IwCurve& curve,
                                 const IwExtent1d& interval, double tolerance, bool& taken,
                                 double& distance, IwBSplineCurve*& uv);

} // namespace nmtlib

#pragma once

// Making a kit B-spline surface from its full knot vectors and homogeneous control net.

#include "IwBSplineSurface.h"

#include <vector>

namespace nmtlib {

using HomogeneousNet = std::vector<std::vector<hpoint>>;

// net[i][j] is control point (i along u, j along v). 1001 for data NLib refuses, 1002 when the
// surface cannot be allocated.
long MakeBSplineSurface(const IwContext& context, short degreeU, short degreeV,
                        const HomogeneousNet& net, const std::vector<double>& knotsU,
                        const std::vector<double>& knotsV, IwBSplineSurface*& made);

} // namespace nmtlib

#pragma once

// The nearest perpendicular foot of a point on a surface, as the kit's own operations ask for
// it.

#include "IwExtent.h"
#include "IwSolution.h"

class IwSurface;

namespace nmtlib {

// The nearest foot of point on surface over domain (IwSurface::GlobalPointSolve); found is false
// when there is none.
long NearestFoot(const IwSurface& surface, const IwExtent2d& domain, const IwVector3d& point,
                 double tolerance, bool& found, IwSurfaceSolution& foot);

} // namespace nmtlib

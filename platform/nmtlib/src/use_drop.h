#pragma once

// An edge use's edge dropped into the parameter plane of a surface, as its trim curve and the
// tracing of face boundaries need it.

#include "IwTA.h"
#include "surface_drop.h"

class IwBSplineCurve;
class IwEdgeuse;
class IwSurface;

namespace nmtlib {

// Appends the pieces of the use's edge (which must have a curve) dropped onto surface with
// tolerance, their images made as asked (nmtlib::DropCurve); a single piece lying on a seam bound
// goes to the bound that keeps the use's face to its left. distance receives the drop's largest
// distance.
long DropUseEdge(const IwEdgeuse& use, const IwSurface& surface, double tolerance, DropImage image,
                 double& distance, IwTA<IwBSplineCurve*>& pieces);

} // namespace nmtlib

#pragma once

// An edge use's edge dropped into the parameter plane of a surface, as its trim curve and the
// tracing of face boundaries need it.

#include "IwTA.h"

class IwBSplineCurve;
class IwEdge;
class IwEdgeuse;
class IwFace;
class IwSurface;

namespace nmtlib {

// The tolerance an edge is dropped with for a use's trim curve on face (which may be null): the
// largest of the edge's, its B-rep's and the face's.
double TrimDropTolerance(const IwEdge& edge, const IwFace* face);

// Appends the pieces of the use's edge (which must have a curve) dropped onto surface with
// tolerance (IwSurface::DropCurve); a single piece lying on a seam bound goes to the bound that
// keeps the use's face to its left. distance receives the drop's largest distance.
long DropUseEdge(const IwEdgeuse& use, const IwSurface& surface, double tolerance, double& distance,
                 IwTA<IwBSplineCurve*>& pieces);

} // namespace nmtlib

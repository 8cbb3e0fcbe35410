#pragma once

// An edge lying in a face put into the face's loops: as a slit when one end is a vertex of no
// loop, joining two loops into one, or cutting a loop in two, which splits the face.

#include "IwTA.h"

class IwBrep;
class IwEdge;
class IwFace;

namespace nmtlib {

// Inserts edge, whose curve lies in one of faces (all on copies of one surface), into that
// face's loops. The loop use (and, where a vertex is passed more than once, the pass) that gets
// each end is the one whose corner the edge leaves into. A face split off is appended to faces
// and newFaces: it gets a copy of the surface, the part of the cut loop lying to the left of
// the edge, and the face's other loops lying on its side. The edge's uses get no trim curves. 1001
// when the edge's ends are in no face, in two faces, or both at one pass of a vertex; 1002 when
// memory runs out.
long InsertEdgeInFaces(IwBrep& brep, IwEdge& edge, double tolerance, IwTA<IwFace*>& faces,
                       IwTA<IwFace*>& newFaces);

} // namespace nmtlib

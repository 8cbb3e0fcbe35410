#pragma once

// The closed planar-faced body that the generated IGES files are made of, for the generators that
// put one or many into a file.

#include "divided_box.h"
#include "iges_builder.h"

namespace sx::bench {

// Adds the entities of a closed manifold solid B-rep of at least faceCount faces: a box whose six
// sides are divided into equal squares on unbounded planes, its lattice corner at origin, with one
// vertex list, one edge list of lines, a loop per face and one shell, all physically dependent.
// The B-rep (186) gets the given status number; its directory entry number is given back.
unsigned AddIgesBody(IgesBuilder& builder, unsigned faceCount, const Lattice& origin, int status);

} // namespace sx::bench

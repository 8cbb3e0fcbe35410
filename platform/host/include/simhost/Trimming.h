// Trimming a shape where the user clicks on it: the stretch of its outline
// between the nearest crossings with the other objects of its list on either
// side of the click goes, and what remains comes back as up to two new objects
// placed after the shape (lines stay lines, arcs and ovals give arcs,
// polygons and polylines keep their kind and their untouched vertices,
// rectangles and rounded rectangles give polygons). The shape itself is left
// for the caller to replace.
#pragma once

#include "simhost/Document.h"
#include "simhost/ShapeData.h"

#include <cstdint>

namespace simhost {

struct TrimmedPieces {
    intptr_t first = 0;
    intptr_t second = 0;
};

// An open shape without a crossing on a side loses everything up to its end on
// that side; a closed shape keeps one piece, and nothing unless two distinct
// crossings bound the stretch. False, with no pieces, when the object is not a
// shape that can be trimmed.
bool TrimShape(Document& doc, intptr_t object, XY click, TrimmedPieces& pieces);

} // namespace simhost

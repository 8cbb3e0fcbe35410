#pragma once

// Triangulation of a region of the plane bounded by closed polygons, by ear clipping: holes are
// first joined to the polygon round them by bridges, so that one polygon is clipped.

#include "IwVector.h"

#include <array>
#include <vector>

namespace nmtlib {

// Appends the triangles (counterclockwise triples of indices into points) of the region inside
// outer (counterclockwise) and outside holes (clockwise, lying inside outer). Every point of the
// polygons is a corner of some triangle unless it repeats a point before it.
void TriangulateRegion(const std::vector<IwVector2d>& points, const std::vector<int>& outer,
                       const std::vector<std::vector<int>>& holes,
                       std::vector<std::array<int, 3>>& triangles);

} // namespace nmtlib

#pragma once

#include "geo/records.h"

// Directions, seen from the arc's centre, of the points where a shape meets the arc, inserted
// into the scratch array from index first so that they stand in counter-clockwise order (start
// and end placed before the first crossing keep the crossings between them). Answers how many
// it inserted. A line counts only where it cuts the arc's circle twice; a ray counts where it
// runs ahead of its origin, touching or crossing. Points, angles and unknown kinds give 0; lists
// and list items are crossed cell by cell.
short GeoArcCrossings(const ARC& a, const geobject& o, double*& scratch, short first);
// The same for one list cell, as for a circle.
short CellArcCrossings(const ARC& a, const list_item& cell, double*& scratch, short first);

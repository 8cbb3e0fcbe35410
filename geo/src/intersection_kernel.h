#pragma once

#include "geo/records.h"

// Crossings of curves and bounded objects on plain records. Counts: 0 none, 1 or 2 points; 3
// marks a single touching point of a bounded object (callers treat it like 1). The first point
// written is out[0], the second out[1].

// The points where l meets the arc: the crossings with its circle that lie in its range.
short IntersectLineArc(const ARC& a, const LINE& l, G_POINT out[2]);

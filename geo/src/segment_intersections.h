#pragma once

#include "geo/records.h"

class geobject;

// Collects into the scratch array, after the n points there, every point where the segment ab
// meets o, in order along the segment's line (scratch_array.h); answers how many it added. A
// list contributes the points of each of its shapes; a list cell that holds no shape gives
// none, and so does a segment whose ends coincide.
short SegmentIntersections(const G_POINT& a, const G_POINT& b, const geobject& o, G_POINT*& array,
                           short n);

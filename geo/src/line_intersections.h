#pragma once

#include "geo/records.h"

class geobject;

// Collects into the scratch array, from index n, every point where l meets o, in order along l
// (scratch_array.h), and answers how many it added. A list contributes the points of each of
// its cells, and a point where two of its members meet counts once for each. A single point
// where l touches a circle or an arc counts only under the inclusive end-point rule.
short LineIntersections(const LINE& l, const geobject& o, G_POINT*& array, short n);

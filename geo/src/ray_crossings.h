#pragma once

#include "geo/records.h"

class geobject;

// Collects into the scratch array, after the `first` points there, every point ahead of the ray
// from origin in the given direction (radians) where it meets o, in order along the ray's line
// (scratch_array.h); answers how many it added. A list contributes the points of each of its
// shapes; points, angles and cells that hold no shape give none.
short GeoRayCrossings(const G_POINT& origin, double direction, const geobject& o, G_POINT*& array,
                      short first);

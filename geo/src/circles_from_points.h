#pragma once

#include "geo/records.h"

// Circles built from points and lines on plain records; each writes the circle into out and
// answers whether the construction succeeded (out may hold part of the result when it did not).

// The circle of the arc that runs counter-clockwise from a to b with the given sweep (radians);
// a negative sweep runs from b to a. Fails for a sweep not within GeoSnap..2 pi + GeoSnap in size
// and for coinciding points.
bool CircleChordAngle(CIRCLE& out, const G_POINT& a, const G_POINT& b, double sweep);

#pragma once

#include "geo/records.h"

// Lines of plain records.

// The line through p and q into l. When the points coincide within GeoSnap, l keeps its slope
// and is moved through p, and the answer is false.
bool LineThroughPoints(const G_POINT& p, const G_POINT& q, LINE& l);
// The line through p at the angle a (radians) to l; +-pi/2 gives the perpendicular.
LINE LineThroughPointAtAngleTo(const LINE& l, const G_POINT& p, double a);

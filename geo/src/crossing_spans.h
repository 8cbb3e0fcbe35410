#pragma once

#include "geo/records.h"

// Where a point lies among the crossings of a line through it with a closed figure. The n
// crossings stand in the order of the scratch array (by x, or by y when the slope m marks a
// vertical line; descending while GeoScratchDescending is set), and the spans (c[0], c[1]),
// (c[2], c[3]), ... lie inside the figure. Both tests keep GeoSnap away from every crossing and
// read no further than c[n - 1].

// p lies before the first crossing, after the last, or in a gap between two spans.
bool IsOutsideSpans(const G_POINT& p, const G_POINT* c, short n, double m);
// p lies strictly inside one of the spans.
bool IsInsideSpans(const G_POINT& p, const G_POINT* c, short n, double m);

#pragma once

#include "geo/records.h"

class geobject;

// Whether p, a point of l, lies outside o, judged among the crossings of l with o
// (crossing_spans.h): outside when there are fewer than two or p lies outside their spans.
// crossings receives how many there were. The crossings go into an array of their own, so a
// collection under way keeps its scratch array and count.
bool IsOutsideOnLine(const LINE& l, const G_POINT& p, const geobject& o, short& crossings);
// The same on the vertical line through p.
bool IsOutsideOnUpright(const G_POINT& p, const geobject& o);

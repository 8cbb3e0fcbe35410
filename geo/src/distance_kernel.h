#pragma once

#include "geo/records.h"

// Distance between two points, exact along an axis when the other difference is below GeoSnap.
double PointDistance(const G_POINT& p, const G_POINT& q);
// Parameter of the projection of p on the line of a->b: 0 at a, 1 at b, not clamped; 0 for a
// segment whose ends coincide.
double SegmentParameter(const G_POINT& p, const G_POINT& a, const G_POINT& b);
// Fraction of the arc's sweep from its start to the direction of p, measured counter-clockwise,
// so that every point of the arc gets a value from 0 to 1.
double ArcParameter(const G_POINT& p, const ARC& a);

#pragma once

#include "geo/records.h"

// Distances between plain records, the parameters of points along segments and arcs, and the
// radius of a circle tangent to two circles.

// Distance between two points, exact along an axis when the other difference is below GeoSnap.
double PointDistance(const G_POINT& p, const G_POINT& q);
// Signed distance of p from l: positive above it, or right of a vertical line.
double PointLineSignedDistance(const LINE& l, const G_POINT& p);
double PointLineDistance(const LINE& l, const G_POINT& p);
// Signed distance of p from the directed line a->b, positive to its left; 0 when a and b are
// the same point.
double DirectedLineSide(const G_POINT& a, const G_POINT& b, const G_POINT& p);
// Distance between parallel lines (slopes within GeoDif); 0 for lines that meet.
double LinesDistance(const LINE& l1, const LINE& l2);
// y of the line at x (0 for a vertical line).
double LineYAt(const LINE& l, double x);
// x of the line at y (a vertical line's x; 0 for a level one).
double LineXAt(const LINE& l, double y);
// Parameter of the projection of p on the line of a->b: 0 at a, 1 at b, not clamped; 0 for a
// segment whose ends coincide.
double SegmentParameter(const G_POINT& p, const G_POINT& a, const G_POINT& b);
// Fraction of the arc's sweep from its start to the direction of p, measured counter-clockwise,
// so that every point of the arc gets a value from 0 to 1.
double ArcParameter(const G_POINT& p, const ARC& a);
double PointSegmentDistance(const G_POINT& p, const G_POINT& a, const G_POINT& b);
// The smaller distance of the segment's ends from l (a only when strictly smaller); the end taken
// goes to nearest when given.
double SegmentLineDistance(const G_POINT& a, const G_POINT& b, const LINE& l,
                           G_POINT* nearest = nullptr);
double PointArcDistance(const G_POINT& p, const ARC& a);
double SegmentArcDistance(const G_POINT& a, const G_POINT& b, const ARC& arc);
// Radius of a circle tangent to c1 and c2 in the arrangement that code selects; -1 when there
// is none.
double TangentCircleRadius(const CIRCLE& c1, const CIRCLE& c2, int code);

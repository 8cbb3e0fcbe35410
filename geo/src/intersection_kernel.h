#pragma once

#include "geo/records.h"

// Crossings of curves and bounded objects on plain records. Counts: 0 none, 1 or 2 points; 3
// marks a single touching point of a bounded object (callers treat it like 1). The first point
// written is out[0] ("A"), the second out[1] ("B"); callers choose between them, so the order is
// part of each routine's contract. A routine that finds nothing leaves out unwritten.

// Two circles: 1 when c1 touches c0 from inside (both points written, the same), else 0 or 2.
// With level centres the upper point comes first, otherwise the one of larger x.
short IntersectCircles(const CIRCLE& c0, const CIRCLE& c1, G_POINT out[2]);
// A line and a circle: a vertical line gives the upper point first, a level line (slope within
// GeoDif) the left one, a sloped line the one of larger x.
short IntersectLineCircle(const CIRCLE& c, const LINE& l, G_POINT out[2]);
// Where the tangents from p touch c: A clockwise of the direction towards p, then B; 1 (A = p)
// when p lies on c, 0 when it lies inside.
char TangentPoints(const CIRCLE& c, const G_POINT& p, G_POINT out[2]);
// The common tangents of two circles as touching-point pairs (first on c1, then on c2), with
// the configuration: 0 none, 1 touching inside (out[0] the touching point), 4 overlapping (two
// outer tangents), 5 touching outside (the touching point, then the two outer tangents), 8 apart
// (two outer, then two inner tangents).
char CommonTangents(const CIRCLE& c1, const CIRCLE& c2, G_POINT out[8]);
// Where the radical axis of the circles crosses their line of centres; c1's centre when they are
// concentric.
G_POINT& RadicalAxisPoint(G_POINT& out, const CIRCLE& c1, const CIRCLE& c2);
// The crossing of segments ab and cd. A shared end point answers by the end-point rule; other
// crossings must lie inside both (widened or narrowed by GeoDif by that rule). Parallel: false.
char IntersectSegments(const G_POINT& a, const G_POINT& b, const G_POINT& c, const G_POINT& d,
                       G_POINT& out);

// o + t·(cos a, sin a) with t > 0 for the point x: it lies ahead of the ray's origin.
bool IsAheadOnRay(const G_POINT& o, double a, const G_POINT& x);

short IntersectSegmentCircle(const G_POINT& a, const G_POINT& b, const CIRCLE& c, G_POINT out[2]);
short IntersectRayCircle(const G_POINT& o, double a, const CIRCLE& c, G_POINT out[2]);
// The points where l meets the arc: the crossings with its circle that lie in its range.
short IntersectLineArc(const ARC& a, const LINE& l, G_POINT out[2]);
short IntersectSegmentArc(const ARC& arc, const G_POINT& a, const G_POINT& b, G_POINT out[2]);
short IntersectRayArc(const G_POINT& o, double a, const ARC& arc, G_POINT out[2]);
short IntersectArcCircle(const ARC& arc, const CIRCLE& c, G_POINT out[2]);
short IntersectArcs(const ARC& a1, const ARC& a2, G_POINT out[2]);

// The centre of the circle through three points; the midpoint of two of them when the other
// coincides, the centre of their bounding box when they lie on a line.
G_POINT& Circumcentre(G_POINT& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2);
// A point of l1 at distance d from l2 measured along l0, on l0's side of the crossing of l1
// and l2; (0, 0) when l1 and l2 (or l1 and l0) are parallel.
G_POINT& LineOffsetPoint(G_POINT& out, const LINE& l0, const LINE& l1, const LINE& l2, double d);

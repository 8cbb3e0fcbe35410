#pragma once

#include "geo/records.h"

// Point-level and line-level routines on plain records. Routines that build a point write it
// into the caller's record and return it; out may be one of the inputs.

// The coordinates of a point cell (an object cell of a point or an owned point); null with
// GeoError 3 for any other cell.
const G_POINT* ItemPoint(const list_item& cell);
// The end points of a segment cell (an object cell of a segment or an owned segment); false for
// any other cell.
bool ItemSegment(const list_item& cell, G_POINT& a, G_POINT& b);
// The record of an arc cell (an object cell of an arc or an owned arc); false for any other
// cell.
bool ItemArc(const list_item& cell, ARC& out);

// Both coordinates differ by GeoSnap or less.
bool PointsCoincide(const G_POINT& p, const G_POINT& q);
// Both coordinates differ by less than GeoSnap (the strict form that ends of chains use).
bool PointsMatch(const G_POINT& p, const G_POINT& q);

G_POINT& OffsetPoint(G_POINT& out, const G_POINT& p, double dx, double dy);
// a + (b - a) * t, t not clamped.
G_POINT& InterpolatePoint(G_POINT& out, const G_POINT& a, const G_POINT& b, double t);
// p moved by d in the direction a (radians).
G_POINT& PolarPoint(G_POINT& out, const G_POINT& p, double a, double d);
// base moved by d across the direction p1->p2, to its left for d > 0 (to +x when p1p2 is
// vertical).
G_POINT& NormalOffsetPoint(G_POINT& out, const G_POINT& p1, const G_POINT& p2, const G_POINT& base,
                           double d);
// p moved by d along l, towards increasing x (increasing y on a vertical line).
G_POINT& PointAlongLine(G_POINT& out, const LINE& l, const G_POINT& p, double d);
// The foot of the perpendicular from p onto l.
G_POINT& FootOnLine(G_POINT& out, const LINE& l, const G_POINT& p);
// The point of segment ab nearest to p.
G_POINT& NearestOnSegment(G_POINT& out, const G_POINT& p, const G_POINT& a, const G_POINT& b);
// The point of c nearest to p; centre + (radius, 0) when p is the centre.
G_POINT& NearestOnCircle(G_POINT& out, const CIRCLE& c, const G_POINT& p);

// The crossing of two lines; false (out untouched) when their slopes differ by GeoDif or less.
bool IntersectLines(const LINE& l1, const LINE& l2, G_POINT& out);
// The crossing of segment ab with l, honouring the end-point rule.
bool IntersectSegmentLine(const G_POINT& a, const G_POINT& b, const LINE& l, G_POINT& out);
// p lies on l: the vertical offset (the x offset for a vertical line) is below GeoSnap.
bool IsOnLine(const G_POINT& p, const LINE& l);
// p lies in the box of a and b, widened (or, under the exclusive end-point rule, narrowed along
// each axis on which the segment is longer than 2 GeoSnap) by GeoSnap.
bool IsInSegmentBox(const G_POINT& p, const G_POINT& a, const G_POINT& b);
bool IsOnSegment(const G_POINT& p, const G_POINT& a, const G_POINT& b);
// p lies on the arc: at its radius within GeoSnap and in its range, widened by GeoDif.
bool IsOnArc(const G_POINT& p, const ARC& a);
// p lies on an edge of the chain (vertex i - 1 to vertex i).
bool IsOnEdges(const G_POINT& p, const POLY& poly);
// p lies on an edge of the chain; the closing edge counts only when the last vertex repeats the
// first.
bool IsOnPolyEdges(const G_POINT& p, const POLY& poly);
// p is the origin, or its direction from the origin is the ray's within GeoSnap (radians, not
// wrapped).
bool IsOnRay(const G_POINT& p, const G_POINT& origin, double direction);
// p lies strictly left (right) of the directed line a->b.
bool IsLeftOf(const G_POINT& p, const G_POINT& a, const G_POINT& b);
bool IsRightOf(const G_POINT& p, const G_POINT& a, const G_POINT& b);
// 1 above l (right of a vertical l), 2 below (left), fallback within GeoSnap of it.
char SideOfLine(const LINE& l, const G_POINT& p, char fallback);

// Counter-clockwise rotation of p about c by a radians.
void RotatePoint(G_POINT& p, const G_POINT& c, double a);
void MirrorPointInPoint(G_POINT& p, const G_POINT& c);
void MirrorPointInLine(G_POINT& p, const LINE& l);

#pragma once

#include "geo/records.h"

// Circles built from lines and points on plain records. Each writes the circle into out and
// answers whether the construction succeeded (a count of solutions where stated); out may hold
// part of the result when it did not. A hint may be out's own centre: every routine reads it
// before writing.

// p lies closer than GeoSnap to l.
bool IsNearLine(const G_POINT& p, const LINE& l);

// Centre p, tangent to l; fails when p is not farther than GeoSnap from l (nothing written).
bool CircleCentreLine(CIRCLE& out, const LINE& l, const G_POINT& p);
// Radius |d|, tangent to both lines: in their sector that holds p for d > 0, the opposite one
// otherwise. Fails for parallel lines.
bool CircleTwoLinesRadius(CIRCLE& out, const LINE& l0, const LINE& l1, const G_POINT& p, double d);
// Tangent to l at t and through q; fails when t and q coincide.
bool CircleTangentAtPoint(CIRCLE& out, const LINE& l, const G_POINT& t, const G_POINT& q);
// Radius r, tangent to l on h's side, through p: the number of solutions (0 fails).
int CircleLinePointRadius(CIRCLE& out, const LINE& l, const G_POINT& p, const G_POINT& h, double r);
// Tangent to both lines in their sector that holds s, through p.
bool CircleTwoLinesPoint(CIRCLE& out, const LINE& l0, const LINE& l1, const G_POINT& p,
                         const G_POINT& s);
// Tangent to three lines, each in the sector that the point given with it marks.
bool CircleThreeLinesPoints(CIRCLE& out, const LINE& l0, const LINE& l1, const LINE& l2,
                            const G_POINT& p0, const G_POINT& p1, const G_POINT& p2);
// Radius r, tangent to l0 on p0's side and to l1 on p1's side.
bool CircleTwoLinesPointsRadius(CIRCLE& out, const LINE& l0, const G_POINT& p0, const LINE& l1,
                                const G_POINT& p1, double r);
// The circle of the tangent construction through p1 and p2 at the angle it makes with l.
bool CircleLineTwoPointsTangent(CIRCLE& out, const LINE& l, const G_POINT& p1, const G_POINT& p2,
                                double d);
// Radius r, centre on lc, tangent to lt, on h's side of lt.
bool CircleCentreOnLineRadius(CIRCLE& out, const LINE& lc, const LINE& lt, const G_POINT& h,
                              double r);
// Centre on lc, tangent to l1 and l2 in their sector that holds s.
bool CircleCentreOnLineTwoLines(CIRCLE& out, const LINE& lc, const LINE& l1, const LINE& l2,
                                const G_POINT& s);
// Tangent to three lines in their sectors that hold s: the incircle or an excircle.
bool CircleThreeLines(CIRCLE& out, const LINE& l0, const LINE& l1, const LINE& l2,
                      const G_POINT& s);
// Centre on lc, through p1 and p2. Always succeeds.
void CircleCentreOnLineTwoPoints(CIRCLE& out, const LINE& lc, const G_POINT& p1, const G_POINT& p2);
// Centre on lc, tangent to lt, through p: of the solutions the one nearest h (none 100000 or
// more away is written). Fails when there is no solution.
bool CircleCentreOnLineLinePoint(CIRCLE& out, const LINE& lt, const LINE& lc, const G_POINT& p,
                                 const G_POINT& h);
// Tangent to l, through p1 and p2.
bool CircleLineTwoPoints(CIRCLE& out, const LINE& l, const G_POINT& p1, const G_POINT& p2);
// Radius r, tangent to l, through p, on the side of l towards which a - pi points from the foot
// of p.
int CircleLinePointAngle(CIRCLE& out, const LINE& l, const G_POINT& p, double a, double r);

#pragma once

#include "geo/records.h"

// Circles through given points that touch a circle, on plain records. Each writes the circle
// into out and answers whether the construction succeeded. Kind keywords (EXTERNAL 10, INTERNAL
// 11, ...) and tangency codes as in circles_tangent.h. The two searches vary the radius until
// the circle passes through the point, writing each trial into out, so that after a failed
// search out holds the last trial.

// Radius r, through p, tangent to c as kind says (below 1: from outside when p is outside c,
// else from inside), the centre on h's side of the line p -> c.
bool CircleCirclePointRadius(CIRCLE& out, const CIRCLE& c, const G_POINT& p, const G_POINT& h,
                             double r, char kind);
// Centre on m, through p, tangent to c; kind 0 takes how out (as it is before the call) lies to
// c.
bool CircleCentreOnLineCirclePoint(CIRCLE& out, const CIRCLE& c, const LINE& m, const G_POINT& p,
                                   const G_POINT& h, int kind);
// Through p1 and p2, tangent to c.
bool CircleCircleTwoPoints(CIRCLE& out, const CIRCLE& c, const G_POINT& p1, const G_POINT& p2,
                           int kind);
// Centre on the circumference of c, tangent to l, through p: the solution nearest h (none
// 100000 or more away is written).
bool CircleOnCircleLinePoint(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& p,
                             const G_POINT& h);
// Tangent to c and l, through p; among the circles of each trial radius the one nearest h.
bool CircleCircleLinePoint(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& p,
                           const G_POINT& h, char kind);
// Tangent to both circles as the code says (0 or below: from where p lies), through p.
bool CircleTwoCirclesPoint(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p,
                           int code);
// The first trial of that search, on the line of centres, into out: 1 when the search grows
// the radius from it, -1 when it shrinks it, 0 when the code has no first circle.
int CircleTwoCirclesStart(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p,
                          int code);

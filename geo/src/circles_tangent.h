#pragma once

#include "geo/records.h"

// Circles tangent to circles (and to lines) on plain records. Each writes the circle into out
// and answers whether the construction succeeded (a count of solutions where stated). A hint is
// optional where it is a pointer (null: none) and is read before out is written. Kind keywords:
// EXTERNAL 10, INTERNAL 11, ENVELOPS 18, TANGENT 2 or 0; side keywords: RIGHT 8, LEFT 9 or 0.
// Tangency codes: tangency_codes.h.

// Centre p, touching c: enclosing it for a keyword with the bit of value 2, else touching it
// from outside (from inside when p lies within it).
void CircleCentreCircle(CIRCLE& out, const CIRCLE& c, const G_POINT& p, char keyword);
// Radius r, centre on m, tangent to c as kind says.
int CircleCentreOnLineCircleRadius(CIRCLE& out, const CIRCLE& c, const LINE& m, const G_POINT* h,
                                   double r, char kind, char side);
// Radius r, tangent to c and to l (on c's side of l for r > 0).
int CircleCircleLineRadius(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT* h, double r,
                           char kind, char side);
// Radius r, tangent to l on h's side, centre on the circumference of c.
int CircleOnCircleLineRadius(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& h,
                             double r);
// Radius r, tangent to both circles as the code says (-1: derived from the hint).
int CircleTwoCirclesRadius(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT* h,
                           double r, int code, char side);
// Tangent to both circles (from outside) and to l: the smaller solution.
int CircleTwoCirclesLine(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const LINE& l);
// Touching the three circles from outside, the smallest such circle; fails for centres on one
// line and where there is none.
bool CircleThreeCircles(CIRCLE& out, const CIRCLE& c0, const CIRCLE& c1, const CIRCLE& c2);
// Centre on m, tangent to c as kind says and to lt.
bool CircleCentreOnLineCircleLine(CIRCLE& out, const CIRCLE& c, const LINE& lt, const LINE& m,
                                  const G_POINT* h, char kind, char side);
// Tangent to c and both lines, the centre on their bisector (in the sector of h when given).
bool CircleCircleTwoLines(CIRCLE& out, const CIRCLE& c, const LINE& l1, const LINE& l2,
                          const G_POINT* h, char kind);
// Tangent to c and both lines, l1 on p1's side and l2 on p2's side.
bool CircleCircleTwoLinesPoints(CIRCLE& out, const CIRCLE& c, const LINE& l1, const LINE& l2,
                                const G_POINT& p1, const G_POINT& p2, const G_POINT* h);
// Centre on m, tangent to both circles; here bits 1 and 2 of the code refer to c1, 4 and 8 to
// c2.
bool CircleCentreOnLineTwoCircles(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const LINE& m,
                                  const G_POINT& h, int code);

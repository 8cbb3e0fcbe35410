#pragma once

#include "geo/records.h"

// Circles built from points, chords and segments on plain records. Each writes the circle into
// out and answers whether the construction succeeded (out may hold part of the result when it
// did not). A hint may be out's own centre: every routine reads it before writing.

// Centre c, through p (the plain Euclidean distance). Always succeeds.
void CircleCentrePoint(CIRCLE& out, const G_POINT& c, const G_POINT& p);
// Through the three points; fails when the radius is below GeoSnap (the circle is written).
bool CircleThreePoints(CIRCLE& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2);
// The circle of the arc that runs counter-clockwise from a to b with the given sweep (radians);
// a negative sweep runs from b to a. Fails for a sweep not within GeoSnap..2 pi + GeoSnap in size
// and for coinciding points.
bool CircleChordAngle(CIRCLE& out, const G_POINT& a, const G_POINT& b, double sweep);
// Through a and b with radius r, the centre on h's side of ab (towards h when a and b coincide).
// Fails when r is not above GeoSnap or not above half the chord less GeoSnap.
bool CircleTwoPointsRadius(CIRCLE& out, const G_POINT& a, const G_POINT& b, const G_POINT& h,
                           double r);
// Centre the circumcentre of the three points, tangent to the line p0 p1; fails when p0 and p1
// coincide or the radius is below GeoSnap.
bool CircleCircumcentreChord(CIRCLE& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2);
// Radius r, tangent to the line of segment ab at the point that position names (START 5, END 4,
// else the midpoint), on the side that side names (RIGHT 8, LEFT 9, else the sign of r).
void CircleSegmentSide(CIRCLE& out, const G_POINT& a, const G_POINT& b, double r, char position,
                       char side);
// The same with the side of the two candidates nearer h (the first unless the second is nearer
// by more than GeoSnap).
void CircleSegmentHint(CIRCLE& out, const G_POINT& a, const G_POINT& b, const G_POINT& h, double r,
                       char position);

#pragma once

#include "geo/records.h"

// Angles of plain records, in radians, and the crossing angles of circles collected in angular
// order into the scratch array.

// a wrapped into [-pi, pi].
double WrapAngle(double a);
// Direction from p to q, snapped to the axes within GeoSnap; false (out 0) when they coincide.
bool DirectionAngle(const G_POINT& p, const G_POINT& q, double& out);
// Direction of a line: pi/2 when steep, 0 when the slope is within GeoDif of 0, else atan.
double LineAngle(const LINE& l);
// The direction flag of a ray of direction b in [-pi, pi]: set for the upper half-plane. A ray
// within GeoDif of the horizontal counts by the way it points, clear to the right and set to the
// left, as a level line read with the flag runs to 0 (clear) or pi (set); so of two opposite
// rays exactly one has the flag.
bool DirectionPointsUp(double b);
// The ray along a line that has the given direction flag, in (-pi, pi].
double DirectedLineAngle(const LINE& l, bool up);
// Turn from l1's directed angle to l2's, in [0, full turn).
double AngleBetweenDirectedLines(const LINE& l1, bool f1, const LINE& l2, bool f2);
// Angle from l1 to l2, in [-pi/2, pi/2].
double AngleBetweenSlopes(const LINE& l1, const LINE& l2);
// Direction from p towards its foot on l (not wrapped); false when p lies on l.
bool PerpendicularDirection(const LINE& l, const G_POINT& p, double& out);
// Counter-clockwise sweep of an arc; equal start and end make a full turn.
double ArcSweep(const ARC& a);
// g lies in the counter-clockwise range from s to e, widened by GeoDif.
bool AngleInRange(double g, double s, double e);
// The unsigned angle at b between b->a and b->c, in [0, pi]; 0 when a side is not longer than
// GeoSnap.
double VertexAngle(const G_POINT& a, const G_POINT& b, const G_POINT& c);
// The same angle from the dot product of b->a and b->c; false (out untouched) when a side has no
// length.
bool SpannedAngle(const G_POINT& a, const G_POINT& b, const G_POINT& c, double& out);

// Directions from the centre to the points where a line meets the circle: 0, 1 (touching) or 2.
int CircleLineAngles(const CIRCLE& c, const LINE& l, double out[2]);
// Directions from c1's centre to the points where the circles meet: 0, 1 (touching) or 2.
int CircleCircleAngles(const CIRCLE& c1, const CIRCLE& c2, double out[2]);
// Inserts the crossing angles of the circle with the chain's edges into the scratch array from
// index first; answers how many it inserted.
short CirclePolyAngles(const POLY& poly, const CIRCLE& c, double*& scratch, short first);
// The same for an arc, keeping only the crossings within the arc's range.
short ArcPolyAngles(const POLY& poly, const ARC& a, double*& scratch, short first);
// Inserts g among the n angles of the scratch array so that they stay in counter-clockwise
// order, growing the array by two cells when it is full; false (GeoError 2) when it cannot grow.
bool InsertScratchAngle(double g, double*& scratch, short n);

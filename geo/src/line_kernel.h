#pragma once

#include "geo/records.h"

// Lines of plain records: lines through points and at angles, parallels, bisectors, tangents of
// circles, and the rotation and reflection of a line.

// The line through p in the direction a (radians); vertical when a is within GeoSnap of +-pi/2
// or its tangent reaches the vertical marker.
LINE LineThroughPointAtAngle(const G_POINT& p, double a);
// The line through p and q into l. When the points coincide within GeoSnap, l keeps its slope
// and is moved through p, and the answer is false.
bool LineThroughPoints(const G_POINT& p, const G_POINT& q, LINE& l);
// The parallel at the signed distance d.
LINE LineOffset(const LINE& l, double d);
// The parallel at distance |d|, on p's side for d > 0 and on the other side otherwise.
LINE LineOffsetToward(const LINE& l, const G_POINT& p, double d);
// l's slope through p.
LINE LineThroughPointParallel(const LINE& l, const G_POINT& p);
// The line through p at the angle a (radians) to l; +-pi/2 gives the perpendicular.
LINE LineThroughPointAtAngleTo(const LINE& l, const G_POINT& p, double a);
// The two tangents of c in the direction a: the line through the centre moved by -r, then +r.
void CircleTangentsInDirection(const CIRCLE& c, double a, LINE out[2]);
// The tangents of c through p: 1 when p lies on c, 2 when p is outside, else 0.
int CircleTangentsFromPoint(const CIRCLE& c, const G_POINT& p, LINE out[2]);
// The bisector of two lines through their crossing, turned a quarter more when perpendicular is
// set; for parallel lines the midline.
LINE LinesBisector(const LINE& l1, const LINE& l2, bool perpendicular);
// The bisector of the angle of l1 and l2 that holds a (on l1's side) and b (on l2's side): its
// point x and direction; false when a foot coincides with the crossing.
bool LinesBisectorByPoints(const LINE& l1, const G_POINT& a, const LINE& l2, const G_POINT& b,
                           G_POINT& x, double& direction);
// The bisector of the angle of the two lines in which p lies; l1 when there is none.
LINE LinesBisectorNear(const LINE& l1, const LINE& l2, const G_POINT& p);
// l turned by a (radians) about c.
void LineRotate(LINE& l, const G_POINT& c, double a);
// l reflected in the line m.
void LineMirror(LINE& l, const LINE& m);
// The perpendicular bisector of p and q into out; false when they coincide.
bool PointsBisector(const G_POINT& p, const G_POINT& q, LINE& out);

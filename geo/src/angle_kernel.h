#pragma once

#include "geo/records.h"

// Angles of plain records, in radians.

// a wrapped into [-pi, pi].
double WrapAngle(double a);
// Direction from p to q, snapped to the axes within GeoSnap; false (out 0) when they coincide.
bool DirectionAngle(const G_POINT& p, const G_POINT& q, double& out);
// Direction of a line: pi/2 when steep, 0 when the slope is within GeoDif of 0, else atan.
double LineAngle(const LINE& l);
// Counter-clockwise sweep of an arc; equal start and end make a full turn.
double ArcSweep(const ARC& a);
// g lies in the counter-clockwise range from s to e, widened by GeoDif.
bool AngleInRange(double g, double s, double e);

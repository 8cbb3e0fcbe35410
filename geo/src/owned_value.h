#pragma once

#include "geo/records.h"

// Transforms of the values a list owns, in place in its pool: the points of a value (a point,
// both ends of a segment, every vertex of a polygon, the origin of a ray, the centre of an arc)
// and the angles and radius that come with an arc or a ray. Cells of other kinds are left alone.

void OwnedScale(const list_item& cell, double s);
// When kx or ky is not 0, the angles of an arc or ray follow the stretch and an arc's radius
// takes their mean; an arc scaled by (0, 0) is left unchanged.
void OwnedScale(const list_item& cell, double kx, double ky);
void OwnedMove(const list_item& cell, double dx, double dy);
// Rotation about c by a (radians, wrapped into [-pi, pi] by the caller).
void OwnedRotate(const list_item& cell, const G_POINT& c, double a);
void OwnedMirror(const list_item& cell, const G_POINT& c);
void OwnedMirror(const list_item& cell, const LINE& l);
// A segment moves by d to the right of its direction, a ray's origin to the right of the ray,
// an arc's radius grows by d and a polygon's edges move outward by d; a point is unchanged.
void OwnedOffset(const list_item& cell, double d);
// An owned polygon whose last vertex repeats its first within GeoSnap.
bool OwnedClosed(const list_item& cell);

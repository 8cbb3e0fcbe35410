/*
 * Builds a circle record from points, chords or segments by placing the centre first and then
 * setting or measuring the radius. Directions come from DirectionAngle, and PolarPoint steps from
 * a known point along such a direction to the centre. The two segment routines share SegmentBase,
 * which supplies both the tangent point and the normal along which the centre is offset. No state
 * is kept between calls.
 */
#include "circles_from_points.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "line_kernel.h"
#include "point_kernel.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace keyword;

// The point of segment ab that a position keyword names, and the direction to the left of ab.
G_POINT SegmentBase(const G_POINT& a, const G_POINT& b, char position, double& left) {
    double t = 0.0;
    // A segment without a direction still gets a normal, a quarter turn from angle zero, so the
    // callers need no failure path.
    left = DirectionAngle(a, b, t) ? WrapAngle(t + kHalfPi) : kHalfPi;
    if (position == kStart)
        return a;
    if (position == kEnd)
        return b;
    G_POINT mid;
    return InterpolatePoint(mid, a, b, 0.5);
}

} // namespace

void CircleCentrePoint(CIRCLE& out, const G_POINT& c, const G_POINT& p) {
    // The centre is stored before p is read, so p must not refer to out.center.
    out.center = c;
    out.radius = std::hypot(p.x - c.x, p.y - c.y);
}

bool CircleThreePoints(CIRCLE& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2) {
    Circumcentre(out.center, p0, p1, p2);
    out.radius = PointDistance(p0, out.center);
    return out.radius >= GeoSnap();
}

// A sweep below pi puts the centre left of a->b, above pi right of it; pi makes ab a diameter.
bool CircleChordAngle(CIRCLE& out, const G_POINT& a, const G_POINT& b, double sweep) {
    // Written as a negated range so that a NaN sweep is rejected too.
    if (!(GeoSnap() < std::fabs(sweep) && std::fabs(sweep) < kFullTurn + GeoSnap()))
        return false;
    const G_POINT* from = &a;
    const G_POINT* to = &b;
    if (sweep < 0) {
        sweep = -sweep;
        from = &b;
        to = &a;
    }
    double half = sweep / 2;
    if (!(half > GeoSnap()))
        return false;
    double t = 0.0;
    if (!DirectionAngle(*from, *to, t))
        return false;
    // For a = (0,0), b = (2,0) and a sweep of pi/2, half is pi/4, the radius 1.414 and the centre
    // (1,1). A sweep of 3 pi/2 gives the same radius with the centre at (1,-1).
    out.radius = (PointDistance(*from, *to) / 2) / std::sin(half);
    PolarPoint(out.center, *from, t + kHalfPi - half, out.radius);
    return true;
}

// A radius a hair below half the chord puts the centre at the chord's midpoint.
bool CircleTwoPointsRadius(CIRCLE& out, const G_POINT& a, const G_POINT& b, const G_POINT& h,
                           double r) {
    const G_POINT hint = h;
    if (!(r > GeoSnap()))
        return false;
    double s = PointDistance(a, b) / 2;
    if (!(s - GeoSnap() < r))
        return false;
    double t = 0.0;
    if (s < GeoSnap()) {
        DirectionAngle(a, hint, t);
        PolarPoint(out.center, a, t, r);
    } else {
        DirectionAngle(a, b, t);
        // The clamp keeps acos defined when s exceeds r within the tolerance. With s = 3 and r = 5
        // the centre lies 3 along the chord and 4 off it.
        double w = std::acos(std::min(s / r, 1.0));
        PolarPoint(out.center, a, WrapAngle(IsLeftOf(hint, a, b) ? t + w : t - w), r);
    }
    out.radius = r;
    return true;
}

bool CircleCircumcentreChord(CIRCLE& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2) {
    LINE chord{1.0, 0.0};
    if (!LineThroughPoints(p0, p1, chord))
        return false;
    Circumcentre(out.center, p0, p1, p2);
    // For (0,0), (6,0), (0,8) the centre is (3,4) and the radius 4, not the circumradius 5.
    out.radius = PointLineDistance(chord, out.center);
    return out.radius >= GeoSnap();
}

void CircleSegmentSide(CIRCLE& out, const G_POINT& a, const G_POINT& b, double r, char position,
                       char side) {
    double t = 0.0;
    G_POINT base = SegmentBase(a, b, position, t);
    PolarPoint(out.center, base, t, r);
    // The side is tested on the placed centre, so a negative r is handled as well.
    bool left = IsLeftOf(out.center, a, b);
    if ((side == kRight && left) || (side == kLeft && !left))
        PolarPoint(out.center, base, t, -r);
    out.radius = r;
}

void CircleSegmentHint(CIRCLE& out, const G_POINT& a, const G_POINT& b, const G_POINT& h, double r,
                       char position) {
    const G_POINT hint = h;
    double t = 0.0;
    G_POINT base = SegmentBase(a, b, position, t);
    G_POINT c1;
    G_POINT c2;
    PolarPoint(c1, base, t, r);
    PolarPoint(c2, base, t, -r);
    // A hint equally far from both keeps c1, which is left of ab for positive r.
    out.center = PointDistance(hint, c2) + GeoSnap() < PointDistance(hint, c1) ? c2 : c1;
    out.radius = r;
}

/*
 * Computes distances, positions along segments and arcs, and tangent radii on plain records. A
 * line is a slope ltan with an intercept laxe, which is its x position when the slope is steep, so
 * the line functions settle that case before using the slope as a number. PointDistance underlies
 * most of the rest, and the arc functions build on directions, polar points and line crossings.
 * GeoSnap and GeoDif decide when a difference or slope counts as zero.
 */
#include "distance_kernel.h"

#include "angle_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"

#include <algorithm>
#include <cmath>

double PointDistance(const G_POINT& p, const G_POINT& q) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    if (std::fabs(dx) < GeoSnap())
        return std::fabs(dy);
    if (std::fabs(dy) < GeoSnap())
        return std::fabs(dx);
    return std::sqrt(dx * dx + dy * dy);
}

double PointLineSignedDistance(const LINE& l, const G_POINT& p) {
    double m = l.ltan;
    if (IsSteep(m))
        return p.x - l.laxe;
    if (std::fabs(m) < GeoDif())
        return p.y - l.laxe;
    // The vertical offset from the line is scaled to a perpendicular one: for slope 1, intercept 0
    // and the point (0, 2) it is 2 / √2, about 1.41.
    return (p.y - m * p.x - l.laxe) / std::sqrt(m * m + 1);
}

double PointLineDistance(const LINE& l, const G_POINT& p) {
    return std::fabs(PointLineSignedDistance(l, p));
}

double DirectedLineSide(const G_POINT& a, const G_POINT& b, const G_POINT& p) {
    double len = PointDistance(a, b);
    // PointDistance drops an x difference below GeoSnap, so ends that differ only by that much
    // also stop here, before the divisions by len.
    if (len == 0.0)
        return 0.0;
    double ux = (b.x - a.x) / len;
    double uy = (b.y - a.y) / len;
    // This is the cross product of the unit direction with a->p: for a (0, 0), b (2, 0) and p (1,
    // 3) it is 3, to the left.
    return -(p.x - a.x) * uy + (p.y - a.y) * ux;
}

double LinesDistance(const LINE& l1, const LINE& l2) {
    double m1 = l1.ltan;
    if (std::fabs(m1 - l2.ltan) > GeoDif())
        return 0.0;
    double gap = std::fabs(l1.laxe - l2.laxe);
    // On a slope the intercept gap is not perpendicular: slope 1 with intercepts 0 and 2 gives
    // about 1.41. For steep or level lines the gap is already the distance.
    if (!IsSteep(m1) && std::fabs(m1) > GeoDif())
        return gap / std::sqrt(m1 * m1 + 1);
    return gap;
}

double LineYAt(const LINE& l, double x) {
    return IsSteep(l.ltan) ? 0.0 : l.ltan * x + l.laxe;
}

double LineXAt(const LINE& l, double y) {
    if (IsSteep(l.ltan))
        return l.laxe;
    if (std::fabs(l.ltan) < GeoSnap())
        return 0.0;
    return (y - l.laxe) / l.ltan;
}

double SegmentParameter(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    // An extent below GeoSnap is ignored and the other axis alone gives the parameter, which also
    // keeps the divisors away from 0.
    if (std::fabs(dx) < GeoSnap())
        return std::fabs(dy) > GeoSnap() ? (p.y - a.y) / dy : 0.0;
    if (std::fabs(dy) < GeoSnap())
        return (p.x - a.x) / dx;
    // For a (0, 0), b (4, 3) and p (0, 5) this is 15 / 25 = 0.6.
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

double ArcParameter(const G_POINT& p, const ARC& a) {
    const G_POINT& centre = a.cir.center;
    double point_dir = 0.0;
    DirectionAngle(centre, p, point_dir);
    if (point_dir < 0)
        point_dir += kFullTurn;
    G_POINT start;
    PolarPoint(start, centre, a.start, a.cir.radius);
    double start_dir = 0.0;
    DirectionAngle(centre, start, start_dir);
    // fmod keeps the sign of the difference, hence the added turn below. For an arc from 270° to
    // 90° and p at 0°, the run is 90° of a 180° sweep, so 0.5; directions beyond the arc's end
    // give more than 1.
    double delta = std::fmod(point_dir - start_dir, kFullTurn);
    if (delta < 0)
        delta += kFullTurn;
    return delta / ArcSweep(a);
}

double PointSegmentDistance(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    G_POINT nearest;
    return PointDistance(p, NearestOnSegment(nearest, p, a, b));
}

double SegmentLineDistance(const G_POINT& a, const G_POINT& b, const LINE& l, G_POINT* nearest) {
    double da = PointLineDistance(l, a);
    double db = PointLineDistance(l, b);
    bool take_a = da < db;
    if (nearest != nullptr)
        *nearest = take_a ? a : b;
    return take_a ? da : db;
}

double PointArcDistance(const G_POINT& p, const ARC& a) {
    LINE through_centre{1.0, 0.0};
    if (!LineThroughPoints(p, a.cir.center, through_centre))
        return 0.0;
    // The circle's nearest and farthest points from p lie on the line through the centre, so the
    // crossings that fall on the arc are the candidates.
    G_POINT crossing[2];
    short n = IntersectLineArc(a, through_centre, crossing);
    if (n == 2)
        return std::min(PointDistance(p, crossing[0]), PointDistance(p, crossing[1]));
    G_POINT end;
    G_POINT start;
    PolarPoint(end, a.cir.center, a.end, a.cir.radius);
    PolarPoint(start, a.cir.center, a.start, a.cir.radius);
    double to_end = PointDistance(p, end);
    double to_start = PointDistance(p, start);
    double nearest_end = to_end < to_start ? to_end : to_start;
    if (n == 0)
        return nearest_end;
    // A lone crossing may be the far one, so the ends still compete. For the upper unit half
    // circle and p at (0, -3), the crossing is 4 away but the ends only about 3.16.
    double to_crossing = PointDistance(p, crossing[0]);
    return to_crossing <= nearest_end ? to_crossing : nearest_end;
}

double SegmentArcDistance(const G_POINT& a, const G_POINT& b, const ARC& arc) {
    G_POINT nearest;
    return PointArcDistance(NearestOnSegment(nearest, arc.cir.center, a, b), arc);
}

// The radii are half of a span along the line of centres. With d 10, r1 2 and r2 3, code 0 fits
// the gap (2.5), code 1 touches c1 and encloses c2 (5.5), and code 5 encloses both (7.5).
double TangentCircleRadius(const CIRCLE& c1, const CIRCLE& c2, int code) {
    double d = PointDistance(c1.center, c2.center);
    double r1 = c1.radius;
    double r2 = c2.radius;
    // Each code answers when its condition holds, else falls on to the next code or to -1.
    for (;;) {
        switch (code) {
        case 0:
            if (r1 + r2 < d)
                return (d - r1 - r2) / 2;
            // Circles that overlap leave no gap, so the radius is 0; one inside the other gives
            // -1.
            return std::fabs(r1 - r2) < d ? 0.0 : -1.0;
        case 1:
            if (r1 + r2 < d)
                return (d + r2 - r1) / 2;
            code = 4;
            break;
        case 4:
            if (r1 + r2 < d)
                return (d + r1 - r2) / 2;
            // Code 1 also passes through here when the circles are not apart, and ends in code 2,
            // which has the same radius formula.
            code = 2;
            break;
        case 2:
            return r1 + r2 > d ? (d + r2 - r1) / 2 : -1.0;
        case 5:
            return std::fabs(r1 - r2) < d ? (d + r1 + r2) / 2 : -1.0;
        case 6:
            return r2 > r1 && r2 - r1 > d ? (r1 - d + r2) / 2 : -1.0;
        case 8:
            return r1 + r2 > d ? (d + r1 - r2) / 2 : -1.0;
        case 9:
            if (r1 > r2 && r1 - r2 > d)
                return (r1 - d + r2) / 2;
            // Code 9 covers c2 inside c1 itself and leaves c1 inside c2 to code 6.
            code = 6;
            break;
        case 10:
            // The circle fills the overlap: with d 4, r1 2 and r2 3 the overlap is 1 wide and the
            // radius 0.5.
            return r1 + r2 > d ? std::fabs(d - r1 - r2) / 2 : -1.0;
        default:
            return -1.0;
        }
    }
}

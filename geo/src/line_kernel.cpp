/*
 * Builds and transforms lines held as a slope ltan and a position laxe. For a sloped line laxe is
 * the y at x = 0; for a vertical one ltan is the marker kVerticalSlope and laxe is the x of the
 * line. Because laxe changes meaning, the routines test for steepness before they use it. Most
 * constructions reduce to a point and an angle or a point and a slope, so the choice between the
 * two forms is made in a few small builders that the bisectors, tangents, rotation and reflection
 * share.
 */
#include "line_kernel.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "point_kernel.h"

#include <cmath>

namespace {

LINE VerticalThrough(const G_POINT& p) {
    return LINE{kVerticalSlope, p.x};
}

// Solves y = m * x + b for b at p: slope 2 through (1, 5) gives 5 - 2 * 1 = 3.
LINE SlopeThrough(double m, const G_POINT& p) {
    return LINE{m, p.y - m * p.x};
}

} // namespace

LINE LineThroughPointAtAngle(const G_POINT& p, double a) {
    if (std::fabs(std::fabs(a) - kHalfPi) <= GeoSnap())
        return VerticalThrough(p);
    double m = std::tan(a);
    if (m >= kVerticalSlope)
        return VerticalThrough(p);
    return SlopeThrough(m, p);
}

bool LineThroughPoints(const G_POINT& p, const G_POINT& q, LINE& l) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    if (std::fabs(dx) > GeoSnap()) {
        double m = dy / dx;
        // Too steep in either direction becomes a vertical line halfway between the two x values,
        // so neither point is favoured.
        if (std::fabs(m) > kVerticalSlope)
            l = LINE{kVerticalSlope, (p.x + q.x) / 2};
        else
            l = SlopeThrough(m, p);
        return true;
    }
    if (std::fabs(dy) > GeoSnap()) {
        l = VerticalThrough(p);
        return true;
    }
    // l is read here as well as written, so a caller must pass a line with a usable slope even
    // when it only wants the result.
    l = LineThroughPointParallel(l, p);
    return false;
}

LINE LineOffset(const LINE& l, double d) {
    double m = l.ltan;
    // laxe of a sloped line is measured along y, so a distance across the line is stretched by
    // sqrt(m * m + 1): for m = 0.75 and d = 4 the shift is 4 * 1.25 = 5. On level and vertical
    // lines laxe is already measured across the line.
    if (!IsSteep(m) && std::fabs(m) > GeoDif())
        return LINE{m, l.laxe + d * std::sqrt(m * m + 1)};
    return LINE{m, l.laxe + d};
}

LINE LineOffsetToward(const LINE& l, const G_POINT& p, double d) {
    double m = l.ltan;
    double b = l.laxe;
    if (!IsSteep(m) && std::fabs(m) > GeoDif()) {
        double s = d * std::sqrt(m * m + 1);
        double dist_a = PointLineDistance(LINE{m, b + s}, p);
        double dist_b = PointLineDistance(LINE{m, b - s}, p);
        // The nearer of the two parallels shows p's side. A negative d makes s negative too, so
        // the nearer one is then b + s or b - s with the roles exchanged, and the returns pick the
        // farther one.
        if (dist_b + GeoSnap() < dist_a)
            return LINE{m, d > 0 ? b - s : b + s};
        return LINE{m, d >= 0 ? b + s : b - s};
    }
    // Level and vertical lines compare the coordinate across the line directly.
    double across = IsSteep(m) ? p.x : p.y;
    // e1 belongs to the parallel at b - d and e2 to the one at b + d. For the line y = 1, p at y =
    // 5 and d = 2 they are 6 and 2, so the result is y = 3.
    double e1 = std::fabs(across - b + d);
    double e2 = std::fabs(across - b - d);
    if (e2 + GeoSnap() < e1)
        return LINE{m, d > 0 ? b + d : b - d};
    return LINE{m, d > 0 ? b - d : b + d};
}

LINE LineThroughPointParallel(const LINE& l, const G_POINT& p) {
    if (IsSteep(l.ltan))
        return LINE{l.ltan, p.x};
    return SlopeThrough(l.ltan, p);
}

LINE LineThroughPointAtAngleTo(const LINE& l, const G_POINT& p, double a) {
    // The right angle is solved from the slope alone; the level and vertical cases come first
    // because -1 / m would divide by almost zero for one and lose the vertical marker's meaning
    // for the other.
    if (std::fabs(std::fabs(a) - kHalfPi) < GeoDif()) {
        if (std::fabs(l.ltan) < GeoDif())
            return VerticalThrough(p);
        if (IsSteep(l.ltan))
            return LINE{0.0, p.y};
        return SlopeThrough(-1.0 / l.ltan, p);
    }
    // The sum may pass pi/2, which tan allows because its period is pi: 3 * pi / 4 gives the slope
    // -1.
    double theta = LineAngle(l) + a;
    double m = std::tan(theta);
    if (std::fabs(std::fabs(theta) - kHalfPi) > GeoDif() && std::fabs(m) < kVerticalSlope)
        return SlopeThrough(m, p);
    return VerticalThrough(p);
}

void CircleTangentsInDirection(const CIRCLE& c, double a, LINE out[2]) {
    LINE through = LineThroughPointAtAngle(c.center, a);
    out[0] = LineOffset(through, -c.radius);
    out[1] = LineOffset(through, c.radius);
}

int CircleTangentsFromPoint(const CIRCLE& c, const G_POINT& p, LINE out[2]) {
    double d = PointDistance(c.center, p);
    double r = c.radius;
    // A point on the circle has one tangent, square to the radius. The starting slope 1 is used
    // only if the centre and p coincide within GeoSnap.
    if (std::fabs(r - d) < GeoSnap()) {
        LINE radius_line{1.0, 0.0};
        LineThroughPoints(c.center, p, radius_line);
        out[0] = LineThroughPointAtAngleTo(radius_line, p, kHalfPi);
        return 1;
    }
    if (!(r + GeoSnap() < d))
        return 0;
    // beta points from p to the centre and alpha is the half angle between the tangents; r = 1 and
    // d = 2 give alpha = pi / 6. The test above keeps r / d below 1, within the domain of asin.
    double beta = std::atan2(c.center.y - p.y, c.center.x - p.x);
    double alpha = std::asin(r / d);
    out[0] = LineThroughPointAtAngle(p, WrapAngle(beta - alpha));
    out[1] = LineThroughPointAtAngle(p, WrapAngle(beta + alpha));
    return 2;
}

LINE LinesBisector(const LINE& l1, const LINE& l2, bool perpendicular) {
    G_POINT x;
    if (!IntersectLines(l1, l2, x))
        return LINE{l1.ltan, (l1.laxe + l2.laxe) / 2};
    double direction = LineAngle(l1) + AngleBetweenSlopes(l1, l2) / 2;
    if (perpendicular)
        direction += kHalfPi;
    return LineThroughPointAtAngle(x, direction);
}

bool LinesBisectorByPoints(const LINE& l1, const G_POINT& a, const LINE& l2, const G_POINT& b,
                           G_POINT& x, double& direction) {
    if (!IntersectLines(l1, l2, x)) {
        double c = (l1.laxe + l2.laxe) / 2;
        // Parallel lines have no crossing, so x becomes the point where the midline meets an axis:
        // (c, 0) if vertical, else (0, c).
        x = l1.ltan > kVerticalSlope - GeoSnap() ? G_POINT{c, 0.0} : G_POINT{0.0, c};
        direction = LineAngle(l1);
        return true;
    }
    G_POINT f1;
    G_POINT f2;
    FootOnLine(f1, l1, a);
    FootOnLine(f2, l2, b);
    double to_f1 = 0.0;
    double to_f2 = 0.0;
    if (!DirectionAngle(x, f1, to_f1) || !DirectionAngle(x, f2, to_f2))
        return false;
    // Points at distance 1 on each arm make their midpoint lie on the bisector, however far away
    // the feet are. Arms towards (3, 0) and (0, 5) from the origin give (1, 0) and (0, 1), the
    // midpoint (0.5, 0.5) and the direction pi / 4.
    G_POINT u1;
    G_POINT u2;
    PolarPoint(u1, x, to_f1, 1.0);
    PolarPoint(u2, x, to_f2, 1.0);
    G_POINT mid;
    InterpolatePoint(mid, u1, u2, 0.5);
    DirectionAngle(x, mid, direction);
    return true;
}

LINE LinesBisectorNear(const LINE& l1, const LINE& l2, const G_POINT& p) {
    G_POINT f1;
    G_POINT f2;
    FootOnLine(f1, l1, p);
    FootOnLine(f2, l2, p);
    G_POINT x;
    double direction = 0.0;
    if (!LinesBisectorByPoints(l1, f1, l2, f2, x, direction))
        return l1;
    return LineThroughPointAtAngle(x, direction);
}

void LineRotate(LINE& l, const G_POINT& c, double a) {
    // Turns two points of the line and refits it, which covers a change between sloped and
    // vertical. The points are at least 1 apart.
    G_POINT p = IsSteep(l.ltan) ? G_POINT{l.laxe, 0.0} : G_POINT{0.0, l.laxe};
    G_POINT q = IsSteep(l.ltan) ? G_POINT{l.laxe, 1.0} : G_POINT{1.0, l.ltan + l.laxe};
    RotatePoint(p, c, a);
    RotatePoint(q, c, a);
    LineThroughPoints(p, q, l);
}

void LineMirror(LINE& l, const LINE& m) {
    double phi = AngleBetweenSlopes(l, m);
    if (std::fabs(phi) < GeoSnap()) {
        // For parallel lines the mirror's laxe is the mean of the old and new values: y = 1 in the
        // mirror y = 3 gives y = 5.
        l.laxe = 2 * m.laxe - l.laxe;
        return;
    }
    // A line perpendicular to the mirror is its own image.
    if (std::fabs(std::fabs(phi) - kHalfPi) <= GeoSnap())
        return;
    G_POINT x;
    // phi leads from l to m, and the image lies as far beyond m: l at angle 0 and m at pi / 6 give
    // pi / 3.
    if (IntersectLines(l, m, x))
        l = LineThroughPointAtAngleTo(m, x, phi);
}

bool PointsBisector(const G_POINT& p, const G_POINT& q, LINE& out) {
    LINE pq{1.0, 0.0};
    if (!LineThroughPoints(p, q, pq))
        return false;
    G_POINT mid;
    InterpolatePoint(mid, p, q, 0.5);
    out = LineThroughPointAtAngleTo(pq, mid, kHalfPi);
    return true;
}

/*
 * Finds the points where lines, segments, rays, circles and arcs meet, along with tangent points
 * and a few constructed points. Bounded shapes are solved as their full line or circle first, and
 * the candidates outside the bounds are then dropped. Points go into the caller's array and the
 * answer is their number, except that several line-against-round routines answer 3 for a single
 * point in out[0]. A caller that loops over the points must turn that 3 into 1. GeoSnap is the
 * tolerance for distances, GeoDif the one for slopes and segment parameters.
 */
#include "intersection_kernel.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding near tangency can leave a square a hair below zero; the distance tests have already
// granted the tolerance, so such a point counts as touching.
double ClampedRoot(double square) {
    return std::sqrt(std::max(square, 0.0));
}

short WriteTouching(G_POINT out[2], const G_POINT& p) {
    out[0] = p;
    return 1;
}

// Moves the candidates that pass keep to the front, in their order; answers how many passed and
// whether the first candidate was among them.
template <typename Keep>
short KeepCandidates(G_POINT out[2], short n, Keep keep, bool* first_kept = nullptr) {
    // Compacts in place: kept never runs ahead of i, so no candidate is overwritten before it is
    // read. n must be a true count, so the code 3 has to be turned into 1 beforehand. first_kept
    // is only ever set to true; the caller initialises it.
    short kept = 0;
    for (short i = 0; i < n; ++i) {
        if (!keep(out[i]))
            continue;
        if (i == 0 && first_kept != nullptr)
            *first_kept = true;
        out[kept++] = out[i];
    }
    return kept;
}

// Directions seen from the arc's centre that lie within its range.
bool InArcRange(const ARC& arc, const G_POINT& x) {
    // The distance from the centre is not tested, as the candidates already lie on the circle. A
    // point without a direction from the centre counts as outside.
    double dir = 0.0;
    return DirectionAngle(arc.cir.center, x, dir) && AngleInRange(dir, arc.start, arc.end);
}

} // namespace

// Walks from c0's centre a distance a along the line of centres to the foot m of the common chord,
// then steps h to both sides at right angles.
short IntersectCircles(const CIRCLE& c0, const CIRCLE& c1, G_POINT out[2]) {
    double dx = c1.center.x - c0.center.x;
    double dy = c1.center.y - c0.center.y;
    double d = std::sqrt(dx * dx + dy * dy);
    double r0 = c0.radius;
    double r1 = c1.radius;
    // Circles about the same centre meet everywhere or nowhere, never in single points; the
    // chord's foot below would divide by their distance.
    if (!(d > 0))
        return 0;
    short count = 1;
    double a = r0;
    double h = 0.0;
    // Catches c1 touching c0 from within, where d equals r0 - r1: the foot is then on c0's rim and
    // the answer is 1. Touching from outside takes the branch below and answers 2, with two equal
    // points when h is 0.
    if (!(std::fabs(d - r0 + r1) < GeoSnap())) {
        if (d > r0 + r1 + GeoSnap() || d < std::fabs(r0 - r1) - GeoSnap())
            return 0;
        // With r0 = 3, r1 = 4 and d = 5, a is (25 + 9 - 16) / 10 = 1.8 and h is sqrt(9 - 3.24) =
        // 2.4. For centres (0, 0) and (5, 0) the points are (1.8, 2.4) and (1.8, -2.4).
        a = (d * d + r0 * r0 - r1 * r1) / (2 * d);
        h = ClampedRoot(r0 * r0 - a * a);
        count = 2;
    }
    G_POINT m{c0.center.x + dx * a / d, c0.center.y + dy * a / d};
    // Centres at the same height have a vertical chord, whose slope -dx / dy could not be formed.
    if (std::fabs(dy) <= GeoSnap()) {
        out[0] = G_POINT{m.x, m.y + h};
        out[1] = G_POINT{m.x, m.y - h};
        return count;
    }
    // s is the slope of the chord and f the cosine of its angle, so f * h is the horizontal part
    // of the step and h * s * f the vertical one. out[0] gets the point with the larger x.
    double s = -dx / dy;
    double f = std::sqrt(1 / (s * s + 1));
    double rise = std::fabs(s) <= GeoSnap() ? 0.0 : h * s * f;
    out[0] = G_POINT{m.x + f * h, m.y + rise};
    out[1] = G_POINT{m.x - f * h, m.y - rise};
    return count;
}

short IntersectLineCircle(const CIRCLE& c, const LINE& l, G_POINT out[2]) {
    const G_POINT& o = c.center;
    double r = c.radius;
    double m = l.ltan;
    double b = l.laxe;
    // A vertical line has no usable y = m * x + b, so e measures how far its x lies from the
    // centre. The upper point comes first; for a level line below, the left one does.
    if (IsSteep(m)) {
        double e = b - o.x;
        if (!(std::fabs(e) <= GeoSnap() + r))
            return 0;
        if (std::fabs(std::fabs(e) - r) <= GeoSnap())
            return WriteTouching(out, G_POINT{b, o.y});
        double h = ClampedRoot(r * r - e * e);
        out[0] = G_POINT{b, o.y + h};
        out[1] = G_POINT{b, o.y - h};
        return 2;
    }
    // Slopes this small are treated as level, with y = b along the whole line.
    if (std::fabs(m) < GeoDif()) {
        double e = std::fabs(b - o.y);
        if (e < r - GeoSnap()) {
            double h = std::sqrt(r * r - e * e);
            out[0] = G_POINT{o.x - h, b};
            out[1] = G_POINT{o.x + h, b};
            return 2;
        }
        if (e <= r + GeoSnap())
            return WriteTouching(out, G_POINT{o.x, b});
        return 0;
    }
    // Distance of the centre from the line. Within GeoSnap of the radius the line counts as
    // touching, and the foot of the perpendicular is the one point; it lies on the line, though
    // perhaps not exactly on the circle.
    double delta = std::fabs((o.y - o.x * m) - b) / std::sqrt(m * m + 1);
    if (std::fabs(delta - r) < GeoSnap()) {
        G_POINT foot;
        return WriteTouching(out, FootOnLine(foot, l, o));
    }
    // Solves for t = x - o.x, with k the height of the line above the centre at t = 0;
    // coefficients run from the constant term up. For the circle of radius 5 about the origin and
    // y = x + 1, 2t² + 2t - 24 = 0 gives t = 3 and -4, hence (3, 4) and (-4, -3).
    double k = m * o.x + b - o.y;
    const double c2[3] = {k * k - r * r, 2 * m * k, m * m + 1};
    double t[2];
    int n = SolveQuadratic(c2, t);
    for (int i = 0; i < n; ++i) {
        double x = t[i] + o.x;
        out[i] = G_POINT{x, m * x + b};
    }
    return static_cast<short>(n);
}

char TangentPoints(const CIRCLE& c, const G_POINT& p, G_POINT out[2]) {
    double d = PointDistance(p, c.center);
    double r = c.radius;
    // A point inside the circle has no tangent, and one on the rim is its own touching point.
    // Beyond this block d exceeds r, which keeps r / d within the range of asin.
    if (d - GeoSnap() <= r) {
        if (std::fabs(d - r) < GeoSnap())
            return static_cast<char>(WriteTouching(out, p));
        return 0;
    }
    // theta points from the centre to p, and beta is the angle at the centre between p and a
    // touching point, with cosine r / d. For r = 1 about the origin and p = (2, 0), beta is 60
    // degrees and the points are (0.5, -0.866) and (0.5, 0.866).
    double theta = std::atan2(p.y - c.center.y, p.x - c.center.x);
    double beta = kHalfPi - std::asin(r / d);
    PolarPoint(out[0], c.center, WrapAngle(theta - beta), r);
    PolarPoint(out[1], c.center, WrapAngle(theta + beta), r);
    return 2;
}

namespace {

// The two outer tangents, each as its touching points on c1 and c2, into out[0..3]. Their
// directions are taken from the big circle's centre: to where the tangents from the small
// centre touch the circle of radius |r1 - r2|, or across the line of centres for equal radii.
void OuterTangents(const CIRCLE& c1, const CIRCLE& c2, G_POINT out[4]) {
    double dr = c1.radius - c2.radius;
    const CIRCLE& big = dr >= 0 ? c1 : c2;
    const CIRCLE& small = dr >= 0 ? c2 : c1;
    double theta[2] = {0.0, 0.0};
    // For nearly equal radii the helper circle shrinks to a point and gives no direction, so the
    // other branch is needed.
    if (std::fabs(dr) >= GeoSnap()) {
        G_POINT t[2];
        // A single touching point means that the small centre lies on the helper circle; both
        // tangents then share one direction.
        if (TangentPoints(CIRCLE{big.center, std::fabs(dr)}, small.center, t) < 2)
            t[1] = t[0];
        DirectionAngle(big.center, t[0], theta[0]);
        DirectionAngle(big.center, t[1], theta[1]);
    } else {
        DirectionAngle(big.center, small.center, theta[0]);
        theta[0] += kHalfPi;
        theta[1] = WrapAngle(theta[0] + kPi);
    }
    // Radii to an outer tangent are parallel and point the same way, so one angle serves both
    // circles. Using c1 and c2 here, not big and small, keeps the output order independent of
    // size.
    for (int i = 0; i < 2; ++i) {
        PolarPoint(out[2 * i], c1.center, theta[i], c1.radius);
        PolarPoint(out[2 * i + 1], c2.center, theta[i], c2.radius);
    }
}

// The two inner tangents of circles that lie apart, into out[0..3] (first on c1, then on c2).
void InnerTangents(const CIRCLE& c1, const CIRCLE& c2, G_POINT out[4]) {
    bool first_is_big = c1.radius - c2.radius >= 0;
    const CIRCLE& big = first_is_big ? c1 : c2;
    const CIRCLE& small = first_is_big ? c2 : c1;
    G_POINT t[2];
    // Needs centres farther apart than the sum of the radii, which config 8 in CommonTangents
    // ensures; both points of t are then filled.
    TangentPoints(CIRCLE{big.center, c1.radius + c2.radius}, small.center, t);
    for (int i = 0; i < 2; ++i) {
        double theta = 0.0;
        DirectionAngle(big.center, t[i], theta);
        G_POINT on_big;
        G_POINT on_small;
        PolarPoint(on_big, big.center, theta, big.radius);
        // An inner tangent passes between the circles, so the small circle's radius points the
        // opposite way. With radius 1 at (0, 0) and (4, 0), the direction of 60 degrees gives
        // (0.5, 0.866) on the first and (3.5, -0.866) on the second.
        PolarPoint(on_small, small.center, theta + kPi, small.radius);
        out[2 * i] = first_is_big ? on_big : on_small;
        out[2 * i + 1] = first_is_big ? on_small : on_big;
    }
}

} // namespace

// The answer names the configuration and is also the number of points written: 1 touching from
// within, 4 crossing, 5 touching from outside, 8 apart. Outer tangents fill out[0..3], or
// out[1..4] when a touching point comes first; inner ones fill out[4..7].
char CommonTangents(const CIRCLE& c1, const CIRCLE& c2, G_POINT out[8]) {
    double dr = std::fabs(c1.radius - c2.radius);
    double sum = c1.radius + c2.radius;
    double d = PointDistance(c1.center, c2.center);
    // One circle inside the other without touching has no common tangent; circles about the same
    // centre, equal ones included, also answer 0.
    if (d < dr - GeoSnap() || d < GeoSnap())
        return 0;
    char config = 0;
    if (std::fabs(d - sum) < GeoSnap())
        config = 5;
    else if (std::fabs(d - dr) < GeoSnap())
        config = 1;
    else if (d > sum + GeoSnap())
        config = 8;
    else if (dr + GeoSnap() < d && d < sum - GeoSnap())
        config = 4;
    if (config == 0)
        return 0;
    G_POINT touching[2];
    if (config == 1 || config == 5) {
        // The count is ignored, as out[0] takes the first point whether one or two were reported.
        IntersectCircles(c1, c2, touching);
        out[0] = touching[0];
        if (config == 1)
            return 1;
    }
    G_POINT* outer = config == 5 ? out + 1 : out;
    OuterTangents(c1, c2, outer);
    if (config == 8)
        InnerTangents(c1, c2, out + 4);
    return config;
}

G_POINT& RadicalAxisPoint(G_POINT& out, const CIRCLE& c1, const CIRCLE& c2) {
    double dir = 0.0;
    if (!DirectionAngle(c1.center, c2.center, dir)) {
        out = c1.center;
        return out;
    }
    double d = PointDistance(c1.center, c2.center);
    double r1 = c1.radius;
    double r2 = c2.radius;
    // Distance from c1's centre to the point on the line of centres with equal power to both
    // circles. Radii 3 and 4 with d = 5 give (-7 / 5 + 5) / 2 = 1.8. The circles need not meet,
    // and a negative value lies behind c1's centre.
    double a = ((r1 * r1 - r2 * r2) / d + d) * 0.5;
    return PolarPoint(out, c1.center, dir, a);
}

char IntersectSegments(const G_POINT& a, const G_POINT& b, const G_POINT& c, const G_POINT& d,
                       G_POINT& out) {
    G_POINT d1{b.x - a.x, b.y - a.y};
    G_POINT d2{d.x - c.x, d.y - c.y};
    // The cross product of the two directions, which vanishes for parallel segments. Overlapping
    // segments on one line therefore answer 0, even if they share an end.
    double den = d1.y * d2.x - d1.x * d2.y;
    if (std::fabs(den) < GeoDif())
        return 0;
    // Shared ends are settled before the parameters are computed, so the end-point rule alone
    // decides them. out is written even when that rule makes the answer 0.
    for (const G_POINT* end : {&a, &b}) {
        if (PointsCoincide(*end, c) || PointsCoincide(*end, d)) {
            out = *end;
            return GeoInclusiveEnds();
        }
    }
    double ex = c.x - a.x;
    double ey = c.y - a.y;
    // t and u are the positions along a->b and c->d, from 0 to 1. For (0, 0)->(4, 4) and (0,
    // 4)->(4, 0), den is 32 and both are 16 / 32 = 0.5, which gives (2, 2).
    double t = (ey * d2.x - ex * d2.y) / den;
    double u = (ey * d1.x - ex * d1.y) / den;
    // The margin is a fraction of each segment's length, not a distance. With GeoDif at 0.001 the
    // accepted range is -0.001 to 1.001 when ends count and 0.001 to 0.999 when they do not.
    double margin = GeoInclusiveEnds() ? -GeoDif() : GeoDif();
    auto inside = [margin](double v) { return margin < v && v < 1 - margin; };
    if (!inside(t) || !inside(u))
        return 0;
    InterpolatePoint(out, a, b, t);
    return 1;
}

bool IsAheadOnRay(const G_POINT& o, double a, const G_POINT& x) {
    if (PointsCoincide(o, x))
        return false;
    // The sign of the projection on the ray's direction tells front from back. It does not test
    // whether x is on the ray's line; callers pass points that are.
    return (x.x - o.x) * std::cos(a) + (x.y - o.y) * std::sin(a) > 0;
}

short IntersectSegmentCircle(const G_POINT& a, const G_POINT& b, const CIRCLE& c, G_POINT out[2]) {
    LINE l{1.0, 0.0};
    if (!LineThroughPoints(a, b, l))
        return 0;
    short n = IntersectLineCircle(c, l, out);
    // The box test is enough, because the candidates already lie on the line through a and b.
    short kept = KeepCandidates(out, n, [&](const G_POINT& x) { return IsInSegmentBox(x, a, b); });
    // 3 means that the full line touches the circle at a point within the segment; 1 means that
    // just one of two crossings falls within it.
    return n == 1 && kept == 1 ? 3 : kept;
}

short IntersectRayCircle(const G_POINT& o, double a, const CIRCLE& c, G_POINT out[2]) {
    short n = IntersectLineCircle(c, LineThroughPointAtAngle(o, a), out);
    bool first_kept = false;
    short kept = KeepCandidates(
        out, n, [&](const G_POINT& x) { return IsAheadOnRay(o, a, x); }, &first_kept);
    // 3 is answered when the first candidate alone lies ahead: for a touching ray, but also for a
    // crossing whose second candidate is behind the start. If only the second is ahead, the answer
    // is 1.
    return first_kept && kept == 1 ? 3 : kept;
}

short IntersectLineArc(const ARC& a, const LINE& l, G_POINT out[2]) {
    double angles[2];
    // Works with angles throughout, so the range test needs no direction to be derived, and the
    // points are rebuilt from the angles on the circle.
    int found = CircleLineAngles(a.cir, l, angles);
    short kept = 0;
    for (int i = 0; i < found; ++i) {
        if (AngleInRange(angles[i], a.start, a.end))
            PolarPoint(out[kept++], a.cir.center, angles[i], a.cir.radius);
    }
    return found == 1 && kept == 1 ? 3 : kept;
}

short IntersectSegmentArc(const ARC& arc, const G_POINT& a, const G_POINT& b, G_POINT out[2]) {
    short n = IntersectSegmentCircle(a, b, arc.cir, out);
    // Remembers that there was one point before the code 3 is turned into the count that
    // KeepCandidates needs.
    bool single = n == 1 || n == 3;
    if (n == 3)
        n = 1;
    short kept = KeepCandidates(out, n, [&](const G_POINT& x) { return InArcRange(arc, x); });
    double r = arc.cir.radius;
    // A segment with an end inside the circle crosses the rim once and answers 1; 3 is kept for a
    // single point with both ends outside.
    bool ends_outside =
        PointDistance(a, arc.cir.center) > r && PointDistance(b, arc.cir.center) > r;
    return single && kept == 1 && ends_outside ? 3 : kept;
}

short IntersectRayArc(const G_POINT& o, double a, const ARC& arc, G_POINT out[2]) {
    short n = IntersectLineArc(arc, LineThroughPointAtAngle(o, a), out);
    bool single = n == 1 || n == 3;
    if (n == 3)
        n = 1;
    short kept = KeepCandidates(
        out, n, [&](const G_POINT& x) { return InArcRange(arc, x) && IsAheadOnRay(o, a, x); });
    // A lone point of the line on the arc gives 3 if it lies ahead; 1 arises only when the line
    // meets the arc twice and one point is behind the start.
    return single && kept == 1 ? 3 : kept;
}

short IntersectArcCircle(const ARC& arc, const CIRCLE& c, G_POINT out[2]) {
    // The circle goes first, so touching from within yields a single candidate only when the
    // circle is the larger of the two.
    short n = IntersectCircles(c, arc.cir, out);
    return KeepCandidates(out, n, [&](const G_POINT& x) { return InArcRange(arc, x); });
}

short IntersectArcs(const ARC& a1, const ARC& a2, G_POINT out[2]) {
    short n = IntersectCircles(a1.cir, a2.cir, out);
    return KeepCandidates(out, n,
                          [&](const G_POINT& x) { return InArcRange(a1, x) && InArcRange(a2, x); });
}

G_POINT& Circumcentre(G_POINT& out, const G_POINT& p0, const G_POINT& p1, const G_POINT& p2) {
    LINE l01{1.0, 0.0};
    LINE l02{1.0, 0.0};
    // When two of the points coincide, the remaining pair is taken as a diameter and its middle is
    // the answer.
    if (!LineThroughPoints(p0, p1, l01))
        return InterpolatePoint(out, p1, p2, 0.5);
    if (!LineThroughPoints(p0, p2, l02))
        return InterpolatePoint(out, p0, p1, 0.5);
    G_POINT m1;
    G_POINT m2;
    InterpolatePoint(m1, p0, p1, 0.5);
    InterpolatePoint(m2, p0, p2, 0.5);
    // The centre is where the perpendicular bisectors of p0p1 and p0p2 cross.
    if (IntersectLines(LineThroughPointAtAngleTo(l01, m1, kHalfPi),
                       LineThroughPointAtAngleTo(l02, m2, kHalfPi), out))
        return out;
    // Points on one line have parallel bisectors, so the middle of their bounding box stands in:
    // (0, 0), (1, 1) and (4, 4) give (2, 2).
    auto [min_x, max_x] = std::minmax({p0.x, p1.x, p2.x});
    auto [min_y, max_y] = std::minmax({p0.y, p1.y, p2.y});
    out = G_POINT{(min_x + max_x) / 2, (min_y + max_y) / 2};
    return out;
}

// For three sloped lines, finds the point of l1 where a parallel to l0 is cut by l1 and l2 to a
// piece of length d. With l0 as y = 10, l1 as y = x, l2 as y = -x and d = 2, k is 1 and the point
// is (1, 1). If l1 and l2 do not meet, the answer is the origin.
G_POINT& LineOffsetPoint(G_POINT& out, const LINE& l0, const LINE& l1, const LINE& l2, double d) {
    G_POINT x;
    if (!IntersectLines(l1, l2, x)) {
        out = G_POINT{0.0, 0.0};
        return out;
    }
    double m0 = l0.ltan;
    double m1 = l1.ltan;
    double m2 = l2.ltan;
    double k;
    // The tests for vertical lines are exact here, as the lines come from the point solver as
    // built.
    if (m0 == kVerticalSlope) {
        // At a horizontal distance k from x, l1 and l2 are k * (m2 - m1) apart, which has to equal
        // d.
        k = d / (m2 - m1);
        if ((l0.laxe - x.x) * k < 0)
            k = -k;
    } else {
        if (m1 == kVerticalSlope)
            k = (m2 - m0) * d / std::sqrt(m2 * m2 + 1);
        else if (m2 == kVerticalSlope)
            k = (m1 - m0) * d / std::sqrt(m1 * m1 + 1);
        else
            k = (m1 - m0) * d * (m2 - m0) / (std::sqrt(m0 * m0 + 1) * (m2 - m1));
        // k is the intercept measured from x. Its sign is flipped if needed so that the parallel
        // lies on the same side of x as l0.
        if ((l0.laxe - (x.y - x.x * m0)) * k < 0)
            k = -k;
    }
    G_POINT y;
    // Solved with x as the origin, where l1 has intercept 0; OffsetPoint then shifts the result
    // back.
    if (!IntersectLines(LINE{m1, 0.0}, LINE{m0, k}, y)) {
        out = G_POINT{0.0, 0.0};
        return out;
    }
    return OffsetPoint(out, x, y.x, y.y);
}

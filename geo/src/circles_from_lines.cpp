/*
 * Builds circles from tangency, incidence and radius conditions, mostly by finding the centre as
 * the crossing of two loci: offset lines, perpendiculars, bisectors or a circle about a given
 * point. The radius is then given or, in most cases, measured from the centre to one of the lines
 * or points. Where the centre must be equally far from a point and a line,
 * CircleCentreOnLineLinePoint solves a quadratic along the centre line; CircleTwoLinesPoint and
 * CircleLineTwoPoints hand over to it once points lying on a line are dealt with. Results are
 * written to out in steps, so a hint has to be read or copied before the centre is written.
 */
#include "circles_from_lines.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"

#include <cmath>

namespace {

// Candidates farther than this from the hint are not taken.
constexpr double kFarFromHint = 100000.0;

LINE Perpendicular(const LINE& l, const G_POINT& p) {
    return LineThroughPointAtAngleTo(l, p, kHalfPi);
}

// A point of l and its unit direction.
void LineFrame(const LINE& l, G_POINT& origin, G_POINT& u) {
    // A steep line is held as x = laxe, any other as y = ltan * x + laxe, so each form needs its
    // own point and direction. With ltan 0.75 and laxe 5, k is 1.25, the origin (0, 5) and u (0.8,
    // 0.6).
    if (IsSteep(l.ltan)) {
        origin = G_POINT{l.laxe, 0.0};
        u = G_POINT{0.0, 1.0};
        return;
    }
    double k = std::hypot(1.0, l.ltan);
    origin = G_POINT{0.0, l.laxe};
    u = G_POINT{1.0 / k, l.ltan / k};
}

// l as n·x + c = 0 with n a unit normal.
void NormalForm(const LINE& l, G_POINT& n, double& c) {
    if (IsSteep(l.ltan)) {
        n = G_POINT{1.0, 0.0};
        c = -l.laxe;
        return;
    }
    double k = std::hypot(1.0, l.ltan);
    // This is y - ltan * x - laxe = 0 divided by k, which makes n·x + c a signed distance,
    // positive above the line. For y = 0.75x + 5, n is (-0.6, 0.8) and c is -4, so the point (0,
    // 0) lies 4 below the line.
    n = G_POINT{-l.ltan / k, 1.0 / k};
    c = -l.laxe / k;
}

// Centre = the crossing of the perpendicular to l at p with the bisector b, through p.
bool CentreAtFoot(CIRCLE& out, const LINE& l, const LINE& b, const G_POINT& p) {
    if (!IntersectLines(b, Perpendicular(l, p), out.center))
        return false;
    out.radius = PointDistance(p, out.center);
    return true;
}

} // namespace

bool IsNearLine(const G_POINT& p, const LINE& l) {
    return PointLineDistance(l, p) < GeoSnap();
}

bool CircleCentreLine(CIRCLE& out, const LINE& l, const G_POINT& p) {
    double r = PointLineDistance(l, p);
    // Negating the comparison makes a NaN distance fail as well.
    if (!(r > GeoSnap()))
        return false;
    // The temporary is complete before out is assigned, so p may be out's own centre.
    out = CIRCLE{p, r};
    return true;
}

bool CircleTwoLinesRadius(CIRCLE& out, const LINE& l0, const LINE& l1, const G_POINT& p, double d) {
    // A centre at distance |d| from both lines lies on both offset lines. A negative d moves each
    // line away from p, hence the absolute value for the radius.
    LINE q1 = LineOffsetToward(l1, p, d);
    LINE q0 = LineOffsetToward(l0, p, d);
    if (!IntersectLines(q1, q0, out.center))
        return false;
    out.radius = std::fabs(d);
    return true;
}

// Parallel bisectors leave the centre at the midpoint of t and q.
bool CircleTangentAtPoint(CIRCLE& out, const LINE& l, const G_POINT& t, const G_POINT& q) {
    LINE bisector{1.0, 0.0};
    if (!PointsBisector(t, q, bisector))
        return false;
    // The centre lies on the perpendicular at t because the circle touches l there, and on the
    // bisector because t and q are equally far from it.
    if (!IntersectLines(bisector, Perpendicular(l, t), out.center))
        InterpolatePoint(out.center, t, q, 0.5);
    out.radius = PointDistance(t, out.center);
    return true;
}

int CircleLinePointRadius(CIRCLE& out, const LINE& l, const G_POINT& p, const G_POINT& h,
                          double r) {
    const G_POINT hint = h;
    out.radius = r;
    // m holds the centres at distance r from l on the hint's side. When p is on l the circle
    // touches l at p, which leaves just the crossing of m with the perpendicular n.
    LINE m = LineOffsetToward(l, hint, r);
    LINE n = Perpendicular(l, p);
    if (IsNearLine(p, l))
        return IntersectLines(m, n, out.center) ? 1 : 0;
    G_POINT x[2];
    short count = IntersectLineCircle(CIRCLE{p, r}, m, x);
    if (count == 0)
        return 0;
    // Two centres lie on either side of n, and the hint's side picks one. With l as y = 0, p (0,
    // 2), r 2 and the hint (5, 1), they are (-2, 2) and (2, 2), and (2, 2) is taken.
    bool other_side = SideOfLine(n, hint, 0) != SideOfLine(n, x[0], 0);
    out.center = count == 2 && other_side ? x[1] : x[0];
    return count;
}

bool CircleTwoLinesPoint(CIRCLE& out, const LINE& l0, const LINE& l1, const G_POINT& p,
                         const G_POINT& s) {
    LINE b = LinesBisectorNear(l0, l1, s);
    if (IsNearLine(p, l0))
        return CentreAtFoot(out, l0, b, p);
    if (IsNearLine(p, l1))
        return CentreAtFoot(out, l1, b, p);
    // Points of b are equally far from both lines, so tangency to l0 alone is enough here.
    return CircleCentreOnLineLinePoint(out, l0, b, p, s);
}

// Parallel bisectors leave the centre undefined: that fails too.
bool CircleThreeLinesPoints(CIRCLE& out, const LINE& l0, const LINE& l1, const LINE& l2,
                            const G_POINT& p0, const G_POINT& p1, const G_POINT& p2) {
    if (std::fabs(l1.ltan - l0.ltan) < GeoSnap() && std::fabs(l2.ltan - l0.ltan) < GeoSnap())
        return false;
    G_POINT x1;
    G_POINT x2;
    double a1 = 0.0;
    double a2 = 0.0;
    if (!LinesBisectorByPoints(l0, p0, l1, p1, x1, a1) ||
        !LinesBisectorByPoints(l1, p1, l2, p2, x2, a2))
        return false;
    if (!IntersectLines(LineThroughPointAtAngle(x1, a1), LineThroughPointAtAngle(x2, a2),
                        out.center))
        return false;
    out.radius = PointLineDistance(l0, out.center);
    return true;
}

// Lines that meet at no angle fail rather than put the centre at infinity.
bool CircleTwoLinesPointsRadius(CIRCLE& out, const LINE& l0, const G_POINT& p0, const LINE& l1,
                                const G_POINT& p1, double r) {
    G_POINT f0;
    G_POINT f1;
    FootOnLine(f0, l0, p0);
    FootOnLine(f1, l1, p1);
    G_POINT x;
    double a = 0.0;
    if (LinesBisectorByPoints(l0, p0, l1, p1, x, a)) {
        // The centre is r / sin(half the vertex angle) from the vertex along the bisector: lines
        // at 60 degrees and r = 3 put it 6 away.
        double half = std::sin(VertexAngle(f0, x, f1) / 2);
        if (half == 0.0)
            return false;
        PolarPoint(out.center, x, a, r / half);
        out.radius = r;
        return true;
    }
    // Without a bisector the circle has to fit between the two feet: r = 3 needs them 6 apart,
    // within GeoSnap, and the centre is halfway.
    if (!(std::fabs(PointDistance(f0, f1) - 2 * r) < GeoSnap()))
        return false;
    InterpolatePoint(out.center, f0, f1, 0.5);
    out.radius = r;
    return true;
}

// A circle about p2 that misses the perpendicular gives no centre: that fails.
bool CircleLineTwoPointsTangent(CIRCLE& out, const LINE& l, const G_POINT& p1, const G_POINT& p2,
                                double d) {
    LINE m{1.0, 0.0};
    if (!LineThroughPoints(p1, p2, m))
        return false;
    double theta = AngleBetweenSlopes(l, m);
    if (!(std::fabs(theta) > GeoSnap()))
        return false;
    double s = PointDistance(p1, p2);
    // The tolerance test on theta comes first because of this division. With s = 3, d = 1 and
    // theta a right angle the radius is 5; the centre is then 5 from p2 on the perpendicular at
    // p1, so 4 from p1.
    double radius = ((s * s + d * d) / 2) / std::sin(theta);
    G_POINT x[2];
    short n = IntersectLineCircle(CIRCLE{p2, std::fabs(radius)}, Perpendicular(m, p1), x);
    if (n == 0)
        return false;
    bool second = n == 2 && PointDistance(x[0], p1) > PointDistance(x[1], p1);
    out.center = x[second ? 1 : 0];
    out.radius = radius;
    return true;
}

bool CircleCentreOnLineRadius(CIRCLE& out, const LINE& lc, const LINE& lt, const G_POINT& h,
                              double r) {
    // The copy is needed: the hint is read again after out.center has been written, and h may
    // refer to it.
    const G_POINT hint = h;
    G_POINT x;
    if (!IntersectLines(lt, lc, x)) {
        if (!(std::fabs(std::fabs(lc.laxe - lt.laxe) - r) < GeoSnap()))
            return false;
        FootOnLine(out.center, lc, hint);
        out.radius = r;
        return true;
    }
    double theta = AngleBetweenSlopes(lt, lc);
    // Moving d along lc changes the distance to lt by d * sin(theta), so r = 3 at 30 degrees needs
    // d = 6. Near a right angle r is used directly.
    double d = std::fabs(theta - kHalfPi) < GeoDif() ? r : r / std::sin(theta);
    double u = LineAngle(lc);
    PolarPoint(out.center, x, u, d);
    // The other solution mirrors this one through x, so a centre on the wrong side of lt is
    // replaced by stepping the opposite way.
    if (SideOfLine(lt, out.center, 0) != SideOfLine(lt, hint, 0))
        PolarPoint(out.center, x, u, -d);
    out.radius = r;
    return true;
}

bool CircleCentreOnLineTwoLines(CIRCLE& out, const LINE& lc, const LINE& l1, const LINE& l2,
                                const G_POINT& s) {
    if (!IntersectLines(lc, LinesBisectorNear(l1, l2, s), out.center))
        return false;
    out.radius = PointLineDistance(l1, out.center);
    // A centre falling on the corner of l1 and l2 has no usable radius and fails.
    return out.radius >= GeoSnap();
}

bool CircleThreeLines(CIRCLE& out, const LINE& l0, const LINE& l1, const LINE& l2,
                      const G_POINT& s) {
    const G_POINT sector = s;
    if (!IntersectLines(LinesBisectorNear(l0, l1, sector), LinesBisectorNear(l1, l2, sector),
                        out.center))
        return false;
    out.radius = PointLineDistance(l0, out.center);
    // Three lines through one point make the bisectors cross there with radius zero, which is
    // rejected.
    return out.radius > GeoSnap();
}

void CircleCentreOnLineTwoPoints(CIRCLE& out, const LINE& lc, const G_POINT& p1,
                                 const G_POINT& p2) {
    LINE bisector{1.0, 0.0};
    // Coinciding points have no bisector; the foot on lc then gives the smallest circle through
    // them centred on lc.
    if (!PointsBisector(p1, p2, bisector))
        FootOnLine(out.center, lc, p1);
    else if (!IntersectLines(lc, bisector, out.center))
        InterpolatePoint(out.center, p1, p2, 0.5);
    out.radius = PointDistance(p1, out.center);
}

// The centres are the points of lc as far from p as from lt: with x = origin + s·u on lc and
// lt as n·x + c = 0, (n·x + c)² = |x - p|² is a quadratic in s, linear when lc is
// perpendicular to lt.
bool CircleCentreOnLineLinePoint(CIRCLE& out, const LINE& lt, const LINE& lc, const G_POINT& p,
                                 const G_POINT& h) {
    // out.center may change during the loop below while distances are still measured from the
    // hint, so h is copied.
    const G_POINT hint = h;
    G_POINT o;
    G_POINT u;
    G_POINT n;
    double c = 0.0;
    LineFrame(lc, o, u);
    NormalForm(lt, n, c);
    // Along lc the signed distance to lt is e + nu * s, and the vector from p is w + s * u.
    // Equating their squares gives coef, constant term first. For lt y = 0, lc y = 1 and p (0, 1)
    // it is {-1, 0, 1}, so s is 1 or -1 and the centres are (1, 1) and (-1, 1).
    double nu = n.x * u.x + n.y * u.y;
    double e = n.x * o.x + n.y * o.y + c;
    G_POINT w{o.x - p.x, o.y - p.y};
    double coef[3] = {w.x * w.x + w.y * w.y - e * e, 2 * (u.x * w.x + u.y * w.y - nu * e),
                      1 - nu * nu};
    double roots[2];
    int count = 0;
    // Here lc is perpendicular to lt, and coef[1] is twice p's distance from lt in size, so it
    // vanishes for p on lt. For lt y = 0, lc x = 0 and p (0, 2), coef is {4, -4, 0}, s is 1 and
    // the radius 1.
    if (IsNearZero(coef[2])) {
        if (coef[1] == 0.0)
            return false;
        roots[count++] = -coef[0] / coef[1];
    } else {
        count = SolveQuadratic(coef, roots);
    }
    double best = kFarFromHint;
    for (int i = 0; i < count; ++i) {
        G_POINT x{o.x + roots[i] * u.x, o.y + roots[i] * u.y};
        double d = PointDistance(hint, x);
        // The strict comparison keeps the earlier root on a tie.
        if (d < best) {
            best = d;
            out.center = x;
            out.radius = PointLineDistance(lt, x);
        }
    }
    return count > 0;
}

bool CircleLineTwoPoints(CIRCLE& out, const LINE& l, const G_POINT& p1, const G_POINT& p2) {
    // A point on l must be the point of tangency, so these cases are settled before the general
    // one.
    if (IsNearLine(p1, l))
        return CircleTangentAtPoint(out, l, p1, p2);
    if (IsNearLine(p2, l))
        return CircleTangentAtPoint(out, l, p2, p1);
    LINE bisector{1.0, 0.0};
    if (!PointsBisector(p1, p2, bisector)) {
        double r = PointLineDistance(l, p1);
        if (!(r > GeoSnap()))
            return false;
        G_POINT foot;
        FootOnLine(foot, l, p1);
        // Coinciding points leave many circles; the one with the segment from p1 to its foot as
        // diameter is taken, so a point 4 from l gives radius 2.
        InterpolatePoint(out.center, p1, foot, 0.5);
        out.radius = r / 2;
        return true;
    }
    G_POINT mid;
    // The centre nearest the midpoint of p1 and p2 belongs to the smaller of two solutions, since
    // the radius grows with that distance.
    InterpolatePoint(mid, p1, p2, 0.5);
    return CircleCentreOnLineLinePoint(out, l, bisector, p1, mid);
}

int CircleLinePointAngle(CIRCLE& out, const LINE& l, const G_POINT& p, double a, double r) {
    G_POINT foot;
    FootOnLine(foot, l, p);
    G_POINT hint;
    // The hint also settles which of two centres is taken, through its side of the perpendicular
    // at p. With l horizontal and a = 5/4 pi it lies up and to the right of the foot, which
    // selects the right-hand circle above l.
    PolarPoint(hint, foot, a - kPi, r);
    return CircleLinePointRadius(out, l, p, hint, r);
}

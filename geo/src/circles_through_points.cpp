#include "circles_through_points.h"

#include "angle_kernel.h"
#include "circles_from_lines.h"
#include "circles_tangent.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"
#include "tangency_codes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace keyword;
constexpr int kSearchSteps = 100;
constexpr double kGolden = 0.61803399;
constexpr double kGoldenRest = 0.38196601;
constexpr double kFarFromHint = 100000.0;

// Builds the circle of a trial radius into out; false when there is none.
using Trial = std::function<bool(double r, CIRCLE& out)>;

bool IsOnCircle(const G_POINT& p, const CIRCLE& c) {
    return std::fabs(PointDistance(p, c.center) - c.radius) < GeoSnap();
}

// How far the circle of radius r misses p.
struct Miss {
    const Trial& trial;
    const G_POINT& p;
    CIRCLE& out;
    bool failed = false;
    double last = 0.0;

    double operator()(double r) {
        if (!trial(r, out))
            failed = true;
        last = std::fabs(r - PointDistance(p, out.center));
        return last;
    }
};

// Narrows the bracket lo..hi to the radius whose circle passes through p: a bisection that
// moves its point towards whichever end is better, then golden-section steps until the better
// inner circle misses p by no more than GeoDif. Near the first trial the centre can move many
// times faster than the radius, so radii that agree to GeoSnap may still give circles that miss p
// by far more. The better inner circle is left in out. A bracket that held no such radius ends at
// a circle that misses p: that fails rather than pass the circle off as a solution.
bool RefineRadius(const Trial& trial, const G_POINT& p, double lo, double hi, CIRCLE& out) {
    Miss f{trial, p, out};
    double flo = f(lo);
    double fhi = f(hi);
    double mid = (lo + hi) / 2;
    double fmid = f(mid);
    for (int i = 0; i < kSearchSteps && fmid > flo && mid != 0.0; ++i)
        fmid = f(mid = (mid + lo) / 2);
    for (int i = 0; i < kSearchSteps && fmid > fhi; ++i)
        fmid = f(mid = (mid + hi) / 2);
    double g = mid;
    if (hi - mid > mid - lo) {
        g = mid + kGolden * (hi - mid);
    } else {
        mid = mid - kGolden * (mid - lo);
        fmid = f(mid);
    }
    double fg = f(g);
    for (int i = 0; i < kSearchSteps && std::min(fmid, fg) > GeoDif(); ++i) {
        if (fmid <= fg) {
            hi = g;
            g = mid;
            fg = fmid;
            mid = kGolden * lo + kGoldenRest * mid;
            fmid = f(mid);
        } else {
            lo = mid;
            mid = g;
            fmid = fg;
            g = kGolden * hi + kGoldenRest * g;
            fg = f(g);
        }
    }
    f(fmid <= fg ? mid : g);
    return !f.failed && f.last <= GeoDif();
}

// The radius doubled from r until the trial circle reaches p (within slack), at most 100 times;
// false when a trial fails or the limit is reached.
bool GrowUntilReached(const Trial& trial, const G_POINT& p, double slack, double& r, CIRCLE& out) {
    for (int i = 0; i < kSearchSteps; ++i) {
        r *= 2;
        if (!trial(r, out))
            return false;
        if (PointDistance(p, out.center) <= r + slack)
            return true;
    }
    return false;
}

// A kind whose circles may enclose the given circle (ENVELOPS, TANGENT) starts its search from
// the circle that reaches past it. EXTERNAL and INTERNAL carry the same bit in their codes, but
// their circles lie outside or inside the given one, most of them smaller than that start.
bool MayEnclose(char kind) {
    return (kind & 2) != 0 && kind != kExternal && kind != kInternal;
}

} // namespace

bool CircleCirclePointRadius(CIRCLE& out, const CIRCLE& c, const G_POINT& p, const G_POINT& h,
                             double r, char kind) {
    const G_POINT hint = h;
    double d = PointDistance(p, c.center);
    if (!(d > GeoSnap()))
        return false;
    if (kind < 1)
        kind = d >= c.radius - GeoSnap() ? kExternal : kInternal;
    double rho = kind == kExternal ? r + c.radius : std::fabs(r - c.radius);
    if (std::fabs(d - c.radius) < GeoSnap()) {
        double t = 0.0;
        DirectionAngle(c.center, p, t);
        PolarPoint(out.center, c.center, t, rho);
        out.radius = r;
        return true;
    }
    double cosine = ((r * r + d * d - rho * rho) / 2 / d) / r;
    if (std::fabs(cosine) > 1)
        return false;
    double w = std::acos(cosine);
    double t = 0.0;
    DirectionAngle(p, c.center, t);
    PolarPoint(out.center, p, WrapAngle(t + w), r);
    if (IsLeftOf(hint, p, c.center) != IsLeftOf(out.center, p, c.center))
        PolarPoint(out.center, p, WrapAngle(t - w), r);
    out.radius = r;
    return true;
}

bool CircleCentreOnLineCirclePoint(CIRCLE& out, const CIRCLE& c, const LINE& m, const G_POINT& p,
                                   const G_POINT& h, int kind) {
    if (IsOnCircle(p, c)) {
        LINE radial{1.0, 0.0};
        if (!LineThroughPoints(p, c.center, radial) || !IntersectLines(m, radial, out.center))
            return false;
        out.radius = PointDistance(p, out.center);
        return true;
    }
    if (kind == 0)
        kind = CircleRelation(out, c);
    return CircleCentreOnLineTwoCircles(out, CIRCLE{p, 0.0}, c, m, h, 4 * kind);
}

bool CircleCircleTwoPoints(CIRCLE& out, const CIRCLE& c, const G_POINT& p1, const G_POINT& p2,
                           int kind) {
    for (const auto& [on, other] : {std::pair{&p1, &p2}, std::pair{&p2, &p1}}) {
        LINE tangent[2];
        if (IsOnCircle(*on, c) && CircleTangentsFromPoint(c, *on, tangent) > 0)
            return CircleTangentAtPoint(out, tangent[0], *on, *other);
    }
    LINE bisector{1.0, 0.0};
    if (PointsBisector(p1, p2, bisector))
        return CircleCentreOnLineCirclePoint(out, c, bisector, p1, p2, kind);
    double t = 0.0;
    if (!DirectionAngle(p1, c.center, t))
        return false;
    out.radius = std::fabs(PointDistance(p1, c.center) - c.radius) / 2;
    PolarPoint(out.center, p1, t, out.radius);
    return true;
}

// In the frame halfway between p and l (x along l, y towards l) p is (0, -q), l is y = q and
// the centres equally far from both lie on y = -x²/(4q); those on c solve a quartic in x.
bool CircleOnCircleLinePoint(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& p,
                             const G_POINT& h) {
    const G_POINT hint = h;
    if (IsNearLine(p, l)) {
        G_POINT x[2];
        short n = IntersectLineCircle(c, LineThroughPointAtAngleTo(l, p, kHalfPi), x);
        if (n == 0)
            return false;
        bool second = n == 2 && PointDistance(hint, x[1]) <= PointDistance(hint, x[0]);
        out.center = x[second ? 1 : 0];
        out.radius = PointDistance(out.center, p);
        return true;
    }
    G_POINT foot;
    FootOnLine(foot, l, p);
    G_POINT o;
    InterpolatePoint(o, p, foot, 0.5);
    double theta = LineAngle(l);
    double cs = std::cos(theta);
    double sn = std::sin(theta);
    auto local_y = [&](const G_POINT& q) { return -(q.x - o.x) * sn + (q.y - o.y) * cs; };
    double q = -local_y(p);
    G_POINT cl{(c.center.x - o.x) * cs + (c.center.y - o.y) * sn, local_y(c.center)};
    double coef[5] = {cl.x * cl.x + cl.y * cl.y - c.radius * c.radius, -2 * cl.x,
                      1 + cl.y / (2 * q), 0.0, 1 / (16 * q * q)};
    double roots[4];
    int count = SolveQuartic(coef, roots);
    double best = kFarFromHint;
    for (int i = 0; i < count; ++i) {
        double x = roots[i];
        double y = -x * x / (4 * q);
        G_POINT centre{o.x + x * cs - y * sn, o.y + x * sn + y * cs};
        double d = PointDistance(hint, centre);
        if (d < best) {
            best = d;
            out = CIRCLE{centre, std::fabs(y - q)};
        }
    }
    return count > 0;
}

bool CircleCircleLinePoint(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& p,
                           const G_POINT& h, char kind) {
    const G_POINT hint = h;
    if ((kind & 1) != 0 && (PointDistance(p, c.center) > c.radius + GeoSnap() ||
                            PointLineDistance(l, p) > c.radius + GeoSnap()))
        kind = 0;
    if (IsNearLine(p, l))
        return CircleCentreOnLineCircleLine(out, c, l, LineThroughPointAtAngleTo(l, p, kHalfPi), &p,
                                            kind, 0);
    if (IsOnCircle(p, c)) {
        LINE radial{1.0, 0.0};
        LineThroughPoints(p, c.center, radial);
        return CircleCentreOnLineCircleLine(out, c, l, radial, &p, kind, 0);
    }
    Trial trial = [&](double r, CIRCLE& circle) {
        return CircleCircleLineRadius(circle, c, l, &hint, r, kind, 0) > 0;
    };
    double r =
        MayEnclose(kind) ? PointLineDistance(l, c.center) + c.radius : PointLineDistance(l, p);
    if (!trial(r, out))
        return false;
    if (MayEnclose(kind) && out.radius - GeoSnap() > PointDistance(p, out.center))
        return false;
    double lo = r;
    if (!GrowUntilReached(trial, p, 0.0, r, out))
        return false;
    return RefineRadius(trial, p, lo, r, out);
}

int CircleTwoCirclesStart(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p,
                          int code) {
    double t = 0.0;
    DirectionAngle(c1.center, c2.center, t);
    double d = PointDistance(c1.center, c2.center);
    double r1 = c1.radius;
    double r2 = c2.radius;
    double r = 0.0;
    double along = 0.0;
    int direction = -1;
    switch (code) {
    case 0:
        if (d <= r1 + r2 - GeoSnap())
            return CircleTwoCirclesRadius(out, c1, c2, &p, 10 * GeoSnap(), 0, 0) > 0 ? 1 : 0;
        r = (d - r1 - r2) / 2;
        along = r1 + r;
        direction = 1;
        break;
    case 1:
    case 2:
        r = (d + r1 - r2) / 2;
        along = r - r1;
        direction = code == 2 ? 1 : -1;
        break;
    case 4:
    case 8:
        r = (d + r2 - r1) / 2;
        along = r + r1;
        direction = code == 8 ? 1 : -1;
        break;
    case 5:
        r = (r1 + r2 - d) / 2;
        along = d - r2 + r;
        break;
    case 6:
    case 9:
    case 10:
        r = (d + r1 + r2) / 2;
        along = r - r1;
        direction = code == 10 ? 1 : -1;
        break;
    default:
        return 0;
    }
    PolarPoint(out.center, c1.center, t, along);
    out.radius = r;
    return direction;
}

bool CircleTwoCirclesPoint(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p,
                           int code) {
    code = code <= 0 ? TangencyCodeForPoint(c1, c2, p) : TangencyCodeAdjust(c1, c2, code);
    int direction = CircleTwoCirclesStart(out, c1, c2, p, code);
    if (direction == 0)
        return false;
    Trial trial = [&](double r, CIRCLE& circle) {
        return CircleTwoCirclesRadius(circle, c1, c2, &p, r, code, 0) > 0;
    };
    double start = out.radius;
    double r = start;
    if (direction > 0) {
        if (out.radius - GeoSnap() > PointDistance(p, out.center))
            return false;
        if (!GrowUntilReached(trial, p, GeoSnap(), r, out))
            return false;
        return RefineRadius(trial, p, start, r, out);
    }
    if (PointDistance(p, out.center) > out.radius + GeoSnap())
        return false;
    for (int i = 0;; ++i) {
        if (i == kSearchSteps)
            return false;
        r /= 2;
        if (!trial(r, out))
            return false;
        if (out.radius - GeoSnap() <= PointDistance(p, out.center))
            break;
    }
    return RefineRadius(trial, p, r, start, out);
}

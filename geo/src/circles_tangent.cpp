#include "circles_tangent.h"

#include "angle_kernel.h"
#include "circles_from_lines.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "keywords.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"
#include "tangency_codes.h"

#include <cmath>
#include <vector>

namespace {

using namespace keyword;
// The distance from which a hint's nearest candidate is searched.
constexpr double kNoCandidateYet = 3.4028234663852886e+38;

LINE Perpendicular(const LINE& l, const G_POINT& p) {
    return LineThroughPointAtAngleTo(l, p, kHalfPi);
}

// The first of two candidates unless the side keyword asks for the other: RIGHT wants a centre
// not left of a->b, LEFT one left of it.
const G_POINT& BySide(const G_POINT* x, short n, char side, const G_POINT& a, const G_POINT& b) {
    if (n < 2)
        return x[0];
    bool left = IsLeftOf(x[0], a, b);
    return (side == kRight && left) || (side == kLeft && !left) ? x[1] : x[0];
}

// A line carried into the frame with the given origin, turned by angle.
LINE ToFrame(const LINE& l, const G_POINT& origin, double angle) {
    LINE m = l;
    if (IsSteep(m.ltan))
        m.laxe -= origin.x;
    else
        m.laxe += m.ltan * origin.x - origin.y;
    LineRotate(m, G_POINT{0.0, 0.0}, -angle);
    return m;
}

// A point of that frame back in the world.
G_POINT FromFrame(double x, double y, const G_POINT& origin, double angle) {
    double cs = std::cos(angle);
    double sn = std::sin(angle);
    return G_POINT{x * cs - y * sn + origin.x, x * sn + y * cs + origin.y};
}

// The points where the carried line meets the parabola y² = g·x, in the world.
void ParabolaCrossings(const LINE& m, double g, const G_POINT& origin, double angle,
                       std::vector<G_POINT>& out) {
    auto add = [&](double x, double y) { out.push_back(FromFrame(x, y, origin, angle)); };
    if (IsSteep(m.ltan)) {
        double a = m.laxe;
        if (a < -GeoSnap())
            return;
        double y = std::sqrt(std::fmax(g * a, 0.0));
        add(a, y);
        if (a > GeoSnap())
            add(a, -y);
        return;
    }
    double k = m.ltan;
    double b = m.laxe;
    if (IsNearZero(k)) {
        add(b * b / g, b);
        return;
    }
    double q = g - 4 * k * b;
    if (q < -GeoSnap())
        return;
    double w = q >= GeoSnap() ? std::sqrt(g * q) : 0.0;
    double y1 = (g + w) / (2 * k);
    double x1 = (y1 - b) / k;
    if (x1 > 0)
        add(x1, y1);
    if (q > GeoSnap()) {
        double y2 = (g - w) / (2 * k);
        double x2 = (y2 - b) / k;
        if (x2 > 0)
            add(x2, y2);
    }
}

// The centres on m of the parabola with focus c and directrix d; answers its vertex.
G_POINT ParabolaCentres(const G_POINT& c, const LINE& d, const LINE& m, std::vector<G_POINT>& out) {
    G_POINT foot;
    FootOnLine(foot, d, c);
    G_POINT v;
    InterpolatePoint(v, c, foot, 0.5);
    double g = 2 * PointLineDistance(d, c);
    double phi = 0.0;
    DirectionAngle(v, c, phi);
    ParabolaCrossings(ToFrame(m, v, phi), g, v, phi, out);
    return v;
}

// Whether a circle of radius rho whose centre lies e from c touches c as kind names: EXTERNAL
// from outside, INTERNAL and ENVELOPS from inside or around it, any other kind either way.
bool TouchesAsKind(double e, double rho, double r, char kind) {
    bool outside = std::fabs(e - rho - r) < GeoSnap();
    bool inside = std::fabs(e - std::fabs(rho - r)) < GeoSnap();
    if (kind == kExternal)
        return outside;
    if (kind == kInternal || kind == kEnvelops)
        return inside;
    return outside || inside;
}

// Of the candidates (centre with its radius), the one nearest h (strictly nearer than the best
// so far); false when there is none.
bool NearestCandidate(const std::vector<CIRCLE>& cand, const G_POINT& h, CIRCLE& out) {
    double best = kNoCandidateYet;
    bool found = false;
    for (const CIRCLE& c : cand) {
        double d = PointDistance(h, c.center);
        if (d < best) {
            best = d;
            out = c;
            found = true;
        }
    }
    return found;
}

} // namespace

void CircleCentreCircle(CIRCLE& out, const CIRCLE& c, const G_POINT& p, char keyword) {
    double d = PointDistance(p, c.center);
    out.center = p;
    out.radius = (keyword & 2) != 0 ? d + c.radius : std::fabs(d - c.radius);
}

int CircleCentreOnLineCircleRadius(CIRCLE& out, const CIRCLE& c, const LINE& m, const G_POINT* h,
                                   double r, char kind, char side) {
    const G_POINT hint = h != nullptr ? *h : G_POINT{0.0, 0.0};
    double big = c.radius;
    if (kind != 0) {
        double d = PointLineDistance(m, c.center);
        if (kind == kEnvelops && !(big - GeoSnap() <= r && big <= d + GeoSnap()))
            kind = kExternal;
        if (kind == kTangent && !(r <= big + GeoSnap() && r >= d + big - GeoSnap()))
            kind = kExternal;
    }
    double rho = kind == kExternal ? r + big : std::fabs(r - big);
    G_POINT x[2];
    short n = IntersectLineCircle(CIRCLE{c.center, rho}, m, x);
    if (n == 0)
        return 0;
    if (n == 2 && h != nullptr) {
        LINE across = Perpendicular(m, c.center);
        out.center = SideOfLine(across, hint, 0) == SideOfLine(across, x[0], 0) ? x[0] : x[1];
    } else {
        G_POINT foot;
        FootOnLine(foot, m, c.center);
        out.center = BySide(x, n, side, c.center, foot);
    }
    out.radius = r;
    return n;
}

int CircleCircleLineRadius(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT* h, double r,
                           char kind, char side) {
    LINE m = LineOffsetToward(l, c.center, r);
    return CircleCentreOnLineCircleRadius(out, c, m, h, r, kind, side);
}

int CircleOnCircleLineRadius(CIRCLE& out, const CIRCLE& c, const LINE& l, const G_POINT& h,
                             double r) {
    const G_POINT hint = h;
    LINE m = LineOffsetToward(l, hint, r);
    G_POINT x[2];
    short n = IntersectLineCircle(c, m, x);
    if (n == 0)
        return 0;
    bool second = n == 2 && PointDistance(hint, x[1]) <= PointDistance(hint, x[0]);
    out.center = x[second ? 1 : 0];
    out.radius = r;
    return n;
}

int CircleTwoCirclesRadius(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const G_POINT* h,
                           double r, int code, char side) {
    const G_POINT hint = h != nullptr ? *h : G_POINT{0.0, 0.0};
    if (code < 0)
        code = h != nullptr ? TangencyCodeAuto(c1, c2, hint, r) : 0;
    double rho1 =
        (code & 4) != 0 ? r - c1.radius : ((code & 8) != 0 ? c1.radius - r : r + c1.radius);
    double rho2 =
        (code & 1) != 0 ? r - c2.radius : ((code & 2) != 0 ? c2.radius - r : r + c2.radius);
    if (!(rho1 > 0 && rho2 > 0))
        return 0;
    G_POINT x[2];
    short n = IntersectCircles(CIRCLE{c1.center, rho1}, CIRCLE{c2.center, rho2}, x);
    if (n == 0)
        return 0;
    out.radius = r;
    if (n == 2 && h != nullptr)
        out.center =
            PointDistance(hint, x[0]) - GeoSnap() <= PointDistance(hint, x[1]) ? x[0] : x[1];
    else
        out.center = BySide(x, n, side, c1.center, c2.center);
    return n;
}

// In the frame along the feet F1 -> F2 the centres touching circle i and the line lie on
// y = ki·x_i² + hi (x_i measured from Fi); the two parabolas meet where the quadratic vanishes.
// Feet that coincide leave no frame: that fails.
int CircleTwoCirclesLine(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const LINE& l) {
    G_POINT f1;
    G_POINT f2;
    FootOnLine(f1, l, c1.center);
    FootOnLine(f2, l, c2.center);
    double w = PointDistance(f1, f2);
    if (!(w > 0.0))
        return 0;
    double d1 = DirectedLineSide(f1, f2, c1.center);
    double d2 = DirectedLineSide(f1, f2, c2.center);
    double rho1 = d1 > 0 ? c1.radius : -c1.radius;
    double rho2 = d2 > 0 ? c2.radius : -c2.radius;
    double k1 = 0.5 / (rho1 + d1);
    double k2 = 0.5 / (rho2 + d2);
    double h1 = (d1 - rho1) / 2;
    double h2 = (d2 - rho2) / 2;
    double coef[3] = {h1 - h2 - k2 * w * w, 2 * k2 * w, k1 - k2};
    double roots[2];
    int count = 0;
    if (IsNearZero(coef[2]))
        roots[count++] = (k2 * w * w - h1 + h2) / (2 * k2 * w);
    else
        count = SolveQuadratic(coef, roots);
    if (count == 0)
        return 0;
    double x = roots[0];
    double y = k1 * x * x + h1;
    if (count == 2) {
        double y2 = k1 * roots[1] * roots[1] + h1;
        if (std::fabs(y2) < std::fabs(y)) {
            x = roots[1];
            y = y2;
        }
    }
    G_POINT along;
    InterpolatePoint(along, f1, f2, x / w);
    NormalOffsetPoint(out.center, f1, f2, along, y);
    out.radius = std::fabs(y);
    return count;
}

// The centres X with |X - ci| = rho + Ri for all three circles: the differences of those
// equations are linear in X and rho, so X follows rho along a line, and the first equation
// leaves a quadratic in rho. Of its roots the smallest positive one is taken: the circle that
// touches all three from outside. Centres on one line leave the linear part singular: that
// fails, as does a set of circles that no circle touches that way.
bool CircleThreeCircles(CIRCLE& out, const CIRCLE& c0, const CIRCLE& c1, const CIRCLE& c2) {
    G_POINT p1{c1.center.x - c0.center.x, c1.center.y - c0.center.y};
    G_POINT p2{c2.center.x - c0.center.x, c2.center.y - c0.center.y};
    double det = p1.x * p2.y - p1.y * p2.x;
    if (std::fabs(det) < GeoSnap() * GeoSnap())
        return false;
    double r0 = c0.radius;
    double a1 = (p1.x * p1.x + p1.y * p1.y - c1.radius * c1.radius + r0 * r0) / 2;
    double a2 = (p2.x * p2.x + p2.y * p2.y - c2.radius * c2.radius + r0 * r0) / 2;
    double b1 = r0 - c1.radius;
    double b2 = r0 - c2.radius;
    // Y = Y0 + rho·Y1 relative to c0.
    G_POINT y0{(a1 * p2.y - a2 * p1.y) / det, (p1.x * a2 - p2.x * a1) / det};
    G_POINT y1{(b1 * p2.y - b2 * p1.y) / det, (p1.x * b2 - p2.x * b1) / det};
    double coef[3] = {y0.x * y0.x + y0.y * y0.y - r0 * r0, 2 * (y0.x * y1.x + y0.y * y1.y - r0),
                      y1.x * y1.x + y1.y * y1.y - 1};
    double roots[2];
    int count = 0;
    if (IsNearZero(coef[2])) {
        if (coef[1] != 0.0)
            roots[count++] = -coef[0] / coef[1];
    } else {
        count = SolveQuadratic(coef, roots);
    }
    double rho = -1.0;
    for (int i = 0; i < count; ++i)
        if (roots[i] > 0 && (rho < 0 || roots[i] < rho))
            rho = roots[i];
    if (!(rho > 0))
        return false;
    out.center = G_POINT{c0.center.x + y0.x + rho * y1.x, c0.center.y + y0.y + rho * y1.y};
    out.radius = rho;
    return true;
}

// The centres lie on parabolas with focus c: one whose points are rho + R from c (directrix
// R beyond lt), and, unless lt touches c, one whose points are |rho - R| from it.
bool CircleCentreOnLineCircleLine(CIRCLE& out, const CIRCLE& c, const LINE& lt, const LINE& m,
                                  const G_POINT* h, char kind, char side) {
    const G_POINT hint = h != nullptr ? *h : G_POINT{0.0, 0.0};
    double big = c.radius;
    double e = PointLineDistance(lt, c.center);
    if (((kind & 1) != 0 && e > big + GeoSnap()) || ((kind & 2) != 0 && e < big - GeoSnap()))
        kind = 0;
    std::vector<G_POINT> points;
    G_POINT mirror = c.center;
    MirrorPointInLine(mirror, lt);
    LINE d = LineOffsetToward(lt, mirror, big);
    std::vector<G_POINT> first;
    G_POINT vertex = ParabolaCentres(c.center, d, m, first);
    if (!((kind & 1) != 0 && std::fabs(e - big) < GeoSnap()))
        points = first;
    if (std::fabs(e - big) <= GeoSnap()) {
        G_POINT x;
        if (IntersectLines(m, Perpendicular(lt, c.center), x))
            points.push_back(x);
    } else {
        ParabolaCentres(c.center, LineOffsetToward(lt, vertex, big), m, points);
    }
    std::vector<CIRCLE> counted;
    for (const G_POINT& x : points) {
        double rho = PointLineDistance(lt, x);
        if (TouchesAsKind(PointDistance(x, c.center), rho, big, kind))
            counted.push_back(CIRCLE{x, rho});
    }
    if (h != nullptr)
        return NearestCandidate(counted, hint, out);
    G_POINT foot;
    FootOnLine(foot, lt, c.center);
    bool found = false;
    for (const CIRCLE& cand : counted) {
        bool left = IsLeftOf(cand.center, c.center, foot);
        if ((side == kRight && !left) || (side == kLeft && left) ||
            (side != kRight && side != kLeft)) {
            out = cand;
            found = true;
        }
    }
    return found;
}

bool CircleCircleTwoLines(CIRCLE& out, const CIRCLE& c, const LINE& l1, const LINE& l2,
                          const G_POINT* h, char kind) {
    LINE b = h != nullptr ? LinesBisectorNear(l1, l2, *h) : LinesBisector(l1, l2, false);
    return CircleCentreOnLineCircleLine(out, c, l1, b, h, kind, 0);
}

bool CircleCircleTwoLinesPoints(CIRCLE& out, const CIRCLE& c, const LINE& l1, const LINE& l2,
                                const G_POINT& p1, const G_POINT& p2, const G_POINT* h) {
    const G_POINT* hint = h;
    G_POINT kept{0.0, 0.0};
    if (h != nullptr) {
        kept = *h;
        hint = &kept;
    }
    G_POINT x;
    double a = 0.0;
    if (!LinesBisectorByPoints(l1, p1, l2, p2, x, a))
        return false;
    LINE b = LineThroughPointAtAngle(x, a);
    if (std::fabs(l1.ltan - l2.ltan) < GeoSnap()) {
        double w = LinesDistance(l1, l2);
        G_POINT y[2];
        short n = IntersectLineCircle(CIRCLE{c.center, c.radius + w / 2}, b, y);
        if (n == 0)
            return false;
        bool second =
            n == 2 && hint != nullptr && PointDistance(*hint, y[1]) < PointDistance(*hint, y[0]);
        out = CIRCLE{y[second ? 1 : 0], w / 2};
        return true;
    }
    G_POINT f;
    G_POINT g;
    FootOnLine(f, b, c.center);
    FootOnLine(g, l1, f);
    double xf = PointDistance(x, f);
    double u = xf / PointDistance(g, f);
    double v = u * xf + c.radius;
    double q = u * u - 1;
    double cf = PointDistance(c.center, f);
    double disc = v * v - q * (xf * xf + cf * cf - c.radius * c.radius);
    if (disc < 0 || q == 0.0)
        return false;
    double root = std::sqrt(disc);
    if (!CircleTwoLinesPointsRadius(out, l1, p1, l2, p2, (v + root) / q))
        return false;
    if (!(root < v))
        return true;
    CIRCLE other = out;
    if (!CircleTwoLinesPointsRadius(other, l1, p1, l2, p2, (v - root) / q))
        return true;
    const G_POINT& near = hint != nullptr ? *hint : x;
    if (PointDistance(near, other.center) < PointDistance(near, out.center))
        out = other;
    return true;
}

// The centres lie on the conic of points whose distances to the two centres differ (or add up)
// by 2a; in the frame of the centres' midpoint it is x²/a² + y²/(a² - e²) = 1.
bool CircleCentreOnLineTwoCircles(CIRCLE& out, const CIRCLE& c1, const CIRCLE& c2, const LINE& m,
                                  const G_POINT& h, int code) {
    const G_POINT hint = h;
    code = TangencyCodeAdjust(c1, c2, code);
    if (((code & 1) != 0 && PointLineDistance(m, c1.center) > c1.radius + GeoSnap()) ||
        ((code & 4) != 0 && PointLineDistance(m, c2.center) > c2.radius + GeoSnap()))
        code = 0;
    double t = 0.0;
    DirectionAngle(c1.center, c2.center, t);
    double e = PointDistance(c1.center, c2.center) / 2;
    double a = (code & 3) == (code >> 2) ? std::fabs(c1.radius - c2.radius) / 2
                                         : (c1.radius + c2.radius) / 2;
    if (a < GeoSnap()) {
        double rho = (2 * e - c1.radius - c2.radius) / 2;
        G_POINT p;
        PolarPoint(p, c1.center, t, rho + c1.radius);
        if (!IntersectLines(LineThroughPointAtAngle(p, WrapAngle(t + kHalfPi)), m, out.center))
            return false;
        out.radius = (code & 2) != 0 ? rho + c1.radius : rho;
        return true;
    }
    G_POINT mid;
    InterpolatePoint(mid, c1.center, c2.center, 0.5);
    LINE carried = ToFrame(m, mid, t);
    double beta = (a * a - e * e) / (a * a);
    std::vector<G_POINT> points;
    auto add = [&](double x, double y) { points.push_back(FromFrame(x, y, mid, t)); };
    if (IsSteep(carried.ltan)) {
        double x0 = carried.laxe;
        double square = beta * (a * a - x0 * x0);
        if (square < -GeoSnap())
            return false;
        if (square >= GeoSnap()) {
            add(x0, std::sqrt(square));
            add(x0, -std::sqrt(square));
        } else {
            add(x0, 0.0);
        }
    } else {
        double k = carried.ltan;
        double b = carried.laxe;
        double den = k * k + beta;
        double disc = (a * a - e * e) * den - beta * b * b;
        if (disc < -GeoSnap())
            return false;
        if (disc <= GeoSnap()) {
            add(-k * b / den, k * (-k * b / den) + b);
        } else {
            double x1 = (std::sqrt(disc) - k * b) / den;
            double x2 = (-std::sqrt(disc) - k * b) / den;
            add(x1, k * x1 + b);
            add(x2, k * x2 + b);
        }
    }
    std::vector<CIRCLE> counted;
    for (const G_POINT& x : points) {
        double d1 = PointDistance(x, c1.center);
        double d2 = PointDistance(x, c2.center);
        double rho = (code & 2) != 0 ? d1 + c1.radius : std::fabs(d1 - c1.radius);
        double other = (code & 8) != 0 ? d2 + c2.radius : std::fabs(d2 - c2.radius);
        if (std::fabs(rho - other) < GeoSnap())
            counted.push_back(CIRCLE{x, rho});
    }
    return NearestCandidate(counted, hint, out);
}

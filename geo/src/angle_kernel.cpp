#include "angle_kernel.h"

#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_kernel.h"
#include "point_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double WrapAngle(double a) {
    double r = std::fmod(a, kFullTurn);
    if (r < -kPi)
        return r + kFullTurn;
    if (r > kPi)
        return r - kFullTurn;
    return r;
}

bool DirectionAngle(const G_POINT& p, const G_POINT& q, double& out) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    bool along_x = std::fabs(dx) > GeoSnap();
    bool along_y = std::fabs(dy) > GeoSnap();
    if (along_x && along_y)
        out = std::atan2(dy, dx);
    else if (along_x)
        out = dx < 0 ? kPi : 0.0;
    else if (along_y)
        out = dy < 0 ? -kHalfPi : kHalfPi;
    else {
        out = 0.0;
        return false;
    }
    return true;
}

double LineAngle(const LINE& l) {
    if (IsSteep(l.ltan))
        return kHalfPi;
    if (std::fabs(l.ltan) > GeoDif())
        return std::atan2(l.ltan, 1.0);
    return 0.0;
}

bool DirectionPointsUp(double b) {
    double dif = GeoDif();
    if (std::fabs(b) < dif)
        return false;
    if (std::fabs(b) > kPi - dif)
        return true;
    return b > 0;
}

// Of the two rays along the line, the one whose flag is the given one; so a ray written as its
// line and flag reads back as itself, within GeoDif of level as well.
double DirectedLineAngle(const LINE& l, bool up) {
    if (IsSteep(l.ltan))
        return up ? kHalfPi : -kHalfPi;
    double a = std::atan(l.ltan);
    if (DirectionPointsUp(a) == up)
        return a;
    return a > 0 ? a - kPi : a + kPi;
}

double AngleBetweenDirectedLines(const LINE& l1, bool f1, const LINE& l2, bool f2) {
    double d = DirectedLineAngle(l2, f2) - DirectedLineAngle(l1, f1);
    return d < 0 ? d + kFullTurn : d;
}

double AngleBetweenSlopes(const LINE& l1, const LINE& l2) {
    double m1 = l1.ltan;
    double m2 = l2.ltan;
    if (IsSteep(m1)) {
        if (IsSteep(m2))
            return 0.0;
        return std::fabs(m2) < GeoDif() ? kHalfPi : std::atan(-1.0 / m2);
    }
    if (IsSteep(m2))
        return std::fabs(m1) < GeoDif() ? kHalfPi : std::atan(1.0 / m1);
    if (std::fabs(1.0 + m1 * m2) < GeoDif())
        return kHalfPi;
    return std::atan((m2 - m1) / (1.0 + m1 * m2));
}

bool PerpendicularDirection(const LINE& l, const G_POINT& p, double& out) {
    char side = SideOfLine(l, p, 0);
    if (side == 0)
        return false;
    out = IsSteep(l.ltan) ? kPi : std::atan(l.ltan) - kHalfPi;
    if (side == 2)
        out -= kPi;
    return true;
}

double ArcSweep(const ARC& a) {
    if (a.end > a.start)
        return a.end - a.start;
    return a.end + kFullTurn - a.start;
}

bool AngleInRange(double g, double s, double e) {
    if (g < 0)
        g += kFullTurn;
    if (s < 0)
        s += kFullTurn;
    if (e < 0)
        e += kFullTurn;
    double tol = GeoDif();
    if (s <= e)
        return s - tol < g && g < e + tol;
    return s - tol < g || g < e + tol;
}

// Rounding can carry the cosine of a flat triangle a hair beyond 1; it is clamped so that such
// a vertex gives 0 or pi, not an undefined value.
double VertexAngle(const G_POINT& a, const G_POINT& b, const G_POINT& c) {
    double ab = PointDistance(a, b);
    double bc = PointDistance(b, c);
    double ca = PointDistance(c, a);
    if (ab <= GeoSnap() || bc <= GeoSnap() || ca <= GeoSnap())
        return 0.0;
    double cosine = (ab * ab + bc * bc - ca * ca) / (2 * ab * bc);
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// The cosine is clamped for the same reason as above.
bool SpannedAngle(const G_POINT& a, const G_POINT& b, const G_POINT& c, double& out) {
    double ux = a.x - b.x;
    double uy = a.y - b.y;
    double vx = c.x - b.x;
    double vy = c.y - b.y;
    double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (!(lengths > 0))
        return false;
    out = std::acos(std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0));
    return true;
}

int CircleLineAngles(const CIRCLE& c, const LINE& l, double out[2]) {
    double d = PointLineDistance(l, c.center);
    double r = c.radius;
    if (r + GeoSnap() < d)
        return 0;
    if (std::fabs(d - r) < GeoSnap()) {
        G_POINT foot;
        DirectionAngle(c.center, FootOnLine(foot, l, c.center), out[0]);
        return 1;
    }
    double base = 0.0;
    double half = kHalfPi;
    if (d > GeoSnap()) {
        PerpendicularDirection(l, c.center, base);
        half = std::acos(d / r);
    } else {
        base = IsSteep(l.ltan) ? 0.0 : std::atan(l.ltan) - kHalfPi;
    }
    out[0] = WrapAngle(base - half);
    out[1] = WrapAngle(base + half);
    return 2;
}

int CircleCircleAngles(const CIRCLE& c1, const CIRCLE& c2, double out[2]) {
    double dx = c2.center.x - c1.center.x;
    double dy = c2.center.y - c1.center.y;
    double dd = dx * dx + dy * dy;
    double r1 = c1.radius;
    double r2 = c2.radius;
    if (dd <= GeoSnap() || r1 <= GeoSnap())
        return 0;
    double e = ((r1 * r1 - r2 * r2 + dd) / 2 / r1) / std::sqrt(dd);
    double toward = std::atan2(dy, dx);
    if (std::fabs(e) < 1 - GeoSnap()) {
        double h = std::acos(e);
        out[0] = WrapAngle(toward - h);
        out[1] = WrapAngle(toward + h);
        return 2;
    }
    if (std::fabs(std::fabs(e) - 1) < GeoDif()) {
        out[0] = e > 0 ? toward : WrapAngle(toward + kPi);
        return 1;
    }
    return 0;
}

namespace {

// The crossings of the circle with each edge that it cuts twice, kept when they lie in the span
// of directions that the edge covers seen from the centre (and, for an arc, in its own range).
// Each edge's span runs between the directions to its own two vertices. An edge on a line
// through the centre spans no direction, or half a turn, so a crossing must also lie on the
// edge itself.
short PolyCrossingAngles(const POLY& poly, const CIRCLE& c, const ARC* range, double*& scratch,
                         short first) {
    short count = 0;
    for (short k = 0; k + 1 < poly.count; ++k) {
        LINE edge{1.0, 0.0};
        double angles[2];
        if (!LineThroughPoints(poly.vertices[k], poly.vertices[k + 1], edge) ||
            CircleLineAngles(c, edge, angles) != 2)
            continue;
        double lo = 0.0;
        double hi = 0.0;
        DirectionAngle(c.center, poly.vertices[k], lo);
        DirectionAngle(c.center, poly.vertices[k + 1], hi);
        if (WrapAngle(hi - lo) < 0)
            std::swap(lo, hi);
        for (double g : angles) {
            G_POINT x;
            PolarPoint(x, c.center, g, c.radius);
            if (!AngleInRange(g, lo, hi) ||
                PointSegmentDistance(x, poly.vertices[k], poly.vertices[k + 1]) > GeoSnap())
                continue;
            if (range != nullptr && !AngleInRange(g, range->start, range->end))
                continue;
            if (InsertScratchAngle(g, scratch, static_cast<short>(first + count)))
                ++count;
        }
    }
    return count;
}

} // namespace

short CirclePolyAngles(const POLY& poly, const CIRCLE& c, double*& scratch, short first) {
    return PolyCrossingAngles(poly, c, nullptr, scratch, first);
}

short ArcPolyAngles(const POLY& poly, const ARC& a, double*& scratch, short first) {
    return PolyCrossingAngles(poly, a.cir, &a, scratch, first);
}

bool InsertScratchAngle(double g, double*& scratch, short n) {
    if (n == GeoScratchCount()) {
        // Cells are 16 bytes wide so that points may later replace the angles in place.
        size_t bytes = (static_cast<size_t>(GeoScratchCount()) + 2) * 16;
        auto* grown = static_cast<double*>(std::realloc(scratch, bytes));
        if (grown == nullptr) {
            GeoError() = 2;
            return false;
        }
        scratch = grown;
        GeoScratchCount() += 2;
    }
    if (n <= 1) {
        scratch[n] = g;
        return true;
    }
    short i = static_cast<short>(GeoScratchStart() + 1);
    while (i < n && !AngleInRange(g, scratch[i - 1], scratch[i]))
        ++i;
    for (short j = n; j > i; --j)
        scratch[j] = scratch[j - 1];
    scratch[i] = g;
    return true;
}

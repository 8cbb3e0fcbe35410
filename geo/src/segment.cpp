#include "geo/segment.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "segment_frame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr G_POINT kOrigin{0.0, 0.0};

// The product of two range ends is not positive when the range holds 0.
bool Straddles(double a, double b) {
    return a * b <= 0;
}

// Both ends moved by d in the given direction.
void Shift(G_POINT& a, G_POINT& b, double direction, double d) {
    PolarPoint(a, a, direction, d);
    PolarPoint(b, b, direction, d);
}

void Turn(G_POINT& a, G_POINT& b, const G_POINT& c, double turn) {
    RotatePoint(a, c, turn);
    RotatePoint(b, c, turn);
}

} // namespace

segment FrameSegment(const G_POINT& lo, const G_POINT& hi) {
    segment s;
    g_point a(lo);
    g_point b(hi);
    s.move(a, b);
    return s;
}

segment::segment()
    : geobject(GEO_SEGMENT), from(kOrigin), to(kOrigin), vertical(1), horizontal(1) {}

segment::segment(const segment& other)
    : geobject(other), from(other.from), to(other.to), vertical(other.vertical),
      horizontal(other.horizontal) {}

// The segment is built even from coinciding points; GeoError tells the caller.
segment::segment(const g_point& p, const g_point& q)
    : geobject(GEO_SEGMENT), from(p.rec), to(q.rec) {
    updateOrtogonality();
    if (vertical && horizontal)
        GeoError() = 1;
}

segment::segment(arc& a) : geobject(GEO_SEGMENT) {
    PolarPoint(from, a.rec.cir.center, a.rec.start, a.rec.cir.radius);
    PolarPoint(to, a.rec.cir.center, a.rec.end, a.rec.cir.radius);
    updateOrtogonality();
}

// A cell that holds no segment leaves the zero segment.
segment::segment(geoitem item) : geobject(GEO_SEGMENT), from(kOrigin), to(kOrigin) {
    if (item.cell == nullptr || !ItemSegment(*item.cell, from, to))
        GeoError() = 1;
    updateOrtogonality();
}

segment& segment::operator=(const segment& other) {
    geobject::operator=(other);
    from = other.from;
    to = other.to;
    vertical = other.vertical;
    horizontal = other.horizontal;
    return *this;
}

char segment::operator=(geoitem item) {
    G_POINT a;
    G_POINT b;
    if (item.cell == nullptr || !ItemSegment(*item.cell, a, b))
        return 0;
    from = a;
    to = b;
    updateOrtogonality();
    return 1;
}

char segment::operator=(polygon& p) {
    const polygon_pr* body = p.body;
    if (body == nullptr || body->poly.count < 2)
        return 0;
    from = body->poly.vertices[0];
    to = body->poly.vertices[1];
    updateOrtogonality();
    return 1;
}

geobject* segment::move(g_point& p, g_point& q) {
    from = p.rec;
    to = q.rec;
    updateOrtogonality();
    return this;
}

g_point segment::start() {
    return g_point(from);
}

g_point segment::end() {
    return g_point(to);
}

g_point segment::operator()(double t) {
    G_POINT p;
    return g_point(InterpolatePoint(p, from, to, t));
}

g_point segment::middle() {
    return operator()(0.5);
}

g_point segment::center() {
    return operator()(0.5);
}

double segment::length() {
    return PointDistance(from, to);
}

// A reversed segment is a different segment.
bool segment::operator==(segment& o) {
    return GeoEQ(from.x, o.from.x) && GeoEQ(from.y, o.from.y) && GeoEQ(to.x, o.to.x) &&
           GeoEQ(to.y, o.to.y);
}

bool segment::operator!=(segment& o) {
    return !(*this == o);
}

bool segment::operator==(g_point& p) {
    return IsOnSegment(p.rec, from, to);
}

// p is hit when the segment passes through the square of half-side tol/2 about p: an axis-
// parallel segment within the widened range, any other when the corners of the square do not
// all lie on one side of its line. A tolerance of 0 tests against a half-side of 1 with the
// ranges unwidened.
char segment::IsHit(g_point& p, float tol) {
    double x1 = from.x - p.rec.x;
    double y1 = from.y - p.rec.y;
    double x2 = to.x - p.rec.x;
    double y2 = to.y - p.rec.y;
    double h = static_cast<double>(tol) / 2;
    double ax = x1 < x2 ? x1 - h : x1 + h;
    double bx = x1 < x2 ? x2 + h : x2 - h;
    double ay = y1 < y2 ? y1 - h : y1 + h;
    double by = y1 < y2 ? y2 + h : y2 - h;
    if (h == 0)
        h = 1.0;
    if (vertical)
        return std::fabs(x1) <= h && Straddles(ay, by);
    if (horizontal)
        return std::fabs(y1) <= h && Straddles(ax, bx);
    if (!Straddles(ax, bx) || !Straddles(ay, by))
        return 0;
    // Twice the signed area of the triangle of the ends and each corner of the square.
    double c = x1 * y2 - x2 * y1;
    const double k[4] = {(x1 - x2) + (y2 - y1), (x2 - x1) + (y2 - y1), (x1 - x2) - (y2 - y1),
                         (x2 - x1) - (y2 - y1)};
    int positive = 0;
    for (double ki : k)
        positive += c - h * ki > 0 ? 1 : 0;
    return positive != 0 && positive != 4;
}

// Without a hit, dist and nearest measure p against the segment's line: the foot of p on it,
// which may lie beyond the ends, unless an end lies nearer than the line. A segment whose ends
// coincide has no line; its start is the nearest point.
char segment::IsHit(g_point& p, float tol, double& dist, g_point& nearest) {
    if (IsHit(p, tol)) {
        dist = static_cast<double>(tol) / 2;
        nearest = p;
        return 1;
    }
    const double ds = PointDistance(from, p.rec);
    const double de = PointDistance(to, p.rec);
    LINE l{1.0, 0.0};
    if (!LineThroughPoints(from, to, l)) {
        dist = ds;
        nearest.rec = from;
        return 0;
    }
    const double d = PointLineDistance(l, p.rec);
    if (d > ds && de > ds) {
        dist = ds;
        nearest.rec = from;
    } else if (d > de && ds > de) {
        dist = de;
        nearest.rec = to;
    } else {
        dist = d;
        FootOnLine(nearest.rec, l, p.rec);
    }
    return 0;
}

// An axis-parallel segment keeps its own x (or y) for the nearest point.
G_POINT segment::GetClosestPoint(G_POINT& p) {
    updateOrtogonality();
    if (vertical)
        return G_POINT{from.x, std::clamp(p.y, std::min(from.y, to.y), std::max(from.y, to.y))};
    if (horizontal)
        return G_POINT{std::clamp(p.x, std::min(from.x, to.x), std::max(from.x, to.x)), from.y};
    G_POINT out;
    return NearestOnSegment(out, p, from, to);
}

segment& segment::operator+=(segment& o) {
    auto [min_x, max_x] = std::minmax({from.x, to.x, o.from.x, o.to.x});
    auto [min_y, max_y] = std::minmax({from.y, to.y, o.from.y, o.to.y});
    from = G_POINT{min_x, min_y};
    to = G_POINT{max_x, max_y};
    updateOrtogonality();
    return *this;
}

int segment::updateOrtogonality() {
    vertical = std::fabs(from.x - to.x) < GeoSnap() ? 1 : 0;
    horizontal = std::fabs(from.y - to.y) < GeoSnap() ? 1 : 0;
    return vertical || horizontal;
}

// Positive d moves the segment to its right.
geobject* segment::offset(double d) {
    double direction = 0.0;
    if (!DirectionAngle(from, to, direction))
        return this;
    Shift(from, to, WrapAngle(direction - kHalfPi), d);
    updateOrtogonality();
    return this;
}

segment segment::frame() {
    return *this;
}

geobject* segment::scale(double sx, double sy) {
    from = G_POINT{from.x * sx, from.y * sy};
    to = G_POINT{to.x * sx, to.y * sy};
    updateOrtogonality();
    return this;
}

geobject* segment::scale(double s) {
    return segment::scale(s, s);
}

geobject* segment::move(double d, angle a) {
    Shift(from, to, a.value, d);
    updateOrtogonality();
    return this;
}

geobject* segment::move(angle a, double d) {
    Shift(from, to, a.value, d);
    updateOrtogonality();
    return this;
}

// p becomes the new origin.
geobject* segment::move(g_point& p) {
    return segment::move(-p.rec.x, -p.rec.y);
}

geobject* segment::move(double dx, double dy) {
    OffsetPoint(from, from, dx, dy);
    OffsetPoint(to, to, dx, dy);
    updateOrtogonality();
    return this;
}

geobject* segment::rotate(double a, g_point& c) {
    return segment::rotate(c, a);
}

geobject* segment::rotate(angle a, g_point& c) {
    Turn(from, to, c.rec, a.value);
    updateOrtogonality();
    return this;
}

geobject* segment::rotate(g_point& c, double a) {
    Turn(from, to, c.rec, WrapAngle(a));
    updateOrtogonality();
    return this;
}

geobject* segment::rotate(g_point& c, angle a) {
    Turn(from, to, c.rec, a.value);
    updateOrtogonality();
    return this;
}

geobject* segment::mirror(g_point& p, g_point& q) {
    line l;
    if (LineThroughPoints(p.rec, q.rec, l.rec))
        segment::mirror(l);
    return this;
}

geobject* segment::mirror(line& l) {
    MirrorPointInLine(from, l.rec);
    MirrorPointInLine(to, l.rec);
    updateOrtogonality();
    return this;
}

geobject* segment::mirror(g_point& p) {
    MirrorPointInPoint(from, p.rec);
    MirrorPointInPoint(to, p.rec);
    updateOrtogonality();
    return this;
}

segment::~segment() = default;

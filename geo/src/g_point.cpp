/*
 * Implements a plane point that can be built from, assigned from, compared with and transformed by
 * the library's other shapes. Assignment from a line or segment projects the point's present
 * position onto that shape, so the old value matters. Operators that take a geobject switch on its
 * type tag and then cast to the matching class. Transforms change the point in place and mostly
 * return it as a geobject pointer so that calls can be chained. Comparisons with other shapes use
 * GeoSnap or leave the test to the kernel functions.
 */
#include "geo/g_point.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "segment_frame.h"

#include <cmath>

constexpr G_POINT kOrigin{0.0, 0.0};

g_point::g_point() : geobject(GEO_POINT), rec{0.0, 0.0} {}

g_point::g_point(double x, double y) : geobject(GEO_POINT), rec{x, y} {}

g_point::g_point(const g_point& p) : geobject(p), rec(p.rec) {}

g_point::g_point(const G_POINT& p) : geobject(GEO_POINT), rec(p) {}

g_point::g_point(g_point& a, g_point& b) : geobject(GEO_POINT) {
    InterpolatePoint(rec, a.rec, b.rec, 0.5);
}

// Steps the distance d from p in the direction of l; only the slope is used, so p need not lie on
// l. Positive d goes right, or up for a vertical line. With slope 0.75 and d = 5, f is 1.25 and
// the step is (4, 3).
g_point::g_point(line& l, g_point& p, double d) : geobject(GEO_POINT) {
    double m = l.rec.ltan;
    if (m == kVerticalSlope) {
        rec = G_POINT{p.rec.x, p.rec.y + d};
        return;
    }
    double f = std::sqrt(1.0 + m * m);
    rec = G_POINT{p.rec.x + d / f, p.rec.y + d * m / f};
}

// Every ordinary line crosses the y axis at its intercept; a vertical one the x axis at its x.
g_point::g_point(line& l) : geobject(GEO_POINT) {
    rec = IsSteep(l.rec.ltan) ? G_POINT{l.rec.laxe, 0.0} : G_POINT{0.0, l.rec.laxe};
}

g_point::g_point(circle& c) : geobject(GEO_POINT), rec(c.rec.center) {}

g_point::g_point(arc& a) : geobject(GEO_POINT), rec(a.rec.cir.center) {}

g_point::g_point(ray& r) : geobject(GEO_POINT), rec(r.origin) {}

g_point::g_point(const poly_member& m) : geobject(GEO_POINT), rec{0.0, 0.0} {
    if (m.poly != nullptr)
        rec = m.point.rec;
}

// An item without a cell sets error 3, and the point stays at the origin; so does one whose cell
// yields no point.
g_point::g_point(const geoitem& i) : geobject(GEO_POINT), rec{0.0, 0.0} {
    const G_POINT* p = nullptr;
    if (i.cell != nullptr)
        p = ItemPoint(*i.cell);
    else
        GeoError() = 3;
    if (p != nullptr)
        rec = *p;
}

// Only an owned point in the first cell is taken: result lists own their points.
g_point::g_point(const geolist_ref& r) : geobject(GEO_POINT), rec{0.0, 0.0} {
    const geolist_pr* body = r.body;
    if (body != nullptr && body->count > 0 && body->items[0].type == -GEO_POINT)
        rec = *body->items[0].data.pool;
}

g_point& g_point::operator=(const g_point& p) {
    geobject::operator=(p);
    rec = p.rec;
    return *this;
}

// The static type decides the result: a circle passed as such gives its center, while one passed
// as a geobject goes through NearestOnCircle below.
g_point& g_point::operator=(circle& c) {
    rec = c.rec.center;
    return *this;
}

// rec is both target and input, so the kernel must accept an output that aliases its source.
g_point& g_point::operator=(line& l) {
    FootOnLine(rec, l.rec, rec);
    return *this;
}

g_point& g_point::operator=(segment& s) {
    NearestOnSegment(rec, rec, s.from, s.to);
    return *this;
}

g_point& g_point::operator=(poly_member& m) {
    if (m.poly != nullptr)
        rec = m.point.rec;
    return *this;
}

// A null cell, or one that is neither a point nor a segment, leaves the point where it was and
// sets no error, unlike the constructor from an item.
g_point& g_point::operator=(geoitem i) {
    if (i.cell == nullptr)
        return *this;
    const list_item& cell = *i.cell;
    G_POINT a;
    G_POINT b;
    if (cell.type == GEO_POINT || cell.type == -GEO_POINT)
        rec = *ItemPoint(cell);
    else if (ItemSegment(cell, a, b))
        NearestOnSegment(rec, rec, a, b);
    return *this;
}

// Answers whether the type could be assigned, not a reference to the point. Any type outside the
// three cases sets error 3 and leaves rec alone.
bool g_point::operator=(geobject& o) {
    switch (o.type) {
    case GEO_POINT:
        rec = static_cast<g_point&>(o).rec;
        return true;
    case GEO_LINE:
        FootOnLine(rec, static_cast<line&>(o).rec, rec);
        return true;
    case GEO_CIRCLE:
        NearestOnCircle(rec, static_cast<circle&>(o).rec, rec);
        return true;
    default:
        GeoError() = 3;
        return false;
    }
}

double g_point::operator*(g_point& q) {
    return rec.x * q.rec.x + rec.y * q.rec.y;
}

g_point g_point::operator*(double k) {
    return g_point(k * rec.x, k * rec.y);
}

g_point& g_point::operator*=(double k) {
    rec = G_POINT{k * rec.x, k * rec.y};
    return *this;
}

double g_point::dist() {
    return std::sqrt(rec.x * rec.x + rec.y * rec.y);
}

geobject* g_point::rotate(angle a) {
    RotatePoint(rec, kOrigin, a.value);
    return this;
}

// A plain number is wrapped first, whereas the overload for angle passes its stored value on
// directly.
geobject* g_point::rotate(double a) {
    RotatePoint(rec, kOrigin, WrapAngle(a));
    return this;
}

// Shifts by (dx, dy), then turns about c, with cs and sn as the cosine and sine. Positive angles
// turn clockwise when y points up: (1, 0) about the origin with cs = 0 and sn = 1 becomes (0, -1).
// Both offsets are taken before rec is written because each new coordinate needs both.
void g_point::Transform(double dx, double dy, g_point& c, double cs, double sn) {
    double x = rec.x + dx - c.rec.x;
    double y = rec.y + dy - c.rec.y;
    rec = G_POINT{cs * x + sn * y + c.rec.x, cs * y - sn * x + c.rec.y};
}

// Equality within a tolerance is not transitive: points at x = 0, 0.6 and 1.2 times GeoSnap match
// their neighbours, but the first does not match the last.
bool g_point::operator==(const g_point& q) const {
    return std::fabs(rec.x - q.rec.x) < GeoSnap() && std::fabs(rec.y - q.rec.y) < GeoSnap();
}

// Not the exact negation of ==, since both comparisons are strict: a difference of exactly GeoSnap
// in one coordinate, with the other equal, satisfies neither.
bool g_point::operator!=(const g_point& q) const {
    return std::fabs(rec.x - q.rec.x) > GeoSnap() || std::fabs(rec.y - q.rec.y) > GeoSnap();
}

// Both coordinates must be smaller, which is only a partial order: neither of (1, 3) and (2, 2) is
// less than the other, so it cannot serve as a sort key.
bool g_point::operator<(const g_point& q) const {
    return rec.x < q.rec.x && rec.y < q.rec.y;
}

bool g_point::operator==(const geobject& o) const {
    switch (o.type) {
    case GEO_LINE:
        return IsOnLine(rec, static_cast<const line&>(o).rec);
    case GEO_CIRCLE: {
        const CIRCLE& c = static_cast<const circle&>(o).rec;
        // Tests for the circumference, not the disc: the center of a circle of radius 5 misses by
        // 5.
        return std::fabs(PointDistance(rec, c.center) - c.radius) < GeoSnap();
    }
    case GEO_SEGMENT: {
        const auto& s = static_cast<const segment&>(o);
        return IsOnSegment(rec, s.from, s.to);
    }
    case GEO_ARC:
        return IsOnArc(rec, static_cast<const arc&>(o).rec);
    case GEO_POLYGON: {
        const polygon_pr* body = static_cast<const polygon&>(o).body;
        return body != nullptr && IsOnPolyEdges(rec, body->poly);
    }
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return IsOnRay(rec, r.origin, r.direction);
    }
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        if (cell == nullptr)
            return false;
        G_POINT a;
        G_POINT b;
        if (cell->type == GEO_POINT || cell->type == -GEO_POINT)
            return *this == g_point(*ItemPoint(*cell));
        // ItemSegment has to run first because it fills a and b.
        return ItemSegment(*cell, a, b) && IsOnSegment(rec, a, b);
    }
    case GEO_POLY_MEMBER:
        return *this == static_cast<const poly_member&>(o).point;
    default:
        return false;
    }
}

// A true negation, so a type that == does not handle counts as different.
bool g_point::operator!=(const geobject& o) const {
    return !(*this == o);
}

double g_point::position(segment& s) {
    return SegmentParameter(rec, s.from, s.to);
}

double g_point::position(arc& a) {
    return ArcParameter(rec, a.rec);
}

// Types other than segment and arc answer 0.0 and set no error.
double g_point::position(geobject& o) {
    if (o.type == GEO_SEGMENT)
        return position(static_cast<segment&>(o));
    if (o.type == GEO_ARC)
        return position(static_cast<arc&>(o));
    return 0.0;
}

// A point has no extent to offset, so it stays as it is and is returned for chaining.
geobject* g_point::offset(double) {
    return this;
}

segment g_point::frame() {
    return FrameSegment(rec, rec);
}

geobject* g_point::scale(double sx, double sy) {
    rec = G_POINT{sx * rec.x, sy * rec.y};
    return this;
}

geobject* g_point::scale(double s) {
    return scale(s, s);
}

geobject* g_point::move(double d, angle a) {
    PolarPoint(rec, rec, a.value, d);
    return this;
}

geobject* g_point::move(angle a, double d) {
    PolarPoint(rec, rec, a.value, d);
    return this;
}

// p becomes the new origin.
geobject* g_point::move(g_point& p) {
    OffsetPoint(rec, rec, -p.rec.x, -p.rec.y);
    return this;
}

geobject* g_point::move(double dx, double dy) {
    OffsetPoint(rec, rec, dx, dy);
    return this;
}

geobject* g_point::rotate(double a, g_point& c) {
    return rotate(c, a);
}

geobject* g_point::rotate(angle a, g_point& c) {
    RotatePoint(rec, c.rec, a.value);
    return this;
}

geobject* g_point::rotate(g_point& c, double a) {
    RotatePoint(rec, c.rec, WrapAngle(a));
    return this;
}

geobject* g_point::rotate(g_point& c, angle a) {
    RotatePoint(rec, c.rec, a.value);
    return this;
}

// When no line can be formed from p and q, the point is left unmoved and the initial mirror_line
// is never used.
geobject* g_point::mirror(g_point& p, g_point& q) {
    LINE mirror_line{1.0, 0.0};
    if (LineThroughPoints(p.rec, q.rec, mirror_line))
        MirrorPointInLine(rec, mirror_line);
    return this;
}

geobject* g_point::mirror(line& l) {
    MirrorPointInLine(rec, l.rec);
    return this;
}

geobject* g_point::mirror(g_point& c) {
    MirrorPointInPoint(rec, c.rec);
    return this;
}

// A point meets nothing and cuts nothing into pieces: every list-valued operator gives an empty
// list.
geolist_ref g_point::operator%(const geobject&) const {
    return geolist_ref();
}

geolist_ref g_point::operator<<(geobject&) {
    return geolist_ref();
}

geolist_ref g_point::operator>>(geobject&) {
    return geolist_ref();
}

g_point::~g_point() = default;

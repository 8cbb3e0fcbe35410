#include "angle_kernel.h"
#include "crossing_spans.h"
#include "distance_kernel.h"
#include "edge_index.h"
#include "geo/angle.h"
#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_intersections.h"
#include "line_kernel.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_body.h"
#include "polygon_kernel.h"
#include "scratch_array.h"
#include "segment_intersections.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Measures, transforms, crossings and containment of polygons. Transforms change the shared
// body in place and return the polygon.

namespace {

template <class Op> geobject* EachVertex(polygon& p, Op op) {
    if (p.body != nullptr) {
        POLY& poly = p.body->poly;
        for (short i = 0; i < poly.count; ++i)
            op(poly.vertices[i]);
    }
    return &p;
}

// The crossings of every edge with o, from the last edge to the first, each edge handed on as
// the segment from vertex i to vertex i - 1 with its neighbours beyond both ends, so that a
// crossing at a shared vertex counts once.
short EdgeCrossings(const POLY& poly, const geobject& o, G_POINT*& array) {
    short n = 0;
    short count = poly.count;
    const G_POINT* v = poly.vertices;
    char inclusive = GeoInclusiveEnds();
    short start = GeoScratchStart();
    GeoInclusiveEnds() = 0;
    IndexedShapes indexed(o);
    for (short i = static_cast<short>(count - 1); i >= 1; --i) {
        GeoPrevVertex() = &v[i >= 2 ? i - 2 : count - 2];
        GeoNextVertex() = &v[i + 1 < count ? i + 1 : 1];
        GeoScratchStart() = n;
        n = static_cast<short>(n + SegmentIntersections(v[i], v[i - 1], o, array, n));
    }
    GeoPrevVertex() = nullptr;
    GeoNextVertex() = nullptr;
    GeoScratchStart() = start;
    GeoInclusiveEnds() = inclusive;
    return n;
}

// Containment of the polygon and o: false when o cannot hold or be held or meets the outline;
// otherwise the first edge whose middle lies clearly inside or outside o decides (inside is
// set then), and an undecided polygon counts as outside.
bool ApartFrom(const polygon& p, const geobject& o, bool& inside) {
    const POLY& poly = PolyOf(p);
    if (o.type < GEO_CIRCLE || o.type == 13 || o.type == GEO_RAY || poly.count <= 0 ||
        (p % o).count() > 0)
        return false;
    inside = false;
    for (short i = 1; i < poly.count; ++i) {
        G_POINT m;
        InterpolatePoint(m, poly.vertices[i - 1], poly.vertices[i], 0.5);
        G_POINT* array = nullptr;
        short n = LineIntersections(LINE{kVerticalSlope, m.x}, o, array, 0);
        bool outside = n >= 2 && IsOutsideSpans(m, array, n, kVerticalSlope);
        bool within = n >= 2 && !outside && IsInsideSpans(m, array, n, kVerticalSlope);
        FreeScratch(array);
        if (outside || within) {
            inside = within;
            return true;
        }
    }
    return true;
}

} // namespace

double polygon::perimeter() {
    const POLY& poly = PolyOf(*this);
    double sum = 0.0;
    for (short i = 1; i < poly.count; ++i)
        sum += PointDistance(poly.vertices[i - 1], poly.vertices[i]);
    return sum;
}

double polygon::area() {
    return std::fabs(PolyArea(PolyOf(*this)));
}

g_point polygon::center() {
    return g_point(*this);
}

// Steps from the boundary point nearest to p a little further on, away from p, so that the
// result lies inside when p lies outside near the outline.
g_point polygon::GetInsidePoint(const g_point& p) {
    const POLY& poly = PolyOf(*this);
    G_POINT q = p.rec;
    if (!NearestOnPolyOutline(q, poly, p.rec))
        return g_point(q);
    double d = PointDistance(p.rec, q);
    LINE l{kVerticalSlope, q.x};
    if (!PointsCoincide(p.rec, q))
        LineThroughPoints(p.rec, q, l);
    G_POINT* array = nullptr;
    short n = CrossLinePoly(poly, l, array, 0);
    if (n < 2 || d <= 0) {
        FreeScratch(array);
        return g_point(q);
    }
    const G_POINT& next = PointsCoincide(q, array[0]) ? array[1] : array[n - 2];
    double e = PointDistance(q, next);
    FreeScratch(array);
    double step = 4 * GeoSnap() > e ? e / 2 : 2 * GeoSnap();
    G_POINT out;
    InterpolatePoint(out, p.rec, q, 1 + step / d);
    return g_point(out);
}

geobject* polygon::offset(double d) {
    if (body == nullptr || body->poly.count <= 0)
        return this;
    polygon source;
    source = *this;
    POLY& from = source.body->poly;
    if (ReserveVertices(from, static_cast<short>(from.count + 1)) &&
        ReserveVertices(body->poly, from.count))
        OffsetPoly(from, body->poly, d);
    return this;
}

segment polygon::frame() {
    G_POINT min{0.0, 0.0};
    G_POINT max{0.0, 0.0};
    PolyBounds(min, max, PolyOf(*this));
    return segment(g_point(min), g_point(max));
}

geobject* polygon::scale(double sx, double sy) {
    return EachVertex(*this, [sx, sy](G_POINT& v) { v = G_POINT{v.x * sx, v.y * sy}; });
}

geobject* polygon::scale(double s) {
    return scale(s, s);
}

geobject* polygon::move(double d, angle a) {
    return move(a, d);
}

geobject* polygon::move(angle a, double d) {
    G_POINT shift{0.0, 0.0};
    PolarPoint(shift, shift, a.value, d);
    return move(shift.x, shift.y);
}

geobject* polygon::move(g_point& p) {
    return move(-p.rec.x, -p.rec.y);
}

geobject* polygon::move(double dx, double dy) {
    return EachVertex(*this, [dx, dy](G_POINT& v) { OffsetPoint(v, v, dx, dy); });
}

geobject* polygon::rotate(double a, g_point& c) {
    return rotate(c, a);
}

geobject* polygon::rotate(angle a, g_point& c) {
    return rotate(c, a);
}

geobject* polygon::rotate(g_point& c, double a) {
    if (body != nullptr)
        RotatePoly(body->poly, c.rec, WrapAngle(a));
    return this;
}

geobject* polygon::rotate(g_point& c, angle a) {
    if (body != nullptr)
        RotatePoly(body->poly, c.rec, a.value);
    return this;
}

geobject* polygon::mirror(g_point& p, g_point& q) {
    LINE axis{1.0, 0.0};
    if (body != nullptr && LineThroughPoints(p.rec, q.rec, axis))
        MirrorPolyInLine(body->poly, axis);
    return this;
}

geobject* polygon::mirror(line& l) {
    if (body != nullptr)
        MirrorPolyInLine(body->poly, l.rec);
    return this;
}

geobject* polygon::mirror(g_point& p) {
    const G_POINT c = p.rec;
    return EachVertex(*this, [&c](G_POINT& v) { MirrorPointInPoint(v, c); });
}

bool polygon::operator>(const geobject& o) const {
    bool inside = false;
    return ApartFrom(*this, o, inside) && !inside;
}

bool polygon::operator<(const geobject& o) const {
    bool inside = false;
    return ApartFrom(*this, o, inside) && inside;
}

geolist_ref polygon::operator%(const geobject& o) const {
    const POLY& poly = PolyOf(*this);
    if (o.type <= GEO_POINT || poly.count < 2)
        return geolist_ref();
    G_POINT* array = nullptr;
    short n = EdgeCrossings(poly, o, array);
    geolist_ref result = OwnedResult(-GEO_POINT, array, n, 1);
    FreeScratch(array);
    return result;
}

/*
 * Answers whether a point lies outside or inside another shape. Both operators at the end call
 * AgainstObject, which picks a helper by type tag and gets a Place back; each operator reads one
 * of its two flags. Items lead on to AgainstCell, which may return to AgainstObject for a cell
 * that holds an object. The polygon constructor and assignment go the other way and choose a point
 * within the shape.
 */
#include "angle_kernel.h"
#include "crossing_spans.h"
#include "distance_kernel.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_intersections.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_body.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

#include <cmath>

// Where a point lies against the regions of other shapes, and the point chosen inside a
// polygon.

namespace {

// The answers of the two containment tests; both false when the point lies on the boundary or
// the shape bounds no region.
struct Place {
    bool outside = false;
    bool inside = false;
};

// Within GeoSnap of the rim neither flag is set, so a point at distance 5 from the center of a
// circle of radius 5 is neither outside nor inside.
Place AgainstCircle(const G_POINT& p, const CIRCLE& c) {
    double d = PointDistance(p, c.center);
    return Place{d > c.radius + GeoSnap(), d < c.radius - GeoSnap()};
}

// Where a direction from the center exists, the region is the pie slice: for a radius of 5 and a
// range of 0 to 90 degrees, a point 3 away at 200 degrees is outside.
Place AgainstArc(const G_POINT& p, const ARC& a) {
    double d = PointDistance(p, a.cir.center);
    double direction = 0.0;
    bool formed = DirectionAngle(a.cir.center, p, direction);
    bool in_range = formed && AngleInRange(direction, a.start, a.end);
    return Place{d > a.cir.radius + GeoSnap() || !formed || !in_range,
                 d < a.cir.radius - GeoSnap() && (!formed || in_range)};
}

// Right of the directed line a->b is outside, left of it inside.
Place AgainstDirected(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    return Place{IsRightOf(p, a, b), IsLeftOf(p, a, b)};
}

// Only the direction to the second point matters, not the 10 units. The ray counts as a whole
// directed line, so points behind its origin are also classified by side.
Place AgainstRay(const G_POINT& p, const G_POINT& origin, double direction) {
    G_POINT ahead;
    PolarPoint(ahead, origin, direction, 10.0);
    return AgainstDirected(p, origin, ahead);
}

// LocateInPoly gives 1 for outside and 0 for inside; any other value leaves both flags false.
Place AgainstPoly(const G_POINT& p, const POLY& poly) {
    G_POINT* array = nullptr;
    char place = LocateInPoly(p, poly, array, 0);
    FreeScratch(array);
    return Place{place == 1, place == 0};
}

// Cuts the list with the vertical line through p and places p among the spans between crossings.
// With no crossing p is outside. The array is freed only after both span tests have read it.
Place AgainstList(const G_POINT& p, const geobject& list) {
    G_POINT* array = nullptr;
    short n = LineIntersections(LINE{kVerticalSlope, p.x}, list, array, 0);
    Place place{true, false};
    if (n >= 1)
        place = Place{IsOutsideSpans(p, array, n, kVerticalSlope),
                      IsInsideSpans(p, array, n, kVerticalSlope)};
    FreeScratch(array);
    return place;
}

Place AgainstObject(const G_POINT& p, const geobject& o);

// An object cell answers for its object, an owned shape for its value; other cells are no
// region.
Place AgainstCell(const G_POINT& p, const list_item& cell) {
    if (cell.type >= GEO_ANGLE)
        return cell.data.obj == nullptr ? Place{} : AgainstObject(p, *cell.data.obj);
    G_POINT a;
    G_POINT b;
    ARC arc_value;
    switch (cell.type) {
    case -GEO_SEGMENT:
        ItemSegment(cell, a, b);
        return AgainstDirected(p, a, b);
    case -GEO_ARC:
        ItemArc(cell, arc_value);
        return AgainstArc(p, arc_value);
    case -GEO_POLYGON:
        return AgainstPoly(p, OwnedChain(cell));
    case -GEO_RAY:
        // An owned ray keeps its origin in the first pool point and its direction in the x of the
        // second.
        return AgainstRay(p, cell.data.pool[0], cell.data.pool[1].x);
    default:
        return Place{};
    }
}

Place AgainstObject(const G_POINT& p, const geobject& o) {
    switch (o.type) {
    // Points compare by distance from the origin, squared because that keeps the order without a
    // root: (1, 1) against (3, 4) is 2 against 25, hence inside. Equal distances set neither flag.
    case GEO_POINT: {
        const G_POINT& q = static_cast<const g_point&>(o).rec;
        double mine = p.x * p.x + p.y * p.y;
        double theirs = q.x * q.x + q.y * q.y;
        return Place{theirs < mine, mine < theirs};
    }
    case GEO_CIRCLE:
        return AgainstCircle(p, static_cast<const circle&>(o).rec);
    case GEO_SEGMENT: {
        const auto& s = static_cast<const segment&>(o);
        return AgainstDirected(p, s.from, s.to);
    }
    case GEO_ARC:
        return AgainstArc(p, static_cast<const arc&>(o).rec);
    case GEO_POLYGON:
        return AgainstPoly(p, PolyOf(static_cast<const polygon&>(o)));
    case GEO_LIST:
        return AgainstList(p, o);
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return AgainstRay(p, r.origin, r.direction);
    }
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        return cell == nullptr ? Place{} : AgainstCell(p, *cell);
    }
    default:
        return Place{};
    }
}

} // namespace

// On failure the point is the origin, whatever InsidePoint left in rec.
g_point::g_point(polygon& p) : geobject(GEO_POINT), rec{0.0, 0.0} {
    if (!InsidePoint(PolyOf(p), rec))
        rec = G_POINT{0.0, 0.0};
}

g_point& g_point::operator=(polygon& p) {
    // A failed search therefore moves an existing point to the origin.
    rec = g_point(p).rec;
    return *this;
}

bool g_point::operator>(const geobject& o) const {
    return AgainstObject(rec, o).outside;
}

bool g_point::operator<(const geobject& o) const {
    return AgainstObject(rec, o).inside;
}

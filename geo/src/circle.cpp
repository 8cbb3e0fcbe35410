/*
 * Holds a circle as a centre and a radius, with its constructors, assignments, comparisons, moves
 * and containment tests. The assignments here answer 1 when something was taken and 0 when the
 * source has no circle to give. Assigning through an object pointer picks the right one by the
 * object's type, which lets a list or a list item stand for a circle. Moves, turns, scalings and
 * mirrorings change the circle in place and answer the same object, so calls can be chained. The
 * containment tests count the crossings with the shape first and only then look at the centre.
 */
#include "geo/circle.h"

#include "angle_kernel.h"
#include "circle_crossings.h"
#include "circles_from_points.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/tolerance.h"
#include "geo_state.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "segment_frame.h"

#include <cmath>
#include <cstdlib>

namespace {

// The circle of a circle object cell; null for every other cell.
const CIRCLE* CellCircle(const list_item* cell) {
    if (cell == nullptr || cell->type != GEO_CIRCLE)
        return nullptr;
    return &static_cast<const circle*>(cell->data.obj)->rec;
}

// Copies the circle of a circle object cell; 0 and nothing changed for any other cell.
char AssignCell(CIRCLE& rec, const list_item* cell) {
    const CIRCLE* c = CellCircle(cell);
    if (c == nullptr)
        return 0;
    rec = *c;
    return 1;
}

// A member of a chain with arcs (owner 18) starts an arc at its vertex: the arc ends two
// vertices on, and the vertex between holds its sweep in x.
bool MemberArcCircle(CIRCLE& out, const poly_member& m) {
    const POLY* poly = m.poly;
    // Three vertices from index on are needed: with a count of 5, index 2 is the last that can
    // start an arc.
    if (m.owner != 18 || poly == nullptr || m.index < 0 || m.index + 2 >= poly->count)
        return false;
    const G_POINT* v = poly->vertices + m.index;
    return CircleChordAngle(out, v[0], v[2], v[1].x);
}

// Shared by both containment tests: false when the shape meets the circle or cannot hold it;
// otherwise whether the centre lies inside the shape.
bool CentreInsideWhenApart(const circle& c, const geobject& o, bool& inside) {
    // The scratch array starts as null, is filled by the crossing call and belongs to this
    // function, so it is freed here and the shared count is set back to 0. inside is written only
    // when the answer is true; both callers preset it to false.
    double* scratch = nullptr;
    short n = GeoCircleCrossings(c.rec, o, scratch, 0);
    std::free(scratch);
    GeoScratchCount() = 0;
    if (n > 0 || o.type == GEO_LINE || o.type == GEO_SEGMENT || o.type == GEO_RAY ||
        o.type == GEO_POINT)
        return false;
    inside = g_point(c.rec.center) < o;
    return true;
}

} // namespace

circle::circle() : circle(0.0) {}

circle::circle(double r) : geobject(GEO_CIRCLE), rec{{0.0, 0.0}, r} {}

circle::circle(double r, const g_point& c) : geobject(GEO_CIRCLE), rec{c.rec, r} {}

circle::circle(const g_point& c, double r) : geobject(GEO_CIRCLE), rec{c.rec, r} {}

circle::circle(const circle& other) : geobject(other), rec(other.rec) {}

circle::circle(const arc& a) : geobject(GEO_CIRCLE), rec(a.rec.cir) {}

circle::circle(const CIRCLE& r) : geobject(GEO_CIRCLE), rec(r) {}

// A cell that is not a circle leaves the circle at its zero value.
circle::circle(geoitem item) : geobject(GEO_CIRCLE), rec{{0.0, 0.0}, 0.0} {
    if (const CIRCLE* c = CellCircle(item.cell))
        rec = *c;
    else
        GeoError() = 3;
}

// A member that starts no arc, or whose arc gives no circle, becomes a circle of radius 0 at the
// member's own point.
circle::circle(const poly_member& m) : geobject(GEO_CIRCLE), rec{{0.0, 0.0}, 0.0} {
    if (!MemberArcCircle(rec, m))
        rec = CIRCLE{m.point.rec, 0.0};
}

// The construction starts from the zero circle; its outcome is left in GeoError.
circle::circle(const geolist& list) : geobject(GEO_CIRCLE), rec{{0.0, 0.0}, 0.0} {
    // The zero centre also serves as the hint for list forms that bring no hint point of their
    // own.
    operator=(list);
}

char circle::operator=(const circle& other) {
    rec = other.rec;
    return 1;
}

char circle::operator=(arc& a) {
    rec = a.rec.cir;
    return 1;
}

char circle::operator=(g_point& c) {
    rec.center = c.rec;
    return 1;
}

char circle::operator=(double r) {
    rec.radius = r;
    return 1;
}

// Unlike the constructor from an item, this leaves GeoError alone and reports a wrong cell only by
// answering 0.
char circle::operator=(geoitem item) {
    return AssignCell(rec, item.cell);
}

// A list object is solved as a construction, so GeoError then holds its outcome; the other kinds
// do not touch GeoError.
char circle::operator=(geobject* o) {
    if (o == nullptr)
        return 0;
    switch (o->type) {
    case GEO_CIRCLE:
        return operator=(*static_cast<circle*>(o));
    case GEO_ARC:
        return operator=(*static_cast<arc*>(o));
    case GEO_LIST:
        return operator=(*static_cast<const geolist*>(o));
    case GEO_ITEM:
        return AssignCell(rec, static_cast<geoitem*>(o)->cell);
    default:
        return 0;
    }
}

g_point circle::center() {
    return g_point(rec.center);
}

void circle::set(const g_point& c, double r) {
    rec = CIRCLE{c.rec, r};
}

void circle::set(const g_point& c) {
    rec.center = c.rec;
}

void circle::set(double r) {
    rec.radius = r;
}

bool circle::operator==(const circle& o) const {
    return GeoEQ(rec.center.x, o.rec.center.x) && GeoEQ(rec.radius, o.rec.radius) &&
           GeoEQ(rec.center.y, o.rec.center.y);
}

bool circle::operator!=(const circle& o) const {
    return GeoNE(rec.center.x, o.rec.center.x) || GeoNE(rec.radius, o.rec.radius) ||
           GeoNE(rec.center.y, o.rec.center.y);
}

// The arc's angles take no part.
bool circle::operator==(arc& a) {
    return !operator!=(a);
}

bool circle::operator!=(arc& a) {
    const CIRCLE& c = a.rec.cir;
    return GeoNE(rec.center.x, c.center.x) || GeoNE(rec.radius, c.radius) ||
           GeoNE(rec.center.y, c.center.y);
}

bool circle::operator<(circle) const {
    return true;
}

G_POINT circle::GetClosestPoint(G_POINT& p) {
    G_POINT out;
    return NearestOnCircle(out, rec, p);
}

geobject* circle::offset(double d) {
    rec.radius += d;
    return this;
}

// The bounding square.
segment circle::frame() {
    const G_POINT& c = rec.center;
    double r = rec.radius;
    return FrameSegment(G_POINT{c.x - r, c.y - r}, G_POINT{c.x + r, c.y + r});
}

geobject* circle::scale(double sx, double sy) {
    // The result stays a circle under unequal factors: the radius takes their mean, so radius 2
    // scaled by 1 and 3 becomes 4, while the centre is scaled per axis from the origin.
    rec = CIRCLE{{rec.center.x * sx, rec.center.y * sy}, rec.radius * (sx + sy) / 2};
    return this;
}

geobject* circle::scale(double s) {
    rec = CIRCLE{{rec.center.x * s, rec.center.y * s}, rec.radius * s};
    return this;
}

geobject* circle::move(double d, angle a) {
    PolarPoint(rec.center, rec.center, a.value, d);
    return this;
}

geobject* circle::move(angle a, double d) {
    PolarPoint(rec.center, rec.center, a.value, d);
    return this;
}

// p becomes the new origin.
geobject* circle::move(g_point& p) {
    OffsetPoint(rec.center, rec.center, -p.rec.x, -p.rec.y);
    return this;
}

geobject* circle::move(double dx, double dy) {
    OffsetPoint(rec.center, rec.center, dx, dy);
    return this;
}

geobject* circle::rotate(double a, g_point& c) {
    return circle::rotate(c, a);
}

geobject* circle::rotate(angle a, g_point& c) {
    RotatePoint(rec.center, c.rec, a.value);
    return this;
}

geobject* circle::rotate(g_point& c, double a) {
    // A plain number is wrapped first; the overloads that take an angle object use its value as it
    // stands.
    RotatePoint(rec.center, c.rec, WrapAngle(a));
    return this;
}

geobject* circle::rotate(g_point& c, angle a) {
    RotatePoint(rec.center, c.rec, a.value);
    return this;
}

geobject* circle::mirror(g_point& p, g_point& q) {
    LINE mirror_line{1.0, 0.0};
    // Two coinciding points give no line, and the circle then stays where it is.
    if (LineThroughPoints(p.rec, q.rec, mirror_line))
        MirrorPointInLine(rec.center, mirror_line);
    return this;
}

geobject* circle::mirror(line& l) {
    MirrorPointInLine(rec.center, l.rec);
    return this;
}

geobject* circle::mirror(g_point& p) {
    MirrorPointInPoint(rec.center, p.rec);
    return this;
}

// Not the negation of operator<: both answer false when the shape crosses the circle or is a line,
// segment, ray or point.
bool circle::operator>(const geobject& o) const {
    bool inside = false;
    return CentreInsideWhenApart(*this, o, inside) && !inside;
}

bool circle::operator<(const geobject& o) const {
    bool inside = false;
    return CentreInsideWhenApart(*this, o, inside) && inside;
}

circle::~circle() = default;

/*
 * Lets a single polygon vertex be used like a point. A member carries a plain pointer to the
 * vertex record, an index, and a point with its own copy of the coordinates. Coordinate access and
 * the left side of point comparisons read the vertex array, while transforms, list operators and
 * tests against segments, circles and lines use the copy. The record belongs to the polygon, so it
 * must outlive the members that point at it.
 */
#include "geo/poly_member.h"

#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "point_kernel.h"
#include "polygon_kernel.h"

#include <cmath>

// A member writes through to its vertex only while it views one: a member of a polygon whose
// index lies within the vertex record. Every transform works on the member's point and then
// stores it back.

namespace {

// Tested afresh on each use because the count can change under a member: index 4 views a vertex
// while the count is 5, but no longer does after one removal.
bool Views(const poly_member& m) {
    return m.owner != 0 && m.poly != nullptr && m.index >= 0 && m.index < m.poly->count;
}

// Checks each axis by itself, so the tolerance is a square rather than a disc; a gap of exactly
// GeoSnap() does not count as apart.
bool Apart(const G_POINT& p, const G_POINT& q) {
    return std::fabs(p.x - q.x) > GeoSnap() || std::fabs(p.y - q.y) > GeoSnap();
}

} // namespace

poly_member::poly_member() : geobject(GEO_POLY_MEMBER), poly(nullptr), index(0), owner(0) {}

poly_member::poly_member(const poly_member& other)
    : geobject(GEO_POLY_MEMBER), poly(other.poly), index(other.index), point(other.point),
      owner(other.owner) {}

poly_member::poly_member(POLY* p, short i, char o)
    : geobject(GEO_POLY_MEMBER), poly(p), index(i), owner(o) {
    // The owner flag plays no part here, so a member with owner 0 still gets the coordinates
    // although it will not write them back.
    if (p != nullptr && i >= 0 && i < p->count)
        point.rec = p->vertices[i];
}

// A member that views no vertex answers its own point.
double& poly_member::x() {
    return Views(*this) ? poly->vertices[index].x : point.rec.x;
}

double& poly_member::y() {
    return Views(*this) ? poly->vertices[index].y : point.rec.y;
}

g_point& poly_member::operator=(g_point& q) {
    if (Views(*this)) {
        point.rec = q.rec;
        poly->vertices[index] = q.rec;
    }
    return q;
}

g_point& poly_member::operator=(line& l) {
    if (Views(*this)) {
        FootOnLine(point.rec, l.rec, point.rec);
        poly->vertices[index] = point.rec;
    }
    return point;
}

// Takes the other member's copied point, not its vertex, so only that member's owner flag is
// checked.
char poly_member::operator=(poly_member& m) {
    if (!Views(*this) || m.owner == 0)
        return 0;
    point.rec = m.point.rec;
    poly->vertices[index] = point.rec;
    return 1;
}

// Works the other way round from the transforms: the angle is set in the vertex array first and
// the point is refreshed from it, so a refusal leaves the point as it was.
char poly_member::operator=(angle& a) {
    if (!Views(*this) || !SetVertexAngle(*poly, index, a.value))
        return 0;
    point.rec = poly->vertices[index];
    return 1;
}

// Converts into a scratch point, so a list that yields none leaves the member alone. The 1 tells
// that the list gave a point, even if the member views no vertex and ignores it.
char poly_member::operator=(geolist_ref& r) {
    g_point p(point);
    if (!(p = r))
        return 0;
    operator=(p);
    return 1;
}

char poly_member::operator=(geolist& l) {
    g_point p(point);
    if (!(p = static_cast<const geolist&>(l)))
        return 0;
    operator=(p);
    return 1;
}

bool poly_member::operator==(poly_member& m) {
    return PointsMatch(Views(*this) ? poly->vertices[index] : point.rec, m.point.rec);
}

bool poly_member::operator==(g_point& q) {
    return PointsMatch(Views(*this) ? poly->vertices[index] : point.rec, q.rec);
}

bool poly_member::operator!=(poly_member& m) {
    return Apart(Views(*this) ? poly->vertices[index] : point.rec, m.point.rec);
}

bool poly_member::operator!=(g_point& q) {
    return Apart(Views(*this) ? poly->vertices[index] : point.rec, q.rec);
}

bool poly_member::operator==(segment& s) {
    return point == static_cast<const geobject&>(s);
}

bool poly_member::operator==(circle& c) {
    return point == static_cast<const geobject&>(c);
}

bool poly_member::operator==(line& l) {
    return point == static_cast<const geobject&>(l);
}

namespace {

// Applies the point's own transform and stores the point back into the vertex.
template <class Op> geobject* Transform(poly_member& m, Op op) {
    op(m.point);
    if (Views(m))
        m.poly->vertices[m.index] = m.point.rec;
    // The result is the point inside the member, so it lives only as long as the member does: a
    // pointer obtained through a temporary must not be kept.
    return &m.point;
}

} // namespace

geobject* poly_member::offset(double) {
    return this;
}

segment poly_member::frame() {
    return point.frame();
}

geobject* poly_member::scale(double sx, double sy) {
    return Transform(*this, [sx, sy](g_point& p) { p.scale(sx, sy); });
}

geobject* poly_member::scale(double s) {
    return Transform(*this, [s](g_point& p) { p.scale(s); });
}

geobject* poly_member::move(double d, angle a) {
    return move(a, d);
}

geobject* poly_member::move(angle a, double d) {
    return Transform(*this, [&a, d](g_point& p) { p.move(a, d); });
}

geobject* poly_member::move(g_point& q) {
    return Transform(*this, [&q](g_point& p) { p.move(q); });
}

geobject* poly_member::move(double dx, double dy) {
    return Transform(*this, [dx, dy](g_point& p) { p.move(dx, dy); });
}

geobject* poly_member::rotate(double a, g_point& c) {
    return rotate(c, a);
}

geobject* poly_member::rotate(angle a, g_point& c) {
    return rotate(c, a);
}

geobject* poly_member::rotate(g_point& c, double a) {
    return Transform(*this, [&c, a](g_point& p) { p.rotate(c, a); });
}

geobject* poly_member::rotate(g_point& c, angle a) {
    return Transform(*this, [&c, &a](g_point& p) { p.rotate(c, a); });
}

geobject* poly_member::mirror(g_point& p, g_point& q) {
    return Transform(*this, [&p, &q](g_point& v) { v.mirror(p, q); });
}

geobject* poly_member::mirror(line& l) {
    return Transform(*this, [&l](g_point& p) { p.mirror(l); });
}

geobject* poly_member::mirror(g_point& c) {
    return Transform(*this, [&c](g_point& p) { p.mirror(c); });
}

bool poly_member::operator>(const geobject& o) const {
    return point > o;
}

bool poly_member::operator<(const geobject& o) const {
    return point < o;
}

geolist_ref poly_member::operator%(const geobject& o) const {
    return point % o;
}

// Both shift operators give the same result as operator%.
geolist_ref poly_member::operator<<(geobject& o) {
    return point % o;
}

geolist_ref poly_member::operator>>(geobject& o) {
    return point % o;
}

poly_member::~poly_member() = default;

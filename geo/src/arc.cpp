#include "geo/arc.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "segment_frame.h"
#include "turn_angles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ARC kZeroArc{{{0.0, 0.0}, 0.0}, 0.0, 0.0};

// Centre c, radius |cp|, from the direction of p to the direction of q; a point at the centre
// gives the direction 0.
void ArcFromPoints(ARC& a, const G_POINT& c, const G_POINT& p, const G_POINT& q) {
    a.cir = CIRCLE{c, PointDistance(c, p)};
    DirectionAngle(c, p, a.start);
    DirectionAngle(c, q, a.end);
}

G_POINT ArcPoint(const ARC& a, double direction) {
    G_POINT p;
    return PolarPoint(p, a.cir.center, direction, a.cir.radius);
}

// The centre turns about c by a; the range turns with it.
void TurnArc(ARC& arc, const G_POINT& c, double a) {
    RotatePoint(arc.cir.center, c, a);
    arc.start = WrapAngle(arc.start + a);
    arc.end = WrapAngle(arc.end + a);
}

} // namespace

arc::arc() : geobject(GEO_ARC), rec(kZeroArc) {}

arc::arc(ARC& r) : geobject(GEO_ARC), rec(r) {}

arc::arc(const arc& other) : geobject(other), rec(other.rec) {}

arc::arc(g_point& c, g_point& p, g_point& q) : geobject(GEO_ARC), rec(kZeroArc) {
    ArcFromPoints(rec, c.rec, p.rec, q.rec);
}

// A cell that holds no arc leaves the zero arc.
arc::arc(geoitem it) : geobject(GEO_ARC), rec(kZeroArc) {
    if (it.cell == nullptr || !ItemArc(*it.cell, rec))
        GeoError() = 3;
}

arc::arc(poly_member& m) : geobject(GEO_ARC), rec{{m.point.rec, 0.0}, 0.0, 0.0} {}

arc& arc::operator=(const arc& other) {
    geobject::operator=(other);
    rec = other.rec;
    return *this;
}

char arc::operator=(geoitem it) {
    ARC a;
    if (it.cell == nullptr || !ItemArc(*it.cell, a))
        return 0;
    rec = a;
    return 1;
}

char arc::operator=(poly_member&) {
    return 0;
}

arc& arc::operator=(g_point& c) {
    rec.cir.center = c.rec;
    return *this;
}

arc& arc::operator=(double r) {
    rec.cir.radius = std::fabs(r);
    return *this;
}

geobject* arc::move(g_point& c, g_point& p, g_point& q) {
    ArcFromPoints(rec, c.rec, p.rec, q.rec);
    return this;
}

double arc::rad() {
    return rec.cir.radius;
}

g_point arc::center() {
    return g_point(rec.cir.center);
}

g_point arc::start() {
    return g_point(ArcPoint(rec, rec.start));
}

g_point arc::end() {
    return g_point(ArcPoint(rec, rec.end));
}

double arc::perimeter() {
    return ArcSweep(rec) * rec.cir.radius;
}

arc& arc::operator-() {
    std::swap(rec.start, rec.end);
    return *this;
}

// The angles are compared as stored, not as directions.
bool arc::operator==(arc& o) {
    return GeoEQ(rec.cir.center.x, o.rec.cir.center.x) &&
           GeoEQ(rec.cir.center.y, o.rec.cir.center.y) && GeoEQ(rec.cir.radius, o.rec.cir.radius) &&
           GeoEQ(rec.start, o.rec.start) && GeoEQ(rec.end, o.rec.end);
}

bool arc::operator!=(arc& o) {
    return GeoNE(rec.cir.center.x, o.rec.cir.center.x) ||
           GeoNE(rec.cir.center.y, o.rec.cir.center.y) || GeoNE(rec.cir.radius, o.rec.cir.radius) ||
           GeoNE(rec.start, o.rec.start) || GeoNE(rec.end, o.rec.end);
}

bool arc::operator==(circle& c) {
    return c == *this;
}

bool arc::operator!=(circle& c) {
    return c != *this;
}

geobject* arc::offset(double d) {
    rec.cir.radius += d;
    return this;
}

// Each side of the box is the circle's where the range passes the axis direction, else the
// outer of the two end points.
segment arc::frame() {
    G_POINT s = ArcPoint(rec, rec.start);
    G_POINT e = ArcPoint(rec, rec.end);
    const G_POINT& c = rec.cir.center;
    double r = rec.cir.radius;
    auto passes = [this](double direction) { return AngleInRange(direction, rec.start, rec.end); };
    G_POINT lo{passes(kPi) ? c.x - r : std::min(s.x, e.x),
               passes(-kHalfPi) ? c.y - r : std::min(s.y, e.y)};
    G_POINT hi{passes(0.0) ? c.x + r : std::max(s.x, e.x),
               passes(kHalfPi) ? c.y + r : std::max(s.y, e.y)};
    return FrameSegment(lo, hi);
}

// The range follows the stretch and the radius takes the mean factor; scaling by (0, 0)
// leaves the arc as it was.
geobject* arc::scale(double sx, double sy) {
    if (!(std::fabs(sx) > 0 || std::fabs(sy) > 0))
        return this;
    rec.start = std::atan2(sy * std::sin(rec.start), sx * std::cos(rec.start));
    rec.end = std::atan2(sy * std::sin(rec.end), sx * std::cos(rec.end));
    rec.cir.radius *= (sx + sy) / 2;
    rec.cir.center = G_POINT{sx * rec.cir.center.x, sy * rec.cir.center.y};
    return this;
}

geobject* arc::scale(double k) {
    rec.cir = CIRCLE{{k * rec.cir.center.x, k * rec.cir.center.y}, k * rec.cir.radius};
    return this;
}

geobject* arc::move(double d, angle a) {
    PolarPoint(rec.cir.center, rec.cir.center, a.value, d);
    return this;
}

geobject* arc::move(angle a, double d) {
    PolarPoint(rec.cir.center, rec.cir.center, a.value, d);
    return this;
}

// v becomes the new origin.
geobject* arc::move(g_point& v) {
    OffsetPoint(rec.cir.center, rec.cir.center, -v.rec.x, -v.rec.y);
    return this;
}

geobject* arc::move(double dx, double dy) {
    OffsetPoint(rec.cir.center, rec.cir.center, dx, dy);
    return this;
}

geobject* arc::rotate(double a, g_point& c) {
    TurnArc(rec, c.rec, WrapAngle(a));
    return this;
}

geobject* arc::rotate(angle a, g_point& c) {
    TurnArc(rec, c.rec, a.value);
    return this;
}

geobject* arc::rotate(g_point& c, double a) {
    TurnArc(rec, c.rec, WrapAngle(a));
    return this;
}

geobject* arc::rotate(g_point& c, angle a) {
    TurnArc(rec, c.rec, a.value);
    return this;
}

geobject* arc::mirror(g_point& p, g_point& q) {
    line l;
    if (LineThroughPoints(p.rec, q.rec, l.rec))
        arc::mirror(l);
    return this;
}

// Reflection reverses the sense of the range, so the old end becomes the new start.
geobject* arc::mirror(line& l) {
    MirrorPointInLine(rec.cir.center, l.rec);
    double turn = MirrorTurn(l.rec);
    double start = WrapAngle(turn - rec.end);
    rec.end = WrapAngle(turn - rec.start);
    rec.start = start;
    return this;
}

geobject* arc::mirror(g_point& p) {
    MirrorPointInPoint(rec.cir.center, p.rec);
    rec.start = WrapAngle(rec.start + kPi);
    rec.end = WrapAngle(rec.end + kPi);
    return this;
}

arc::~arc() = default;

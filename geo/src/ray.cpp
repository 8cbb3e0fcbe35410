#include "geo/ray.h"

#include "angle_kernel.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/line.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "segment_frame.h"
#include "turn_angles.h"

#include <cmath>

namespace {

// The ray of a ray cell (an object cell of a ray or an owned ray: origin, then the direction
// in the next pool unit); false for any other cell.
bool ItemRay(const list_item& cell, G_POINT& origin, double& direction) {
    if (cell.type == GEO_RAY) {
        const auto* r = static_cast<const ray*>(cell.data.obj);
        origin = r->origin;
        direction = r->direction;
        return true;
    }
    if (cell.type == -GEO_RAY) {
        origin = cell.data.pool[0];
        direction = cell.data.pool[1].x;
        return true;
    }
    return false;
}

// The bisector of an arc's range leaves its centre.
double ArcBisectorAngle(const ARC& a) {
    return AngleAtFraction(a.start, a.end, 0.5);
}

} // namespace

ray::ray() : geobject(GEO_RAY), origin{0.0, 0.0}, direction(0.0) {}

ray::ray(const ray& other) : geobject(other), origin(other.origin), direction(other.direction) {}

ray::ray(double a, g_point& p) : geobject(GEO_RAY), origin(p.rec), direction(WrapAngle(a)) {}

ray::ray(g_point& p, double a) : geobject(GEO_RAY), origin(p.rec), direction(WrapAngle(a)) {}

ray::ray(arc& a)
    : geobject(GEO_RAY), origin(a.rec.cir.center), direction(ArcBisectorAngle(a.rec)) {}

// A cell that holds neither a ray nor an arc leaves the ray at the origin along 0.
ray::ray(geoitem it) : geobject(GEO_RAY), origin{0.0, 0.0}, direction(0.0) {
    ARC a;
    if (it.cell != nullptr && ItemRay(*it.cell, origin, direction))
        return;
    if (it.cell != nullptr && ItemArc(*it.cell, a)) {
        origin = a.cir.center;
        direction = ArcBisectorAngle(a);
        return;
    }
    GeoError() = 3;
}

ray& ray::operator=(const ray& other) {
    geobject::operator=(other);
    origin = other.origin;
    direction = other.direction;
    return *this;
}

char ray::operator=(geoitem it) {
    G_POINT o;
    double d = 0.0;
    if (it.cell == nullptr || !ItemRay(*it.cell, o, d))
        return 0;
    origin = o;
    direction = d;
    return 1;
}

// The direction is compared with the distance tolerance, as the library always has.
bool ray::operator==(ray& o) {
    return GeoEQ(direction, o.direction) && GeoEQ(origin.x, o.origin.x) &&
           GeoEQ(origin.y, o.origin.y);
}

bool ray::operator!=(ray& o) {
    return !(*this == o);
}

// Positive d moves the ray to its right.
geobject* ray::offset(double d) {
    PolarPoint(origin, origin, WrapAngle(direction - kHalfPi), d);
    return this;
}

segment ray::frame() {
    return FrameSegment(origin, origin);
}

// The direction follows the stretch unless both factors are 0.
geobject* ray::scale(double sx, double sy) {
    if (std::fabs(sx) > 0 || std::fabs(sy) > 0)
        direction = std::atan2(sy * std::sin(direction), sx * std::cos(direction));
    origin = G_POINT{sx * origin.x, sy * origin.y};
    return this;
}

geobject* ray::scale(double k) {
    origin = G_POINT{k * origin.x, k * origin.y};
    return this;
}

geobject* ray::move(double d, angle a) {
    PolarPoint(origin, origin, a.value, d);
    return this;
}

geobject* ray::move(angle a, double d) {
    PolarPoint(origin, origin, a.value, d);
    return this;
}

// v becomes the new origin of the plane.
geobject* ray::move(g_point& v) {
    OffsetPoint(origin, origin, -v.rec.x, -v.rec.y);
    return this;
}

geobject* ray::move(double dx, double dy) {
    OffsetPoint(origin, origin, dx, dy);
    return this;
}

geobject* ray::rotate(double a, g_point& c) {
    return ray::rotate(c, a);
}

geobject* ray::rotate(angle a, g_point& c) {
    RotatePoint(origin, c.rec, a.value);
    direction = WrapAngle(a.value + direction);
    return this;
}

geobject* ray::rotate(g_point& c, double a) {
    RotatePoint(origin, c.rec, WrapAngle(a));
    direction = WrapAngle(a + direction);
    return this;
}

geobject* ray::rotate(g_point& c, angle a) {
    RotatePoint(origin, c.rec, a.value);
    direction = WrapAngle(a.value + direction);
    return this;
}

geobject* ray::mirror(g_point& p, g_point& q) {
    line l;
    if (LineThroughPoints(p.rec, q.rec, l.rec))
        ray::mirror(l);
    return this;
}

geobject* ray::mirror(line& l) {
    MirrorPointInLine(origin, l.rec);
    direction = WrapAngle(MirrorTurn(l.rec) - direction);
    return this;
}

geobject* ray::mirror(g_point& p) {
    MirrorPointInPoint(origin, p.rec);
    direction = WrapAngle(direction + kPi);
    return this;
}

bool ray::operator>(const geobject&) const {
    return false;
}

bool ray::operator<(const geobject&) const {
    return false;
}

ray::~ray() = default;

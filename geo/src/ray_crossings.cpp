/*
 * Intersects a ray with an object by handing CrossObject a visitor that has one method per kind of
 * record. Lines, segments and other rays are met by the ray's full carrier line, and the hit is
 * kept if it lies ahead of the origin; circles, arcs and polygons go to kernels that take the ray
 * itself. Apart from polygons, hits reach the caller's array through Add, which answers how many
 * were inserted, not how many were found.
 */
#include "ray_crossings.h"

#include "crossing_walk.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

namespace {

// The crossings of a ray with each kind of record.
struct RayCrosser {
    const G_POINT& origin;
    double direction;
    LINE carrier;
    // Refers to the caller's own pointer, because growth can move the array.
    G_POINT*& array;

    // Inserts the first k of the points (a count of 3 marks one touching point).
    short Add(const G_POINT* points, short k, short first) const {
        if (k == 3)
            k = 1;
        // Without this return, a count of 0 would read points[-1] below.
        if (k <= 0)
            return 0;
        return AddCrossings(points[0], points[k - 1], static_cast<char>(k), array, first,
                            carrier.ltan);
    }

    short AddAhead(const G_POINT& x, short first) const {
        return IsAheadOnRay(origin, direction, x) ? Add(&x, 1, first) : 0;
    }

    short Line(const LINE& l, short first) const {
        G_POINT x;
        return IntersectLines(carrier, l, x) ? AddAhead(x, first) : 0;
    }

    short Circle(const CIRCLE& c, short first) const {
        G_POINT points[2];
        return Add(points, IntersectRayCircle(origin, direction, c, points), first);
    }

    short Segment(const G_POINT& a, const G_POINT& b, short first) const {
        G_POINT x;
        return IntersectSegmentLine(a, b, carrier, x) ? AddAhead(x, first) : 0;
    }

    short Arc(const ARC& a, short first) const {
        G_POINT points[2];
        return Add(points, IntersectRayArc(origin, direction, a, points), first);
    }

    short Poly(const POLY& poly, short first) const {
        return CrossRayPoly(origin, direction, poly, array, first);
    }

    // The carriers cross ahead of both rays.
    short Ray(const G_POINT& o, double a, short first) const {
        G_POINT x;
        // AddAhead tests only this ray, so the other ray's side is tested here.
        if (!IntersectLines(carrier, LineThroughPointAtAngle(o, a), x) || !IsAheadOnRay(o, a, x))
            return 0;
        return AddAhead(x, first);
    }
};

} // namespace

short GeoRayCrossings(const G_POINT& origin, double direction, const geobject& o, G_POINT*& array,
                      short first) {
    RayCrosser crosser{origin, direction, LineThroughPointAtAngle(origin, direction), array};
    return CrossObject(crosser, o, first);
}

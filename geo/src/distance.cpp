/*
 * Measures the distance between two geometry objects by switching on the pair of their type codes.
 * Polygon members are first replaced by their vertices, then the pair is put in descending type
 * order, and the matching case hands plain records to the distance kernel. Circles are measured
 * from the centre, with the radius taken off afterwards. A null pointer or a pair without a case
 * sets GeoError to 3 and answers 0, so a caller must look at GeoError to tell that from a true
 * distance of 0.
 */
#include "geo/distance.h"

#include "distance_kernel.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/poly_member.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "line_kernel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A polygon member is measured as its vertex.
const geobject& Measured(const geobject& o) {
    if (o.type == GEO_POLY_MEMBER)
        return static_cast<const poly_member&>(o).point;
    return o;
}

// Being constexpr, this can form the case labels as well as the switch value. Results stay
// distinct as long as lower lies from 0 to 31; Pair(3, 1), for instance, is 97.
constexpr int Pair(short higher, short lower) {
    return higher * 32 + lower;
}

// The casts in these accessors are unchecked: each relies on the case label having already matched
// the object's type.
const G_POINT& Point(const geobject& o) {
    return static_cast<const g_point&>(o).rec;
}
const LINE& Line(const geobject& o) {
    return static_cast<const line&>(o).rec;
}
const CIRCLE& Circle(const geobject& o) {
    return static_cast<const circle&>(o).rec;
}
const segment& Segment(const geobject& o) {
    return static_cast<const segment&>(o);
}
const ARC& Arc(const geobject& o) {
    return static_cast<const arc&>(o).rec;
}

double SegmentsDistance(const segment& s, const segment& t) {
    return std::min(
        {PointSegmentDistance(s.from, t.from, t.to), PointSegmentDistance(s.to, t.from, t.to),
         PointSegmentDistance(t.from, s.from, s.to), PointSegmentDistance(t.to, s.from, s.to)});
}

// The distance to the origin, or to the ray's carrier line when that is not greater.
double RayPointDistance(const ray& r, const G_POINT& p) {
    double to_origin = PointDistance(r.origin, p);
    double to_carrier = PointLineDistance(LineThroughPointAtAngle(r.origin, r.direction), p);
    return to_origin < to_carrier ? to_origin : to_carrier;
}

} // namespace

double GeoDistance(geobject& first, geobject& second) {
    // The vertex has to stand in before the types are compared, so that a polygon member is sorted
    // and matched under its point's own type and needs no cases here.
    const geobject* a = &Measured(first);
    const geobject* b = &Measured(second);
    // Only the local pointers change places. Distance is symmetric, so one case serves both
    // argument orders, but a new case must name the greater type code first or it is never
    // reached.
    if (a->type < b->type)
        std::swap(a, b);
    switch (Pair(a->type, b->type)) {
    case Pair(GEO_POINT, GEO_POINT):
        return PointDistance(Point(*a), Point(*b));
    case Pair(GEO_LINE, GEO_POINT):
        return PointLineDistance(Line(*a), Point(*b));
    case Pair(GEO_LINE, GEO_LINE):
        return LinesDistance(Line(*a), Line(*b));
    case Pair(GEO_CIRCLE, GEO_POINT):
        // With radius 2, a point 5 from the centre gives 3 and a point 1 from it gives 1, so
        // points inside count too.
        return std::fabs(PointDistance(Circle(*a).center, Point(*b)) - Circle(*a).radius);
    case Pair(GEO_CIRCLE, GEO_LINE):
        return std::fabs(PointLineDistance(Line(*b), Circle(*a).center) - Circle(*a).radius);
    case Pair(GEO_CIRCLE, GEO_CIRCLE):
        return std::fabs(PointDistance(Circle(*a).center, Circle(*b).center) - Circle(*a).radius -
                         Circle(*b).radius);
    case Pair(GEO_SEGMENT, GEO_POINT):
        return PointSegmentDistance(Point(*b), Segment(*a).from, Segment(*a).to);
    case Pair(GEO_SEGMENT, GEO_LINE):
        return SegmentLineDistance(Segment(*a).from, Segment(*a).to, Line(*b));
    case Pair(GEO_SEGMENT, GEO_CIRCLE):
        return std::fabs(PointSegmentDistance(Circle(*b).center, Segment(*a).from, Segment(*a).to) -
                         Circle(*b).radius);
    case Pair(GEO_SEGMENT, GEO_SEGMENT):
        return SegmentsDistance(Segment(*a), Segment(*b));
    case Pair(GEO_ARC, GEO_POINT):
        return PointArcDistance(Point(*b), Arc(*a));
    case Pair(GEO_ARC, GEO_SEGMENT):
        return SegmentArcDistance(Segment(*b).from, Segment(*b).to, Arc(*a));
    case Pair(GEO_RAY, GEO_POINT):
        return RayPointDistance(static_cast<const ray&>(*a), Point(*b));
    default:
        GeoError() = 3;
        return 0.0;
    }
}

double GeoDistance(geobject* a, geobject* b) {
    // The other overload reads the types at once, so null has to be caught before dereferencing.
    if (a == nullptr || b == nullptr) {
        GeoError() = 3;
        return 0.0;
    }
    return GeoDistance(*a, *b);
}

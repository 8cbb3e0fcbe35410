#include "angle_kernel.h"
#include "arc_crossings.h"
#include "collected_result.h"
#include "curve_lists.h"
#include "geo/arc.h"
#include "geo/geolist.h"
#include "geo_alloc.h"
#include "geo_state.h"
#include "line_place.h"
#include "point_kernel.h"

// The list-valued operators and the containment tests of an arc. Its crossings with another
// object are collected as directions from the centre in counter-clockwise order
// (arc_crossings.h); the scratch array is freed before each returns.

namespace {

// The crossing directions of the arc with o, from index 0 of a fresh scratch array.
short CrossingAngles(const ARC& a, const geobject& o, double*& angles) {
    angles = nullptr;
    GeoScratchCount() = 0;
    return GeoArcCrossings(a, o, angles, 0);
}

// Shapes that can hold an arc or lie apart from it: circles and everything after them but rays.
bool Encloses(const geobject& o) {
    return o.type >= GEO_CIRCLE && o.type != 13 && o.type != GEO_RAY;
}

// Containment of an arc that o does not cross, judged at its start point; false when o crosses
// it or cannot hold it (inside then stays false).
bool ApartFrom(const ARC& a, const geobject& o, bool& inside) {
    inside = false;
    if (!Encloses(o))
        return false;
    AllocationWatch watch;
    double* angles = nullptr;
    bool crossed = CrossingAngles(a, o, angles) > 0;
    FreeAngles(angles);
    if (!crossed) {
        G_POINT start;
        PolarPoint(start, a.cir.center, a.start, a.cir.radius);
        inside = !IsOutsideOnUpright(start, o);
    }
    if (watch.failed() || crossed) {
        inside = false;
        return false;
    }
    return true;
}

// The pieces of the arc inside o (inside set) or outside it. The start, the crossings and the end
// stand in counter-clockwise order; the spans between them lie in turn inside and outside o, and
// the middle of the last one tells which.
geolist_ref SplitArc(const ARC& a, const geobject& o, bool inside) {
    if (o.type <= GEO_LINE)
        return geolist_ref();
    AllocationWatch watch;
    // Three 16-byte cells: the start, the end and room for one crossing.
    auto* q = static_cast<double*>(GeoMalloc(3 * sizeof(G_POINT)));
    if (q == nullptr) {
        GeoError() = 2;
        return geolist_ref();
    }
    GeoScratchCount() = 3;
    q[0] = a.start;
    q[1] = a.end;
    short b = static_cast<short>(2 + GeoArcCrossings(a, o, q, 2));
    G_POINT middle;
    PolarPoint(middle, a.cir.center, MiddleDirection(q[b - 2], q[b - 1]), a.cir.radius);
    bool middle_outside = IsOutsideOnUpright(middle, o);
    geolist_ref result;
    if (!watch.failed()) {
        int drop = middle_outside == inside ? 1 : 0;
        int m = (b - drop) / 2;
        int first = b - drop - 2 * m;
        if (m > 0)
            result = OwnedArcs(a.cir, m, [q, first](int i, double& start, double& end) {
                start = q[first + 2 * i];
                end = q[first + 2 * i + 1];
            });
    }
    FreeAngles(q);
    return result;
}

} // namespace

bool arc::operator>(const geobject& o) const {
    bool inside = false;
    return ApartFrom(rec, o, inside) && !inside;
}

bool arc::operator<(const geobject& o) const {
    bool inside = false;
    return ApartFrom(rec, o, inside) && inside;
}

geolist_ref arc::operator%(const geobject& o) const {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    AllocationWatch watch;
    double* angles = nullptr;
    short n = CrossingAngles(rec, o, angles);
    geolist_ref result = watch.failed() ? geolist_ref() : PointsAtAngles(rec.cir, angles, n);
    FreeAngles(angles);
    return result;
}

geolist_ref arc::operator<<(geobject& o) {
    return SplitArc(rec, o, true);
}

geolist_ref arc::operator>>(geobject& o) {
    return SplitArc(rec, o, false);
}

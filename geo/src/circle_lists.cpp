#include "angle_kernel.h"
#include "circle_crossings.h"
#include "curve_lists.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "intersection_kernel.h"
#include "line_place.h"
#include "list_body.h"
#include "point_kernel.h"

// The list-valued operators of a circle: the points where it meets another object, and the arcs
// into which those points cut it. The crossings are collected as directions from the centre in
// counter-clockwise order (circle_crossings.h); the scratch array is freed before each returns.

namespace {

// The crossing directions of the circle with o, from index 0 of a fresh scratch array.
short CrossingAngles(const CIRCLE& c, const geobject& o, double*& angles) {
    angles = nullptr;
    GeoScratchCount() = 0;
    return GeoCircleCrossings(c, o, angles, 0);
}

// Whether the point at the middle of the last span between crossings, at angle mid, lies outside
// o: judged against the crossings of the vertical line through it.
bool MiddleIsOutside(const CIRCLE& c, const geobject& o, double mid) {
    G_POINT m;
    PolarPoint(m, c.center, mid, c.radius);
    return IsOutsideOnUpright(m, o);
}

// The whole circle as the single owned arc of a result list, from 0 to a full turn.
geolist_ref WholeCircle(const CIRCLE& c) {
    G_POINT value[3] = {c.center, {c.radius, 0.0}, {kFullTurn, 0.0}};
    return OwnedResult(-GEO_ARC, value, 1, 3);
}

// Pairs the n crossing angles into arcs, from the end of the list backwards. The pairs that
// start at an even index are the pieces on the side of the middle point of the last span.
geolist_ref PairedArcs(const CIRCLE& c, const double* a, short n, bool take_middle_side) {
    int m = n / 2;
    return OwnedArcs(c, m, [a, n, m, take_middle_side](int i, double& start, double& end) {
        int k = m - 1 - i;
        if (take_middle_side) {
            start = a[n - 2 - 2 * k];
            end = a[n - 1 - 2 * k];
        } else if (k == 0) {
            start = a[n - 1];
            end = a[0];
        } else {
            start = a[n - 1 - 2 * k];
            end = a[n - 2 * k];
        }
    });
}

// The arcs of the circle inside o (inside set) or outside it.
geolist_ref SplitIntoArcs(const circle& self, geobject& o, bool inside) {
    if (o.type <= GEO_LINE)
        return geolist_ref();
    const CIRCLE& c = self.rec;
    double* angles = nullptr;
    short n = CrossingAngles(c, o, angles);
    geolist_ref result;
    if (n < 2) {
        FreeAngles(angles);
        bool centre_inside = g_point(c.center) < o;
        return centre_inside == inside ? WholeCircle(c) : geolist_ref();
    }
    bool middle_outside = MiddleIsOutside(c, o, MiddleDirection(angles[n - 2], angles[n - 1]));
    result = PairedArcs(c, angles, n, middle_outside != inside);
    FreeAngles(angles);
    return result;
}

} // namespace

geolist_ref circle::operator%(const geobject& o) const {
    G_POINT points[2];
    short n = 0;
    if (o.type == GEO_LINE) {
        n = IntersectLineCircle(rec, static_cast<const line&>(o).rec, points);
    } else if (o.type == GEO_CIRCLE) {
        n = IntersectCircles(rec, static_cast<const circle&>(o).rec, points);
    } else if (o.type > GEO_POINT) {
        double* angles = nullptr;
        short found = CrossingAngles(rec, o, angles);
        geolist_ref result = PointsAtAngles(rec, angles, found);
        FreeAngles(angles);
        return result;
    }
    return OwnedResult(-GEO_POINT, points, n == 3 ? 1 : n, 1);
}

geolist_ref circle::operator<<(geobject& o) {
    return SplitIntoArcs(*this, o, true);
}

geolist_ref circle::operator>>(geobject& o) {
    return SplitIntoArcs(*this, o, false);
}

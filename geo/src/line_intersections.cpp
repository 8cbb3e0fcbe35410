/*
 * Gathers the points where a line meets an object by branching on the object's type to a helper
 * for that shape. The shape helpers solve the geometry and hand what they find to Add, while
 * polygon chains go straight to CrossLinePoly. Lists and items recurse: an object cell leads back
 * to LineIntersections, and an owned value is read from the pool its cell points to. Throughout, n
 * is the index at which new points start, and the result is only the number added, so a caller
 * sums the results to get the next n.
 */
#include "line_intersections.h"

#include "angle_kernel.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo_state.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_body.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

#include <cmath>

namespace {

short CellIntersections(const LINE& l, const list_item& cell, G_POINT*& array, short n);

// Hands over the first and the last of the k points; for k = 1 both are points[0], so a single
// crossing needs no second value.
short Add(const LINE& l, const G_POINT* points, int k, G_POINT*& array, short n) {
    return AddCrossings(points[0], points[k - 1], static_cast<char>(k), array, n, l.ltan);
}

short LineCrossings(const LINE& l, const LINE& other, G_POINT*& array, short n) {
    G_POINT x;
    return IntersectLines(l, other, x) ? Add(l, &x, 1, array, n) : 0;
}

short SegmentCrossings(const LINE& l, const G_POINT& a, const G_POINT& b, G_POINT*& array,
                       short n) {
    G_POINT x;
    return IntersectSegmentLine(a, b, l, x) ? Add(l, &x, 1, array, n) : 0;
}

// A single touching point counts only under the inclusive end-point rule; the circle routine
// answers 1 only for a tangent line, the arc routine 3.
short CircleCrossings(const LINE& l, const CIRCLE& c, G_POINT*& array, short n) {
    G_POINT x[2];
    short found = IntersectLineCircle(c, l, x);
    if (found == 1 && !GeoInclusiveEnds())
        return 0;
    return found > 0 ? Add(l, x, found, array, n) : 0;
}

short ArcCrossings(const LINE& l, const ARC& a, G_POINT*& array, short n) {
    G_POINT x[2];
    short found = IntersectLineArc(a, l, x);
    // The touching answer 3 has to become 1 before it reaches Add, which would otherwise take it
    // as a count and read points[2], past the end of x.
    if (found == 3)
        found = GeoInclusiveEnds() ? 1 : 0;
    return found > 0 ? Add(l, x, found, array, n) : 0;
}

// Crosses l with the whole line that carries the ray, then drops a crossing that lies behind the
// origin.
short RayCrossings(const LINE& l, const G_POINT& origin, double direction, G_POINT*& array,
                   short n) {
    G_POINT x;
    LINE carrier = LineThroughPointAtAngle(origin, direction);
    if (!IntersectLines(l, carrier, x) || !IsAheadOnRay(origin, direction, x))
        return 0;
    return Add(l, &x, 1, array, n);
}

short ListIntersections(const LINE& l, const geolist_pr* body, G_POINT*& array, short n) {
    if (body == nullptr)
        return 0;
    // A point shared by two cells has to be kept twice, so the flag is set for the loop and put
    // back afterwards; a nested list therefore restores the 1 that its enclosing list set.
    char keep = GeoScratchKeepDuplicates();
    GeoScratchKeepDuplicates() = 1;
    short added = 0;
    // Each cell starts where the one before stopped: with n = 3 and a first cell that adds 2, the
    // second cell gets 5.
    for (int i = 0; i < body->count; ++i)
        added = static_cast<short>(
            added + CellIntersections(l, body->items[i], array, static_cast<short>(n + added)));
    GeoScratchKeepDuplicates() = keep;
    return added;
}

short CellIntersections(const LINE& l, const list_item& cell, G_POINT*& array, short n) {
    if (cell.type >= GEO_ANGLE)
        return LineIntersections(l, *cell.data.obj, array, n);
    G_POINT a;
    G_POINT b;
    ARC arc_value;
    if (ItemSegment(cell, a, b))
        return SegmentCrossings(l, a, b, array, n);
    if (ItemArc(cell, arc_value))
        return ArcCrossings(l, arc_value, array, n);
    // An owned ray keeps its origin in pool unit 0 and its direction in the x of unit 1.
    if (cell.type == -GEO_RAY)
        return RayCrossings(l, cell.data.pool[0], cell.data.pool[1].x, array, n);
    if (cell.type == -GEO_POLYGON)
        return CrossLinePoly(OwnedChain(cell), l, array, n);
    return 0;
}

} // namespace

short LineIntersections(const LINE& l, const geobject& o, G_POINT*& array, short n) {
    switch (o.type) {
    case GEO_LINE:
        return LineCrossings(l, static_cast<const line&>(o).rec, array, n);
    case GEO_CIRCLE:
        return CircleCrossings(l, static_cast<const circle&>(o).rec, array, n);
    case GEO_SEGMENT: {
        const auto& s = static_cast<const segment&>(o);
        return SegmentCrossings(l, s.from, s.to, array, n);
    }
    case GEO_ARC:
        return ArcCrossings(l, static_cast<const arc&>(o).rec, array, n);
    case GEO_POLYGON:
        return CrossLinePoly(PolyOf(static_cast<const polygon&>(o)), l, array, n);
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return RayCrossings(l, r.origin, r.direction, array, n);
    }
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        return cell == nullptr ? 0 : CellIntersections(l, *cell, array, n);
    }
    case GEO_LIST:
        return ListIntersections(l, static_cast<const geolist&>(o).body, array, n);
    case GEO_LIST_REF:
        return ListIntersections(l, static_cast<const geolist_ref&>(o).body, array, n);
    default:
        return 0;
    }
}

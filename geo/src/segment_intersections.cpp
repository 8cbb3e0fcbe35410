/*
 * Finds where a segment meets a shape by switching on the shape's type code, and appends the
 * points to one scratch array shared by the whole recursion. SegmentIntersections fixes the
 * carrying line once; the helpers take that chord, the array by reference and the count n already
 * stored, and return only what they added. Lists and item cells lead back into ObjectIntersections
 * and CellIntersections, so nested shapes feed the same array.
 */
#include "segment_intersections.h"

#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

namespace {

// The segment a->b on its line l, whose slope orders the points.
struct Chord {
    // The ends are held by reference, so a Chord must not outlive the points it was built from.
    const G_POINT& a;
    const G_POINT& b;
    LINE l;
};

// Declared ahead because the recursion is mutual: a list visits cells, and a cell may hold an
// object that is itself a list.
short CellIntersections(const Chord& s, const list_item& cell, G_POINT*& array, short n);

// Inserts the first k of the points (a count of 3 marks one touching point).
short Add(const Chord& s, const G_POINT* points, short k, G_POINT*& array, short n) {
    // Folding 3 to 1 must come before the index: points[k - 1] would otherwise read past the
    // two-element arrays of the callers. With k = 1 both arguments are points[0]; with k = 2 they
    // are the two separate points.
    if (k == 3)
        k = 1;
    return k > 0 ? AddCrossings(points[0], points[k - 1], static_cast<char>(k), array, n, s.l.ltan)
                 : 0;
}

short LineCrossing(const Chord& s, const LINE& other, G_POINT*& array, short n) {
    G_POINT x;
    return IntersectSegmentLine(s.a, s.b, other, x) ? Add(s, &x, 1, array, n) : 0;
}

// The other segment meets this one's line inside this one's box.
short SegmentCrossing(const Chord& s, const G_POINT& c, const G_POINT& d, G_POINT*& array,
                      short n) {
    G_POINT x;
    // x already lies on this segment's line, so the box test is enough to place it between a and
    // b.
    if (!IntersectSegmentLine(c, d, s.l, x) || !IsInSegmentBox(x, s.a, s.b))
        return 0;
    return Add(s, &x, 1, array, n);
}

short RayCrossing(const Chord& s, const G_POINT& origin, double direction, G_POINT*& array,
                  short n) {
    G_POINT x;
    // The carrier is a whole line, so a crossing behind the origin has to be dropped afterwards by
    // IsAheadOnRay.
    LINE carrier = LineThroughPointAtAngle(origin, direction);
    if (!IntersectLines(s.l, carrier, x) || !IsInSegmentBox(x, s.a, s.b) ||
        !IsAheadOnRay(origin, direction, x))
        return 0;
    return Add(s, &x, 1, array, n);
}

short CircleCrossings(const Chord& s, const CIRCLE& c, G_POINT*& array, short n) {
    G_POINT x[2];
    return Add(s, x, IntersectSegmentCircle(s.a, s.b, c, x), array, n);
}

short ArcCrossings(const Chord& s, const ARC& arc, G_POINT*& array, short n) {
    G_POINT x[2];
    return Add(s, x, IntersectSegmentArc(arc, s.a, s.b, x), array, n);
}

short ListIntersections(const Chord& s, const geolist_pr* body, G_POINT*& array, short n) {
    short added = 0;
    for (int i = 0; body != nullptr && i < body->count; ++i) {
        const list_item& cell = body->items[i];
        // Cells typed from -GEO_POINT to GEO_POINT are skipped. The others get n + added, so that
        // each continues after the points of the cells before it.
        if (cell.type > GEO_POINT || cell.type < -GEO_POINT)
            added = static_cast<short>(
                added + CellIntersections(s, cell, array, static_cast<short>(n + added)));
    }
    return added;
}

short ObjectIntersections(const Chord& s, const geobject& o, G_POINT*& array, short n) {
    // The casts below rely on o.type matching the real class. Types without a case, GEO_POINT and
    // GEO_ANGLE among them, add nothing.
    switch (o.type) {
    case GEO_LINE:
        return LineCrossing(s, static_cast<const line&>(o).rec, array, n);
    case GEO_CIRCLE:
        return CircleCrossings(s, static_cast<const circle&>(o).rec, array, n);
    case GEO_SEGMENT: {
        const auto& other = static_cast<const segment&>(o);
        return SegmentCrossing(s, other.from, other.to, array, n);
    }
    case GEO_ARC:
        return ArcCrossings(s, static_cast<const arc&>(o).rec, array, n);
    case GEO_POLYGON: {
        const polygon_pr* body = static_cast<const polygon&>(o).body;
        return body == nullptr ? 0 : CrossSegmentPoly(body->poly, s.a, s.b, array, n);
    }
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return RayCrossing(s, r.origin, r.direction, array, n);
    }
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        return cell == nullptr ? 0 : CellIntersections(s, *cell, array, n);
    }
    case GEO_LIST:
        return ListIntersections(s, static_cast<const geolist&>(o).body, array, n);
    case GEO_LIST_REF:
        return ListIntersections(s, static_cast<const geolist_ref&>(o).body, array, n);
    default:
        return 0;
    }
}

// An object cell crosses its object; an owned segment, arc, polygon or ray crosses the value.
short CellIntersections(const Chord& s, const list_item& cell, G_POINT*& array, short n) {
    // The type code tells which member of data to read: from GEO_ANGLE up the cell refers to an
    // object, while the negated codes below keep their values in pool.
    if (cell.type >= GEO_ANGLE)
        return cell.data.obj == nullptr ? 0 : ObjectIntersections(s, *cell.data.obj, array, n);
    const G_POINT* pool = cell.data.pool;
    ARC arc_value;
    switch (cell.type) {
    case -GEO_SEGMENT:
        return SegmentCrossing(s, pool[0], pool[1], array, n);
    case -GEO_ARC:
        ItemArc(cell, arc_value);
        return ArcCrossings(s, arc_value, array, n);
    case -GEO_POLYGON:
        return CrossSegmentPoly(OwnedChain(cell), s.a, s.b, array, n);
    case -GEO_RAY:
        // An owned ray keeps its origin in pool[0] and its direction in the x of pool[1].
        return RayCrossing(s, pool[0], pool[1].x, array, n);
    default:
        return 0;
    }
}

} // namespace

short SegmentIntersections(const G_POINT& a, const G_POINT& b, const geobject& o, G_POINT*& array,
                           short n) {
    // The line is a placeholder that LineThroughPoints fills in; if that fails, the array is left
    // untouched.
    Chord s{a, b, LINE{1.0, 0.0}};
    if (!LineThroughPoints(a, b, s.l))
        return 0;
    return ObjectIntersections(s, o, array, n);
}

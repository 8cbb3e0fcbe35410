#include "circle_crossings.h"

#include "angle_kernel.h"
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
#include "point_kernel.h"

namespace {

// Inserts the angles in turn; an angle that finds no room is dropped, and the others go on.
short InsertAngles(const double* angles, int count, double*& scratch, short first) {
    short inserted = 0;
    for (int i = 0; i < count; ++i) {
        if (InsertScratchAngle(angles[i], scratch, static_cast<short>(first + inserted)))
            ++inserted;
    }
    return inserted;
}

// The directions from the centre to the given points of the circle.
short InsertPointAngles(const CIRCLE& c, const G_POINT* points, int count, double*& scratch,
                        short first) {
    double angles[2];
    for (int i = 0; i < count; ++i)
        DirectionAngle(c.center, points[i], angles[i]);
    return InsertAngles(angles, count, scratch, first);
}

short LineCrossings(const CIRCLE& c, const LINE& l, double*& scratch, short first) {
    double angles[2];
    return InsertAngles(angles, CircleLineAngles(c, l, angles), scratch, first);
}

short CircleCrossings(const CIRCLE& c, const CIRCLE& other, double*& scratch, short first) {
    double angles[2];
    return InsertAngles(angles, CircleCircleAngles(c, other, angles), scratch, first);
}

short SegmentCrossings(const CIRCLE& c, const G_POINT& a, const G_POINT& b, double*& scratch,
                       short first) {
    G_POINT points[2];
    short n = IntersectSegmentCircle(a, b, c, points);
    return InsertPointAngles(c, points, n == 3 ? 1 : n, scratch, first);
}

// The crossings with the arc's circle are judged from the arc's own centre: only points within
// its range count.
short ArcCrossings(const CIRCLE& c, const ARC& arc, double*& scratch, short first) {
    double angles[2];
    int n = CircleCircleAngles(c, arc.cir, angles);
    double kept[2];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        G_POINT x;
        double from_arc = 0.0;
        PolarPoint(x, c.center, angles[i], c.radius);
        if (DirectionAngle(arc.cir.center, x, from_arc) &&
            AngleInRange(from_arc, arc.start, arc.end))
            kept[count++] = angles[i];
    }
    return InsertAngles(kept, count, scratch, first);
}

// A ray that only touches the circle gives nothing; of two crossings those ahead of its origin
// count.
short RayCrossings(const CIRCLE& c, const G_POINT& o, double direction, double*& scratch,
                   short first) {
    G_POINT points[2];
    if (IntersectLineCircle(c, LineThroughPointAtAngle(o, direction), points) != 2)
        return 0;
    G_POINT ahead[2];
    int count = 0;
    for (const G_POINT& x : points) {
        if (IsAheadOnRay(o, direction, x))
            ahead[count++] = x;
    }
    return InsertPointAngles(c, ahead, count, scratch, first);
}

// An owned segment, arc, polygon or ray value of a list; other cells give 0.
short OwnedCrossings(const CIRCLE& c, const list_item& cell, double*& scratch, short first) {
    const G_POINT* pool = cell.data.pool;
    ARC arc;
    switch (cell.type) {
    case -GEO_SEGMENT:
        return SegmentCrossings(c, pool[0], pool[1], scratch, first);
    case -GEO_ARC:
        ItemArc(cell, arc);
        return ArcCrossings(c, arc, scratch, first);
    case -GEO_POLYGON: {
        // Unit 0 holds the vertex count, the vertices follow.
        auto n = static_cast<short>(pool[0].x);
        return CirclePolyAngles(POLY{n, n, const_cast<G_POINT*>(pool + 1)}, c, scratch, first);
    }
    case -GEO_RAY:
        return RayCrossings(c, pool[0], pool[1].x, scratch, first);
    default:
        return 0;
    }
}

short ListCrossings(const CIRCLE& c, const geolist_pr* body, double*& scratch, short first) {
    if (body == nullptr)
        return 0;
    short found = 0;
    for (int i = 0; i < body->count; ++i) {
        auto at = static_cast<short>(first + found);
        found += CellCircleCrossings(c, body->items[i], scratch, at);
    }
    return found;
}

} // namespace

short GeoCircleCrossings(const CIRCLE& c, const geobject& o, double*& scratch, short first) {
    switch (o.type) {
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        return cell == nullptr ? 0 : CellCircleCrossings(c, *cell, scratch, first);
    }
    case GEO_LINE:
        return LineCrossings(c, static_cast<const line&>(o).rec, scratch, first);
    case GEO_CIRCLE:
        return CircleCrossings(c, static_cast<const circle&>(o).rec, scratch, first);
    case GEO_SEGMENT: {
        const auto& s = static_cast<const segment&>(o);
        return SegmentCrossings(c, s.from, s.to, scratch, first);
    }
    case GEO_ARC:
        return ArcCrossings(c, static_cast<const arc&>(o).rec, scratch, first);
    case GEO_POLYGON: {
        const polygon_pr* body = static_cast<const polygon&>(o).body;
        return body == nullptr ? 0 : CirclePolyAngles(body->poly, c, scratch, first);
    }
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return RayCrossings(c, r.origin, r.direction, scratch, first);
    }
    case GEO_LIST:
        return ListCrossings(c, static_cast<const geolist&>(o).body, scratch, first);
    case GEO_LIST_REF:
        return ListCrossings(c, static_cast<const geolist_ref&>(o).body, scratch, first);
    default:
        return 0;
    }
}

// Object cells of points and angles cross nothing, like owned points, numbers and keywords.
short CellCircleCrossings(const CIRCLE& c, const list_item& cell, double*& scratch, short first) {
    if (cell.type >= GEO_ANGLE)
        return cell.data.obj == nullptr ? 0 : GeoCircleCrossings(c, *cell.data.obj, scratch, first);
    return OwnedCrossings(c, cell, scratch, first);
}

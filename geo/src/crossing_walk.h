#pragma once

#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "point_kernel.h"

// The walk that collections of crossings share: it finds the record behind an object, a list
// item or each cell of a list, and asks a crosser for the crossings with that record. A crosser
// offers Line(LINE), Circle(CIRCLE), Segment(a, b), Arc(ARC), Poly(POLY) and Ray(origin,
// direction), each with the index first from which it inserts and answering how many it
// inserted. Points, angles, numbers, keywords, controls and object cells without an object cross
// nothing; the cells of a list are crossed in turn, each after the crossings already found.

template <typename Crosser> short CrossCell(const Crosser& x, const list_item& cell, short first);

template <typename Crosser> short CrossList(const Crosser& x, const geolist_pr* body, short first) {
    if (body == nullptr)
        return 0;
    short found = 0;
    for (int i = 0; i < body->count; ++i) {
        auto at = static_cast<short>(first + found);
        found = static_cast<short>(found + CrossCell(x, body->items[i], at));
    }
    return found;
}

template <typename Crosser> short CrossObject(const Crosser& x, const geobject& o, short first) {
    switch (o.type) {
    case GEO_ITEM: {
        const list_item* cell = static_cast<const geoitem&>(o).cell;
        return cell == nullptr ? 0 : CrossCell(x, *cell, first);
    }
    case GEO_LINE:
        return x.Line(static_cast<const line&>(o).rec, first);
    case GEO_CIRCLE:
        return x.Circle(static_cast<const circle&>(o).rec, first);
    case GEO_SEGMENT: {
        const auto& s = static_cast<const segment&>(o);
        return x.Segment(s.from, s.to, first);
    }
    case GEO_ARC:
        return x.Arc(static_cast<const arc&>(o).rec, first);
    case GEO_POLYGON: {
        const polygon_pr* body = static_cast<const polygon&>(o).body;
        return body == nullptr ? 0 : x.Poly(body->poly, first);
    }
    case GEO_RAY: {
        const auto& r = static_cast<const ray&>(o);
        return x.Ray(r.origin, r.direction, first);
    }
    case GEO_LIST:
        return CrossList(x, static_cast<const geolist&>(o).body, first);
    case GEO_LIST_REF:
        return CrossList(x, static_cast<const geolist_ref&>(o).body, first);
    default:
        return 0;
    }
}

// An owned value lies in the body's pool: a segment's two ends; an arc's three units; a
// polygon's vertex count in unit 0 with the vertices after it; a ray's origin, then its
// direction in the x of the next unit.
template <typename Crosser> short CrossCell(const Crosser& x, const list_item& cell, short first) {
    if (cell.type >= GEO_ANGLE)
        return cell.data.obj == nullptr ? 0 : CrossObject(x, *cell.data.obj, first);
    const G_POINT* pool = cell.data.pool;
    ARC owned_arc;
    switch (cell.type) {
    case -GEO_SEGMENT:
        return x.Segment(pool[0], pool[1], first);
    case -GEO_ARC:
        ItemArc(cell, owned_arc);
        return x.Arc(owned_arc, first);
    case -GEO_POLYGON: {
        auto n = static_cast<short>(pool[0].x);
        return x.Poly(POLY{n, n, const_cast<G_POINT*>(pool + 1)}, first);
    }
    case -GEO_RAY:
        return x.Ray(pool[0], pool[1].x, first);
    default:
        return 0;
    }
}

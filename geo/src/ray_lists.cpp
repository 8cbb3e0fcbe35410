#include "collected_result.h"
#include "geo/ray.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_kernel.h"
#include "line_place.h"
#include "list_cells.h"
#include "ray_crossings.h"

#include <cmath>
#include <cstdlib>

// The list-valued operators of a ray: the points ahead of its origin where it meets another
// object, and the pieces into which those points cut it. The points stand in order along the
// ray's line (ascending x, or y on a steep line), whichever way the ray runs, and the pieces
// follow that order.

namespace {

LINE Carrier(const ray& r) {
    return LineThroughPointAtAngle(r.origin, r.direction);
}

bool OriginOutside(const ray& r, const LINE& l, const geobject& o) {
    short crossings = 0;
    return IsOutsideOnLine(l, r.origin, o, crossings);
}

// Inserts the origin at its place among the n points, so that it starts or ends a piece; a failed
// insertion leaves GeoError 2.
void AddOrigin(const ray& r, const LINE& l, G_POINT*& points, short& n) {
    n = static_cast<short>(n + AddCrossings(r.origin, r.origin, 1, points, n, l.ltan));
}

// The whole ray: a result list whose only cell refers to the ray itself, as the other list
// operators give back their own object, so the ray must outlive the list.
geolist_ref WholeRay(ray& r) {
    list_item cell = ObjectCell(r);
    return ResultOfCells(&cell, 1);
}

// Whether the ray runs towards the end of its points.
bool RunsUp(const ray& r, const LINE& l) {
    return IsSteep(l.ltan) ? std::sin(r.direction) > 0 : std::cos(r.direction) > 0;
}

// The pieces outside o, given the n points that bound them (the origin among them when it lies
// outside): segments between pairs of points and a ray on from the point farthest along.
geolist_ref OutsidePieces(const ray& r, const LINE& l, G_POINT* p, short n) {
    int m = (n + 1) / 2;
    auto* cells = static_cast<list_item*>(GeoMalloc(sizeof(list_item) * static_cast<size_t>(m)));
    if (cells == nullptr) {
        GeoError() = 2;
        return geolist_ref();
    }
    bool up = RunsUp(r, l);
    G_POINT tail[2] = {p[up ? 2 * m - 2 : 0], {r.direction, 0.0}};
    list_item tail_cell{-GEO_RAY, {.pool = tail}};
    int k = 0;
    if (!up)
        cells[k++] = tail_cell;
    for (int i = 0; i < m - 1; ++i)
        cells[k++] = list_item{-GEO_SEGMENT, {.pool = p + (up ? 0 : 1) + 2 * i}};
    if (up)
        cells[k++] = tail_cell;
    geolist_ref result = ResultOfCells(cells, m);
    std::free(cells);
    return result;
}

} // namespace

geolist_ref ray::operator%(const geobject& o) const {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    return CollectedResult(-GEO_POINT, 1, [this, &o](G_POINT*& points) {
        return GeoRayCrossings(origin, direction, o, points, 0);
    });
}

// The stretches of the ray inside o, from the origin when it lies inside.
geolist_ref ray::operator<<(geobject& o) {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    return CollectedResult(-GEO_SEGMENT, 2, [this, &o](G_POINT*& points) {
        LINE l = Carrier(*this);
        short n = GeoRayCrossings(origin, direction, o, points, 0);
        if (!OriginOutside(*this, l, o))
            AddOrigin(*this, l, points, n);
        return n;
    });
}

// A ray that meets o nowhere, or only touches it from outside, stays whole.
geolist_ref ray::operator>>(geobject& o) {
    if (o.type <= GEO_POINT)
        return WholeRay(*this);
    LINE l = Carrier(*this);
    AllocationWatch watch;
    G_POINT* points = nullptr;
    GeoScratchCount() = 0;
    short n = GeoRayCrossings(origin, direction, o, points, 0);
    bool whole = n == 0;
    if (!whole && OriginOutside(*this, l, o)) {
        whole = n == 1;
        if (!whole)
            AddOrigin(*this, l, points, n);
    }
    geolist_ref result;
    if (!watch.failed())
        result = whole ? WholeRay(*this) : OutsidePieces(*this, l, points, n);
    FreeScratch(points);
    return result;
}

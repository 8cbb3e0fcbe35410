#include "angle_kernel.h"
#include "collected_result.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "line_intersections.h"
#include "list_body.h"
#include "scratch_array.h"

#include <cmath>
#include <cstdlib>

// The list-valued operators of a line: its crossings with another object, and the pieces into
// which those crossings cut it. Each collects the crossings in the scratch array, copies what
// it keeps into a new result list and frees the array.

namespace {

// Slopes steeper than this count as straight up when a piece of the line gets a direction.
constexpr double kSteepPieceSlope = 1000.0;

double PieceDirection(double m) {
    if (m > kSteepPieceSlope)
        return kHalfPi;
    return std::fabs(m) < GeoSnap() ? 0.0 : std::atan(m);
}

// The crossings of l with o, in order along l, into array and n. A crossing that the scratch
// array had no room for would shift every later piece to the wrong side, so then nothing is
// kept and the answer is false (GeoError 2).
bool Crossings(const LINE& l, const geobject& o, G_POINT*& array, short& n) {
    AllocationWatch watch;
    n = LineIntersections(l, o, array, 0);
    if (!watch.failed())
        return true;
    FreeScratch(array);
    n = 0;
    return false;
}

} // namespace

geolist_ref line::operator%(const geobject& o) const {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    return CollectedResult(-GEO_POINT, 1, [this, &o](G_POINT*& points) {
        return LineIntersections(rec, o, points, 0);
    });
}

// The stretches of the line inside a closed object: from crossing 2k to crossing 2k + 1.
geolist_ref line::operator<<(geobject& o) {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    return CollectedResult(-GEO_SEGMENT, 2, [this, &o](G_POINT*& points) {
        return LineIntersections(rec, o, points, 0);
    });
}

// The stretches outside: a ray back from the first crossing, the segments from crossing 2k - 1
// to crossing 2k, and a ray on from crossing 2c - 3, c being the number of pieces.
geolist_ref line::operator>>(geobject& o) {
    short n = 0;
    G_POINT* points = nullptr;
    if (o.type > GEO_POINT && !Crossings(rec, o, points, n))
        return geolist_ref();
    if (n < 2) {
        FreeScratch(points);
        list_item whole{GEO_LINE, {.obj = this}};
        return ResultOfCells(&whole, 1);
    }
    int c = (n + 2) / 2;
    double a = PieceDirection(rec.ltan);
    G_POINT first[2] = {points[0], {WrapAngle(a + kPi), 0.0}};
    G_POINT last[2] = {points[2 * c - 3], {a, 0.0}};
    auto* cells = static_cast<list_item*>(GeoMalloc(sizeof(list_item) * c));
    geolist_ref result;
    if (cells == nullptr) {
        GeoError() = 2;
    } else {
        cells[0] = list_item{-GEO_RAY, {.pool = first}};
        for (int k = 1; k < c - 1; ++k)
            cells[k] = list_item{-GEO_SEGMENT, {.pool = points + 2 * k - 1}};
        cells[c - 1] = list_item{-GEO_RAY, {.pool = last}};
        result = ResultOfCells(cells, c);
        std::free(cells);
    }
    FreeScratch(points);
    return result;
}

#pragma once

#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "list_body.h"

#include <cstdlib>

// What the list operators of circles and arcs share. Their crossings are collected as directions
// from the centre in a scratch array of 16-byte cells (circle_crossings.h, arc_crossings.h), so
// that each cell can take the point of its direction in place.

// Frees the array of directions and sets GeoScratchCount back to 0.
void FreeAngles(double*& angles);

// The points of c in the first n directions of the array, as the owned points of a result list;
// the points are written over the directions.
geolist_ref PointsAtAngles(const CIRCLE& c, double* angles, short n);

// The direction halfway along the counter-clockwise run from one direction to the other; equal
// directions make a full turn.
double MiddleDirection(double from, double to);

// m owned arcs of c; span(i, start, end) gives the directions of arc i. Empty, with GeoError 2,
// when the values cannot be allocated.
template <class Span> geolist_ref OwnedArcs(const CIRCLE& c, int m, Span span) {
    auto* values = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * 3 * static_cast<size_t>(m)));
    if (values == nullptr) {
        GeoError() = 2;
        return geolist_ref();
    }
    for (int i = 0; i < m; ++i) {
        double start = 0.0;
        double end = 0.0;
        span(i, start, end);
        G_POINT* arc = values + 3 * i;
        arc[0] = c.center;
        arc[1] = G_POINT{c.radius, start};
        arc[2] = G_POINT{end, 0.0};
    }
    geolist_ref result = OwnedResult(-GEO_ARC, values, m, 3);
    std::free(values);
    return result;
}

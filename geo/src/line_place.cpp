/*
 * Decides whether a point of a line lies outside an object by testing it against the spans between
 * the line's crossings.
 */
#include "line_place.h"

#include "crossing_spans.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_intersections.h"
#include "scratch_array.h"

bool IsOutsideOnLine(const LINE& l, const G_POINT& p, const geobject& o, short& crossings) {
    G_POINT* array = nullptr;
    short saved = GeoScratchCount();
    // The new array is empty, so its count starts at 0; the saved count returns only after
    // FreeScratch.
    GeoScratchCount() = 0;
    crossings = LineIntersections(l, o, array, 0);
    bool outside = crossings < 2 || IsOutsideSpans(p, array, crossings, l.ltan);
    FreeScratch(array);
    GeoScratchCount() = saved;
    return outside;
}

bool IsOutsideOnUpright(const G_POINT& p, const geobject& o) {
    short crossings = 0;
    return IsOutsideOnLine(LINE{kVerticalSlope, p.x}, p, o, crossings);
}

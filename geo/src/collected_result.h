#pragma once

#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_state.h"
#include "list_body.h"
#include "scratch_array.h"

// Tells whether a run of crossing collection failed to allocate. The routines that collect
// crossings report a failed growth only through GeoError 2 and go on with fewer points, and one
// missing point would put every later piece on the wrong side, so the list operators give up
// then. The watch clears GeoError when it starts; failed() answers whether the run set it to 2,
// and otherwise puts back the code from before, unless the run set another.
class AllocationWatch {
public:
    AllocationWatch() : before_(GeoError()) { GeoError() = 0; }

    bool failed() {
        if (GeoError() == 2)
            return true;
        if (GeoError() == 0)
            GeoError() = before_;
        return false;
    }

private:
    char before_;
};

// The points that collect(array) gathers into a fresh scratch array (answering how many) as a
// result list of owned values of the given kind, each made of `units` consecutive points: the
// points themselves, or segments between pairs of them. Empty when an allocation failed; the
// scratch array is freed.
template <class Collect> geolist_ref CollectedResult(int kind, int units, Collect collect) {
    AllocationWatch watch;
    G_POINT* points = nullptr;
    GeoScratchCount() = 0;
    short n = collect(points);
    geolist_ref result =
        watch.failed() ? geolist_ref() : OwnedResult(kind, points, n / units, units);
    FreeScratch(points);
    return result;
}

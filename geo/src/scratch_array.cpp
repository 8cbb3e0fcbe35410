/*
 * Keeps crossing points sorted in one heap array that grows on demand. AddCrossings and
 * InsertCrossing first secure room, then AddCrossing finds the place, drops a near duplicate and
 * shifts the tail. The capacity lives in GeoScratchCount, apart from the pointer, so a collection
 * that starts with a null array needs that count at 0. The number of points in use is n, which the
 * caller raises by each answer.
 */
#include "scratch_array.h"

#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "geo_state.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxCells = 32767;
// Extra cells taken at each growth, so that a run of insertions reallocates rarely.
constexpr int kGrowth = 10;

} // namespace

char AddCrossing(G_POINT* array, const G_POINT& p, short n, double m) {
    bool by_y = IsSteep(m);
    auto value = [by_y](const G_POINT& q) { return by_y ? q.y : q.x; };
    short i = GeoScratchStart();
    if (GeoScratchDescending()) {
        while (i < n && value(p) < value(array[i]))
            ++i;
    } else {
        // Stops at the first equal coordinate, so the duplicate test compares p with that point.
        while (i < n && value(array[i]) < value(p))
            ++i;
    }
    if (!GeoScratchKeepDuplicates() && i < n && std::fabs(array[i].x - p.x) <= GeoSnap() &&
        std::fabs(array[i].y - p.y) <= GeoSnap())
        return 0;
    // Runs from the back so nothing is overwritten before it is copied: with n = 4 and i = 2, cell
    // 3 moves to 4, then 2 to 3.
    for (short j = n; j > i; --j)
        array[j] = array[j - 1];
    array[i] = p;
    return 1;
}

char AddCrossings(const G_POINT& p1, const G_POINT& p2, char k, G_POINT*& array, short n,
                  double m) {
    int needed = n + k;
    // From a count of 0 with n = 0 and k = 2, this takes 12 cells.
    if (GeoScratchCount() <= needed) {
        int cells = needed + kGrowth;
        void* grown = cells <= kMaxCells
                          ? GeoRealloc(array, static_cast<size_t>(cells) * sizeof(G_POINT))
                          : nullptr;
        if (grown == nullptr) {
            GeoError() = 2;
            return 0;
        }
        array = static_cast<G_POINT*>(grown);
        GeoScratchCount() = static_cast<short>(cells);
    }
    char added = AddCrossing(array, p1, n, m);
    // p1 may have been dropped, so p2 is placed among n + added points.
    if (k == 2)
        added = static_cast<char>(added + AddCrossing(array, p2, static_cast<short>(n + added), m));
    return added;
}

char InsertCrossing(G_POINT*& array, const G_POINT& p, short n, double m) {
    if (n >= GeoScratchCount()) {
        // Never less than the index to write at needs, whatever the count said.
        int cells = (n > GeoScratchCount() ? n : GeoScratchCount()) + 2;
        void* grown = cells <= kMaxCells
                          ? GeoRealloc(array, static_cast<size_t>(cells) * sizeof(G_POINT))
                          : nullptr;
        if (grown == nullptr) {
            GeoError() = 2;
            GeoScratchCount() = 0;
            return 0;
        }
        array = static_cast<G_POINT*>(grown);
        GeoScratchCount() = static_cast<short>(cells);
    }
    return AddCrossing(array, p, n, m);
}

void FreeScratch(G_POINT*& array) {
    std::free(array);
    array = nullptr;
    GeoScratchCount() = 0;
}

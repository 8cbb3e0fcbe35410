#include "geo_state.h"

#include "geo/tolerance.h"

#include <cmath>

namespace {

// The process-wide values of the library, set when the library is loaded. They are unguarded:
// the library is used from one thread at a time.
struct GeoLibraryState {
    // 0.01 held in single precision, as the library has always stored it.
    double snap = static_cast<double>(0.01f);
    double dif = 0.001;
    char error = 0;
    char inclusive_ends = 1;
    short scratch_count = 0;
    short scratch_start = 0;
    char scratch_descending = 0;
    char scratch_keep_duplicates = 0;
    const G_POINT* prev_vertex = nullptr;
    const G_POINT* next_vertex = nullptr;
};

constinit GeoLibraryState state;

} // namespace

double& GeoSnap() {
    return state.snap;
}
double& GeoDif() {
    return state.dif;
}
char& GeoError() {
    return state.error;
}
char& GeoInclusiveEnds() {
    return state.inclusive_ends;
}
short& GeoScratchCount() {
    return state.scratch_count;
}
short& GeoScratchStart() {
    return state.scratch_start;
}
char& GeoScratchDescending() {
    return state.scratch_descending;
}
char& GeoScratchKeepDuplicates() {
    return state.scratch_keep_duplicates;
}
const G_POINT*& GeoPrevVertex() {
    return state.prev_vertex;
}
const G_POINT*& GeoNextVertex() {
    return state.next_vertex;
}

bool GeoEQ(double a, double b) {
    return std::fabs(a - b) < GeoSnap();
}
bool GeoNE(double a, double b) {
    return std::fabs(a - b) > GeoSnap();
}
bool GeoLT(double a, double b) {
    return a < b - GeoSnap();
}
bool GeoGT(double a, double b) {
    return a > b + GeoSnap();
}

#include "CvPointFunctions.h"

#include <algorithm>

double FartherEndGap(const point (&ends)[2], const point (&at)[2]) {
    return std::max(Distance(ends[0], at[0]), Distance(ends[1], at[1]));
}

double ClosingGap(double resolution) {
    // A CATIA V4 loop misses its start by 4.7 of its file's resolutions.
    return 10.0 * resolution;
}

#include "CvPointFunctions.h"

#include <algorithm>

double FartherEndGap(const point (&ends)[2], const point (&at)[2]) {
    return std::max(Distance(ends[0], at[0]), Distance(ends[1], at[1]));
}

double ClosingGap(double resolution) {
    // Senders close their loops to a few resolutions: one real loop misses its start by 4.7.
    return 10.0 * resolution;
}

#include "CvPointFunctions.h"

#include "nlib/geometry.h"

#include <algorithm>

point CvMakeVector(double x, double y, double z) {
    point v{};
    G_vecmak(x, y, z, &v);
    return v;
}

double Distance(const point& a, const point& b) {
    double distance = 0.0;
    G_dispop(&a, &b, &distance);
    return distance;
}

double FartherEndGap(const point (&ends)[2], const point (&at)[2]) {
    return std::max(Distance(ends[0], at[0]), Distance(ends[1], at[1]));
}

double ClosingGap(double resolution) {
    // A CATIA V4 loop misses its start by 4.7 of its file's resolutions.
    return 10.0 * resolution;
}

#pragma once

// Making NLib points and vectors from their components, and distances between points.

#include "nlib/records.h"

#include <cmath>

// The NLib point or vector with the three components. Inline, as the distance below: both sit in
// the inner loops of the parameter mappings, where a call into the library cost more than they do.
inline point CvMakeVector(double x, double y, double z) {
    return point{x, y, z};
}
inline point CvMakePoint(double x, double y, double z) {
    return CvMakeVector(x, y, z);
}

// The Euclidean distance between a and b, summed as NLib's point distance sums it.
inline double Distance(const point& a, const point& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The farther of the distances from a curve's two ends to the points where they belong (its
// start's and its end's vertices, say).
double FartherEndGap(const point (&ends)[2], const point (&at)[2]);

// The widest gap between two points that a file of the given resolution (its tolerance) still
// closes: senders close their loops to a few of their resolutions, not always to one.
double ClosingGap(double resolution);

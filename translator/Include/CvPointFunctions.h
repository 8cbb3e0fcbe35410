#pragma once

// Making NLib points and vectors from their components, and distances between points.

#include "nlib/records.h"

// The NLib point or vector with the three components.
point CvMakeVector(double x, double y, double z);
inline point CvMakePoint(double x, double y, double z) {
    return CvMakeVector(x, y, z);
}

// The Euclidean distance between a and b.
double Distance(const point& a, const point& b);

// The farther of the distances from a curve's two ends to the points where they belong (its
// start's and its end's vertices, say).
double FartherEndGap(const point (&ends)[2], const point (&at)[2]);

// The widest gap between two points that a file of the given resolution (its tolerance) still
// closes: senders close their loops to a few of their resolutions, not always to one.
double ClosingGap(double resolution);

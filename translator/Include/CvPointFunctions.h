#pragma once

// Making NLib points and vectors from their components, and the distance between two points.

#include "nlib/records.h"

// The NLib point or vector with the three components.
point CvMakeVector(double x, double y, double z);
inline point CvMakePoint(double x, double y, double z) {
    return CvMakeVector(x, y, z);
}

// The Euclidean distance between a and b.
double Distance(const point& a, const point& b);

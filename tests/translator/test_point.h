#pragma once

#include "CvPointFunctions.h"

// A point from its coordinates, those left out 0.
inline point P(double x, double y = 0, double z = 0) {
    return CvMakePoint(x, y, z);
}

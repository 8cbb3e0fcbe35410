#pragma once

// Coordinate systems for the NLib tests: the global one, one tilted out of the global axes, and
// the local coordinates of a point in a system.

#include "test_point.h"

#include "CvCoordinateSystem.h"
#include "CvPointFunctions.h"

#include <gtest/gtest.h>

inline CvCoordinateSystem StandardGlobalSystem() {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    return global;
}

// A system tilted out of the global axes, centred off the origin.
inline CvCoordinateSystem TiltedSystem() {
    CvCoordinateSystem s;
    EXPECT_EQ(s.SetSystem(P(1, -2, 3), CvMakeVector(1, 1, 0), CvMakeVector(-1, 1, 1)), 1000);
    return s;
}

// The local coordinates of p in system.
inline point LocalPoint(const CvCoordinateSystem& system, const point& p) {
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(system.GlobalToLocal(p, x, y, z), 1000);
    return P(x, y, z);
}

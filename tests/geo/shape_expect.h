#pragma once

#include "geo/Geo.h"

#include <gtest/gtest.h>

// Checks shared by the shape tests: a segment's ends and flags, and the library's error state,
// which each test starts from 0 and leaves at 0.

inline void ExpectEnds(const segment& s, double x1, double y1, double x2, double y2,
                       double tol = 1e-12) {
    EXPECT_EQ(s.type, GEO_SEGMENT);
    EXPECT_NEAR(s.from.x, x1, tol);
    EXPECT_NEAR(s.from.y, y1, tol);
    EXPECT_NEAR(s.to.x, x2, tol);
    EXPECT_NEAR(s.to.y, y2, tol);
}

inline void ExpectFlags(const segment& s, int vertical, int horizontal) {
    EXPECT_EQ(s.vertical, vertical);
    EXPECT_EQ(s.horizontal, horizontal);
}

class GeoShapeTest : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

// The arc of the given centre, radius and start and end angles.
inline arc ArcOf(double cx, double cy, double r, double start, double end) {
    ARC rec{{{cx, cy}, r}, start, end};
    return arc(rec);
}

// The origin, for the moves that take their centre by reference.
inline g_point origin;

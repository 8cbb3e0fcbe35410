#pragma once

#include "geo/records.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "geo_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Restores the library-wide end-point rule and error state after each test.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override {
        GeoInclusiveEnds() = 1;
        GeoError() = 0;
    }
};

// Owns one collection in the scratch array and frees it afterwards.
class ScratchAngles : public KernelTest {
protected:
    void TearDown() override {
        std::free(scratch);
        GeoScratchCount() = 0;
        KernelTest::TearDown();
    }
    std::vector<double> Angles(short n) const { return std::vector<double>(scratch, scratch + n); }

    double* scratch = nullptr;
};

inline void ExpectPoint(const G_POINT& p, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The axes as line records; the y axis is vertical, so it keeps its x in the intercept.
inline const LINE kXAxis{0.0, 0.0};
inline const LINE kYAxis{kVerticalSlope, 0.0};

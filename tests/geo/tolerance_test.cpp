/*
 * Checks the library's shared tolerances and error state, and the comparisons built on GeoSnap.
 * The accessors return references to single values, so a test that writes through them must
 * restore the old value for the tests that follow.
 */
#include "geo/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Tolerance, StartValues) {
    // 0.01 is held in single precision, so it reads back slightly below 0.01.
    EXPECT_EQ(GeoSnap(), 0.009999999776482582);
    // Holds the start value apart from the double 0.01, which is slightly larger.
    EXPECT_NE(GeoSnap(), 0.01);
    EXPECT_EQ(GeoDif(), 0.001);
    EXPECT_EQ(GeoError(), 0);
}

struct ComparisonCase {
    double a;
    double b;
    bool eq;
    bool ne;
    bool lt;
    bool gt;
};

class ToleranceComparisons : public ::testing::TestWithParam<ComparisonCase> {};

// Equal means less than GeoSnap apart; the other three need more than GeoSnap. At exactly that
// distance, or with a NaN, all four are false, so GeoNE cannot be replaced by !GeoEQ.
TEST_P(ToleranceComparisons, AreStrict) {
    const ComparisonCase& c = GetParam();
    EXPECT_EQ(GeoEQ(c.a, c.b), c.eq);
    EXPECT_EQ(GeoNE(c.a, c.b), c.ne);
    EXPECT_EQ(GeoLT(c.a, c.b), c.lt);
    EXPECT_EQ(GeoGT(c.a, c.b), c.gt);
}

// The exact start value of GeoSnap, needed to hit the boundary case.
const double kSnap = 0.009999999776482582;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Table, ToleranceComparisons,
                         ::testing::Values(
                             // Exactly GeoSnap apart: neither equal nor apart.
                             ComparisonCase{0.0, kSnap, false, false, false, false},
                             ComparisonCase{0.0, 0.0099, true, false, false, false},
                             ComparisonCase{0.0, 0.0101, false, true, true, false},
                             ComparisonCase{1.0, 1.005, true, false, false, false},
                             ComparisonCase{1.0, 1.011, false, true, true, false},
                             ComparisonCase{1.011, 1.0, false, true, false, true},
                             ComparisonCase{kNaN, 0.0, false, false, false, false},
                             ComparisonCase{0.0, kNaN, false, false, false, false}));

// The values are read at every use, so a change through the reference changes every later test.
TEST(Tolerance, ChangesThroughTheReferencesTakeEffect) {
    double saved_snap = GeoSnap();
    GeoSnap() = 0.1;
    EXPECT_TRUE(GeoEQ(0.0, 0.05));
    // A gap of 0.05 is within the widened 0.1, so 0 no longer counts as less.
    EXPECT_FALSE(GeoLT(0.0, 0.05));
    GeoSnap() = saved_snap;
    EXPECT_FALSE(GeoEQ(0.0, 0.05));

    GeoError() = 2;
    EXPECT_EQ(GeoError(), 2);
    GeoError() = 0;
}

} // namespace

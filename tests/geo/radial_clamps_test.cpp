#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

const double kEmpty = std::numeric_limits<double>::max();

struct Lin1Case {
    double lo;
    double hi;
    double a;
    double theta;
    double lo_after;
    bool open;
};

class UpdateLin1ClampRadial_ : public ::testing::TestWithParam<Lin1Case> {};

TEST_P(UpdateLin1ClampRadial_, RaisesTheLowerBoundOrEmpties) {
    const Lin1Case& c = GetParam();
    double lo = c.lo;
    double hi = c.hi;
    EXPECT_EQ(UpdateLin1ClampRadial(&lo, &hi, c.a, c.theta), c.open);
    EXPECT_NEAR(lo, c.lo_after, 1e-12);
    EXPECT_EQ(hi, c.hi);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateLin1ClampRadial_,
    ::testing::Values(Lin1Case{0.5, 3, 2, std::numbers::pi / 2, 1, true},
                      Lin1Case{2, 3, 2, std::numbers::pi / 2, 2, true},
                      Lin1Case{0.5, 3, 2, 0, 2, true},
                      // The radius reaches the upper bound: nothing is left.
                      Lin1Case{0.5, 3, 10, std::numbers::pi / 2, kEmpty, false},
                      // Facing away from the line: no radius reaches it.
                      Lin1Case{0.5, 3, 2, 3 * std::numbers::pi / 2 + 0.005, kEmpty, false},
                      Lin1Case{0.5, 3, 2, 3 * std::numbers::pi / 2 - 0.009, kEmpty, false},
                      // Already empty: unchanged.
                      Lin1Case{3, 3, 2, std::numbers::pi / 2, 3, false},
                      Lin1Case{4, 3, 2, std::numbers::pi / 2, 4, false}));

TEST(UpdateCir1ClampRadial, BothBoundsFromTheCircle) {
    // a = 5, b = 3: r1 = 16 / (2 (5 cos + 3)), r2 = 16 / (2 (5 cos - 3)).
    double lo = 0.5;
    double hi = 10;
    EXPECT_TRUE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, 0));
    EXPECT_NEAR(lo, 1, 1e-12);
    EXPECT_NEAR(hi, 4, 1e-12);

    // A negative r2 leaves the upper bound.
    lo = 0.5;
    hi = 10;
    EXPECT_TRUE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, std::numbers::pi / 2));
    EXPECT_NEAR(lo, 16.0 / 6, 1e-12);
    EXPECT_EQ(hi, 10);

    // r1 not positive: empty, and the upper bound is not touched.
    lo = 0.5;
    hi = 10;
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, std::numbers::pi));
    EXPECT_EQ(lo, kEmpty);
    EXPECT_EQ(hi, 10);
}

TEST(UpdateCir1ClampRadial, EmptyCases) {
    double lo = 0.5;
    double hi = 10;
    // On the circle (a = b): r1 = 0.
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 3, 3, 0.3));
    EXPECT_EQ(lo, kEmpty);

    // r1 beyond the upper bound.
    lo = 0.5;
    hi = 0.8;
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, 0));
    EXPECT_EQ(lo, kEmpty);

    // An infinite r1 (a cos + b = 0) empties too.
    lo = 0.5;
    hi = 10;
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 6, 3, 2 * std::numbers::pi / 3));
    EXPECT_EQ(lo, kEmpty);

    // r2 below the lower bound empties the interval through the upper bound.
    lo = 4.5;
    hi = 10;
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, 0));
    EXPECT_EQ(lo, 4.5);
    EXPECT_NEAR(hi, 4, 1e-12);

    lo = 2;
    hi = 1;
    EXPECT_FALSE(UpdateCir1ClampRadial(&lo, &hi, 5, 3, 0));
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 1);
}

TEST(UpdateLin2ClampRadial, RaisesTheLowerBoundsOfBothBranches) {
    // a = 0.5, b = 1, c = 2: 5 t^2 + 4 t - 3 = 0, roots (-4 +- sqrt(76)) / 10. The larger root
    // is smaller than a, so its branch keeps its bound.
    double lo[2] = {0.5, 0.1};
    double hi[2] = {3, 3};
    EXPECT_TRUE(UpdateLin2ClampRadial(lo, hi, 0.5, 1, 2));
    double small = (-4 - std::sqrt(76.0)) / 10;
    EXPECT_NEAR(lo[0], std::sqrt(small * small - 0.25), 1e-12);
    EXPECT_EQ(lo[1], 0.1);
    EXPECT_EQ(hi[0], 3);

    // a = 0.5, b = 0, c = 2: t = -+sqrt(3), both branches sqrt(2.75); a bound above stays.
    double lo2[2] = {0, 2};
    double hi2[2] = {1, 3};
    EXPECT_TRUE(UpdateLin2ClampRadial(lo2, hi2, 0.5, 0, 2));
    EXPECT_NEAR(lo2[0], std::sqrt(2.75), 1e-12);
    EXPECT_EQ(lo2[1], 2);
    EXPECT_FALSE(lo2[0] < hi2[0]);
}

TEST(UpdateLin2ClampRadial, FewerThanTwoRootsChangeNothing) {
    double lo[2] = {0.5, 0.5};
    double hi[2] = {3, 3};
    // a = b = 1, c^2 = 1/2: a double root.
    EXPECT_FALSE(UpdateLin2ClampRadial(lo, hi, 1, 1, std::sqrt(0.5)));
    // a = 0.5, b = 0, c = 0.5: no root.
    EXPECT_FALSE(UpdateLin2ClampRadial(lo, hi, 0.5, 0, 0.5));
    EXPECT_EQ(lo[0], 0.5);
    EXPECT_EQ(lo[1], 0.5);
}

TEST(UpdateCir2ClampRadial, RaisesTheLowerBoundsOfBothBranches) {
    // a = 0.5, b = 1, c = 1: -3.75 t^2 - t + 8 = 0, roots -1.6 and 4/3.
    double lo[2] = {0, 0};
    double hi[2] = {5, 5};
    EXPECT_TRUE(UpdateCir2ClampRadial(lo, hi, 0.5, 1, 1));
    EXPECT_NEAR(lo[0], std::sqrt(2.56 - 0.25), 1e-12);
    EXPECT_NEAR(lo[1], std::sqrt(16.0 / 9 - 0.25), 1e-12);

    // a = 0.5, b = 0.5, c = 0.2: no root; nothing changes.
    double lo2[2] = {0, 0};
    EXPECT_FALSE(UpdateCir2ClampRadial(lo2, hi, 0.5, 0.5, 0.2));
    EXPECT_EQ(lo2[0], 0);
    EXPECT_EQ(lo2[1], 0);
}

} // namespace

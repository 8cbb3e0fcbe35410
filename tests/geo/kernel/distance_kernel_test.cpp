#include "distance_kernel.h"
#include "kernel_fixture.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

TEST(DistanceKernel, PointDistanceIsExactAlongAnAxis) {
    EXPECT_EQ(PointDistance(G_POINT{0, 0}, G_POINT{0.005, 3}), 3.0);
    EXPECT_EQ(PointDistance(G_POINT{0, 0}, G_POINT{-3, 0.005}), 3.0);
    EXPECT_DOUBLE_EQ(PointDistance(G_POINT{0, 0}, G_POINT{3, 4}), 5.0);
}

struct ParameterCase {
    G_POINT p;
    G_POINT a;
    G_POINT b;
    double t;
};

class SegmentParameterTable : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(SegmentParameterTable, IsNotClamped) {
    const ParameterCase& c = GetParam();
    EXPECT_DOUBLE_EQ(SegmentParameter(c.p, c.a, c.b), c.t);
}

INSTANTIATE_TEST_SUITE_P(Table, SegmentParameterTable,
                         ::testing::Values(ParameterCase{{15, 3}, {0, 0}, {10, 0}, 1.5},
                                           ParameterCase{{3, -4}, {0, 10}, {0, 0}, 1.4},
                                           ParameterCase{{10, 0}, {0, 0}, {10, 10}, 0.5},
                                           ParameterCase{{-5, -5}, {0, 0}, {10, 10}, -0.5},
                                           // A degenerate segment gives 0.
                                           ParameterCase{{4, 4}, {1, 1}, {1.005, 1}, 0.0}));

TEST(DistanceKernel, ArcParameterMeasuresFromTheStart) {
    ARC quarter{{{0, 0}, 1}, 0, kPi / 2};
    EXPECT_NEAR(ArcParameter(G_POINT{std::sqrt(0.5), std::sqrt(0.5)}, quarter), 0.5, 1e-9);
    EXPECT_NEAR(ArcParameter(G_POINT{0, 1}, quarter), 1.0, 1e-9);
    // An arc that runs through angle 0 from a start above it: the point at angle 0 lies 3/4 of
    // a turn along a sweep of 7/8 of a turn.
    ARC long_arc{{{0, 0}, 2}, kPi / 2, kPi / 4};
    EXPECT_NEAR(ArcParameter(G_POINT{2, 0}, long_arc), 6.0 / 7.0, 1e-9);
}

} // namespace

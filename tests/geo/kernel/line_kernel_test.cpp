#include "kernel_fixture.h"
#include "line_kernel.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;
const double kVertical = 100001.0;

struct ThroughCase {
    G_POINT p;
    G_POINT q;
    bool defined;
    double slope;
    double intercept;
};

class LineThroughPointsTable : public ::testing::TestWithParam<ThroughCase> {};

TEST_P(LineThroughPointsTable, KeepsVerticalLinesAsAMarker) {
    const ThroughCase& c = GetParam();
    LINE l{1.0, 0.0};
    EXPECT_EQ(LineThroughPoints(c.p, c.q, l), c.defined);
    EXPECT_DOUBLE_EQ(l.ltan, c.slope);
    EXPECT_DOUBLE_EQ(l.laxe, c.intercept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineThroughPointsTable,
    ::testing::Values(ThroughCase{{0, 0}, {0, 5}, true, kVertical, 0},
                      ThroughCase{{0, 0}, {0.005, 5}, true, kVertical, 0},
                      // A slope steeper than the marker becomes vertical midway.
                      ThroughCase{{0, 0}, {0.02, 3000}, true, kVertical, 0.01},
                      ThroughCase{{1, 2}, {3, 6}, true, 2, 0},
                      // Coinciding points keep the slope and move the line through the first.
                      ThroughCase{{1, 1}, {1.001, 1.001}, false, 1, 0},
                      ThroughCase{{3, 5}, {3.001, 5}, false, 1, 2}));

TEST(LineKernel, PerpendicularThroughAPoint) {
    LINE horizontal{0, 2};
    LINE p1 = LineThroughPointAtAngleTo(horizontal, G_POINT{3, 7}, kPi / 2);
    EXPECT_DOUBLE_EQ(p1.ltan, kVertical);
    EXPECT_DOUBLE_EQ(p1.laxe, 3);

    LINE vertical{kVertical, 2};
    LINE p2 = LineThroughPointAtAngleTo(vertical, G_POINT{3, 7}, -kPi / 2);
    EXPECT_DOUBLE_EQ(p2.ltan, 0);
    EXPECT_DOUBLE_EQ(p2.laxe, 7);

    LINE sloped{2, 0};
    LINE p3 = LineThroughPointAtAngleTo(sloped, G_POINT{3, 7}, kPi / 2);
    EXPECT_DOUBLE_EQ(p3.ltan, -0.5);
    EXPECT_DOUBLE_EQ(p3.laxe, 8.5);
}

TEST(LineKernel, LineAtAnAngleToAnother) {
    LINE level{0, 0};
    LINE l = LineThroughPointAtAngleTo(level, G_POINT{1, 1}, kPi / 4);
    EXPECT_NEAR(l.ltan, 1.0, 1e-12);
    EXPECT_NEAR(l.laxe, 0.0, 1e-12);
    // A direction that lands on the vertical gives the marker.
    LINE diagonal{1, 0};
    LINE v = LineThroughPointAtAngleTo(diagonal, G_POINT{4, 0}, kPi / 4);
    EXPECT_DOUBLE_EQ(v.ltan, kVertical);
    EXPECT_DOUBLE_EQ(v.laxe, 4);
}

} // namespace

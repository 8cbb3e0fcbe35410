#include "angle_kernel.h"
#include "kernel_fixture.h"

namespace {

const double kPi = 3.141592653589793;
const double kFullTurn = 6.28318530718;
const double kVertical = 100001.0;

TEST(AngleKernel, WrapBringsAnglesIntoHalfTurns) {
    EXPECT_DOUBLE_EQ(WrapAngle(4.0), 4.0 - kFullTurn);
    EXPECT_DOUBLE_EQ(WrapAngle(-kPi), -kPi);
    EXPECT_DOUBLE_EQ(WrapAngle(-4.0), -4.0 + kFullTurn);
    EXPECT_DOUBLE_EQ(WrapAngle(7.0), 7.0 - kFullTurn);
    EXPECT_DOUBLE_EQ(WrapAngle(1.0), 1.0);
}

struct DirectionCase {
    G_POINT q;
    bool formed;
    double angle;
};

class DirectionTable : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTable, SnapsToTheAxesWithinGeoSnap) {
    const DirectionCase& c = GetParam();
    double out = 99.0;
    EXPECT_EQ(DirectionAngle(G_POINT{0, 0}, c.q, out), c.formed);
    EXPECT_DOUBLE_EQ(out, c.angle);
}

INSTANTIATE_TEST_SUITE_P(Table, DirectionTable,
                         ::testing::Values(DirectionCase{{0.005, 3}, true, kPi / 2},
                                           DirectionCase{{0.005, -3}, true, -kPi / 2},
                                           DirectionCase{{-3, 0.005}, true, kPi},
                                           DirectionCase{{3, -0.005}, true, 0.0},
                                           DirectionCase{{1, 1}, true, kPi / 4},
                                           DirectionCase{{0.005, -0.005}, false, 0.0}));

TEST(AngleKernel, LineDirection) {
    EXPECT_EQ(LineAngle(LINE{0.0005, 3}), 0.0);
    EXPECT_DOUBLE_EQ(LineAngle(LINE{-1, 0}), -kPi / 4);
    EXPECT_DOUBLE_EQ(LineAngle(LINE{kVertical, 2}), kPi / 2);
}

TEST(AngleKernel, SweepIsCounterClockwise) {
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, 0, kPi / 2}), kPi / 2);
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, kPi / 2, 0}), kFullTurn - kPi / 2);
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, 1, 1}), kFullTurn);
}

TEST(AngleKernel, RangeTestIsWidenedAndPassesThroughZero) {
    EXPECT_TRUE(AngleInRange(0.1, 6.2, 0.2));
    EXPECT_FALSE(AngleInRange(3.0, 6.2, 0.2));
    EXPECT_TRUE(AngleInRange(-0.1, -0.5, 0.5));
    EXPECT_TRUE(AngleInRange(1.0005, 0, 1.0));
    EXPECT_FALSE(AngleInRange(1.002, 0, 1.0));
}

} // namespace

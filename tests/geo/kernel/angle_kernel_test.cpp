#include "angle_kernel.h"
#include "geo_state.h"
#include "kernel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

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

TEST(AngleKernel, DirectedLineAngles) {
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{-1, 0}, true), 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{-1, 0}, false), -kPi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{1, 0}, true), kPi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{1, 0}, false), kPi / 4 - kPi);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{0, 5}, true), kPi);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{0, 5}, false), 0.0);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{kVertical, 5}, false), -kPi / 2);

    EXPECT_DOUBLE_EQ(AngleBetweenDirectedLines(LINE{0, 0}, false, LINE{kVertical, 0}, true),
                     kPi / 2);
    EXPECT_DOUBLE_EQ(AngleBetweenDirectedLines(LINE{0, 0}, true, LINE{kVertical, 0}, true),
                     kPi / 2 - kPi + kFullTurn);
}

struct SlopesCase {
    double m1;
    double m2;
    double angle;
};

class SlopesTable : public ::testing::TestWithParam<SlopesCase> {};

TEST_P(SlopesTable, AngleFromTheFirstLineToTheSecond) {
    const SlopesCase& c = GetParam();
    EXPECT_DOUBLE_EQ(AngleBetweenSlopes(LINE{c.m1, 0}, LINE{c.m2, 0}), c.angle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlopesTable,
    ::testing::Values(SlopesCase{1, -1, kPi / 2}, SlopesCase{0, kVertical, kPi / 2},
                      SlopesCase{kVertical, 0.0005, kPi / 2}, SlopesCase{kVertical, kVertical, 0.0},
                      SlopesCase{kVertical, 1, -kPi / 4}, SlopesCase{1, kVertical, kPi / 4},
                      SlopesCase{0, 1, kPi / 4}, SlopesCase{1, 0, -kPi / 4}));

TEST(AngleKernel, PerpendicularDirectionPointsToTheFoot) {
    double out = 0.0;
    ASSERT_TRUE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, -1}, out));
    EXPECT_DOUBLE_EQ(out, -3 * kPi / 2); // not wrapped
    ASSERT_TRUE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, 1}, out));
    EXPECT_DOUBLE_EQ(out, -kPi / 2);
    ASSERT_TRUE(PerpendicularDirection(LINE{kVertical, 0}, G_POINT{1, 0}, out));
    EXPECT_DOUBLE_EQ(out, kPi);
    ASSERT_TRUE(PerpendicularDirection(LINE{kVertical, 0}, G_POINT{-1, 0}, out));
    EXPECT_DOUBLE_EQ(out, 0.0);
    EXPECT_FALSE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, 0.005}, out));
}

TEST(AngleKernel, VertexAngle) {
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{1, 0}, G_POINT{0, 0}, G_POINT{0, 1}), kPi / 2);
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{-1, 0}, G_POINT{0, 0}, G_POINT{1, 0}), kPi);
    EXPECT_EQ(VertexAngle(G_POINT{0.005, 0}, G_POINT{0, 0}, G_POINT{1, 0}), 0.0);
    // Three points on one line whose cosine rounds to just below -1 still give pi.
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{0, 0}, G_POINT{3.3108502625425666, 2.3175951837797966},
                                 G_POINT{22.963805278125594, 16.074663694687917}),
                     kPi);
}

TEST(AngleKernel, CircleLineAngles) {
    CIRCLE unit{{0, 0}, 1};
    double out[2] = {9, 9};
    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 1.005}, out), 1);
    EXPECT_DOUBLE_EQ(out[0], kPi / 2);
    EXPECT_EQ(CircleLineAngles(unit, LINE{0, 1.02}, out), 0);

    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 0.5}, out), 2);
    EXPECT_NEAR(out[0], kPi / 6, 1e-12);
    EXPECT_NEAR(out[1], 5 * kPi / 6, 1e-12);

    // Through the centre.
    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 0}, out), 2);
    EXPECT_NEAR(out[0], -kPi, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    ASSERT_EQ(CircleLineAngles(unit, LINE{kVertical, 0}, out), 2);
    EXPECT_NEAR(out[0], -kPi / 2, 1e-12);
    EXPECT_NEAR(out[1], kPi / 2, 1e-12);
}

TEST(AngleKernel, CircleCircleAngles) {
    double out[2] = {9, 9};
    // A circle inside another, touching it on the far side.
    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{2, 0}, 3}, out), 1);
    EXPECT_NEAR(out[0], kPi, 1e-12);

    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{1, 0}, 1}, out), 2);
    EXPECT_NEAR(out[0], -kPi / 3, 1e-12);
    EXPECT_NEAR(out[1], kPi / 3, 1e-12);

    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{2, 0}, 1}, out), 1);
    EXPECT_NEAR(out[0], 0.0, 1e-12);

    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{5, 0}, 1}, out), 0);
    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{0, 0}, 2}, out), 0);
    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 0.005}, CIRCLE{{1, 0}, 1}, out), 0);
}

TEST_F(ScratchAngles, InsertionKeepsCounterClockwiseOrderAndGrowsByTwoCells) {
    ASSERT_TRUE(InsertScratchAngle(0.1, scratch, 0));
    EXPECT_EQ(GeoScratchCount(), 2);
    ASSERT_TRUE(InsertScratchAngle(1.0, scratch, 1));
    ASSERT_TRUE(InsertScratchAngle(2.0, scratch, 2));
    EXPECT_EQ(GeoScratchCount(), 4);
    ASSERT_TRUE(InsertScratchAngle(1.5, scratch, 3));
    EXPECT_EQ(GeoScratchCount(), 4);
    EXPECT_EQ(Angles(4), (std::vector<double>{0.1, 1.0, 1.5, 2.0}));
}

TEST_F(ScratchAngles, PolygonCrossingsWithinEachEdge) {
    G_POINT chord[2] = {{-2, 0.5}, {2, 0.5}};
    CIRCLE unit{{0, 0}, 1};
    ASSERT_EQ(CirclePolyAngles(POLY{2, 2, chord}, unit, scratch, 0), 2);
    EXPECT_NEAR(scratch[0], kPi / 6, 1e-12);
    EXPECT_NEAR(scratch[1], 5 * kPi / 6, 1e-12);

    // An arc keeps only the crossings in its own range; they are inserted in order among the
    // angles already present.
    ARC quarter{unit, 0, kPi / 2};
    ASSERT_EQ(ArcPolyAngles(POLY{2, 2, chord}, quarter, scratch, 2), 1);
    EXPECT_NEAR(scratch[1], kPi / 6, 1e-12);
    EXPECT_NEAR(scratch[2], 5 * kPi / 6, 1e-12);
}

// The edge from (3, 0.5) to (2, 0.5) lies on a line that cuts the circle, but the edge itself
// does not: its own span of directions excludes the crossings even after an edge that missed.
TEST_F(ScratchAngles, PolygonCrossingsIgnoreTheLineBeyondTheEdge) {
    G_POINT chain[3] = {{0, 3}, {3, 0.5}, {2, 0.5}};
    EXPECT_EQ(CirclePolyAngles(POLY{3, 3, chain}, CIRCLE{{0, 0}, 1}, scratch, 0), 0);
    EXPECT_EQ(CirclePolyAngles(POLY{0, 0, nullptr}, CIRCLE{{0, 0}, 1}, scratch, 0), 0);
}

// Edges on lines through the centre: one that stays on one side of it, and one that passes it but
// ends inside the circle, cut the circle only where they reach it.
TEST_F(ScratchAngles, EdgesThroughTheCentreCrossOnlyWhereTheyReachTheCircle) {
    G_POINT radial[2] = {{0.75, 0}, {0.25, 0}};
    EXPECT_EQ(CirclePolyAngles(POLY{2, 2, radial}, CIRCLE{{0, 0}, 1}, scratch, 0), 0);
    G_POINT across[2] = {{-2, 0}, {0.5, 0}};
    ASSERT_EQ(CirclePolyAngles(POLY{2, 2, across}, CIRCLE{{0, 0}, 1}, scratch, 0), 1);
    EXPECT_NEAR(std::fabs(scratch[0]), kPi, 1e-12);
}

} // namespace

/*
 * Checks the functions that express directions, arc ranges and crossings as angles in radians,
 * working on plain records of points, lines, circles and polygons. Most results lie within half a
 * turn of zero, and small deviations from an axis or a tangent are snapped. Crossing functions
 * write angles in counter-clockwise order and return how many they found. The polygon versions
 * insert into a growing scratch array, where the caller passes the number of angles already stored
 * and gets back only the number added.
 */
#include "angle_kernel.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "kernel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// A rounded full turn. It differs from 2 * pi by about 4e-13, more than EXPECT_DOUBLE_EQ
// tolerates, so expected values must be built from this constant.
const double kFullTurn = 6.28318530718;

TEST(AngleKernel, WrapBringsAnglesIntoHalfTurns) {
    EXPECT_DOUBLE_EQ(WrapAngle(4.0), 4.0 - kFullTurn);
    // The lower bound belongs to the range: -pi is not turned into pi.
    EXPECT_DOUBLE_EQ(WrapAngle(-std::numbers::pi), -std::numbers::pi);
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
    // A start value that is no expected result shows that the angle is written even when no
    // direction can be formed.
    double out = 99.0;
    EXPECT_EQ(DirectionAngle(G_POINT{0, 0}, c.q, out), c.formed);
    EXPECT_DOUBLE_EQ(out, c.angle);
}

// A coordinate difference below the snap distance counts as zero: (0.005, 3) is straight up. If
// both are that small, the two points coincide and the result is false with angle 0.
INSTANTIATE_TEST_SUITE_P(Table, DirectionTable,
                         ::testing::Values(DirectionCase{{0.005, 3}, true, std::numbers::pi / 2},
                                           DirectionCase{{0.005, -3}, true, -std::numbers::pi / 2},
                                           DirectionCase{{-3, 0.005}, true, std::numbers::pi},
                                           DirectionCase{{3, -0.005}, true, 0.0},
                                           DirectionCase{{1, 1}, true, std::numbers::pi / 4},
                                           DirectionCase{{0.005, -0.005}, false, 0.0}));

TEST(AngleKernel, LineDirection) {
    // A slope this small counts as level and gives exactly 0.
    EXPECT_EQ(LineAngle(LINE{0.0005, 3}), 0.0);
    EXPECT_DOUBLE_EQ(LineAngle(LINE{-1, 0}), -std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(LineAngle(LINE{kVerticalSlope, 2}), std::numbers::pi / 2);
}

TEST(AngleKernel, SweepIsCounterClockwise) {
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, 0, std::numbers::pi / 2}), std::numbers::pi / 2);
    // The end minus the start is -pi/2, and a full turn is added to make it positive.
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, std::numbers::pi / 2, 0}),
                     kFullTurn - std::numbers::pi / 2);
    // Equal ends mean the whole circle, not an empty arc.
    EXPECT_DOUBLE_EQ(ArcSweep(ARC{{{0, 0}, 1}, 1, 1}), kFullTurn);
}

TEST(AngleKernel, RangeTestIsWidenedAndPassesThroughZero) {
    // The range from 6.2 to 0.2 runs through zero, so 0.1 is inside although it is smaller than
    // the start.
    EXPECT_TRUE(AngleInRange(0.1, 6.2, 0.2));
    EXPECT_FALSE(AngleInRange(3.0, 6.2, 0.2));
    EXPECT_TRUE(AngleInRange(-0.1, -0.5, 0.5));
    // The widening lies between 0.0005 and 0.002, as this pair of checks shows.
    EXPECT_TRUE(AngleInRange(1.0005, 0, 1.0));
    EXPECT_FALSE(AngleInRange(1.002, 0, 1.0));
}

TEST(AngleKernel, DirectedLineAngles) {
    // True selects the upward direction of the line and false the opposite one. A level line has
    // no upward side; there true means leftwards, pi.
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{-1, 0}, true), 3 * std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{-1, 0}, false), -std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{1, 0}, true), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{1, 0}, false), std::numbers::pi / 4 - std::numbers::pi);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{0, 5}, true), std::numbers::pi);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{0, 5}, false), 0.0);
    EXPECT_DOUBLE_EQ(DirectedLineAngle(LINE{kVerticalSlope, 5}, false), -std::numbers::pi / 2);

    EXPECT_DOUBLE_EQ(AngleBetweenDirectedLines(LINE{0, 0}, false, LINE{kVerticalSlope, 0}, true),
                     std::numbers::pi / 2);
    // The second direction minus the first is -pi/2; a full turn is added, giving the
    // counter-clockwise angle 3*pi/2.
    EXPECT_DOUBLE_EQ(AngleBetweenDirectedLines(LINE{0, 0}, true, LINE{kVerticalSlope, 0}, true),
                     std::numbers::pi / 2 - std::numbers::pi + kFullTurn);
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

// The sign tells the sense of the turn: from slope 1 to 0 is -pi/4. Perpendicular lines give +pi/2
// in either order; for slopes 1 and -1 the usual tangent (m2 - m1) / (1 + m1 * m2) would divide by
// zero.
INSTANTIATE_TEST_SUITE_P(Table, SlopesTable,
                         ::testing::Values(SlopesCase{1, -1, std::numbers::pi / 2},
                                           SlopesCase{0, kVerticalSlope, std::numbers::pi / 2},
                                           SlopesCase{kVerticalSlope, 0.0005, std::numbers::pi / 2},
                                           SlopesCase{kVerticalSlope, kVerticalSlope, 0.0},
                                           SlopesCase{kVerticalSlope, 1, -std::numbers::pi / 4},
                                           SlopesCase{1, kVerticalSlope, std::numbers::pi / 4},
                                           SlopesCase{0, 1, std::numbers::pi / 4},
                                           SlopesCase{1, 0, -std::numbers::pi / 4}));

TEST(AngleKernel, PerpendicularDirectionPointsToTheFoot) {
    double out = 0.0;
    ASSERT_TRUE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, -1}, out));
    // The foot lies straight above the point. -3*pi/2 is the same direction as pi/2, so a caller
    // that compares angles has to wrap it first.
    EXPECT_DOUBLE_EQ(out, -3 * std::numbers::pi / 2); // not wrapped
    ASSERT_TRUE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, 1}, out));
    EXPECT_DOUBLE_EQ(out, -std::numbers::pi / 2);
    ASSERT_TRUE(PerpendicularDirection(LINE{kVerticalSlope, 0}, G_POINT{1, 0}, out));
    EXPECT_DOUBLE_EQ(out, std::numbers::pi);
    ASSERT_TRUE(PerpendicularDirection(LINE{kVerticalSlope, 0}, G_POINT{-1, 0}, out));
    EXPECT_DOUBLE_EQ(out, 0.0);
    // At 0.005 from the line, the point and its foot coincide within the snap distance and there
    // is no direction to give.
    EXPECT_FALSE(PerpendicularDirection(LINE{0, 0}, G_POINT{2, 0.005}, out));
}

TEST(AngleKernel, VertexAngle) {
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{1, 0}, G_POINT{0, 0}, G_POINT{0, 1}),
                     std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{-1, 0}, G_POINT{0, 0}, G_POINT{1, 0}), std::numbers::pi);
    // The first arm is shorter than the snap distance, so no angle is formed and 0 is returned.
    EXPECT_EQ(VertexAngle(G_POINT{0.005, 0}, G_POINT{0, 0}, G_POINT{1, 0}), 0.0);
    // Three points on one line whose cosine rounds to just below -1 still give pi.
    EXPECT_DOUBLE_EQ(VertexAngle(G_POINT{0, 0}, G_POINT{3.3108502625425666, 2.3175951837797966},
                                 G_POINT{22.963805278125594, 16.074663694687917}),
                     std::numbers::pi);
}

TEST(AngleKernel, CircleLineAngles) {
    CIRCLE unit{{0, 0}, 1};
    double out[2] = {9, 9};
    // The line passes 0.005 outside the circle and still counts as touching it; at 0.02 it misses.
    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 1.005}, out), 1);
    EXPECT_DOUBLE_EQ(out[0], std::numbers::pi / 2);
    EXPECT_EQ(CircleLineAngles(unit, LINE{0, 1.02}, out), 0);

    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 0.5}, out), 2);
    EXPECT_NEAR(out[0], std::numbers::pi / 6, 1e-12);
    EXPECT_NEAR(out[1], 5 * std::numbers::pi / 6, 1e-12);

    // Through the centre.
    ASSERT_EQ(CircleLineAngles(unit, LINE{0, 0}, out), 2);
    // The crossing at (-1, 0) is reported as -pi, not pi, and so comes first.
    EXPECT_NEAR(out[0], -std::numbers::pi, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    ASSERT_EQ(CircleLineAngles(unit, LINE{kVerticalSlope, 0}, out), 2);
    EXPECT_NEAR(out[0], -std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(out[1], std::numbers::pi / 2, 1e-12);
}

TEST(AngleKernel, CircleCircleAngles) {
    double out[2] = {9, 9};
    // A circle inside another, touching it on the far side.
    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{2, 0}, 3}, out), 1);
    EXPECT_NEAR(out[0], std::numbers::pi, 1e-12);

    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{1, 0}, 1}, out), 2);
    // The circles cross at x = 0.5, where the cosine is 0.5. Angles are measured around the centre
    // of the first circle.
    EXPECT_NEAR(out[0], -std::numbers::pi / 3, 1e-12);
    EXPECT_NEAR(out[1], std::numbers::pi / 3, 1e-12);

    ASSERT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{2, 0}, 1}, out), 1);
    EXPECT_NEAR(out[0], 0.0, 1e-12);

    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{5, 0}, 1}, out), 0);
    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 1}, CIRCLE{{0, 0}, 2}, out), 0);
    // These circles do cross, but a radius below the snap distance leaves no usable directions.
    EXPECT_EQ(CircleCircleAngles(CIRCLE{{0, 0}, 0.005}, CIRCLE{{1, 0}, 1}, out), 0);
}

TEST_F(ScratchAngles, InsertionKeepsCounterClockwiseOrderAndGrowsByTwoCells) {
    ASSERT_TRUE(InsertScratchAngle(0.1, scratch, 0));
    EXPECT_EQ(GeoScratchCount(), 2);
    // The last argument is the number of angles already stored. Room is added two cells at a time,
    // so this one fits and the third makes the array grow to 4.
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
    EXPECT_NEAR(scratch[0], std::numbers::pi / 6, 1e-12);
    EXPECT_NEAR(scratch[1], 5 * std::numbers::pi / 6, 1e-12);

    // An arc keeps only the crossings in its own range; they are inserted in order among the
    // angles already present.
    ARC quarter{unit, 0, std::numbers::pi / 2};
    // 5*pi/6 lies outside the quarter, so one angle is added to the two present. The result is 1,
    // not the total of 3, and the old 5*pi/6 moves up to index 2.
    ASSERT_EQ(ArcPolyAngles(POLY{2, 2, chord}, quarter, scratch, 2), 1);
    EXPECT_NEAR(scratch[1], std::numbers::pi / 6, 1e-12);
    EXPECT_NEAR(scratch[2], 5 * std::numbers::pi / 6, 1e-12);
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
    // Only (-1, 0) is reached, as the edge ends at x = 0.5, inside the circle.
    G_POINT across[2] = {{-2, 0}, {0.5, 0}};
    ASSERT_EQ(CirclePolyAngles(POLY{2, 2, across}, CIRCLE{{0, 0}, 1}, scratch, 0), 1);
    // pi and -pi are the same direction and rounding can produce either, so the sign is ignored.
    EXPECT_NEAR(std::fabs(scratch[0]), std::numbers::pi, 1e-12);
}

} // namespace

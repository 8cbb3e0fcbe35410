/*
 * Checks the line functions on LINE records: construction from points and angles, offsets, circle
 * tangents, bisectors, rotation and reflection. A line is a slope in ltan and an intercept in
 * laxe; a vertical line has kVerticalSlope as its slope and its x in laxe, so most groups include
 * a vertical case. Tables cover construction from two points and offsets towards a point, while
 * the other tests call ExpectLine or compare the two fields directly.
 */
#include "geo_constants.h"
#include "kernel_fixture.h"
#include "line_kernel.h"

#include <cmath>
#include <numbers>

namespace {

// The slope and intercept are expected even where defined is false, because LineThroughPoints
// still writes the line then.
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
    // The starting slope of 1 matters to the rows with coinciding points: it is kept, so the point
    // (3, 5) gives the intercept 5 - 1 * 3 = 2.
    LINE l{1.0, 0.0};
    EXPECT_EQ(LineThroughPoints(c.p, c.q, l), c.defined);
    EXPECT_DOUBLE_EQ(l.ltan, c.slope);
    EXPECT_DOUBLE_EQ(l.laxe, c.intercept);
}

// In the second row an x difference of 0.005 already counts as vertical, and the line keeps x = 0
// rather than the middle 0.0025. In the third the slope would be 3000 / 0.02 = 150000, and there
// the middle x of 0.01 is used.
INSTANTIATE_TEST_SUITE_P(
    Table, LineThroughPointsTable,
    ::testing::Values(ThroughCase{{0, 0}, {0, 5}, true, kVerticalSlope, 0},
                      ThroughCase{{0, 0}, {0.005, 5}, true, kVerticalSlope, 0},
                      // A slope steeper than the marker becomes vertical midway.
                      ThroughCase{{0, 0}, {0.02, 3000}, true, kVerticalSlope, 0.01},
                      ThroughCase{{1, 2}, {3, 6}, true, 2, 0},
                      // Coinciding points keep the slope and move the line through the first.
                      ThroughCase{{1, 1}, {1.001, 1.001}, false, 1, 0},
                      ThroughCase{{3, 5}, {3.001, 5}, false, 1, 2}));

TEST(LineKernel, PerpendicularThroughAPoint) {
    LINE horizontal{0, 2};
    LINE p1 = LineThroughPointAtAngleTo(horizontal, G_POINT{3, 7}, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(p1.ltan, kVerticalSlope);
    EXPECT_DOUBLE_EQ(p1.laxe, 3);

    LINE vertical{kVerticalSlope, 2};
    LINE p2 = LineThroughPointAtAngleTo(vertical, G_POINT{3, 7}, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(p2.ltan, 0);
    EXPECT_DOUBLE_EQ(p2.laxe, 7);

    // The slope becomes -1 / 2, and the intercept follows from the point: 7 + 0.5 * 3 = 8.5.
    LINE sloped{2, 0};
    LINE p3 = LineThroughPointAtAngleTo(sloped, G_POINT{3, 7}, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(p3.ltan, -0.5);
    EXPECT_DOUBLE_EQ(p3.laxe, 8.5);
}

TEST(LineKernel, LineAtAnAngleToAnother) {
    LINE level{0, 0};
    LINE l = LineThroughPointAtAngleTo(level, G_POINT{1, 1}, std::numbers::pi / 4);
    EXPECT_NEAR(l.ltan, 1.0, 1e-12);
    EXPECT_NEAR(l.laxe, 0.0, 1e-12);
    // A direction that lands on the vertical gives the marker.
    LINE diagonal{1, 0};
    // The diagonal already stands at 45 degrees, so another 45 makes the line vertical through x =
    // 4.
    LINE v = LineThroughPointAtAngleTo(diagonal, G_POINT{4, 0}, std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(v.ltan, kVerticalSlope);
    EXPECT_DOUBLE_EQ(v.laxe, 4);
}

// Works for vertical lines too, as the marker is compared like any other slope.
void ExpectLine(const LINE& l, double slope, double intercept, double tol = 1e-12) {
    EXPECT_NEAR(l.ltan, slope, tol);
    EXPECT_NEAR(l.laxe, intercept, tol);
}

TEST(LineKernel, LineAtAnAngleThroughAPoint) {
    ExpectLine(LineThroughPointAtAngle(G_POINT{1, 1}, std::numbers::pi / 4), 1, 0);
    // An angle 0.005 past the vertical would have a slope near -200, yet it must snap to the
    // marker and keep the point's x.
    ExpectLine(LineThroughPointAtAngle(G_POINT{2, 3}, std::numbers::pi / 2 + 0.005), kVerticalSlope,
               2);
    ExpectLine(LineThroughPointAtAngle(G_POINT{2, 3}, -std::numbers::pi / 2), kVerticalSlope, 2);
    ExpectLine(LineThroughPointAtAngle(G_POINT{2, 3}, 0), 0, 3);
}

TEST(LineKernel, Offsets) {
    // The distance is measured at right angles to the line, so the intercept moves by d * sqrt(1 +
    // slope * slope), here sqrt(2).
    ExpectLine(LineOffset(LINE{1, 0}, 1), 1, std::sqrt(2.0));
    // A slope this small is treated as level: the intercept moves by exactly 2, where the full
    // formula would give about 2.00000025 and miss the tolerance.
    ExpectLine(LineOffset(LINE{0.0005, 1}, 2), 0.0005, 3);
    ExpectLine(LineOffset(LINE{kVerticalSlope, 1}, -2), kVerticalSlope, -1);
    ExpectLine(LineThroughPointParallel(LINE{2, 7}, G_POINT{1, 1}), 2, -1);
    ExpectLine(LineThroughPointParallel(LINE{kVerticalSlope, 7}, G_POINT{1, 1}), kVerticalSlope, 1);
}

// The sign of d is relative to p: positive moves the line towards the point, negative away from
// it.
struct TowardCase {
    LINE l;
    G_POINT p;
    double d;
    double intercept;
};

class OffsetTowardTable : public ::testing::TestWithParam<TowardCase> {};

TEST_P(OffsetTowardTable, TowardsThePointForPositiveDistances) {
    const TowardCase& c = GetParam();
    LINE result = LineOffsetToward(c.l, c.p, c.d);
    // Compared exactly, since an offset must hand the slope through unchanged.
    EXPECT_EQ(result.ltan, c.l.ltan);
    EXPECT_NEAR(result.laxe, c.intercept, 1e-12);
}

// In the sixth row (5, 0) lies below y = x, so a positive distance lowers the intercept by
// sqrt(2).
INSTANTIATE_TEST_SUITE_P(Table, OffsetTowardTable,
                         ::testing::Values(TowardCase{{0, 0}, {0, 5}, 2, 2},
                                           TowardCase{{0, 0}, {0, 5}, -2, -2},
                                           TowardCase{{0, 0}, {0, -5}, 2, -2},
                                           TowardCase{{1, 0}, {0, 5}, 1, std::sqrt(2.0)},
                                           TowardCase{{1, 0}, {0, 5}, -1, -std::sqrt(2.0)},
                                           TowardCase{{1, 0}, {5, 0}, 1, -std::sqrt(2.0)},
                                           TowardCase{{kVerticalSlope, 1}, {3, 0}, 2, 3},
                                           TowardCase{{kVerticalSlope, 1}, {3, 0}, -2, -1}));

TEST(LineKernel, TangentsOfACircle) {
    LINE out[2];
    // The order of the pair is part of the expected result: the tangent with the lower intercept
    // comes first.
    CircleTangentsInDirection(CIRCLE{{0, 0}, 1}, 0, out);
    ExpectLine(out[0], 0, -1);
    ExpectLine(out[1], 0, 1);
    CircleTangentsInDirection(CIRCLE{{0, 0}, 1}, std::numbers::pi / 4, out);
    ExpectLine(out[0], 1, -std::sqrt(2.0));
    ExpectLine(out[1], 1, std::sqrt(2.0));

    ASSERT_EQ(CircleTangentsFromPoint(CIRCLE{{0, 0}, 1}, G_POINT{2, 0}, out), 2);
    ExpectLine(out[0], -1 / std::sqrt(3.0), 2 / std::sqrt(3.0), 1e-9);
    ExpectLine(out[1], 1 / std::sqrt(3.0), -2 / std::sqrt(3.0), 1e-9);
    // A point within tolerance of the circle gives a single tangent, and it passes through the
    // point itself, at x = 1.005 rather than 1.
    ASSERT_EQ(CircleTangentsFromPoint(CIRCLE{{0, 0}, 1}, G_POINT{1.005, 0}, out), 1);
    ExpectLine(out[0], kVerticalSlope, 1.005);
    EXPECT_EQ(CircleTangentsFromPoint(CIRCLE{{0, 0}, 1}, G_POINT{0.5, 0}, out), 0);
}

TEST(LineKernel, Bisectors) {
    // The lines stand at 0 and 45 degrees, so the bisector is at 22.5; passing true asks for the
    // one at right angles to it, at 112.5.
    ExpectLine(LinesBisector(LINE{0, 0}, LINE{1, 0}, false), std::tan(std::numbers::pi / 8), 0);
    ExpectLine(LinesBisector(LINE{0, 0}, LINE{1, 0}, true), std::tan(5 * std::numbers::pi / 8), 0,
               1e-9);
    ExpectLine(LinesBisector(LINE{0, 0}, LINE{0, 2}, false), 0, 1);

    G_POINT x;
    double direction = 0.0;
    // Each point picks an arm of its line through its foot: (5, 0) and (0, 5) lie on the positive
    // axes, so the direction is 45 degrees.
    ASSERT_TRUE(LinesBisectorByPoints(LINE{0, 0}, G_POINT{5, 1}, LINE{kVerticalSlope, 0},
                                      G_POINT{1, 5}, x, direction));
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, 0, 1e-12);
    EXPECT_NEAR(direction, std::numbers::pi / 4, 1e-12);
    // A foot at the crossing leaves no angle to bisect.
    EXPECT_FALSE(LinesBisectorByPoints(LINE{0, 0}, G_POINT{0, 3}, LINE{kVerticalSlope, 0},
                                       G_POINT{1, 5}, x, direction));
    // Parallel lines have no crossing; the point returned lies midway at y = 1 and the direction
    // is 0.
    ASSERT_TRUE(
        LinesBisectorByPoints(LINE{0, 0}, G_POINT{0, 0}, LINE{0, 2}, G_POINT{0, 0}, x, direction));
    EXPECT_NEAR(x.y, 1, 1e-12);
    EXPECT_EQ(direction, 0.0);

    // The point (-1, 3) lies between the upward and the leftward arm, which selects slope -1. At
    // the crossing itself the answer equals the first line.
    ExpectLine(LinesBisectorNear(LINE{0, 0}, LINE{kVerticalSlope, 0}, G_POINT{-1, 3}), -1, 0, 1e-9);
    ExpectLine(LinesBisectorNear(LINE{0, 0}, LINE{kVerticalSlope, 0}, G_POINT{0, 0}), 0, 0);

    LINE bisector{9, 9};
    // The bisector passes through the midpoint (1, 1) with slope -1, hence the intercept 2.
    ASSERT_TRUE(PointsBisector(G_POINT{0, 0}, G_POINT{2, 2}, bisector));
    ExpectLine(bisector, -1, 2);
    EXPECT_FALSE(PointsBisector(G_POINT{1, 1}, G_POINT{1.005, 1}, bisector));
}

TEST(LineKernel, RotationAndReflection) {
    LINE level{0, 0};
    LineRotate(level, G_POINT{0, 0}, std::numbers::pi / 2);
    ExpectLine(level, kVerticalSlope, 0);
    LINE sloped{1, 1};
    LineRotate(sloped, G_POINT{0, 1}, std::numbers::pi / 2);
    ExpectLine(sloped, -1, 1, 1e-9);

    LINE diagonal{1, 0};
    LineMirror(diagonal, LINE{0, 0});
    ExpectLine(diagonal, -1, 0, 1e-9);
    LINE parallel{0, 1};
    LineMirror(parallel, LINE{0, 3});
    // Mirroring y = 1 in y = 3 gives 2 * 3 - 1 = 5.
    ExpectLine(parallel, 0, 5);
    LINE perpendicular{kVerticalSlope, 2};
    LineMirror(perpendicular, LINE{0, 0});
    ExpectLine(perpendicular, kVerticalSlope, 2);
    LINE steep{2, 0};
    LineMirror(steep, LINE{kVerticalSlope, 0});
    ExpectLine(steep, -2, 0, 1e-9);
}

} // namespace

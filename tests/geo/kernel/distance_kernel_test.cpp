/*
 * Checks distances and positions along segments, arcs and lines, and the radius of a circle
 * tangent to two others. A line is given as slope and intercept, except that kVerticalSlope turns
 * the second number into its x. Many expectations pin down special cases, such as nearly level or
 * parallel lines, degenerate segments and ties, where the result differs from the plain formula.
 * The parameter and radius checks run from tables, the others call the kernel directly.
 */
#include "distance_kernel.h"
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "kernel_fixture.h"

#include <cmath>
#include <numbers>

namespace {

// An offset of 0.005 across the axis is ignored, so the result is exactly 3 where the plain root
// would give about 3.000004. EXPECT_EQ is used for that reason.
TEST(DistanceKernel, PointDistanceIsExactAlongAnAxis) {
    EXPECT_EQ(PointDistance(G_POINT{0, 0}, G_POINT{0.005, 3}), 3.0);
    EXPECT_EQ(PointDistance(G_POINT{0, 0}, G_POINT{-3, 0.005}), 3.0);
    EXPECT_DOUBLE_EQ(PointDistance(G_POINT{0, 0}, G_POINT{3, 4}), 5.0);
}

// Expects p, projected on the line from a to b, to land at fraction t of the way, with 0 at a and
// 1 at b.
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

// The first row projects (15, 3) on a segment of length 10: 150 / 100 = 1.5, past the end. The
// second runs downwards from (0, 10), so y = -4 lies 14 / 10 along it. The fourth gives -100 / 200
// = -0.5, before the start.
INSTANTIATE_TEST_SUITE_P(Table, SegmentParameterTable,
                         ::testing::Values(ParameterCase{{15, 3}, {0, 0}, {10, 0}, 1.5},
                                           ParameterCase{{3, -4}, {0, 10}, {0, 0}, 1.4},
                                           ParameterCase{{10, 0}, {0, 0}, {10, 10}, 0.5},
                                           ParameterCase{{-5, -5}, {0, 0}, {10, 10}, -0.5},
                                           // A degenerate segment gives 0.
                                           ParameterCase{{4, 4}, {1, 1}, {1.005, 1}, 0.0}));

TEST(DistanceKernel, ArcParameterMeasuresFromTheStart) {
    ARC quarter{{{0, 0}, 1}, 0, std::numbers::pi / 2};
    EXPECT_NEAR(ArcParameter(G_POINT{std::sqrt(0.5), std::sqrt(0.5)}, quarter), 0.5, 1e-9);
    EXPECT_NEAR(ArcParameter(G_POINT{0, 1}, quarter), 1.0, 1e-9);
    // An arc that runs through angle 0 from a start above it: the point at angle 0 lies 3/4 of
    // a turn along a sweep of 7/8 of a turn.
    ARC long_arc{{{0, 0}, 2}, std::numbers::pi / 2, std::numbers::pi / 4};
    EXPECT_NEAR(ArcParameter(G_POINT{2, 0}, long_arc), 6.0 / 7.0, 1e-9);
}

TEST(DistanceKernel, PointAndLine) {
    // The sign is positive above a line and, for a vertical line, positive to its right: 3 - 1 =
    // 2.
    EXPECT_EQ(PointLineSignedDistance(LINE{0, 0}, G_POINT{0, 1}), 1.0);
    EXPECT_EQ(PointLineSignedDistance(LINE{0, 0}, G_POINT{0, -1}), -1.0);
    EXPECT_EQ(PointLineSignedDistance(LINE{kVerticalSlope, 1}, G_POINT{3, 0}), 2.0);
    EXPECT_DOUBLE_EQ(PointLineSignedDistance(LINE{1, 0}, G_POINT{0, 2}), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(PointLineDistance(LINE{1, 0}, G_POINT{2, 0}), std::sqrt(2.0));
    // Positive means left of the direction from the first point to the second. The value is a
    // distance, 2, not the cross product 20. Going upwards, the same point lies 3 to the right,
    // hence -3, and two equal points give no direction and so 0.
    EXPECT_DOUBLE_EQ(DirectedLineSide(G_POINT{0, 0}, G_POINT{10, 0}, G_POINT{3, 2}), 2);
    EXPECT_DOUBLE_EQ(DirectedLineSide(G_POINT{0, 0}, G_POINT{0, 10}, G_POINT{3, 2}), -3);
    EXPECT_EQ(DirectedLineSide(G_POINT{1, 1}, G_POINT{1, 1}, G_POINT{3, 2}), 0.0);
}

TEST(DistanceKernel, BetweenLinesAndAlongThem) {
    // The intercepts differ by 2, which a slope of 1 shortens to 2 / √2.
    EXPECT_DOUBLE_EQ(LinesDistance(LINE{1, 0}, LINE{1, 2}), std::sqrt(2.0));
    EXPECT_EQ(LinesDistance(LINE{kVerticalSlope, 1}, LINE{kVerticalSlope, 4}), 3.0);
    // Slopes 0 and 0.0005 count as parallel, so the intercepts alone decide. The next pair really
    // crosses and gives 0.
    EXPECT_EQ(LinesDistance(LINE{0, 0}, LINE{0.0005, 3}), 3.0);
    EXPECT_EQ(LinesDistance(LINE{1, 0}, LINE{2, 2}), 0.0);

    EXPECT_EQ(LineYAt(LINE{2, 1}, 3), 7.0);
    // A vertical line has no single y, so the answer is a fixed 0.
    EXPECT_EQ(LineYAt(LINE{kVerticalSlope, 1}, 3), 0.0);
    EXPECT_EQ(LineXAt(LINE{2, 1}, 5), 2.0);
    // A slope of 0.005 counts as level and gives 0 instead of (5 - 1) / 0.005 = 800.
    EXPECT_EQ(LineXAt(LINE{0.005, 1}, 5), 0.0);
    EXPECT_EQ(LineXAt(LINE{kVerticalSlope, 4}, 5), 4.0);
}

TEST(DistanceKernel, SegmentsMeasureToTheirNearestPoint) {
    EXPECT_DOUBLE_EQ(PointSegmentDistance(G_POINT{15, 0}, G_POINT{0, 0}, G_POINT{10, 0}), 5);
    EXPECT_DOUBLE_EQ(PointSegmentDistance(G_POINT{5, 3}, G_POINT{0, 0}, G_POINT{10, 0}), 3);

    // Starts away from the expected results, so that a missing write would show.
    G_POINT nearest{9, 9};
    EXPECT_DOUBLE_EQ(SegmentLineDistance(G_POINT{0, 1}, G_POINT{5, 3}, LINE{0, 0}, &nearest), 1);
    EXPECT_EQ(nearest.x, 0.0);
    // A tie takes the end.
    EXPECT_DOUBLE_EQ(SegmentLineDistance(G_POINT{0, 2}, G_POINT{5, 2}, LINE{0, 0}, &nearest), 2);
    EXPECT_EQ(nearest.x, 5.0);
    // A segment that crosses the line still gets a positive distance.
    EXPECT_DOUBLE_EQ(SegmentLineDistance(G_POINT{0, -1}, G_POINT{5, 3}, LINE{0, 0}), 1);
}

TEST(DistanceKernel, PointAndArc) {
    ARC quarter{{{0, 0}, 1}, 0, std::numbers::pi / 2};
    EXPECT_NEAR(PointArcDistance(G_POINT{2, 2}, quarter), 2 * std::sqrt(2.0) - 1, 1e-12);
    // The crossing through the centre lies behind; the nearer end counts.
    EXPECT_NEAR(PointArcDistance(G_POINT{-2, 0}, quarter), std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(PointArcDistance(G_POINT{3, 0}, quarter), 2, 1e-12);
    EXPECT_EQ(PointArcDistance(G_POINT{0, 0}, quarter), 0.0);
    ARC wide{{{0, 0}, 1}, 0, 3 * std::numbers::pi / 2};
    // The point lies inside the circle at 45 degrees, within the range, so the distance runs
    // outwards to the arc: 1 - 0.424.
    EXPECT_NEAR(PointArcDistance(G_POINT{0.3, 0.3}, wide), 1 - 0.3 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(SegmentArcDistance(G_POINT{2, -5}, G_POINT{2, 5}, quarter), 1, 1e-12);
}

TEST(DistanceKernel, LineMeetsArcWithinItsRange) {
    ARC quarter{{{0, 0}, 1}, 0, std::numbers::pi / 2};
    G_POINT out[2];
    // The line crosses the full circle at x = 0.866 and x = -0.866, but the second crossing lies
    // outside the quarter.
    ASSERT_EQ(IntersectLineArc(quarter, LINE{0, 0.5}, out), 1);
    EXPECT_NEAR(out[0].x, std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(out[0].y, 0.5, 1e-12);
    // A touching line keeps its single point and reports it as a touch.
    ASSERT_EQ(IntersectLineArc(quarter, LINE{0, 1}, out), 3);
    EXPECT_NEAR(out[0].y, 1, 1e-12);
    // The line touches the circle at (0, 1), which this lower left arc does not cover, so no touch
    // is reported.
    EXPECT_EQ(IntersectLineArc(ARC{{{0, 0}, 1}, std::numbers::pi, 3 * std::numbers::pi / 2},
                               LINE{0, 1}, out),
              0);
}

// Radii and centre distance of two circles, the code for the kind of tangent circle, and the
// radius expected. An expected -1 marks a combination that yields no radius.
struct RadiusCase {
    double r1;
    double r2;
    double d;
    int code;
    double radius;
};

class TangentRadiusTable : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(TangentRadiusTable, FallsThroughTheCodes) {
    const RadiusCase& c = GetParam();
    EXPECT_DOUBLE_EQ(TangentCircleRadius(CIRCLE{{0, 0}, c.r1}, CIRCLE{{c.d, 0}, c.r2}, c.code),
                     c.radius);
}

// Code 0 takes half the gap, (4 - 1 - 1) / 2 = 1; overlapping circles give 0, and a circle wholly
// inside the other gives -1. Code 1 adds the second radius instead of subtracting it, (6 - 1 + 2)
// / 2 = 3.5, and code 4 does so with the first. Code 5 adds both: (4 + 1 + 1) / 2 = 3. The two
// rows 5, 1 and 1, 5 with code 9 show that swapping the radii keeps the result.
INSTANTIATE_TEST_SUITE_P(Table, TangentRadiusTable,
                         ::testing::Values(RadiusCase{1, 1, 4, 0, 1}, RadiusCase{1, 1, 1.5, 0, 0},
                                           RadiusCase{3, 1, 1, 0, -1}, RadiusCase{1, 2, 6, 1, 3.5},
                                           RadiusCase{1, 2, 2, 1, 1.5}, RadiusCase{2, 1, 6, 4, 3.5},
                                           RadiusCase{1, 2, 4, 2, -1}, RadiusCase{1, 1, 4, 5, 3},
                                           RadiusCase{1, 5, 2, 6, 2}, RadiusCase{1, 2, 2, 8, 0.5},
                                           RadiusCase{5, 1, 2, 9, 2}, RadiusCase{1, 5, 2, 9, 2},
                                           RadiusCase{1, 1, 5, 9, -1}, RadiusCase{1, 1, 1, 10, 0.5},
                                           RadiusCase{1, 1, 1, 3, -1}, RadiusCase{1, 1, 1, 7, -1}));

} // namespace

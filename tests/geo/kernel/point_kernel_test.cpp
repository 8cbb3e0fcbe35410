/*
 * Checks the point functions: constructing and moving points, crossings, tests for lying on or
 * beside a shape, nearest points, reflection, and reading points out of list cells. Many of the
 * tests probe both sides of a tolerance, with offsets such as 0.005 that must be accepted and 0.02
 * that must not. The results for segments also depend on the library-wide GeoInclusiveEnds
 * setting, which tests switch to 0 and their fixture puts back to 1. Tables are used where one
 * rule has many cases, and single tests where calls build on each other or need their own data.
 */
#include "geo/g_point.h"
#include "geo_constants.h"
#include "kernel_fixture.h"
#include "point_kernel.h"

#include <cmath>
#include <numbers>

namespace {

using PointKernel = KernelTest;

TEST_F(PointKernel, PointsFromOffsetsFractionsAndDirections) {
    G_POINT out;
    ExpectPoint(OffsetPoint(out, G_POINT{1, 2}, 3, -4), 4, -2);
    // The fraction is not limited to the range 0 to 1: 2.0 goes as far again beyond the second
    // point.
    ExpectPoint(InterpolatePoint(out, G_POINT{0, 0}, G_POINT{2, 4}, 2.0), 4, 8);
    ExpectPoint(PolarPoint(out, G_POINT{1, 1}, std::numbers::pi / 2, 2.0), 1, 3);

    // The output may be one of the inputs.
    G_POINT p{1, 1};
    // The first point is overwritten while it is still an input, so each coordinate must be
    // computed from values not yet replaced.
    ExpectPoint(InterpolatePoint(p, p, G_POINT{3, 3}, 0.5), 2, 2);
}

TEST_F(PointKernel, NormalOffsetMovesToTheLeftOfTheDirection) {
    G_POINT out;
    // The first two points give the direction, the third is the point to move. The left normal of
    // (1, 1) is (-1, 1) / sqrt(2), and the distance sqrt(2) cancels the divisor.
    NormalOffsetPoint(out, G_POINT{0, 0}, G_POINT{1, 1}, G_POINT{0, 0}, std::sqrt(2.0));
    ExpectPoint(out, -1, 1);
    // A vertical direction moves along +x whichever way it points.
    NormalOffsetPoint(out, G_POINT{0, 5}, G_POINT{0, 0}, G_POINT{1, 1}, 2);
    ExpectPoint(out, 3, 1);
    // A horizontal direction moves along y, to its left.
    NormalOffsetPoint(out, G_POINT{0, 0}, G_POINT{5, 0}, G_POINT{1, 1}, 2);
    ExpectPoint(out, 1, 3);
    NormalOffsetPoint(out, G_POINT{5, 0}, G_POINT{0, 0}, G_POINT{1, 1}, 2);
    ExpectPoint(out, 1, -1);
}

// The distance d is signed, and x and y are the expected place after starting from the origin.
struct AlongCase {
    LINE line;
    double d;
    double x;
    double y;
};

class PointAlongLineTable : public ::testing::TestWithParam<AlongCase> {};

TEST_P(PointAlongLineTable, MovesTowardsIncreasingX) {
    const AlongCase& c = GetParam();
    G_POINT out;
    PointAlongLine(out, c.line, G_POINT{0, 0}, c.d);
    ExpectPoint(out, c.x, c.y);
}

// A vertical line has no increasing x, so a positive distance goes up. The slope 0.0005 counts as
// level and leaves y at 0. In the last row a negative distance goes towards smaller x, and on
// slope -1 that raises y to 1.
INSTANTIATE_TEST_SUITE_P(Table, PointAlongLineTable,
                         ::testing::Values(AlongCase{LINE{kVerticalSlope, 0}, 2, 0, 2},
                                           AlongCase{LINE{0.0005, 0}, 2, 2, 0},
                                           AlongCase{LINE{1, 0}, std::sqrt(2.0), 1, 1},
                                           AlongCase{LINE{-1, 0}, -std::sqrt(2.0), -1, 1}));

struct CrossingCase {
    LINE l1;
    LINE l2;
    bool meet;
    double x;
    double y;
};

class IntersectLinesTable : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(IntersectLinesTable, MeetsUnlessSlopesAreWithinGeoDif) {
    const CrossingCase& c = GetParam();
    // The preset values show whether a failed call has written to its output.
    G_POINT out{-7, -7};
    ASSERT_EQ(IntersectLines(c.l1, c.l2, out), c.meet);
    if (c.meet)
        ExpectPoint(out, c.x, c.y, 1e-9);
    else
        ExpectPoint(out, -7, -7); // untouched
}

// Slopes 0.0005 apart count as parallel. Slopes 0.002 apart still meet: x = 1 / (1.0 - 1.002) =
// -500. Vertical lines are tried in either position, since the marker cannot be used as a real
// slope; x = 2 on y = 3x + 1 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectLinesTable,
    ::testing::Values(CrossingCase{LINE{1.0, 0}, LINE{1.0005, 1}, false, 0, 0},
                      CrossingCase{LINE{1.0, 0}, LINE{1.002, 1}, true, -500, -500},
                      CrossingCase{LINE{kVerticalSlope, 2}, LINE{3, 1}, true, 2, 7},
                      CrossingCase{LINE{3, 1}, LINE{kVerticalSlope, 2}, true, 2, 7},
                      CrossingCase{LINE{kVerticalSlope, 2}, LINE{kVerticalSlope, 5}, false, 0, 0},
                      CrossingCase{LINE{0, 4}, LINE{kVerticalSlope, -1}, true, -1, 4}));

TEST_F(PointKernel, OnLineMeasuresTheVerticalOffset) {
    LINE steep{3, 0};
    EXPECT_TRUE(IsOnLine(G_POINT{1, 3.005}, steep));
    EXPECT_TRUE(IsOnLine(G_POINT{1.002, 3}, steep)); // vertical offset 0.006
    // This point is 0.02 above the line but only about 0.0063 from it at right angles; the
    // vertical figure decides, so steep lines are judged more strictly.
    EXPECT_FALSE(IsOnLine(G_POINT{1, 3.02}, steep));
    LINE vertical{kVerticalSlope, 2};
    // For a vertical line the x distance is used instead, and y plays no part.
    EXPECT_TRUE(IsOnLine(G_POINT{2.005, 90}, vertical));
    EXPECT_FALSE(IsOnLine(G_POINT{2.02, 0}, vertical));
}

// Holds the expected answer for the same point under both settings of GeoInclusiveEnds.
struct OnSegmentCase {
    G_POINT p;
    G_POINT a;
    G_POINT b;
    bool inclusive;
    bool exclusive;
};

// The parameterised base takes the place of KernelTest here, so this class has to restore the
// end-point rule itself.
class IsOnSegmentTable : public ::testing::TestWithParam<OnSegmentCase> {
protected:
    void TearDown() override { GeoInclusiveEnds() = 1; }
};

TEST_P(IsOnSegmentTable, FollowsTheEndPointRule) {
    const OnSegmentCase& c = GetParam();
    GeoInclusiveEnds() = 1;
    EXPECT_EQ(IsOnSegment(c.p, c.a, c.b), c.inclusive);
    GeoInclusiveEnds() = 0;
    EXPECT_EQ(IsOnSegment(c.p, c.a, c.b), c.exclusive);
}

INSTANTIATE_TEST_SUITE_P(Table, IsOnSegmentTable,
                         ::testing::Values(
                             // Horizontal: just beyond the end, the middle, off the line.
                             OnSegmentCase{{10.005, 0}, {0, 0}, {10, 0}, true, false},
                             OnSegmentCase{{5, 0}, {0, 0}, {10, 0}, true, true},
                             OnSegmentCase{{5, 0.02}, {0, 0}, {10, 0}, false, false},
                             // Vertical, given from its upper end.
                             OnSegmentCase{{0, -0.005}, {0, 10}, {0, 0}, true, false},
                             OnSegmentCase{{0.005, 4}, {0, 10}, {0, 0}, true, true},
                             // Sloped: on the line and beyond an end.
                             OnSegmentCase{{5, 5.005}, {0, 0}, {10, 10}, true, true},
                             OnSegmentCase{{10.005, 10.005}, {0, 0}, {10, 10}, true, false},
                             OnSegmentCase{{12, 12}, {0, 0}, {10, 10}, false, false},
                             // Degenerate: only near its point, and never under the exclusive rule.
                             OnSegmentCase{{1, 1.005}, {1, 1}, {1, 1}, true, false},
                             OnSegmentCase{{1, 1.5}, {1, 1}, {1, 1}, false, false}));

// The same margin is added to the box under the inclusive rule and taken off under the exclusive
// one. That is why (0.005, 2), which lies inside the true box, is refused once the rule changes.
TEST_F(PointKernel, SegmentBoxWidensOrNarrowsByGeoSnap) {
    G_POINT a{0, 0};
    G_POINT b{10, 5};
    EXPECT_TRUE(IsInSegmentBox(G_POINT{10.005, 2}, a, b));
    EXPECT_TRUE(IsInSegmentBox(G_POINT{0.005, 2}, a, b));
    GeoInclusiveEnds() = 0;
    EXPECT_FALSE(IsInSegmentBox(G_POINT{10.005, 2}, a, b));
    EXPECT_FALSE(IsInSegmentBox(G_POINT{0.005, 2}, a, b));
    EXPECT_TRUE(IsInSegmentBox(G_POINT{5, 2}, a, b));
}

TEST_F(PointKernel, SegmentMeetsLineInsideItsBox) {
    G_POINT out;
    LINE x_is_5{kVerticalSlope, 5};
    ASSERT_TRUE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{10, 10}, x_is_5, out));
    ExpectPoint(out, 5, 5);
    // The endless line through this segment would meet x = 5 at (5, 5), but the segment stops at
    // (4, 4).
    EXPECT_FALSE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{4, 4}, x_is_5, out));
    // A segment whose ends coincide has no direction and gives no crossing.
    EXPECT_FALSE(IntersectSegmentLine(G_POINT{1, 1}, G_POINT{1, 1}, x_is_5, out));
    // Both have slope 1, so they are parallel and never meet.
    EXPECT_FALSE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{10, 10}, LINE{1, 3}, out));

    // Crossing at an end point counts only under the inclusive rule.
    LINE x_is_10{kVerticalSlope, 10};
    EXPECT_TRUE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{10, 10}, x_is_10, out));
    GeoInclusiveEnds() = 0;
    EXPECT_FALSE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{10, 10}, x_is_10, out));
    EXPECT_TRUE(IntersectSegmentLine(G_POINT{0, 0}, G_POINT{10, 10}, x_is_5, out));
}

// Left and right are seen when looking from a to b, so swapping the ends swaps the answers. Both
// are false for a point on the line.
struct SideCase {
    G_POINT p;
    G_POINT a;
    G_POINT b;
    bool left;
    bool right;
};

class SideTable : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideTable, LeftAndRightOfADirectedLine) {
    const SideCase& c = GetParam();
    EXPECT_EQ(IsLeftOf(c.p, c.a, c.b), c.left);
    EXPECT_EQ(IsRightOf(c.p, c.a, c.b), c.right);
}

INSTANTIATE_TEST_SUITE_P(Table, SideTable,
                         ::testing::Values(SideCase{{0, 1}, {0, 0}, {1, 0}, true, false},
                                           SideCase{{0, 1}, {1, 0}, {0, 0}, false, true},
                                           SideCase{{0, 0}, {-1, 0}, {1, 0}, false, false},
                                           SideCase{{-1, 5}, {0, 0}, {0, 1}, true, false},
                                           SideCase{{-1, 5}, {0, 1}, {0, 0}, false, true},
                                           // The tolerance applies to the cross product itself.
                                           SideCase{{5, 5.01}, {0, 0}, {10, 10}, true, false},
                                           SideCase{{5, 5.0005}, {0, 0}, {10, 10}, false, false},
                                           SideCase{{5, 4.99}, {0, 0}, {10, 10}, false, true}));

TEST_F(PointKernel, SideOfLineKeepsTheFallbackWithinGeoSnap) {
    LINE level{0, 0};
    EXPECT_EQ(SideOfLine(level, G_POINT{3, 0.005}, 7), 7);
    EXPECT_EQ(SideOfLine(level, G_POINT{3, 1}, 7), 1);
    EXPECT_EQ(SideOfLine(level, G_POINT{3, -1}, 7), 2);
    LINE vertical{kVerticalSlope, 2};
    EXPECT_EQ(SideOfLine(vertical, G_POINT{3, 0}, 0), 1);
    EXPECT_EQ(SideOfLine(vertical, G_POINT{1, 0}, 0), 2);
    EXPECT_EQ(SideOfLine(vertical, G_POINT{2.005, 0}, 0), 0);
}

TEST_F(PointKernel, FootOfThePerpendicular) {
    G_POINT out;
    ExpectPoint(FootOnLine(out, LINE{1, 0}, G_POINT{0, 5}), 2.5, 2.5);
    ExpectPoint(FootOnLine(out, LINE{kVerticalSlope, 3}, G_POINT{0, 5}), 3, 5);
    ExpectPoint(FootOnLine(out, LINE{0, 2}, G_POINT{7, 9}), 7, 2);
    // The foot's x is (-3 + 2 * (2 - 1)) / (1 + 2 * 2) = -0.2, and y = 2 * -0.2 + 1 = 0.6.
    ExpectPoint(FootOnLine(out, LINE{2, 1}, G_POINT{-3, 2}), -0.2, 0.6, 1e-9);
    // A point already on the line is its own foot.
    ExpectPoint(FootOnLine(out, LINE{1, 0}, G_POINT{1, 1.005}), 1, 1.005);
}

TEST_F(PointKernel, NearestPointOfASegmentIsClamped) {
    G_POINT out;
    G_POINT a{0, 0};
    G_POINT b{10, 10};
    ExpectPoint(NearestOnSegment(out, G_POINT{10, 0}, a, b), 5, 5);
    ExpectPoint(NearestOnSegment(out, G_POINT{20, 0}, a, b), 10, 10);
    // The foot on the endless line would be (-7, -7), before the start, so the start is the
    // answer. A segment without length answers its single point.
    ExpectPoint(NearestOnSegment(out, G_POINT{-5, -9}, a, b), 0, 0);
    ExpectPoint(NearestOnSegment(out, G_POINT{7, 7}, G_POINT{2, 2}, G_POINT{2, 2}), 2, 2);
}

TEST_F(PointKernel, NearestPointOfACircle) {
    G_POINT out;
    CIRCLE unit{{0, 0}, 1};
    ExpectPoint(NearestOnCircle(out, unit, G_POINT{3, 4}), 0.6, 0.8);
    // A point inside the circle is pushed outwards along its own radius.
    ExpectPoint(NearestOnCircle(out, unit, G_POINT{0.1, 0}), 1, 0);
    // Every point is equally near from the centre; the answer still lies on the circle.
    ExpectPoint(NearestOnCircle(out, CIRCLE{{2, 3}, 2}, G_POINT{2.005, 3}), 4, 3);
}

TEST_F(PointKernel, RotationIsCounterClockwise) {
    G_POINT p{1, 0};
    // Relative to the centre the point is (0, -1); a quarter turn makes that (1, 0), which gives
    // (2, 1). The second rotation starts from this result.
    RotatePoint(p, G_POINT{1, 1}, std::numbers::pi / 2);
    ExpectPoint(p, 2, 1);
    RotatePoint(p, G_POINT{0, 0}, -std::numbers::pi);
    ExpectPoint(p, -2, -1);
}

struct MirrorCase {
    G_POINT p;
    LINE l;
    double x;
    double y;
};

class MirrorTable : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorTable, ReflectsInTheLine) {
    const MirrorCase& c = GetParam();
    // Works on a copy, since the reflection changes the point in place and the case is const.
    G_POINT p = c.p;
    MirrorPointInLine(p, c.l);
    ExpectPoint(p, c.x, c.y, 1e-9);
}

// In the last row the foot of the origin on y = -2x + 4 is (1.6, 0.8), and the mirror image lies
// twice as far out.
INSTANTIATE_TEST_SUITE_P(Table, MirrorTable,
                         ::testing::Values(MirrorCase{{1, 2}, {0, 0}, 1, -2},
                                           // Slopes up to GeoSnap are reflected as if level.
                                           MirrorCase{{1, 1}, {0.005, 0}, 1, -1},
                                           MirrorCase{{1, 5}, {kVerticalSlope, 3}, 5, 5},
                                           MirrorCase{{1, 0}, {1, 0}, 0, 1},
                                           MirrorCase{{0, 0}, {1, 1}, -1, 1},
                                           MirrorCase{{0, 0}, {-2, 4}, 3.2, 1.6}));

TEST_F(PointKernel, MirrorThroughAPoint) {
    G_POINT p{1, 2};
    // The centre is the midpoint of the old and the new place: 2 * 3 - 1 = 5 and 2 * 3 - 2 = 4.
    MirrorPointInPoint(p, G_POINT{3, 3});
    ExpectPoint(p, 5, 4);
}

TEST_F(PointKernel, ItemPointReadsPointCellsOnly) {
    G_POINT owned{2, 3};
    list_item owned_cell{};
    // A negative type marks a cell whose pool holds the bare record, a positive one a cell that
    // refers to an object. Comparing addresses shows that ItemPoint answers the stored point
    // itself and not a copy.
    owned_cell.type = -GEO_POINT;
    owned_cell.data.pool = &owned;
    EXPECT_EQ(ItemPoint(owned_cell), &owned);

    g_point object(4, 5);
    list_item object_cell{};
    object_cell.type = GEO_POINT;
    object_cell.data.obj = &object;
    EXPECT_EQ(ItemPoint(object_cell), &object.rec);
    // Still 0 here, so the 3 below can only come from the number cell.
    EXPECT_EQ(GeoError(), 0);

    list_item number{};
    number.type = 2;
    number.data.number = 4.0;
    EXPECT_EQ(ItemPoint(number), nullptr);
    EXPECT_EQ(GeoError(), 3);
}

TEST_F(PointKernel, ItemSegmentReadsOwnedSegments) {
    G_POINT owned[2] = {{1, 2}, {3, 4}};
    list_item cell{};
    cell.type = -GEO_SEGMENT;
    // The pool of a segment cell is read as two points in a row, first the start and then the end.
    cell.data.pool = owned;
    G_POINT a;
    G_POINT b;
    ASSERT_TRUE(ItemSegment(cell, a, b));
    ExpectPoint(a, 1, 2);
    ExpectPoint(b, 3, 4);
    // Only the type changes and the data stays, so the refusal rests on the type alone.
    cell.type = -GEO_POINT;
    EXPECT_FALSE(ItemSegment(cell, a, b));
}

TEST_F(PointKernel, OnArcWithinRadiusAndRange) {
    ARC quarter{{{0, 0}, 1}, 0, std::numbers::pi / 2};
    EXPECT_TRUE(IsOnArc(G_POINT{std::sqrt(0.5), std::sqrt(0.5)}, quarter));
    EXPECT_TRUE(IsOnArc(G_POINT{1.005, 0}, quarter));
    EXPECT_FALSE(IsOnArc(G_POINT{-1, 0}, quarter));
    // The angle is within the range, but the distance from the centre is about 0.707 and not 1.
    EXPECT_FALSE(IsOnArc(G_POINT{0.5, 0.5}, quarter));
    // An arc of radius 0 contains nothing, not even its own centre.
    EXPECT_FALSE(IsOnArc(G_POINT{0, 0}, ARC{{{0, 0}, 0}, 0, std::numbers::pi / 2}));
    // A range that passes through angle 0.
    ARC through_zero{{{0, 0}, 2}, -std::numbers::pi / 4, std::numbers::pi / 4};
    EXPECT_TRUE(IsOnArc(G_POINT{2, 0}, through_zero));
    EXPECT_FALSE(IsOnArc(G_POINT{-2, 0}, through_zero));
}

TEST_F(PointKernel, OnPolyEdgesTriesEveryEdge) {
    G_POINT square[5] = {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}};
    // The first corner is repeated at the end, so five points give four edges.
    POLY closed{5, 5, square};
    EXPECT_TRUE(IsOnPolyEdges(G_POINT{4, 2}, closed));
    EXPECT_TRUE(IsOnPolyEdges(G_POINT{2, 0.005}, closed));
    EXPECT_FALSE(IsOnPolyEdges(G_POINT{2, 2}, closed));
    // An open chain has no closing edge.
    POLY open{4, 5, square};
    // With only four of the points in use, the edge from (4, 0) back to (0, 0) is missing, and (2,
    // 0) lies on no other edge.
    EXPECT_FALSE(IsOnPolyEdges(G_POINT{2, 0}, open));
    POLY empty{0, 0, nullptr};
    // With a count of 0 the null array must not be read.
    EXPECT_FALSE(IsOnPolyEdges(G_POINT{0, 0}, empty));
}

TEST_F(PointKernel, OnRayAheadOfItsOriginOnly) {
    G_POINT origin{1, 1};
    EXPECT_TRUE(IsOnRay(G_POINT{5, 1}, origin, 0.0));
    // The point is just ahead of the origin and counts under the inclusive rule that is in force
    // here.
    EXPECT_TRUE(IsOnRay(G_POINT{1.005, 1}, origin, 0.0));
    // It lies on the same endless line, but behind the origin.
    EXPECT_FALSE(IsOnRay(G_POINT{-5, 1}, origin, 0.0));
    EXPECT_TRUE(IsOnRay(G_POINT{3, 3}, origin, std::numbers::pi / 4));
    EXPECT_FALSE(IsOnRay(G_POINT{3, 3.5}, origin, std::numbers::pi / 4));
}

} // namespace

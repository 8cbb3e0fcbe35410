/*
 * Tests the two geometry routines that adjust a pair of objects in place. AdjustDoubleSolve moves
 * two points onto their tracks, lines or circles, so that they end up a given offset apart;
 * AdjustDoubleRotateParallel turns two lines through fixed points until they are parallel at a
 * given distance. Each routine is also tried on input without a usable solution, where it must
 * return false and leave its arguments as they were.
 */
#include "geo/Geo.h"
#include "vertical_slope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Passing a tolerance of 0 demands exact equality, which is how the failure tests show that a
// point was not touched.
void ExpectPoint(g_point& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
}

// A track is given by slope and y intercept, or by kVertical and its x. The offsets dx and dy are
// sizes without a side; the side comes from where the points start.
struct LineLineCase {
    LINE first_track;
    LINE second_track;
    G_POINT first;
    G_POINT second;
    double dx;
    double dy;
    G_POINT first_after;
    G_POINT second_after;
};

class AdjustDoubleSolveLines : public ::testing::TestWithParam<LineLineCase> {};

TEST_P(AdjustDoubleSolveLines, BothPointsOnTheirTracksKeepingTheirSides) {
    const LineLineCase& c = GetParam();
    line l1(c.first_track.ltan, c.first_track.laxe);
    line l2(c.second_track.ltan, c.second_track.laxe);
    g_point a(c.first);
    g_point b(c.second);
    ASSERT_TRUE(AdjustDoubleSolve(l1, l2, a, b, c.dx, c.dy));
    ExpectPoint(a, c.first_after.x, c.first_after.y);
    ExpectPoint(b, c.second_after.x, c.second_after.y);
}

// In the first row the second point starts right of and above the first, so the offset is (1, 2).
// The first stays on y = 0, which puts the second at y = 2; on y = x that means x = 2, and the
// first lands at x = 1.
INSTANTIATE_TEST_SUITE_P(
    Table, AdjustDoubleSolveLines,
    ::testing::Values(LineLineCase{{0, 0}, {1, 0}, {0, 0}, {5, 5}, 1, 2, {1, 0}, {2, 2}},
                      // The second point starts left of the first and stays left.
                      LineLineCase{{0, 0}, {1, 0}, {5, 0}, {0, 5}, 1, 2, {3, 0}, {2, 2}},
                      LineLineCase{{0.5, 1}, {kVertical, 4}, {0, 0}, {1, 1}, 2, 3, {2, 2}, {4, 5}},
                      LineLineCase{
                          {kVertical, -1}, {2, 0}, {0, 0}, {1, 1}, 2, 1, {-1, 1}, {1, 2}}));

TEST(AdjustDoubleSolve, ParallelTracksLeaveThePoints) {
    line l1(2, 0);
    // A slope difference of 0.0005 already counts as parallel.
    line l2(2.0005, 3);
    g_point a(1, 1);
    g_point b(2, 2);
    EXPECT_FALSE(AdjustDoubleSolve(l1, l2, a, b, 1, 1));
    ExpectPoint(a, 1, 1, 0);
    ExpectPoint(b, 2, 2, 0);
}

TEST(AdjustDoubleSolve, CircleAndVerticalLineTakeTheNearerRoot) {
    circle c(g_point(0, 0), 5);
    // The second point must reach x = 7, so the first has x = 7 - 3 = 4, and the circle of radius
    // 5 leaves y = 3 or -3.
    line l(kVertical, 7);
    g_point a(0, 0);
    g_point b(1, 0);
    // Roots 3 and -3 are equally far from y = 0: the first stays.
    ASSERT_TRUE(AdjustDoubleSolve(c, l, a, b, 3, 1));
    ExpectPoint(a, 4, 3);
    ExpectPoint(b, 7, 4);
    g_point low(0, -1);
    g_point b2(1, 0);
    ASSERT_TRUE(AdjustDoubleSolve(c, l, low, b2, 3, 1));
    ExpectPoint(low, 4, -3);
    ExpectPoint(b2, 7, -2);
}

TEST(AdjustDoubleSolve, CircleAndSlopedLine) {
    circle c(g_point(1, 1), 5);
    // Moving this line by (2, 1) maps it onto itself, so the first point lies on it too. Putting y
    // = 0.5x + 2 into the circle gives x² - 0.8x - 18.4 = 0, the source of the roots below.
    line l(0.5, 2);
    g_point a(0, 5);
    g_point b(-3, 0);
    ASSERT_TRUE(AdjustDoubleSolve(c, l, a, b, 2, 1));
    // The second point started left of and below the first: offset (-2, -1).
    EXPECT_NEAR(std::hypot(a.x() - 1, a.y() - 1), 5, 1e-9);
    EXPECT_NEAR(0.5 * b.x() + 2, b.y(), 1e-9);
    EXPECT_NEAR(b.x() - a.x(), -2, 1e-12);
    EXPECT_NEAR(b.y() - a.y(), -1, 1e-12);
    // Of the roots 0.4 + sqrt(18.56) and 0.4 - sqrt(18.56), the second is nearer x = 0.
    EXPECT_NEAR(a.x(), 0.4 - std::sqrt(18.56), 1e-9);

    // The first point would need y = 39, but the circle reaches no higher than 6.
    line far(0, 40);
    g_point p(0, 0);
    g_point q(1, 1);
    EXPECT_FALSE(AdjustDoubleSolve(c, far, p, q, 1, 1));
    ExpectPoint(p, 0, 0, 0);
    ExpectPoint(q, 1, 1, 0);
}

TEST(AdjustDoubleSolve, TwoCircles) {
    circle c1(g_point(0, 0), 5);
    // Shifted back by the offset (6, 0), the second circle has its centre at (4, 0). It meets the
    // first at x = 2, y = ±sqrt(21). The first point starts midway between these, so the second
    // point's start, above or below the axis, decides.
    circle c2(g_point(10, 0), 5);
    g_point a(0, 0);
    g_point b(1, 4);
    ASSERT_TRUE(AdjustDoubleSolve(c1, c2, a, b, 6, 0));
    ExpectPoint(a, 2, std::sqrt(21.0));
    ExpectPoint(b, 8, std::sqrt(21.0));

    g_point low(0, 0);
    g_point b2(1, -4);
    ASSERT_TRUE(AdjustDoubleSolve(c1, c2, low, b2, 6, 0));
    ExpectPoint(low, 2, -std::sqrt(21.0));

    g_point p(0, 0);
    g_point q(1, 1);
    // With an offset of 30 the shifted centre is at (-20, 0), 20 away from the first centre. The
    // radii add up to only 10, so the circles do not meet.
    EXPECT_FALSE(AdjustDoubleSolve(c1, c2, p, q, 30, 0));
    ExpectPoint(p, 0, 0, 0);
}

TEST(AdjustDoubleSolve, CirclesWithoutAnOffsetDirectionLeaveThePoints) {
    // The offset equals the centres' offset: every point would do, and none is chosen.
    circle c1(g_point(0, 0), 5);
    circle c2(g_point(3, 4), 5);
    g_point a(1, 1);
    g_point b(2, 2);
    EXPECT_FALSE(AdjustDoubleSolve(c1, c2, a, b, 3, 4));
    ExpectPoint(a, 1, 1, 0);
    ExpectPoint(b, 2, 2, 0);
}

TEST(AdjustDoubleRotateParallel, VerticalWhenTheXGapIsTheDistance) {
    g_point p(0, 0);
    // The x gap misses the distance by 0.005 and still counts as equal. The second line then
    // passes through the point itself, at 3.005 and not at 3.
    g_point q(3.005, 5);
    line l1(1, 1);
    line l2(1, 1);
    ASSERT_TRUE(AdjustDoubleRotateParallel(p, l1, q, l2, -3));
    EXPECT_EQ(l1.ltan(), kVertical);
    EXPECT_EQ(l1.laxe(), 0);
    EXPECT_EQ(l2.laxe(), 3.005);
}

TEST(AdjustDoubleRotateParallel, TheDirectionNearerTheFirstLine) {
    g_point p(1, 1);
    g_point q(5, 4);
    // The two directions are slope 24/7 and slope 0; through p they cut the y axis at -17/7
    // and at 1.
    line l1(7, 0.5);
    line l2;
    ASSERT_TRUE(AdjustDoubleRotateParallel(p, l1, q, l2, 3));
    EXPECT_NEAR(l1.ltan(), 0, 1e-12);
    EXPECT_NEAR(l1.laxe(), 1, 1e-12);
    EXPECT_NEAR(l2.laxe(), 4, 1e-12);

    l1 = line(7, -2);
    ASSERT_TRUE(AdjustDoubleRotateParallel(p, l1, q, l2, 3));
    EXPECT_NEAR(l1.ltan(), 24.0 / 7, 1e-12);
    EXPECT_NEAR(l1.laxe(), 1 - 24.0 / 7, 1e-12);
    EXPECT_NEAR(l2.laxe(), 4 - 5 * 24.0 / 7, 1e-12);
    EXPECT_NEAR(std::fabs(l1.laxe() - l2.laxe()) / std::hypot(1, l1.ltan()), 3, 1e-12);
}

TEST(AdjustDoubleRotateParallel, PointsCloserThanTheDistanceLeaveTheLines) {
    g_point p(0, 0);
    // The points are sqrt(2) apart, about 1.41, and parallel lines through them cannot be farther
    // apart than that.
    g_point q(1, 1);
    line l1(2, 3);
    line l2(4, 5);
    EXPECT_FALSE(AdjustDoubleRotateParallel(p, l1, q, l2, 3));
    EXPECT_EQ(l1.ltan(), 2);
    EXPECT_EQ(l2.laxe(), 5);
}

} // namespace

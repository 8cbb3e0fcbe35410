/*
 * Exercises a line kept as a slope and an intercept, where the slope kVertical marks a vertical
 * line and the second value is then its x. ExpectLine reads both back through ltan and laxe after
 * construction, assignment or an in-place change. Several tests change one object step by step, so
 * an expectation there rests on the steps before it.
 */
#include "geo/Geo.h"
#include "vertical_slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectLine(line& l, double slope, double intercept, double tol = 1e-12) {
    EXPECT_NEAR(l.ltan(), slope, tol);
    EXPECT_NEAR(l.laxe(), intercept, tol);
}

TEST(Line, DefaultIsTheDiagonalThroughTheOrigin) {
    line l;
    EXPECT_EQ(l.type, GEO_LINE);
    ExpectLine(l, 1.0, 0.0);
}

struct TwoPointCase {
    G_POINT p;
    G_POINT q;
    double slope;
    double intercept;
};

class LineThroughTwoPoints : public ::testing::TestWithParam<TwoPointCase> {};

TEST_P(LineThroughTwoPoints, KeepsVerticalLinesAsAMarker) {
    const TwoPointCase& c = GetParam();
    line l{g_point(c.p), g_point(c.q)};
    ExpectLine(l, c.slope, c.intercept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineThroughTwoPoints,
    ::testing::Values(TwoPointCase{{0, 0}, {0, 5}, kVertical, 0},
                      TwoPointCase{{0, 0}, {0.005, 5}, kVertical, 0},
                      TwoPointCase{{0, 0}, {0.02, 3000}, kVertical, 0.01},
                      TwoPointCase{{1, 3}, {2, 1}, -2, 5},
                      // Coinciding points: the line of slope 1 through the first.
                      TwoPointCase{{1, 1}, {1.001, 1.001}, 1, 0}));

TEST(Line, ParallelsAndPerpendiculars) {
    g_point p(3, 7);
    line level(0, 2);
    line vertical(kVertical, 2);
    line sloped(2, 0);

    // Argument order picks the construction: line then point gives the perpendicular through the
    // point, point then line the parallel. For slope 2 and (3, 7) the intercepts are 7 + 0.5 * 3 =
    // 8.5 and 7 - 2 * 3 = 1.
    line across_level(level, p);
    ExpectLine(across_level, kVertical, 3);
    line across_vertical(vertical, p);
    ExpectLine(across_vertical, 0, 7);
    line across_sloped(sloped, p);
    ExpectLine(across_sloped, -0.5, 8.5);

    line along_sloped(p, sloped);
    ExpectLine(along_sloped, 2, 1);
    line along_vertical(p, vertical);
    ExpectLine(along_vertical, kVertical, 3);

    line from_origin(p);
    ExpectLine(from_origin, 7.0 / 3.0, 0);

    // The offset is measured square to the line, so at slope 1 a distance of sqrt(2) raises the
    // intercept by sqrt(2) * sqrt(1 + 1) = 2.
    line offset_sloped(line(1, 0), std::sqrt(2.0));
    ExpectLine(offset_sloped, 1, 2);
    line offset_vertical(vertical, -1.5);
    ExpectLine(offset_vertical, kVertical, 0.5);
}

TEST(Line, VerticalAndParallelTests) {
    EXPECT_TRUE(line(100000.9995, 0).IsVertical());
    EXPECT_FALSE(line(99000, 0).IsVertical());

    line vertical(kVertical, 0);
    line steep(2000, 0);
    line steep_down(-2000, 0);
    line moderate(500, 0);
    EXPECT_TRUE(vertical.IsParallel(steep));
    EXPECT_TRUE(vertical.IsParallel(steep_down));
    EXPECT_FALSE(vertical.IsParallel(moderate));
    line a(0.5, 1);
    line b(0.5005, 7);
    line c(0.502, 7);
    EXPECT_TRUE(a.IsParallel(b));
    EXPECT_FALSE(a.IsParallel(c));
}

TEST(Line, CoordinatesAndMeasures) {
    line l(2, 1);
    EXPECT_DOUBLE_EQ(l.y(3), 7);
    EXPECT_DOUBLE_EQ(l.x(5), 2);
    // A line this flat gives x 0 instead of (5 - 1) / 0.005 = 800.
    EXPECT_EQ(line(0.005, 1).x(5), 0.0);
    line vertical(kVertical, 4);
    EXPECT_EQ(vertical.y(3), 0.0);
    EXPECT_EQ(vertical.x(3), 4.0);

    g_point above(0, 3);
    EXPECT_DOUBLE_EQ(l.signedDist(above), 2 / std::sqrt(5.0));
    g_point right(6, 0);
    EXPECT_DOUBLE_EQ(vertical.signedDist(right), 2);

    line other(1, 0);
    // This is the tangent of the angle from slope 1 to slope 2: (2 - 1) / (1 + 1 * 2).
    EXPECT_DOUBLE_EQ(other.ltan(l), 1.0 / 3.0);
}

TEST(Line, EqualityWithinGeoSnap) {
    line l(1, 2);
    EXPECT_TRUE(l == line(1.005, 2.005));
    EXPECT_FALSE(l != line(1.005, 2.005));
    EXPECT_FALSE(l == line(1, 2.02));
    EXPECT_TRUE(l != line(1, 2.02));
    EXPECT_TRUE(l < line(5, 5));

    g_point on(1, 3.005);
    g_point off(1, 3.02);
    EXPECT_TRUE(l == on);
    EXPECT_FALSE(l == off);
}

TEST(Line, AssignmentFromAPointKeepsTheSlope) {
    line l(2, 0);
    l = g_point(1, 5);
    ExpectLine(l, 2, 3);
    line vertical(kVertical, 0);
    vertical = g_point(4, 5);
    ExpectLine(vertical, kVertical, 4);

    line copy;
    copy = l;
    ExpectLine(copy, 2, 3);
    copy.SetVertical(9);
    ExpectLine(copy, kVertical, 9);
    copy.SetHorizontal(-2);
    ExpectLine(copy, 0, -2);
}

TEST(Line, ScalesAndOffsets) {
    line l(1, 1);
    l.scale(0, 2);
    ExpectLine(l, kVertical, 1);

    line m(1, 1);
    // The slope is multiplied by 3 / 2 and the intercept by 3; the single factor below leaves the
    // slope alone.
    m.scale(2, 3);
    ExpectLine(m, 1.5, 3);
    m.scale(2);
    ExpectLine(m, 1.5, 6);

    line vertical(kVertical, 2);
    vertical.scale(3, 5);
    ExpectLine(vertical, kVertical, 6);

    line level(0.0005, 1);
    // A slope this small is treated as level: the intercept grows by 2 with no correction for the
    // slope.
    level.offset(2);
    ExpectLine(level, 0.0005, 3);
}

TEST(Line, MovesRotatesAndMirrors) {
    line l(2, 1);
    g_point origin(0, 0);
    l.move(1, 1);
    ExpectLine(l, 2, 0);
    l.move(origin); // a line ignores a move to a point
    ExpectLine(l, 2, 0);

    line level(0, 1);
    g_point centre(0, 1);
    level.rotate(centre, std::numbers::pi / 2);
    ExpectLine(level, kVertical, 0);

    line diagonal(1, 0);
    line axis(0, 0);
    diagonal.mirror(axis);
    ExpectLine(diagonal, -1, 0, 1e-9);

    line parallel(0, 1);
    line mirror_at_3(0, 3);
    parallel.mirror(mirror_at_3);
    ExpectLine(parallel, 0, 5);

    line through(1, 1);
    g_point p(2, 0);
    // The slope stays, and (0, 1) goes to (4, -1), so the intercept is -1 - 4 = -5.
    through.mirror(p);
    ExpectLine(through, 1, -5);

    line vertical(kVertical, 1);
    vertical.mirror(p);
    ExpectLine(vertical, kVertical, 3);

    line by_points(2, 0);
    g_point a(0, 0);
    g_point b(0, 5);
    by_points.mirror(a, b);
    ExpectLine(by_points, -2, 0, 1e-9);
    // Two equal points define no axis, so the line stays as it was.
    by_points.mirror(a, a);
    ExpectLine(by_points, -2, 0, 1e-9);
}

TEST(Line, ContainmentTestsAreAlwaysFalse) {
    line l(1, 0);
    line other(2, 0);
    // The geobject type makes the comparisons below use the operators for general objects; with a
    // line as operand, < gives true for (1, 2) against (5, 5).
    const geobject& o = other;
    EXPECT_FALSE(l > o);
    EXPECT_FALSE(l < o);
}

} // namespace

/*
 * Checks routines that build a circle from tangency conditions, points and lines, using
 * arrangements whose answer follows from symmetry or a short calculation. A routine fills the
 * circle passed as its first argument and reports whether it found one, so the tests assert that
 * answer before they read the circle. Results are compared either with known coordinates or
 * through distances: the centres lie the sum of the radii apart when circles touch from outside,
 * and the difference apart when one encloses the other.
 */
#include "circles_through_points.h"
#include "kernel_fixture.h"

#include <cmath>

namespace {

double Gap(const G_POINT& a, const G_POINT& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(KernelTest, CircleCirclePointRadiusTouchesFromOutside) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 1};
    ASSERT_TRUE(CircleCirclePointRadius(out, c, G_POINT{3, 0}, G_POINT{3, 0}, 1.0, 0));
    ExpectPoint(out.center, 2, 0, 1e-9);
    EXPECT_NEAR(out.radius, 1.0, 1e-12);
    // The centre must lie 1 + 2 = 3 from the origin and 2 from (3, 0), which leaves the mirror
    // images (2.33, 1.89) and (2.33, -1.89); the point (3, 5) selects the upper one.
    ASSERT_TRUE(CircleCirclePointRadius(out, c, G_POINT{3, 0}, G_POINT{3, 5}, 2.0, 0));
    EXPECT_GT(out.center.y, 0.0);
    EXPECT_NEAR(Gap(out.center, G_POINT{3, 0}), 2.0, 1e-9);
    EXPECT_NEAR(Gap(out.center, c.center), 3.0, 1e-9);
    // A centre cannot be both 3 and 2 away from the same point, and in the next call distances of
    // 2 and 1 cannot span a gap of 9.
    EXPECT_FALSE(CircleCirclePointRadius(out, c, G_POINT{0, 0}, G_POINT{3, 5}, 2.0, 0));
    EXPECT_FALSE(CircleCirclePointRadius(out, c, G_POINT{9, 0}, G_POINT{3, 5}, 1.0, 0));
}

TEST_F(KernelTest, CircleCircleTwoPointsHandsOverByWhereThePointsLie) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 1};
    ASSERT_TRUE(CircleCircleTwoPoints(out, c, G_POINT{3, 0}, G_POINT{3, 0}, 0));
    ExpectPoint(out.center, 2, 0, 1e-9);
    EXPECT_NEAR(out.radius, 1.0, 1e-12);
    // A point on the circle: the result touches the circle there.
    ASSERT_TRUE(CircleCircleTwoPoints(out, c, G_POINT{1, 0}, G_POINT{3, 0}, 0));
    ExpectPoint(out.center, 2, 0, 1e-9);
    EXPECT_NEAR(out.radius, 1.0, 1e-9);
    EXPECT_FALSE(CircleCircleTwoPoints(out, c, G_POINT{0, 0}, G_POINT{0, 0}, 0));
}

TEST_F(KernelTest, CircleCircleTwoPointsThroughTwoPointsOutside) {
    CIRCLE out{{0, 0}, 0};
    CIRCLE c{{0, 0}, 1};
    // By symmetry the centre is (r + 1, 0), so (2 - r)² + 1 = r² gives r = 1.25 and the centre
    // (2.25, 0).
    ASSERT_TRUE(CircleCircleTwoPoints(out, c, G_POINT{3, 1}, G_POINT{3, -1}, 10));
    EXPECT_NEAR(Gap(out.center, G_POINT{3, 1}), out.radius, 1e-6);
    EXPECT_NEAR(Gap(out.center, G_POINT{3, -1}), out.radius, 1e-6);
    EXPECT_NEAR(Gap(out.center, c.center), out.radius + 1, 1e-6);
}

TEST_F(KernelTest, CircleTwoCirclesStartLiesOnTheLineOfCentres) {
    CIRCLE out{};
    CIRCLE a{{-3, 0}, 1};
    CIRCLE b{{3, 0}, 1};
    EXPECT_EQ(CircleTwoCirclesStart(out, a, b, G_POINT{0, 5}, 0), 1);
    ExpectPoint(out.center, 0, 0, 1e-12);
    EXPECT_NEAR(out.radius, 2.0, 1e-12);
    // Kind 0 fits the gap from -2 to 2, while kind 10 spans both circles from -4 to 4, hence
    // radius 4.
    EXPECT_EQ(CircleTwoCirclesStart(out, a, b, G_POINT{0, 5}, 10), 1);
    EXPECT_NEAR(out.radius, 4.0, 1e-12);
    EXPECT_EQ(CircleTwoCirclesStart(out, a, b, G_POINT{0, 5}, 12), 0);
}

TEST_F(KernelTest, CircleTwoCirclesPointSearchesTheRadius) {
    CIRCLE out{};
    CIRCLE a{{-3, 0}, 1};
    CIRCLE b{{3, 0}, 1};
    // On the axis of symmetry 5 - y = r and 9 + y² = (r + 1)², so y = 2.25 and r = 2.75.
    ASSERT_TRUE(CircleTwoCirclesPoint(out, a, b, G_POINT{0, 5}, 0));
    ExpectPoint(out.center, 0, 2.25, 0.05);
    EXPECT_NEAR(out.radius, 2.75, 0.05);
}

TEST_F(KernelTest, CircleCircleLinePointSearchesTheRadius) {
    CIRCLE out{};
    CIRCLE c{{0, 2}, 0.5};
    G_POINT p{3, 1.5};
    ASSERT_TRUE(CircleCircleLinePoint(out, c, kXAxis, p, p, 0));
    EXPECT_NEAR(std::fabs(out.center.y), out.radius, 1e-6);
    ExpectPoint(out.center, 1.25, 1.7708, 0.05);
    EXPECT_NEAR(Gap(out.center, p), out.radius, 0.05);
    // The result holds c inside it, so the centres are the difference of the radii apart.
    EXPECT_NEAR(Gap(out.center, c.center), out.radius - 0.5, 1e-6);
}

// With an enclosing kind the search starts from the circle that reaches past c; one that already
// holds the point leaves nothing to grow towards.
TEST_F(KernelTest, CircleCircleLinePointFailsWhenTheFirstTrialHoldsThePoint) {
    CIRCLE out{};
    CIRCLE c{{0, 4}, 1};
    G_POINT p{3, 3};
    EXPECT_FALSE(CircleCircleLinePoint(out, c, kXAxis, p, p, 18));
}

TEST_F(KernelTest, CircleCircleLinePointWithThePointOnTheLine) {
    CIRCLE out{};
    CIRCLE c{{0, 4}, 1};
    G_POINT p{0, 0};
    // Touching the line at the origin puts the centre at (0, r), and 4 - r = r + 1 gives r = 1.5.
    ASSERT_TRUE(CircleCircleLinePoint(out, c, kXAxis, p, p, 0));
    ExpectPoint(out.center, 0, 1.5, 1e-9);
    EXPECT_NEAR(out.radius, 1.5, 1e-9);
}

TEST_F(KernelTest, CircleOnCircleLinePointPutsTheCentreOnTheCircle) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 2};
    G_POINT p{0, 1};
    LINE below{0.0, -3.0};
    // The conditions reduce to y² + 8y + 4 = 0, so y is about -0.54 and x about 1.93 or -1.93; the
    // point (5, 0) selects the right-hand centre.
    ASSERT_TRUE(CircleOnCircleLinePoint(out, c, below, p, G_POINT{5, 0}));
    EXPECT_NEAR(Gap(out.center, c.center), 2.0, 1e-6);
    EXPECT_NEAR(Gap(out.center, p), out.radius, 1e-6);
    EXPECT_NEAR(out.center.y + 3, out.radius, 1e-6);
    EXPECT_GT(out.center.x, 0.0);
    // The point on the line: the centre where the perpendicular meets the circle.
    ASSERT_TRUE(CircleOnCircleLinePoint(out, c, kXAxis, G_POINT{1, 0}, G_POINT{1, 5}));
    ExpectPoint(out.center, 1, std::sqrt(3.0), 1e-9);
}

TEST_F(KernelTest, CircleCentreOnLineCirclePointWithThePointOnTheCircle) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 1};
    ASSERT_TRUE(
        CircleCentreOnLineCirclePoint(out, c, LINE{100001.0, 3.0}, G_POINT{1, 0}, G_POINT{}, 0));
    // The slope is steep enough to count as vertical, so the line is x = 3, and it meets the
    // radius through (1, 0) at (3, 0).
    ExpectPoint(out.center, 3, 0, 1e-9);
    EXPECT_NEAR(out.radius, 2.0, 1e-9);
}

} // namespace

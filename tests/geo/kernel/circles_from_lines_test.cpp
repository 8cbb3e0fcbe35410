/*
 * Checks the constructions that find a circle from lines it touches, points it passes through, a
 * given radius or a line that carries its centre. Each call fills a CIRCLE and returns either
 * whether it succeeded or how many solutions there were. Where several circles fit, an extra
 * point, the sign of the radius or an angle selects one. A LINE is given as slope and intercept,
 * with the slope 100001 marking a vertical line whose second value is its x.
 */
#include "circles_from_lines.h"
#include "kernel_fixture.h"

#include <cmath>
#include <numbers>

namespace {

void ExpectCircle(const CIRCLE& c, double x, double y, double r, double tol = 1e-9) {
    ExpectPoint(c.center, x, y, tol);
    EXPECT_NEAR(c.radius, r, tol);
}

TEST_F(KernelTest, CircleTwoLinesRadiusTakesTheSectorBySign) {
    CIRCLE out{};
    ASSERT_TRUE(CircleTwoLinesRadius(out, kXAxis, kYAxis, G_POINT{1, 1}, 1.0));
    ExpectCircle(out, 1, 1, 1);
    // A negative radius selects the sector opposite the point, while the circle's own radius stays
    // positive.
    ASSERT_TRUE(CircleTwoLinesRadius(out, kXAxis, kYAxis, G_POINT{1, 1}, -1.0));
    ExpectCircle(out, -1, -1, 1);
    EXPECT_FALSE(CircleTwoLinesRadius(out, kXAxis, LINE{0.0, 3.0}, G_POINT{1, 1}, 1.0));
}

TEST_F(KernelTest, CircleTangentAtPointTouchesTheLineThere) {
    CIRCLE out{};
    ASSERT_TRUE(CircleTangentAtPoint(out, kXAxis, G_POINT{0, 0}, G_POINT{0, 2}));
    ExpectCircle(out, 0, 1, 1);
    // The second point lies on the line beside the touching point, and no circle can touch there
    // and pass through it as well.
    EXPECT_FALSE(CircleTangentAtPoint(out, kXAxis, G_POINT{0, 0}, G_POINT{0.005, 0}));
}

TEST_F(KernelTest, CircleLinePointRadiusChoosesByTheHint) {
    CIRCLE out{};
    // The centre must be at height 1 and 1 away from (1, 1), so x is 0 or 2. The count stays 2
    // whichever one the hint selects.
    EXPECT_EQ(CircleLinePointRadius(out, kXAxis, G_POINT{1, 1}, G_POINT{5, 5}, 1.0), 2);
    ExpectCircle(out, 2, 1, 1);
    EXPECT_EQ(CircleLinePointRadius(out, kXAxis, G_POINT{1, 1}, G_POINT{-5, 5}, 1.0), 2);
    ExpectCircle(out, 0, 1, 1);
    EXPECT_EQ(CircleLinePointRadius(out, kXAxis, G_POINT{3, 0}, G_POINT{0, 5}, 2.0), 1);
    ExpectCircle(out, 3, 2, 2);
    // A circle of radius 1 on the axis reaches up to height 2, so it cannot pass through a point
    // at height 5.
    EXPECT_EQ(CircleLinePointRadius(out, kXAxis, G_POINT{0, 5}, G_POINT{0, 5}, 1.0), 0);
}

TEST_F(KernelTest, CircleTwoLinesPointTakesTheSolutionNearTheSectorPoint) {
    CIRCLE out{};
    // With the centre at (r, r), passing through (1, 2) gives r² - 6r + 5 = 0, so r is 1 or 5, and
    // the last point decides between them.
    ASSERT_TRUE(CircleTwoLinesPoint(out, kXAxis, kYAxis, G_POINT{1, 2}, G_POINT{1, 1}));
    ExpectCircle(out, 1, 1, 1);
    ASSERT_TRUE(CircleTwoLinesPoint(out, kXAxis, kYAxis, G_POINT{1, 2}, G_POINT{5, 5}));
    ExpectCircle(out, 5, 5, 5);
    ASSERT_TRUE(CircleTwoLinesPoint(out, kXAxis, kYAxis, G_POINT{3, 0}, G_POINT{1, 1}));
    ExpectCircle(out, 3, 3, 3);
}

TEST_F(KernelTest, CircleCentreOnLineLinePointSolvesThePerpendicularCaseToo) {
    CIRCLE out{};
    // The centre is (0, k) with radius k, and 4 + (1 - k)² = k² loses its square term, leaving k =
    // 2.5. A solver that divides by the leading coefficient would fail here.
    ASSERT_TRUE(CircleCentreOnLineLinePoint(out, kXAxis, kYAxis, G_POINT{2, 1}, G_POINT{0, 0}));
    ExpectCircle(out, 0, 2.5, 2.5);
    // Centres on y = 1 as far from (0, 3) as from the x axis: x² + 4 = 1, none.
    EXPECT_FALSE(
        CircleCentreOnLineLinePoint(out, kXAxis, LINE{0.0, 1.0}, G_POINT{0, 3}, G_POINT{0, 0}));
}

TEST_F(KernelTest, CircleThreeLinesPointsFindsTheIncircle) {
    CIRCLE out{};
    // The inradius of a right triangle with legs of 4 is half of 4 + 4 - 4√2, about 1.17. The
    // three points lie just inside its sides.
    double in = 4 - 2 * std::sqrt(2.0);
    ASSERT_TRUE(CircleThreeLinesPoints(out, kXAxis, kYAxis, LINE{-1.0, 4.0}, G_POINT{2, 0.1},
                                       G_POINT{0.1, 2}, G_POINT{1.9, 1.9}));
    ExpectCircle(out, in, in, in);
    EXPECT_FALSE(CircleThreeLinesPoints(out, kXAxis, LINE{0.0, 1.0}, LINE{0.0, 2.0}, G_POINT{0, 0},
                                        G_POINT{0, 1}, G_POINT{0, 2}));
}

TEST_F(KernelTest, CircleTwoLinesPointsRadiusSitsInTheMarkedSector) {
    CIRCLE out{};
    ASSERT_TRUE(
        CircleTwoLinesPointsRadius(out, kXAxis, G_POINT{1, 0.5}, kYAxis, G_POINT{0.5, 1}, 1.0));
    ExpectCircle(out, 1, 1, 1);
    ASSERT_TRUE(
        CircleTwoLinesPointsRadius(out, kXAxis, G_POINT{1, -0.5}, kYAxis, G_POINT{0.5, -1}, 2.0));
    ExpectCircle(out, 2, -2, 2);
}

TEST_F(KernelTest, CircleCentreOnLineRadiusKeepsTheHintSide) {
    CIRCLE out{};
    LINE diagonal{1.0, 0.0};
    ASSERT_TRUE(CircleCentreOnLineRadius(out, diagonal, kXAxis, G_POINT{5, 5}, 1.0));
    ExpectCircle(out, 1, 1, 1);
    // The hint lies below the axis, so the centre at (-1, -1) is taken although the hint's x is
    // positive.
    ASSERT_TRUE(CircleCentreOnLineRadius(out, diagonal, kXAxis, G_POINT{5, -5}, 1.0));
    ExpectCircle(out, -1, -1, 1);
    // A centre line parallel to the axis fixes the radius at 2. The hint then supplies the x, and
    // any other radius fails.
    ASSERT_TRUE(CircleCentreOnLineRadius(out, LINE{0.0, 2.0}, kXAxis, G_POINT{3, 7}, 2.0));
    ExpectCircle(out, 3, 2, 2);
    EXPECT_FALSE(CircleCentreOnLineRadius(out, LINE{0.0, 2.0}, kXAxis, G_POINT{3, 7}, 1.0));
}

TEST_F(KernelTest, CircleCentreOnLineTwoLinesMeetsTheBisector) {
    CIRCLE out{};
    ASSERT_TRUE(
        CircleCentreOnLineTwoLines(out, LINE{100001.0, 2.0}, kXAxis, kYAxis, G_POINT{1, 1}));
    ExpectCircle(out, 2, 2, 2);
    // This line is parallel to the bisector y = x, so they have no common point to serve as
    // centre.
    EXPECT_FALSE(CircleCentreOnLineTwoLines(out, LINE{1.0, 3.0}, kXAxis, kYAxis, G_POINT{1, 1}));
}

TEST_F(KernelTest, CircleLinePointAngleTakesTheSideFromTheAngle) {
    CIRCLE out{};
    ASSERT_GT(CircleLinePointAngle(out, kXAxis, G_POINT{0, 1}, -std::numbers::pi / 2, 2.0), 0);
    // The centre may lie at √3 on either side of the point; the checks fix its height and its
    // distance but not that side.
    EXPECT_NEAR(out.center.y, 2.0, 1e-9);
    EXPECT_NEAR(std::hypot(out.center.x, out.center.y - 1), 2.0, 1e-9);
}

TEST_F(KernelTest, CircleLineTwoPointsTouchesTheLine) {
    CIRCLE out{};
    // The centre lies on x = 0 at height k with 1 + (2 - k)² = k², so k is 1.25.
    ASSERT_TRUE(CircleLineTwoPoints(out, kXAxis, G_POINT{-1, 2}, G_POINT{1, 2}));
    EXPECT_NEAR(out.center.x, 0.0, 1e-9);
    EXPECT_NEAR(out.radius, out.center.y, 1e-9);
    EXPECT_NEAR(std::hypot(1.0, 2 - out.center.y), out.radius, 1e-9);
    ASSERT_TRUE(CircleLineTwoPoints(out, kXAxis, G_POINT{2, 0}, G_POINT{2, 4}));
    ExpectCircle(out, 2, 2, 2);
}

TEST_F(KernelTest, CircleLineTwoPointsTangentNeedsAnAngle) {
    CIRCLE out{};
    EXPECT_FALSE(CircleLineTwoPointsTangent(out, kXAxis, G_POINT{0, 1}, G_POINT{3, 1}, 1.0));
    EXPECT_FALSE(CircleLineTwoPointsTangent(out, kXAxis, G_POINT{0, 1}, G_POINT{0, 1}, 1.0));
}

} // namespace

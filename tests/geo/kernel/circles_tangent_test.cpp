/*
 * Checks circles that must touch given circles, together with the codes that say how they touch.
 * The first tests cover how a code is derived from keywords, from a point or from the way two
 * circles lie; the others pass codes, hint points or side values to the constructions and see
 * which of the possible circles comes back. Where the exact result is not written out, the helpers
 * test the touch itself, comparing distances between centres or to a line with the radii.
 */
#include "circles_tangent.h"
#include "kernel_fixture.h"
#include "tangency_codes.h"

#include <cmath>

namespace {

LINE Vertical(double x) {
    return LINE{100001.0, x};
}

double Gap(const CIRCLE& a, const CIRCLE& b) {
    return std::hypot(a.center.x - b.center.x, a.center.y - b.center.y);
}

// The circle touches c from outside.
void ExpectOutside(const CIRCLE& k, const CIRCLE& c, double tol = 1e-6) {
    EXPECT_NEAR(Gap(k, c), k.radius + c.radius, tol);
}

// The circle touches the line y = b (or the vertical x = b).
void ExpectOnLine(const CIRCLE& k, const LINE& l, double tol = 1e-6) {
    // The slope is looked at just to detect a vertical line, so the line passed in must be
    // parallel to an axis; for a sloping one the difference in y is not the distance.
    double d = l.ltan == 100001.0 ? k.center.x - l.laxe : k.center.y - l.laxe;
    EXPECT_NEAR(std::fabs(d), k.radius, tol);
}

TEST_F(KernelTest, TangencyCodesFromKeywordsAndPositions) {
    EXPECT_EQ(TangencyCode(18, 11), 6);
    EXPECT_EQ(TangencyCode(11, 18), 9);
    EXPECT_EQ(TangencyCode(0, 10), -1);
    CIRCLE big{{0, 0}, 5};
    CIRCLE small{{1, 0}, 1};
    // The result is 1 when the first circle contains the second, 2 when it is the other way round
    // and 0 when they lie apart.
    EXPECT_EQ(CircleRelation(big, small), 1);
    EXPECT_EQ(CircleRelation(small, big), 2);
    EXPECT_EQ(CircleRelation(CIRCLE{{0, 0}, 1}, CIRCLE{{5, 0}, 1}), 0);
    CIRCLE a{{-1, 0}, 2};
    CIRCLE b{{1, 0}, 2};
    // The three points lie outside both circles, inside b alone and inside both, which gives 0, 8
    // and 12.
    EXPECT_EQ(TangencyCodeForPoint(a, b, G_POINT{0, 5}), 0);
    EXPECT_EQ(TangencyCodeForPoint(a, b, G_POINT{2, 0}), 8);
    EXPECT_EQ(TangencyCodeForPoint(a, b, G_POINT{0, 0}), 12);
    EXPECT_EQ(TangencyCodeAuto(a, b, G_POINT{1, 0}, 0.5), 1);
    EXPECT_EQ(TangencyCodeAuto(a, b, G_POINT{0.5, 0}, 0.5), 2 + 8);
}

TEST_F(KernelTest, TangencyCodeAdjustFollowsHowTheCirclesLie) {
    CIRCLE apart1{{0, 0}, 1};
    CIRCLE apart2{{10, 0}, 1};
    CIRCLE big{{0, 0}, 5};
    CIRCLE small{{1, 0}, 1};
    // Code 0 gives way to the position: it stays for circles that lie apart, and becomes 1 or 4
    // depending on which circle contains the other. A code that does not suit the position is
    // replaced, as 5 and 3 are for separate circles, while 10 is kept.
    EXPECT_EQ(TangencyCodeAdjust(apart1, apart2, 0), 0);
    EXPECT_EQ(TangencyCodeAdjust(big, small, 0), 1);
    EXPECT_EQ(TangencyCodeAdjust(small, big, 0), 4);
    EXPECT_EQ(TangencyCodeAdjust(apart1, apart2, 5), 0);
    EXPECT_EQ(TangencyCodeAdjust(apart1, apart2, 10), 10);
    EXPECT_EQ(TangencyCodeAdjust(big, small, 9), 9);
    EXPECT_EQ(TangencyCodeAdjust(small, big, 9), 4);
    EXPECT_EQ(TangencyCodeAdjust(apart1, apart2, 3), 0);
}

TEST_F(KernelTest, CircleCentreCircleEnclosesOrTouches) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 1};
    // The centre is 3 from the middle of c. Touching from outside gives 3 - 1 = 2, and enclosing c
    // gives 3 + 1 = 4.
    CircleCentreCircle(out, c, G_POINT{3, 0}, 0);
    EXPECT_NEAR(out.radius, 2.0, 1e-12);
    CircleCentreCircle(out, c, G_POINT{3, 0}, 10);
    EXPECT_NEAR(out.radius, 4.0, 1e-12);
}

TEST_F(KernelTest, CircleCentreOnLineCircleRadiusChoosesByHintOrSide) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 1};
    G_POINT hint{5, 5};
    // The centre lies on y = 1 at distance 1 + 1 = 2 from the origin, so x is √3 or -√3. Without a
    // hint, side 8 takes the right one and side 9 the left. A line at height 9 is out of reach and
    // gives 0.
    EXPECT_EQ(CircleCentreOnLineCircleRadius(out, c, LINE{0.0, 1.0}, &hint, 1.0, 10, 0), 2);
    ExpectPoint(out.center, std::sqrt(3.0), 1, 1e-9);
    EXPECT_EQ(CircleCentreOnLineCircleRadius(out, c, LINE{0.0, 1.0}, nullptr, 1.0, 10, 8), 2);
    EXPECT_GT(out.center.x, 0.0);
    EXPECT_EQ(CircleCentreOnLineCircleRadius(out, c, LINE{0.0, 1.0}, nullptr, 1.0, 10, 9), 2);
    EXPECT_LT(out.center.x, 0.0);
    EXPECT_EQ(CircleCentreOnLineCircleRadius(out, c, LINE{0.0, 9.0}, &hint, 1.0, 10, 0), 0);
}

TEST_F(KernelTest, CircleCircleLineRadiusTouchesBoth) {
    CIRCLE out{};
    CIRCLE c{{0, 3}, 1};
    G_POINT hint{5, 0};
    ASSERT_GT(CircleCircleLineRadius(out, c, kXAxis, &hint, 2.0, 10, 0), 0);
    ExpectOutside(out, c);
    ExpectOnLine(out, kXAxis);
    EXPECT_GT(out.center.x, 0.0);
}

TEST_F(KernelTest, CircleOnCircleLineRadiusPutsTheCentreOnTheCircle) {
    CIRCLE out{};
    CIRCLE c{{0, 0}, 2};
    // To touch y = -2 with radius 1, the centre must be at height -1 or -3, and only -1 meets the
    // circle of radius 2.
    ASSERT_GT(CircleOnCircleLineRadius(out, c, LINE{0.0, -2.0}, G_POINT{5, 0}, 1.0), 0);
    ExpectPoint(out.center, std::sqrt(3.0), -1, 1e-9);
}

TEST_F(KernelTest, CircleTwoCirclesRadiusPicksBySide) {
    CIRCLE out{};
    CIRCLE a{{-3, 0}, 1};
    CIRCLE b{{3, 0}, 1};
    // The centre is 4 + 1 = 5 from both centres, which lie 3 to each side of the y axis, so its
    // height is 4 or -4; side 8 takes the lower one. With radius 1 it would need to be 2 from
    // both, but they are 6 apart.
    EXPECT_EQ(CircleTwoCirclesRadius(out, a, b, nullptr, 4.0, 0, 8), 2);
    ExpectPoint(out.center, 0, -4, 1e-9);
    EXPECT_EQ(CircleTwoCirclesRadius(out, a, b, nullptr, 4.0, 0, 9), 2);
    ExpectPoint(out.center, 0, 4, 1e-9);
    EXPECT_EQ(CircleTwoCirclesRadius(out, a, b, nullptr, 1.0, 0, 8), 0);
    // Enveloping both: radius 5 about the origin, hint-derived code.
    G_POINT hint{0, 0};
    // Passing -1 leaves the code to be derived from the hint. Enclosing a circle of radius 1 puts
    // the centre 5 - 1 = 4 away from it, hence at √7 above or below the x axis.
    EXPECT_GT(CircleTwoCirclesRadius(out, a, b, &hint, 5.0, -1, 0), 0);
    EXPECT_NEAR(Gap(out, a), 4.0, 1e-9);
}

TEST_F(KernelTest, CircleTwoCirclesLineTouchesAllThree) {
    CIRCLE out{};
    CIRCLE a{{-3, 2}, 1};
    CIRCLE b{{3, 2}, 1};
    ASSERT_GT(CircleTwoCirclesLine(out, a, b, kXAxis), 0);
    ExpectPoint(out.center, 0, 2, 1e-9);
    EXPECT_NEAR(out.radius, 2.0, 1e-9);
    CIRCLE c{{4, 3}, 2};
    ASSERT_GT(CircleTwoCirclesLine(out, a, c, kXAxis), 0);
    ExpectOutside(out, a);
    ExpectOutside(out, c);
    ExpectOnLine(out, kXAxis);
}

TEST_F(KernelTest, CircleThreeCirclesTouchesAllThreeOrFails) {
    CIRCLE out{};
    CIRCLE a{{0, 0}, 1};
    CIRCLE b{{10, 0}, 2};
    CIRCLE c{{4, 8}, 3};
    ASSERT_TRUE(CircleThreeCircles(out, a, b, c));
    EXPECT_NEAR(Gap(out, a) - a.radius, out.radius, 1e-6);
    EXPECT_NEAR(Gap(out, b) - b.radius, out.radius, 1e-6);
    EXPECT_NEAR(Gap(out, c) - c.radius, out.radius, 1e-6);
    // With equal radii the centre is equally far from all three centres, so it is their
    // circumcentre.
    CIRCLE equal{{10, 0}, 1};
    CIRCLE third{{4, 8}, 1};
    ASSERT_TRUE(CircleThreeCircles(out, a, equal, third));
    EXPECT_NEAR(Gap(out, equal) - 1, out.radius, 1e-6);
    EXPECT_NEAR(Gap(out, third) - 1, out.radius, 1e-6);
    // Equal circles in a row have no such point, since no point is equally far from three points
    // on one line.
    EXPECT_FALSE(CircleThreeCircles(out, a, CIRCLE{{5, 0}, 1}, CIRCLE{{10, 0}, 1}));
}

TEST_F(KernelTest, CircleCentreOnLineCircleLineChoosesTheFamilyByKind) {
    CIRCLE out{};
    CIRCLE c{{0, 3}, 1};
    G_POINT low{0, 1};
    G_POINT high{0, 2.2};
    // On the y axis two circles touch both the x axis and c: one below c with radius 1, and one
    // around c with radius 2. With kind 0 the point picks the nearer one; kind 10 gives the outer
    // touch even with the high point.
    ASSERT_TRUE(CircleCentreOnLineCircleLine(out, c, kXAxis, kYAxis, &low, 0, 0));
    ExpectPoint(out.center, 0, 1, 1e-9);
    EXPECT_NEAR(out.radius, 1.0, 1e-9);
    ASSERT_TRUE(CircleCentreOnLineCircleLine(out, c, kXAxis, kYAxis, &high, 0, 0));
    ExpectPoint(out.center, 0, 2, 1e-9);
    EXPECT_NEAR(out.radius, 2.0, 1e-9);
    ASSERT_TRUE(CircleCentreOnLineCircleLine(out, c, kXAxis, kYAxis, &high, 10, 0));
    ExpectPoint(out.center, 0, 1, 1e-9);
}

TEST_F(KernelTest, CircleCircleTwoLinesSitsOnTheBisector) {
    CIRCLE out{};
    CIRCLE c{{6, 6}, 1};
    G_POINT hint{1, 1};
    ASSERT_TRUE(CircleCircleTwoLines(out, c, kXAxis, kYAxis, &hint, 10));
    EXPECT_NEAR(out.center.x, out.center.y, 1e-9);
    ExpectOnLine(out, kXAxis);
    ExpectOutside(out, c);
}

TEST_F(KernelTest, CircleCircleTwoLinesPointsTouchesAll) {
    CIRCLE out{};
    CIRCLE c{{6, 6}, 1};
    ASSERT_TRUE(CircleCircleTwoLinesPoints(out, c, kXAxis, kYAxis, G_POINT{1, 0.5}, G_POINT{0.5, 1},
                                           nullptr));
    ExpectOnLine(out, kXAxis);
    ExpectOnLine(out, kYAxis);
    ExpectOutside(out, c);
    // A second circle beyond c, with a radius of about 22.9, also touches all three from outside;
    // this bound rules it out.
    EXPECT_LT(out.radius, 5.0);
}

TEST_F(KernelTest, CircleCentreOnLineTwoCirclesMeetsTheConic) {
    CIRCLE out{};
    CIRCLE a{{-3, 0}, 1};
    CIRCLE b{{3, 0}, 2};
    ASSERT_TRUE(CircleCentreOnLineTwoCircles(out, a, b, kXAxis, G_POINT{0, 0}, 0));
    // The gap between the circles on the axis runs from -2 to 1, so its middle is -0.5 and half
    // its width is 1.5.
    ExpectPoint(out.center, -0.5, 0, 1e-9);
    EXPECT_NEAR(out.radius, 1.5, 1e-9);
    // A vertical line across the hyperbola's branch.
    ASSERT_TRUE(CircleCentreOnLineTwoCircles(out, a, b, Vertical(-2), G_POINT{0, 20}, 0));
    // The centre is 1 farther from b than from a, because the radii are 2 and 1. On x = -2 the
    // squared distances differ by 24, so they are 11.5 and 12.5; this gives y² = 11.5² - 1 =
    // 131.25 and the radius 11.5 - 1 = 10.5. The hint at y = 20 takes the upper solution.
    ExpectPoint(out.center, -2, std::sqrt(131.25), 1e-9);
    EXPECT_NEAR(out.radius, 10.5, 1e-9);
}

} // namespace

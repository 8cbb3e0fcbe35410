/*
 * Checks a point through construction, comparison, arithmetic, moves, rotations, mirrors and its
 * relation to lines. Most operations change the point in place, so later expectations in a test
 * often start from the result of an earlier call. The static type of an operand matters: two
 * g_point values compare by coordinates, while a geobject reference selects an incidence test or
 * an assignment from an object of any class. Angles are in radians.
 */
#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectAt(g_point& p, double x, double y, double tol = 1e-12) {
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
}

TEST(GPoint, ConstructionSetsTypeAndCoordinates) {
    g_point origin;
    EXPECT_EQ(origin.type, GEO_POINT);
    ExpectAt(origin, 0, 0);

    g_point a(1.5, -2.0);
    ExpectAt(a, 1.5, -2.0);
    g_point copy(a);
    EXPECT_EQ(copy.type, GEO_POINT);
    ExpectAt(copy, 1.5, -2.0);

    g_point from_record(G_POINT{3.0, 4.0});
    ExpectAt(from_record, 3.0, 4.0);

    g_point b(3.0, 6.0);
    // The two-point constructor gives the midpoint: (1.5 + 3) / 2 = 2.25 and (-2 + 6) / 2 = 2.
    g_point mid(a, b);
    ExpectAt(mid, 2.25, 2.0);
}

// Both answers are listed because != is not the negation of ==: at the threshold itself each is
// false.
struct EqualityCase {
    double dx;
    double dy;
    bool equal;
    bool different;
};

class GPointEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(GPointEquality, ComparesEachCoordinateStrictly) {
    const EqualityCase& c = GetParam();
    g_point p(0, 0);
    g_point q(c.dx, c.dy);
    EXPECT_EQ(p == q, c.equal);
    EXPECT_EQ(p != q, c.different);
}

INSTANTIATE_TEST_SUITE_P(Table, GPointEquality,
                         ::testing::Values(EqualityCase{0.0099, -0.0099, true, false},
                                           EqualityCase{0.02, 0.0, false, true},
                                           EqualityCase{0.0, -0.02, false, true},
                                           // Exactly GeoSnap apart in x: neither.
                                           EqualityCase{0.009999999776482582, 0.0, false, false}));

TEST(GPoint, LessThanIsExactInBothCoordinates) {
    g_point p(0, 0);
    g_point q(1, 1);
    g_point r(1, 0);
    EXPECT_TRUE(p < q);
    EXPECT_FALSE(p < r);
    EXPECT_FALSE(q < p);
}

TEST(GPoint, ArithmeticAndLength) {
    g_point p(3, 4);
    g_point q(2, -1);
    EXPECT_DOUBLE_EQ(p * q, 2.0);
    EXPECT_DOUBLE_EQ(p.dist(), 5.0);
    g_point scaled = p * 2.0;
    ExpectAt(scaled, 6, 8);
    p *= -1.0;
    ExpectAt(p, -3, -4);
}

TEST(GPoint, MovesTranslateAndSubtract) {
    g_point p(5, 5);
    g_point by(1, 2);
    EXPECT_EQ(p.move(by), &p);
    ExpectAt(p, 4, 3); // the argument becomes the new origin

    // The overload with two numbers adds them, (4 + 1.5, 3 - 3), where the overload with a point
    // subtracts.
    p.move(1.5, -3.0);
    ExpectAt(p, 5.5, 0.0);

    g_point untouched(2, 3);
    EXPECT_EQ(untouched.offset(7.0), &untouched);
    ExpectAt(untouched, 2, 3);
}

TEST(GPoint, ScalesAboutTheOrigin) {
    g_point p(2, -3);
    p.scale(2.0, 0.5);
    ExpectAt(p, 4, -1.5);
    p.scale(-2.0);
    ExpectAt(p, -8, 3);
}

TEST(GPoint, RotatesCounterClockwiseAboutACentre) {
    g_point p(1, 0);
    g_point centre(1, 1);
    // Seen from (1, 1) the point lies at (0, -1); a quarter turn takes that to (1, 0), hence (2,
    // 1).
    p.rotate(centre, std::numbers::pi / 2);
    ExpectAt(p, 2, 1);

    g_point q(1, 0);
    q.rotate(std::numbers::pi / 2, centre);
    ExpectAt(q, 2, 1);

    g_point about_origin(1, 0);
    about_origin.rotate(std::numbers::pi / 2);
    ExpectAt(about_origin, 0, 1);
}

TEST(GPoint, RotationByRadiansWrapsTheAngleFirst) {
    g_point origin(0, 0);
    g_point a(2, 1);
    g_point b(2, 1);
    a.rotate(origin, 7.0);
    b.rotate(origin, 7.0 - 2 * std::numbers::pi);
    ExpectAt(a, b.x(), b.y(), 1e-9);
}

TEST(GPoint, MirrorsThroughAPointAndInALineThroughTwoPoints) {
    g_point p(1, 2);
    g_point centre(3, 3);
    p.mirror(centre);
    ExpectAt(p, 5, 4);

    g_point q(1, 0);
    g_point a(0, 0);
    g_point b(1, 1);
    q.mirror(a, b);
    ExpectAt(q, 0, 1);

    g_point r(1, 0);
    g_point vertical_a(3, 0);
    g_point vertical_b(3, 5);
    r.mirror(vertical_a, vertical_b);
    ExpectAt(r, 5, 0);

    // Two coinciding points define no line: nothing changes.
    g_point s(1, 2);
    s.mirror(a, a);
    ExpectAt(s, 1, 2);
}

TEST(GPoint, TransformMovesThenTurnsClockwise) {
    g_point p(1, 0);
    g_point centre(0, 0);
    // The arguments are a shift, a centre, then the cosine and sine of the angle; the turn runs
    // opposite to that of rotate.
    p.Transform(0, 0, centre, std::cos(std::numbers::pi / 2), std::sin(std::numbers::pi / 2));
    ExpectAt(p, 0, -1);

    g_point q(1, 1);
    g_point c(1, 0);
    q.Transform(1, 0, c, 1.0, 0.0);
    ExpectAt(q, 2, 1);
}

TEST(GPoint, AssignmentFromAnotherPointObject) {
    g_point p(1, 1);
    g_point q(4, 5);
    geobject& other = q;
    EXPECT_TRUE(p = other);
    ExpectAt(p, 4, 5);
}

TEST(GPoint, IncidenceWithAnotherPointIsNotEquality) {
    g_point p(1, 1);
    g_point q(1, 1);
    const geobject& other = q;
    EXPECT_FALSE(p == other);
    EXPECT_TRUE(p != other);
    EXPECT_DOUBLE_EQ(p.position(q), 0.0);
}

TEST(GPoint, PointsOfALine) {
    // A slope this large stands for an upright line, and the second number is then its x, here x =
    // 3, not its y intercept.
    line vertical(100001.0, 3);
    g_point p(1, 1);
    g_point up(vertical, p, 2);
    ExpectAt(up, 1, 3);
    line falling(-1, 0);
    g_point origin;
    g_point along(falling, origin, std::sqrt(2.0));
    ExpectAt(along, 1, -1);
    // Only the direction of the line counts: p lies 3 below it, and the step of 2 still starts
    // from p.
    line level(0, 4);
    g_point right(level, p, 2);
    ExpectAt(right, 3, 1);

    g_point on_vertical(vertical);
    ExpectAt(on_vertical, 3, 0);
    line steep(2000, 5);
    // Slope 2000 is not yet upright, so the point is taken where the line meets x = 0; the upright
    // line above gave its point at y = 0.
    g_point on_steep(steep);
    ExpectAt(on_steep, 0, 5);
}

TEST(GPoint, FootOnALineAndIncidence) {
    line diagonal(1, 0);
    g_point p(0, 2);
    p = diagonal;
    ExpectAt(p, 1, 1);

    g_point q(4, 0);
    geobject& as_object = diagonal;
    EXPECT_TRUE(q = as_object);
    ExpectAt(q, 2, 2);

    const geobject& l = diagonal;
    // Measured square to the line, 0.005 in y is about 0.0035 and 0.02 is about 0.014, on either
    // side of a snap distance near 0.01.
    g_point on(1, 1.005);
    g_point off(1, 1.02);
    EXPECT_TRUE(on == l);
    EXPECT_FALSE(off == l);
    EXPECT_TRUE(off != l);
}

TEST(GPoint, MirrorsInALine) {
    g_point p(1, 2);
    line axis(0, 0);
    p.mirror(axis);
    ExpectAt(p, 1, -2);
    line vertical(100001.0, 3);
    g_point q(1, 5);
    q.mirror(vertical);
    ExpectAt(q, 5, 5);
}

TEST(GPoint, ClosestPointSlotAlwaysAnswersTheOrigin) {
    g_point p(3, 4);
    geobject& o = p;
    G_POINT closest = o.GetClosestPoint(G_POINT{3, 4});
    EXPECT_EQ(closest.x, 0.0);
    EXPECT_EQ(closest.y, 0.0);
}

} // namespace

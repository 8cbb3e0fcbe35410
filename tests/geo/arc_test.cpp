/*
 * Checks that an arc is built, measured, compared and transformed correctly, reading the stored
 * centre, radius and two angles directly through a local ExpectArc. Simple operations get a test
 * each, while the transforms run from a table in which each row holds a callable and the record
 * expected afterwards. Modifying calls are also checked to return the object they were called on,
 * so a change must keep both the stored values and that identity.
 */
#include "shape_expect.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Falls about 4e-13 short of agreeing with 2 pi in a double, far more than the 4 ULPs that
// EXPECT_DOUBLE_EQ allows, so putting 2 * std::numbers::pi here would break the perimeter checks.
const double kFullTurn = 6.28318530718;

// Angles are compared as stored, with no wrapping: pi and -pi point the same way but do not match
// here. Expected values must therefore be given in the range the arc really keeps.
void ExpectArc(const arc& a, double cx, double cy, double r, double start, double end,
               double tol = 1e-12) {
    EXPECT_EQ(a.type, GEO_ARC);
    EXPECT_NEAR(a.rec.cir.center.x, cx, tol);
    EXPECT_NEAR(a.rec.cir.center.y, cy, tol);
    EXPECT_NEAR(a.rec.cir.radius, r, tol);
    EXPECT_NEAR(a.rec.start, start, tol);
    EXPECT_NEAR(a.rec.end, end, tol);
}

using Arc = GeoShapeTest;

TEST_F(Arc, FromACentreAndTwoPoints) {
    ExpectArc(arc(), 0, 0, 0, 0, 0);
    g_point c(1, 1);
    g_point p(3, 1);
    g_point q(1, 4);
    // The radius comes from the first point, 2 away from the centre; q is 3 away and supplies only
    // the end direction, pi / 2.
    arc a(c, p, q);
    ExpectArc(a, 1, 1, 2, 0, std::numbers::pi / 2);
    ExpectArc(arc(a), 1, 1, 2, 0, std::numbers::pi / 2);

    // A point at the centre gives the direction 0.
    g_point left(-1, 1);
    // Start and end swap roles with the test above: left gives direction pi and radius 2, and the
    // centre itself stands in for the end point.
    EXPECT_EQ(a.move(c, left, c), &a);
    ExpectArc(a, 1, 1, 2, std::numbers::pi, 0);
    arc assigned;
    assigned = a;
    ExpectArc(assigned, 1, 1, 2, std::numbers::pi, 0);
    // The point without a direction must not have raised an error on the way.
    EXPECT_EQ(GeoError(), 0);
}

TEST_F(Arc, PointsAndMeasures) {
    arc a = ArcOf(1, 1, 2, 0, std::numbers::pi / 2);
    EXPECT_EQ(a.rad(), 2);
    g_point centre = a.center();
    g_point s = a.start();
    g_point e = a.end();
    EXPECT_EQ(centre.x(), 1);
    EXPECT_NEAR(s.x(), 3, 1e-12);
    EXPECT_NEAR(s.y(), 1, 1e-12);
    EXPECT_NEAR(e.x(), 1, 1e-12);
    EXPECT_NEAR(e.y(), 3, 1e-12);
    // Radius 2 times a range of pi / 2 gives pi.
    EXPECT_DOUBLE_EQ(a.perimeter(), std::numbers::pi);

    // Equal start and end make a full turn.
    g_point c(0, 0);
    g_point p(0, 3);
    arc full(c, p, p);
    EXPECT_DOUBLE_EQ(full.perimeter(), 3 * kFullTurn);
}

TEST_F(Arc, NegationTakesTheComplement) {
    arc a = ArcOf(0, 0, 1, 0, std::numbers::pi / 2);
    // Unary minus changes its operand and returns it, unlike the usual arithmetic meaning; the two
    // angles trade places.
    EXPECT_EQ(&-a, &a);
    ExpectArc(a, 0, 0, 1, std::numbers::pi / 2, 0);
    // The range is now 0 - pi / 2, which is negative, so one full turn is added to give 3 pi / 2.
    EXPECT_DOUBLE_EQ(a.perimeter(), kFullTurn - std::numbers::pi / 2);
}

TEST_F(Arc, AssignmentsOfCentreAndRadius) {
    arc a = ArcOf(1, 1, 2, 0, 1);
    g_point c(4, 5);
    EXPECT_EQ(&(a = c), &a);
    ExpectArc(a, 4, 5, 2, 0, 1);
    // A number replaces the radius by its absolute value, and centre and angles stay.
    EXPECT_EQ(&(a = -3.0), &a);
    ExpectArc(a, 4, 5, 3, 0, 1);
}

TEST_F(Arc, EqualityComparesTheStoredAngles) {
    arc a = ArcOf(0, 0, 1, -std::numbers::pi, 0);
    arc b = ArcOf(0, 0, 1, std::numbers::pi, 0);
    // Each stored value is off by 0.005 and still counts as equal, whereas a and b differ by 2 pi
    // in start alone and do not.
    arc near = ArcOf(0.005, 0, 1.005, -std::numbers::pi + 0.005, 0.005);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == near);
    EXPECT_FALSE(a != near);
}

TEST_F(Arc, EqualityWithACircleIgnoresTheAngles) {
    arc a = ArcOf(1, 2, 3, 0.5, 1);
    circle same(3, g_point(1, 2.005));
    // A radius difference of 0.02 is beyond the tolerance that lets the 0.005 shift of the centre
    // above pass.
    circle bigger(3.02, g_point(1, 2));
    EXPECT_TRUE(a == same);
    EXPECT_FALSE(a != same);
    EXPECT_FALSE(a == bigger);
    EXPECT_TRUE(a != bigger);
}

struct ArcTransformCase {
    const char* name;
    // Returns the pointer that the transform itself returned, so the test can compare it with the
    // address of the arc.
    std::function<geobject*(arc&)> apply;
    double cx;
    double cy;
    double r;
    double start;
    double end;
};

class ArcTransform : public Arc, public ::testing::WithParamInterface<ArcTransformCase> {};

// Every transform starts from the quarter of radius 2 about (1, 0) from 0 to pi / 2.
TEST_P(ArcTransform, MovesTheCentreAndTurnsTheRange) {
    const ArcTransformCase& c = GetParam();
    arc a = ArcOf(1, 0, 2, 0, std::numbers::pi / 2);
    EXPECT_EQ(c.apply(a), &a);
    ExpectArc(a, c.cx, c.cy, c.r, c.start, c.end);
}

// Scaling by 2 and 4 moves the centre by each factor but multiplies the radius by their mean, 3,
// because an arc cannot become an ellipse; zero factors leave the arc as it was.
INSTANTIATE_TEST_SUITE_P(
    Arc, ArcTransform,
    ::testing::Values(ArcTransformCase{"offset", [](arc& a) { return a.offset(1); }, 1, 0, 3, 0,
                                       std::numbers::pi / 2},
                      ArcTransformCase{"scaleEachAxis", [](arc& a) { return a.scale(2, 4); }, 2, 0,
                                       6, 0, std::numbers::pi / 2},
                      ArcTransformCase{"scaleByZero", [](arc& a) { return a.scale(0, 0); }, 1, 0, 2,
                                       0, std::numbers::pi / 2},
                      ArcTransformCase{"scale", [](arc& a) { return a.scale(3); }, 3, 0, 6, 0,
                                       std::numbers::pi / 2},
                      ArcTransformCase{"moveBy", [](arc& a) { return a.move(1.0, 2.0); }, 2, 2, 2,
                                       0, std::numbers::pi / 2},
                      ArcTransformCase{"moveOriginTo",
                                       [](arc& a) {
                                           // The given point becomes the new origin, so it is
                                           // subtracted: (1, 0) - (1, 1) = (0, -1).
                                           g_point p(1, 1);
                                           return a.move(p);
                                       },
                                       0, -1, 2, 0, std::numbers::pi / 2},
                      // 3 pi / 2 is wrapped to -pi / 2 first.
                      ArcTransformCase{
                          "rotateAboutCentre",
                          [](arc& a) { return a.rotate(origin, 3 * std::numbers::pi / 2); }, 0, -1,
                          2, -std::numbers::pi / 2, 0},
                      ArcTransformCase{"rotateByAngleFirst",
                                       [](arc& a) { return a.rotate(std::numbers::pi, origin); },
                                       -1, 0, 2, std::numbers::pi, -std::numbers::pi / 2},
                      ArcTransformCase{"mirrorInLevelLine",
                                       [](arc& a) {
                                           // Mirroring negates the angles and also swaps them, so
                                           // that the arc still runs from start to end in the same
                                           // sense: 0 to pi / 2 becomes -pi / 2 to 0.
                                           line level(0, 0);
                                           return a.mirror(level);
                                       },
                                       1, 0, 2, -std::numbers::pi / 2, 0},
                      ArcTransformCase{"mirrorInVerticalLine",
                                       [](arc& a) {
                                           // Here an angle t becomes pi - t, again with the ends
                                           // swapped, giving pi / 2 to pi.
                                           line vertical(100001.0, 0);
                                           return a.mirror(vertical);
                                       },
                                       -1, 0, 2, std::numbers::pi / 2, std::numbers::pi},
                      ArcTransformCase{"mirrorInTwoPoints",
                                       [](arc& a) {
                                           g_point q(0, 1);
                                           return a.mirror(origin, q);
                                       },
                                       -1, 0, 2, std::numbers::pi / 2, std::numbers::pi},
                      ArcTransformCase{"mirrorInPoint", [](arc& a) { return a.mirror(origin); }, -1,
                                       0, 2, std::numbers::pi, -std::numbers::pi / 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Checks a ray on its own: how it is built and copied, how its direction is wrapped into one turn,
 * when two rays count as equal, and what the transforms do to origin and direction. Equality and
 * transforms run as tables of cases, the latter from one common starting ray, with ExpectRay
 * comparing type, origin and direction. Directions are in radians, and expected values are given
 * in wrapped form.
 */
#include "shape_expect.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Two pi rounded to eleven decimals. The exact comparison below holds with this very value; 2 *
// std::numbers::pi differs from it by about 4e-13, which the default tolerance of ExpectRay would
// still let through.
const double kFullTurn = 6.28318530718;

void ExpectRay(const ray& r, double x, double y, double direction, double tol = 1e-12) {
    EXPECT_EQ(r.type, GEO_RAY);
    EXPECT_NEAR(r.origin.x, x, tol);
    EXPECT_NEAR(r.origin.y, y, tol);
    EXPECT_NEAR(r.direction, direction, tol);
}

using Ray = GeoShapeTest;

TEST_F(Ray, ConstructionWrapsTheDirection) {
    ExpectRay(ray(), 0, 0, 0);
    g_point p(1, 2);
    ray r(4, p);
    // 4 lies beyond pi, so one full turn is taken off and about -2.283 remains. The check is
    // exact, so it pins the constant used for wrapping as well.
    EXPECT_EQ(r.direction, 4 - kFullTurn);
    ExpectRay(r, 1, 2, 4 - kFullTurn);
    // The constructor takes the arguments in either order. Here -4 lies below -pi and gains a
    // turn, giving about 2.283.
    ExpectRay(ray(p, -4), 1, 2, kFullTurn - 4);
    ExpectRay(ray(r), 1, 2, 4 - kFullTurn);
    ray assigned;
    assigned = r;
    ExpectRay(assigned, 1, 2, 4 - kFullTurn);
}

// The bisector halves the short turn from start to end, so that of a range wider than pi points
// away from the arc.
TEST_F(Ray, FromAnArcAlongItsBisector) {
    ARC quarter{{{1, 1}, 2}, 0, std::numbers::pi / 2};
    arc a(quarter);
    ExpectRay(ray(a), 1, 1, std::numbers::pi / 4);
    // The short turn from 0 to 3 * pi / 2 goes backwards to -pi / 2, and half of it is -pi / 4.
    // The middle of the arc itself lies at 3 * pi / 4, exactly opposite.
    ARC wide{{{1, 1}, 2}, 0, 3 * std::numbers::pi / 2};
    arc b(wide);
    ExpectRay(ray(b), 1, 1, -std::numbers::pi / 4);
}

struct RayEqualityCase {
    double dx;
    double dy;
    // Added to the direction 0.5, in radians.
    double turn;
    bool equal;
};

class RayEquality : public Ray, public ::testing::WithParamInterface<RayEqualityCase> {};

// Directions too are compared with the distance tolerance.
TEST_P(RayEquality, WithinGeoSnap) {
    const RayEqualityCase& c = GetParam();
    g_point p(1, 1);
    g_point q(1 + c.dx, 1 + c.dy);
    ray r(p, 0.5);
    ray s(q, 0.5 + c.turn);
    EXPECT_EQ(r == s, c.equal);
    // Checked on its own so that the two operators can't drift apart.
    EXPECT_EQ(r != s, !c.equal);
}

INSTANTIATE_TEST_SUITE_P(Ray, RayEquality,
                         ::testing::Values(RayEqualityCase{0, 0, 0.005, true},
                                           RayEqualityCase{0, 0, 0.02, false},
                                           RayEqualityCase{0.005, -0.005, 0, true},
                                           RayEqualityCase{0, 0.02, 0, false}));

struct RayTransformCase {
    const char* name;
    std::function<geobject*(ray&)> apply;
    G_POINT origin;
    double direction;
};

class RayTransform : public Ray, public ::testing::WithParamInterface<RayTransformCase> {};

// Every transform starts from the ray at (1, 0) in the direction pi / 4.
TEST_P(RayTransform, MovesTheOriginAndTurnsTheDirection) {
    const RayTransformCase& c = GetParam();
    g_point start(1, 0);
    ray r(start, std::numbers::pi / 4);
    // A transform changes the ray in place and returns that same object, also where nothing moves.
    EXPECT_EQ(c.apply(r), &r);
    ExpectRay(r, c.origin.x, c.origin.y, c.direction);
}

// The right side of pi / 4 is -pi / 4, so an offset of sqrt(2) adds (1, -1) to (1, 0). Scaling by
// (1, 2) turns the direction vector (1, 1) into (1, 2), hence atan(2). Scaling by zero leaves no
// vector to take a direction from, and the old one is kept. Rotating by 3 * pi / 2 gives 7 * pi /
// 4, which wraps to -pi / 4.
INSTANTIATE_TEST_SUITE_P(
    Ray, RayTransform,
    ::testing::Values(
        RayTransformCase{"offsetToTheRight",
                         [](ray& r) { return r.offset(std::sqrt(2.0)); },
                         {2, -1},
                         std::numbers::pi / 4},
        RayTransformCase{
            "scaleEachAxis", [](ray& r) { return r.scale(1, 2); }, {1, 0}, std::atan(2.0)},
        RayTransformCase{
            "scaleByZero", [](ray& r) { return r.scale(0, 0); }, {0, 0}, std::numbers::pi / 4},
        RayTransformCase{"scale", [](ray& r) { return r.scale(3); }, {3, 0}, std::numbers::pi / 4},
        RayTransformCase{
            "moveBy", [](ray& r) { return r.move(1.0, 2.0); }, {2, 2}, std::numbers::pi / 4},
        RayTransformCase{"moveOriginTo",
                         [](ray& r) {
                             // The given point becomes the new zero of the coordinates, so it is
                             // subtracted: (1, 0) - (1, 1) = (0, -1).
                             g_point p(1, 1);
                             return r.move(p);
                         },
                         {0, -1},
                         std::numbers::pi / 4},
        RayTransformCase{"rotateAboutCentre",
                         [](ray& r) { return r.rotate(origin, std::numbers::pi / 2); },
                         {0, 1},
                         3 * std::numbers::pi / 4},
        RayTransformCase{"rotateByAngleFirst",
                         [](ray& r) { return r.rotate(3 * std::numbers::pi / 2, origin); },
                         {0, -1},
                         -std::numbers::pi / 4},
        RayTransformCase{"mirrorInVerticalLine",
                         [](ray& r) {
                             // A slope this large stands for a vertical line, and the second
                             // number is then its x. Mirroring in a truly sloped line would turn
                             // the result by about 2e-5, far more than the tolerance allows.
                             line vertical(100001.0, 0);
                             return r.mirror(vertical);
                         },
                         {-1, 0},
                         3 * std::numbers::pi / 4},
        RayTransformCase{"mirrorInLevelLine",
                         [](ray& r) {
                             line level(0, 0);
                             return r.mirror(level);
                         },
                         {1, 0},
                         -std::numbers::pi / 4},
        RayTransformCase{"mirrorInItsOwnDirection",
                         [](ray& r) {
                             // The line y = x runs parallel to the ray, so the origin changes
                             // sides while the direction stays.
                             line diagonal(1, 0);
                             return r.mirror(diagonal);
                         },
                         {0, 1},
                         std::numbers::pi / 4},
        RayTransformCase{"mirrorInTwoPoints",
                         [](ray& r) {
                             g_point q(0, 1);
                             return r.mirror(origin, q);
                         },
                         {-1, 0},
                         3 * std::numbers::pi / 4},
        RayTransformCase{"mirrorInCoincidingPoints",
                         [](ray& r) {
                             // Points 0.001 apart define no mirror line, so the ray must stay as
                             // it was.
                             g_point q(0, 0.001);
                             return r.mirror(origin, q);
                         },
                         {1, 0},
                         std::numbers::pi / 4},
        RayTransformCase{"mirrorInPoint",
                         [](ray& r) { return r.mirror(origin); },
                         {-1, 0},
                         -3 * std::numbers::pi / 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ray, LiesNeitherInsideNorOutsideAnything) {
    g_point p(0, 0);
    ray r(p, 0.3);
    // The ray starts at the circle's centre and runs out through it, so it is neither wholly
    // inside nor wholly outside.
    circle around(5, g_point(0, 0));
    EXPECT_FALSE(r < around);
    EXPECT_FALSE(r > around);
}

} // namespace

/*
 * Checks what a ray takes over from a geolist, by assignment and by construction. The
 * parameterised test gives each case the same known ray, lets the case join its operands with
 * operator & and assign the list, and then compares the returned flag, the GeoError code and the
 * ray's three values with the expected ones. GeoError is state shared between tests, so it is
 * cleared before and after a case. A separate test covers the constructor, where there is no
 * earlier ray whose values could remain.
 */
#include "list_fixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One construction: the list is built and assigned inside run; the ray starts at (9, 9) along 1,
// so that a failure that leaves it alone shows.
struct RayCase {
    const char* name;
    // Passes back the result of the assignment itself, which is nonzero on success. The operands
    // and the list are locals of the lambda, so they are still alive while the assignment reads
    // them.
    std::function<char(ray&)> run;
    double x, y, direction;
    // The expected GeoError code, 0 on success. In these cases 3 goes with a list whose cells
    // match no form, and 1 with a form that is known but whose points coincide where a direction
    // is needed.
    char error;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RayCase. The suite has no name generator and its tests are numbered, so this text is what tells
// the cases apart in a report.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayFromList : public ::testing::TestWithParam<RayCase> {
protected:
    // A code left by an earlier test would otherwise be taken for the result of this case.
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(RayFromList, GivesTheRayOrTheErrorCode) {
    const RayCase& c = GetParam();
    g_point start(9, 9);
    ray r(start, 1.0);
    char ok = c.run(r);
    // The flag and the code must agree: a nonzero result goes with code 0, and zero with any other
    // code. These are EXPECT checks, so a wrong flag doesn't hide a wrong code or a changed ray.
    EXPECT_EQ(ok != 0, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    EXPECT_NEAR(r.origin.x, c.x, 1e-9);
    EXPECT_NEAR(r.origin.y, c.y, 1e-9);
    EXPECT_NEAR(r.direction, c.direction, 1e-9);
}

line Through(double x0, double y0, double x1, double y1) {
    return line(g_point(x0, y0), g_point(x1, y1));
}

INSTANTIATE_TEST_SUITE_P(Cases, RayFromList,
                         ::testing::Values(RayCase{"PointAndAngle",
                                                   [](ray& r) {
                                                       g_point p(1, 2);
                                                       // With 'r' the value 0.5 arrives unchanged as the
                                                       // direction, in radians.
                                                       angle a(0.5, 'r');
                                                       geolist l = p & a;
                                                       return r = l;
                                                   },
                                                   1, 2, 0.5, 0},
                                           RayCase{"PointAndDegrees",
                                                   [](ray& r) {
                                                       g_point p(1, 2);
                                                       // A bare number after a point is read as degrees, so
                                                       // 90.0 becomes pi / 2.
                                                       geolist l = p & 90.0;
                                                       return r = l;
                                                   },
                                                   1, 2, std::numbers::pi / 2, 0},
                                           RayCase{"PointAndPointIsNoForm",
                                                   [](ray& r) {
                                                       // Two points could suggest a ray from p through q,
                                                       // but the pair is refused with code 3 and the ray
                                                       // keeps (9, 9) and 1.
                                                       g_point p(1, 2), q(3, 4);
                                                       geolist l = p & q;
                                                       return r = l;
                                                   },
                                                   9, 9, 1, 3},
                                           RayCase{"ArcCentreAtAFractionOfTheRange",
                                                   [](ray& r) {
                                                       ARC v{{{1, 1}, 2}, 0, std::numbers::pi / 2};
                                                       arc a(v);
                                                       // The number is a fraction of the angular range
                                                       // here, not degrees: 0.25 of 0 to pi / 2 is pi / 8.
                                                       // The origin is the centre (1, 1), not a point on
                                                       // the arc.
                                                       geolist l = a & 0.25;
                                                       return r = l;
                                                   },
                                                   1, 1, std::numbers::pi / 8, 0},
                                           RayCase{"ParallelToTheRight",
                                                   [](ray& r) {
                                                       g_point o(0, 0);
                                                       ray q(o, std::numbers::pi / 2);
                                                       // The ray points up, so its right side is +x and a
                                                       // distance of 2 moves the origin from (0, 0) to (2,
                                                       // 0). The direction stays.
                                                       geolist l = q & 2.0;
                                                       return r = l;
                                                   },
                                                   2, 0, std::numbers::pi / 2, 0},
                                           RayCase{"SameDirectionFromAPoint",
                                                   [](ray& r) {
                                                       g_point o(0, 0), p(3, 4);
                                                       ray q(o, -0.5);
                                                       geolist l = q & p;
                                                       return r = l;
                                                   },
                                                   3, 4, -0.5, 0},
                                           RayCase{"RayAndAngleIsNoForm",
                                                   [](ray& r) {
                                                       g_point o(0, 0);
                                                       ray q(o, -0.5);
                                                       angle a(0.5, 'r');
                                                       // An angle cell is not accepted in place of the
                                                       // distance, although a plain number after a ray is.
                                                       geolist l = q & a;
                                                       return r = l;
                                                   },
                                                   9, 9, 1, 3},
                                           RayCase{"BisectorOfTheCornerOfThreePoints",
                                                   [](ray& r) {
                                                       // The middle point is the corner and becomes the
                                                       // origin. Its arms run along 0 and pi / 2, which
                                                       // gives the bisector pi / 4.
                                                       g_point p0(2, 0), p1(0, 0), p2(0, 2);
                                                       geolist l = p0 & p1 & p2;
                                                       return r = l;
                                                   },
                                                   0, 0, std::numbers::pi / 4, 0},
                                           RayCase{"CornerWithCoincidentPointsFails",
                                                   [](ray& r) {
                                                       // The first arm has no length and so no direction to
                                                       // bisect.
                                                       g_point p0(0, 0), p1(0, 0), p2(0, 2);
                                                       geolist l = p0 & p1 & p2;
                                                       return r = l;
                                                   },
                                                   9, 9, 1, 1},
                                           RayCase{"BisectorOfTwoLinesBetweenTwoPoints",
                                                   [](ray& r) {
                                                       line x = Through(0, 0, 1, 0),
                                                            y = Through(0, 0, 0, 1);
                                                       // The lines cross at (0, 0) and form four corners;
                                                       // the points choose one. With a on the +x arm and b
                                                       // on the -y arm the bisector is -pi / 4.
                                                       g_point a(1, 0), b(0, -1);
                                                       geolist l = x & y & a & b;
                                                       return r = l;
                                                   },
                                                   0, 0, -std::numbers::pi / 4, 0},
                                           RayCase{"PointAtTheCrossingFails",
                                                   [](ray& r) {
                                                       line x = Through(0, 0, 1, 0),
                                                            y = Through(0, 0, 0, 1);
                                                       // Here a lies on the crossing itself and so picks no
                                                       // arm of the first line.
                                                       g_point a(0, 0), b(0, -1);
                                                       geolist l = x & y & a & b;
                                                       return r = l;
                                                   },
                                                   9, 9, 1, 1},
                                           RayCase{"FiveCellsAreNoForm",
                                                   [](ray& r) {
                                                       g_point p(1, 2);
                                                       // The first two cells alone would be a valid point
                                                       // and degrees, so this shows that surplus cells make
                                                       // the list fail rather than being ignored.
                                                       geolist l = p & 1.0 & 2.0 & 3.0 & 4.0;
                                                       return r = l;
                                                   },
                                                   9, 9, 1, 3}));

TEST(RayFromListConstructor, StartsAtTheOriginAlongZero) {
    GeoError() = 0;
    g_point p(1, 2);
    geolist l = p & 180.0;
    ray r(l);
    EXPECT_EQ(GeoError(), 0);
    // Directions pi and -pi are the same heading, so either sign is accepted for 180 degrees.
    EXPECT_NEAR(std::fabs(r.direction), std::numbers::pi, 1e-9);
    geolist empty;
    // The code must still be 0 before this construction, so that the 3 can be put down to the
    // empty list. The failed constructor still leaves defined values, all zero.
    ray z(empty);
    EXPECT_EQ(GeoError(), 3);
    EXPECT_EQ(z.origin.x, 0.0);
    EXPECT_EQ(z.origin.y, 0.0);
    EXPECT_EQ(z.direction, 0.0);
    // There is no fixture here to clear the code for the tests that follow.
    GeoError() = 0;
}

} // namespace

// Surfaces of revolution against the closed forms of the cylinder, cone and torus they make.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace nlib_test;

namespace {

// The segment from (2, 0, 0) to (3, 0, 4): turned about Z it is a frustum of a cone.
curve* slantedSegment(stacks* ws) {
    // Both weights are 1, so the radius grows linearly with height, from 2 at z = 0 to 3 at z = 4.
    // The tests rely on this as the closed form 2 + height / 4.
    return makeCurve(ws, 1, {weighted(2, 0, 0, 1), weighted(3, 0, 4, 1)}, {0, 0, 1, 1});
}

// The counts are 2k + 1 points for k quadratic arcs joined end to end: 3, 5, 7 and 9 points for 1,
// 2, 3 and 4 arcs.
struct TurnCase {
    double angle;
    long angularPoints;
};

class Revolution : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Revolution, TurnsEveryPointOfTheProfileAboutTheAxis) {
    const TurnCase turn = GetParam();
    Workspace ws;
    // The axis has length 2, so the routine must use its direction only.
    const point origin{0, 0, 0}, axis{0, 0, 2};
    surface* s = S_getsus(ws());
    ASSERT_EQ(N_cmsrev(slantedSegment(ws()), &origin, &axis, turn.angle, 2, s, ws()), NLIB_OK);
    long n = 0, m = 0;
    short p = 0, q = 0;
    U_surdeg(s, &p, &q);
    ASSERT_EQ(U_surbre(s, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              NLIB_OK);
    // Counts come back as highest indices, hence the - 1. The turn runs along u and the profile
    // along v, which keeps the two points and degree 1 of the segment.
    EXPECT_EQ(n, turn.angularPoints - 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 1);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, 0.0);
    EXPECT_EQ(u1, 1.0);
    for (int i = 0; i <= 12; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const point x = surfaceAt(s, i / 12.0, j / 4.0);
            // Only radius and height are compared, since u is not proportional to the angle inside
            // a rational arc. For j = 2 the height is 2 and the radius 2.5.
            const double height = 4.0 * j / 4.0;
            EXPECT_NEAR(std::hypot(x.x, x.y), 2.0 + height / 4.0, 1e-12);
            EXPECT_NEAR(x.z, height, 1e-12);
        }
    }
    // The ends of the angular direction are the start and end of the turn, right-handed.
    const double end = turn.angle * std::numbers::pi / 180.0;
    expectNear(surfaceAt(s, 1.0, 0.0), point{2 * std::cos(end), 2 * std::sin(end), 0}, 1e-12);
    expectNear(surfaceAt(s, 0.0, 1.0), point{3, 0, 4}, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Angles, Revolution,
                         ::testing::Values(TurnCase{60, 3}, TurnCase{180, 5}, TurnCase{270, 7},
                                           TurnCase{360, 9}));

TEST(RevolutionTest, ARationalProfileMakesATorusWithTheArcLayoutAround) {
    Workspace ws;
    // The tube circle of radius 1 about (3, 0, 0) in the XZ plane, turned about an axis off
    // the origin.
    curve* tube = S_getcus(ws());
    // The centre lies 3 from the vertical axis through (1, 1), so the torus has major radius 3 and
    // tube radius 1 at height 2.
    const point centre{4, 1, 2}, x{1, 0, 0}, z{0, 0, 1};
    ASSERT_EQ(N_concir(&centre, &x, &z, 1.0, 0, 360, 2, tube, ws()), NLIB_OK);
    const point origin{1, 1, 0}, axis{0, 0, 1};
    surface* s = S_getsus(ws());
    ASSERT_EQ(N_cmsrev(tube, &origin, &axis, 360, 2, s, ws()), NLIB_OK);
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 10; ++j) {
            const point p = surfaceAt(s, i / 8.0, j / 10.0);
            // Distance from the axis less the major radius, so that rho and z - 2 are the
            // coordinates within the tube circle, whose squares sum to 1.
            const double rho = std::hypot(p.x - 1, p.y - 1) - 3.0;
            EXPECT_NEAR(rho * rho + (p.z - 2) * (p.z - 2), 1.0, 1e-12);
        }
    }
    // A quarter of the range is a quarter turn.
    expectNear(surfaceAt(s, 0.25, 0.0), point{1, 5, 2}, 1e-12);
}

TEST(RevolutionTest, RefusesBadInput) {
    Workspace ws;
    curve* profile = slantedSegment(ws());
    const point origin{0, 0, 0}, axis{0, 0, 1}, none{0, 0, 0};
    surface* s = S_getsus(ws());
    EXPECT_NE(N_cmsrev(profile, &origin, &none, 90, 2, s, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrev(profile, &origin, &axis, 0, 2, s, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrev(profile, &origin, &axis, 361, 2, s, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrev(profile, &origin, &axis, NAN, 2, s, ws()), NLIB_OK);
    // A circular arc cannot be exact at degree 1, so the requested angular degree must be at least
    // 2.
    EXPECT_NE(N_cmsrev(profile, &origin, &axis, 90, 1, s, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrev(profile, &origin, &axis, 90, 2, nullptr, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrev(profile, nullptr, &axis, 90, 2, s, ws()), NLIB_OK);
    curve* empty = S_getcus(ws());
    U_inicur(empty);
    EXPECT_NE(N_cmsrev(empty, &origin, &axis, 90, 2, s, ws()), NLIB_OK);
    // The error record names the routine that refused last, here the call on the empty profile.
    short code = 0;
    const char* name = nullptr;
    E_geterr(&code, &name);
    EXPECT_STREQ(name, "N_CMSREV");
}

} // namespace

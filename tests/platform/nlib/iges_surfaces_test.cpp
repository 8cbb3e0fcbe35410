// The IGES ruled surface, surface of revolution and tabulated cylinder against closed forms.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace nlib_test;

namespace {

TEST(IgesSurfacesTest, RuledSurfaceJoinsCurvesOfDifferentDegrees) {
    Workspace ws;
    // From the line y = 0, z = 0 (degree 1, two spans) to the unit circle lifted to z = 2.
    curve* line =
        makeCurve(ws(), 1, {weighted(1, 0, 0, 1), weighted(0, 0, 0, 1), weighted(-1, 0, 0, 1)},
                  {0, 0, 0.5, 1, 1});
    curve* circle = makeCircle(ws(), 1, 0, 0, 2);
    surface* s = S_getsus(ws());
    U_inisur(s);
    ASSERT_EQ(N_igs118(line, circle, s, ws(), ws()), NLIB_OK);
    short p = 0, q = 0;
    U_surdeg(s, &p, &q);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 1);
    for (int i = 0; i <= 16; ++i) {
        const double u = i / 16.0;
        point onLine{}, onCircle{};
        ASSERT_EQ(N_curevn(line, u, u < 1 ? 1 : 2, &onLine), NLIB_OK);
        ASSERT_EQ(N_curevn(circle, u, u < 1 ? 1 : 2, &onCircle), NLIB_OK);
        expectNear(surfaceAt(s, u, 0), onLine, 1e-12);
        expectNear(surfaceAt(s, u, 1), onCircle, 1e-12);
        // Each iso-parameter line in v is the straight segment between the curves (the v
        // parameter is linear in homogeneous space, so only the line is checked).
        const point m = surfaceAt(s, u, 0.25);
        const point d{onCircle.x - onLine.x, onCircle.y - onLine.y, onCircle.z - onLine.z};
        const point e{m.x - onLine.x, m.y - onLine.y, m.z - onLine.z};
        const point across{d.y * e.z - d.z * e.y, d.z * e.x - d.x * e.z, d.x * e.y - d.y * e.x};
        EXPECT_NEAR(norm(across), 0, 1e-12);
        EXPECT_GT(e.x * d.x + e.y * d.y + e.z * d.z, 0);
    }
    EXPECT_NE(N_igs118(line, nullptr, s, ws(), ws()), NLIB_OK);
}

TEST(IgesSurfacesTest, RevolutionRunsItsAngleInDegreesAlongV) {
    Workspace ws;
    // The segment from (2, 0, 0) to (2, 0, 3) turned about the z axis through (0, 0, 1).
    curve* segment = makeCurve(ws(), 1, {weighted(2, 0, 0, 1), weighted(2, 0, 3, 1)}, {0, 0, 1, 1});
    const point a{0, 0, 1}, a2{0, 0, 5};
    surface* s = S_getsus(ws());
    U_inisur(s);
    ASSERT_EQ(N_igs120(&a, &a2, segment, 30, 300, s, ws()), NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(v0, 30);
    EXPECT_EQ(v1, 300);
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 9; ++j) {
            const point p = surfaceAt(s, i / 4.0, 30 + 30 * j);
            EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-12);
            EXPECT_NEAR(p.z, 3 * i / 4.0, 1e-12);
        }
    }
    // The ends and the sector boundaries are the angles themselves.
    expectNear(surfaceAt(s, 0, 30),
               point{2 * std::cos(std::numbers::pi / 6), 2 * std::sin(std::numbers::pi / 6), 0},
               1e-12);
    expectNear(
        surfaceAt(s, 1, 300),
        point{2 * std::cos(5 * std::numbers::pi / 3), 2 * std::sin(5 * std::numbers::pi / 3), 3},
        1e-12);
    EXPECT_NE(N_igs120(&a, &a, segment, 0, 90, s, ws()), NLIB_OK);
    EXPECT_NE(N_igs120(&a, &a2, segment, 90, 90, s, ws()), NLIB_OK);
}

TEST(IgesSurfacesTest, TabulatedCylinderMovesTheCurveToTheEndPoint) {
    Workspace ws;
    curve* circle = makeCircle(ws(), 1.5, 1, 1, 0);
    const point end{2.5, 2, 4};
    surface* s = S_getsus(ws());
    U_inisur(s);
    ASSERT_EQ(N_igs122(circle, &end, s, ws()), NLIB_OK);
    for (int i = 0; i <= 12; ++i) {
        const point bottom = surfaceAt(s, i / 12.0, 0);
        const point top = surfaceAt(s, i / 12.0, 1);
        EXPECT_NEAR(top.x - bottom.x, 0, 1e-12);
        EXPECT_NEAR(top.y - bottom.y, 1, 1e-12);
        EXPECT_NEAR(top.z - bottom.z, 4, 1e-12);
        EXPECT_NEAR(std::hypot(bottom.x - 1, bottom.y - 1), 1.5, 1e-12);
    }
    EXPECT_NE(N_igs122(circle, nullptr, s, ws()), NLIB_OK);
}

} // namespace

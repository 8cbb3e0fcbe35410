// Iso-parameter curves of surfaces run exactly where their surface runs.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

// The surfaces differ in range, u in [0, 2] and v in [1, 3] for the wavy one and the unit square
// for the sphere, so a curve that was reparameterised to a fixed range would be caught.
TEST(IsoParameterCurves, RunOnTheSurfaceOverItsRange) {
    Workspace ws;
    for (surface* s : {makeWavySurface(ws()), makeSphere(ws(), 2.5)}) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        U_surpar(s, &u0, &u1, &v0, &v1);
        curve* c = S_getcus(ws());
        U_inicur(c);
        // Direction 1 holds v (at an interior knot, at both ends and between), 2 holds u.
        for (double f : {0.0, 0.25, 0.5, 1.0}) {
            // For the wavy surface f = 0.25 gives v = 1 + 0.25 * 2 = 1.5, its interior v knot. On
            // the sphere f = 0.5 meets the v knot at 0.5.
            const double v = v0 + f * (v1 - v0);
            ASSERT_EQ(N_tooscx(s, v, 1, c, ws()), NLIB_OK);
            double a = 0, b = 0;
            U_curpar(c, &a, &b);
            // The range must match exactly, because the loop below feeds the same u to the curve
            // and to the surface.
            EXPECT_EQ(a, u0);
            EXPECT_EQ(b, u1);
            for (int i = 0; i <= 8; ++i) {
                const double u = u0 + (u1 - u0) * i / 8.0;
                expectNear(pointAt(c, u), surfaceAt(s, u, v), 1e-12);
            }
            const double u = u0 + f * (u1 - u0);
            ASSERT_EQ(N_tooscx(s, u, 2, c, ws()), NLIB_OK);
            U_curpar(c, &a, &b);
            EXPECT_EQ(a, v0);
            EXPECT_EQ(b, v1);
            for (int i = 0; i <= 8; ++i) {
                const double t = v0 + (v1 - v0) * i / 8.0;
                expectNear(pointAt(c, t), surfaceAt(s, u, t), 1e-12);
            }
        }
    }
}

TEST(IsoParameterCurves, BadRequestsAreRefused) {
    Workspace ws;
    surface* s = makeWavySurface(ws());
    curve* c = S_getcus(ws());
    U_inicur(c);
    // The value 2.0 lies in both ranges of the wavy surface, so only the direction can be the
    // reason for refusal.
    EXPECT_NE(N_tooscx(s, 2.0, 0, c, ws()), NLIB_OK);
    EXPECT_NE(N_tooscx(s, 2.0, 3, c, ws()), NLIB_OK);
    // 3.5 is above the v range, which ends at 3, and -0.1 is below the u range, which starts at 0.
    EXPECT_NE(N_tooscx(s, 3.5, 1, c, ws()), NLIB_OK);
    EXPECT_NE(N_tooscx(s, -0.1, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_tooscx(s, std::nan(""), 1, c, ws()), NLIB_OK);
    EXPECT_NE(N_tooscx(nullptr, 2.0, 1, c, ws()), NLIB_OK);
    EXPECT_NE(N_tooscx(s, 2.0, 1, nullptr, ws()), NLIB_OK);
    surface empty{};
    U_inisur(&empty);
    EXPECT_NE(N_tooscx(&empty, 0.0, 1, c, ws()), NLIB_OK);
}

} // namespace

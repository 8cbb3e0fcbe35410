// Sweeps of a profile along a path against the closed form of a bent pipe.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

// A quarter circle of radius 3 about (3, 0, 0) in the xz plane, leaving the origin along z.
curve* bentPath(stacks* ws) {
    curve* path = S_getcus(ws);
    const point centre{3, 0, 0}, x{-1, 0, 0}, y{0, 0, 1};
    EXPECT_EQ(N_concir(&centre, &x, &y, 3.0, 0, 90, 2, path, ws), NLIB_OK);
    return path;
}

TEST(SweptSurfaceTest, CircleSweptAlongAnArcIsATorusPiece) {
    Workspace ws;
    curve* profile = S_getcus(ws());
    const point origin{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    ASSERT_EQ(N_concir(&origin, &x, &y, 0.5, 0, 360, 2, profile, ws()), NLIB_OK);
    surface* s = S_getsus(ws());
    U_inisur(s);
    const double tolerance = 1e-3;
    ASSERT_EQ(N_ascsws(bentPath(ws()), profile, &z, 0, 0, 0.0, 3, 1, tolerance, s, ws()), NLIB_OK);
    for (int i = 0; i <= 12; ++i) {
        for (int j = 0; j <= 10; ++j) {
            const point p = surfaceAt(s, j / 10.0, i / 12.0);
            const double tube = std::hypot(p.x - 3, p.z) - 3;
            EXPECT_NEAR(std::hypot(tube, p.y), 0.5, tolerance);
        }
    }
    // The profile sits at the start as given and faces along the path at its end.
    expectNear(surfaceAt(s, 0, 0), point{0.5, 0, 0}, tolerance);
    expectNear(surfaceAt(s, 1, 0.25), point{3, 0.5, 3}, tolerance);
}

TEST(SweptSurfaceTest, RefusesBadInput) {
    Workspace ws;
    curve* profile = bentPath(ws());
    const point z{0, 0, 1}, none{0, 0, 0};
    surface* s = S_getsus(ws());
    U_inisur(s);
    EXPECT_NE(N_ascsws(bentPath(ws()), profile, &none, 0, 0, 0.0, 3, 1, 1e-3, s, ws()), NLIB_OK);
    EXPECT_NE(N_ascsws(bentPath(ws()), profile, &z, 0, 0, 0.0, 3, 2, 1e-3, s, ws()), NLIB_OK);
    EXPECT_NE(N_ascsws(bentPath(ws()), profile, &z, 0, 0, 0.0, 3, 1, 0.0, s, ws()), NLIB_OK);
    EXPECT_NE(N_ascsws(nullptr, profile, &z, 0, 0, 0.0, 3, 1, 1e-3, s, ws()), NLIB_OK);
    short code = 0;
    const char* name = nullptr;
    E_geterr(&code, &name);
    EXPECT_STREQ(name, "N_ASCSWS");
}

} // namespace

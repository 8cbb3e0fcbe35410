/*
 * Cuts rectangles out of surfaces with N_toossg and projects points onto surfaces with N_gprsin. A
 * cut patch keeps the parameters of its source, so the split tests evaluate both at the same (u,
 * v) and expect the same point. The projection tests compare the foot with one known in closed
 * form. Records come from the Workspace that each test opens for itself.
 */
#include "nurbs_builders.h"

#include <cmath>

namespace {

using namespace nlib_test;

// A failed evaluation is recorded without ending the test; p starts as the origin, so the caller
// still has a defined point to compare.
point at(const surface* s, double u, double v) {
    point p{};
    EXPECT_EQ(N_surevn(s, u, v, 1, 1, &p), NLIB_OK);
    return p;
}

TEST(SurfaceSplitting, PatchRunsWhereTheSurfaceRuns) {
    Workspace ws;
    surface* s = makeWavySurface(ws());
    surface* patch = S_getsus(ws());
    ASSERT_EQ(N_toossg(s, 0.2, 1.7, 1.2, 2.5, patch, ws(), ws()), NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(patch, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, 0.2);
    EXPECT_EQ(u1, 1.7);
    EXPECT_EQ(v0, 1.2);
    EXPECT_EQ(v1, 2.5);
    for (double u : {0.2, 0.4, 1.0, 1.7})
        for (double v : {1.2, 1.5, 2.0, 2.5})
            expectNear(at(patch, u, v), at(s, u, v), 1e-12);

    // In place, down to a knot-snapped rectangle.
    ASSERT_EQ(N_toossg(s, 0.4 + 1e-15, 2, 1, 1.5, s, ws(), ws()), NLIB_OK);
    U_surpar(s, &u0, &u1, &v0, &v1);
    // The start asked for was 0.4 + 1e-15, another double than 0.4 (neighbours lie about 5.6e-17
    // apart there), so this exact comparison holds only if the start was snapped to the knot.
    EXPECT_EQ(u0, 0.4);
    EXPECT_EQ(v1, 1.5);
}

// A knot within the rounding margin below the start of the u range, as writers that round leave
// them: the patch of the whole rectangle is the surface itself.
TEST(SurfaceSplitting, NearlyClampedSurfaceKeepsItsWholeRectangle) {
    Workspace ws;
    std::vector<std::vector<hpoint>> net;
    for (int i = 0; i < 2; ++i)
        net.push_back({weighted(10.0 * i, 0, 0, 1), weighted(10.0 * i, 5, 1 + i, 1.5),
                       weighted(10.0 * i, 10, 0, 1)});
    // Degree 1 starts the u range at the second knot, 1e-13, and the first knot 0 lies just below
    // it instead of on it.
    surface* s = makeSurface(ws(), 1, 2, net, {0, 1e-13, 1, 1}, {0, 0, 0, 1, 1, 1});
    ASSERT_NE(s, nullptr);
    surface* patch = S_getsus(ws());
    ASSERT_EQ(N_toossg(s, 1e-13, 1, 0, 1, patch, ws(), ws()), NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(patch, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u0, 1e-13);
    EXPECT_EQ(u1, 1.0);
    for (double u : {1e-13, 0.5, 1.0})
        for (double v : {0.0, 0.5, 1.0})
            expectNear(surfaceAt(patch, u, v), surfaceAt(s, u, v), 1e-12);
}

TEST(SurfaceSplitting, RectanglesOutsideOrEmptyAreRefused) {
    Workspace ws;
    surface* s = makeWavySurface(ws());
    surface* patch = S_getsus(ws());
    EXPECT_NE(N_toossg(s, -1, 1, 1, 2, patch, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toossg(s, 1, 1, 1, 2, patch, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toossg(s, 0, 1, 2, 1.5, patch, ws(), ws()), NLIB_OK);
    // Comparisons with NAN are false, so a check written as low >= high would let this one
    // through.
    EXPECT_NE(N_toossg(s, 0, 1, 1, NAN, patch, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_toossg(S_getsus(ws()), 0, 1, 1, 2, patch, ws(), ws()), NLIB_OK);
}

TEST(SurfaceProjection, FindsTheFootOnASphere) {
    Workspace ws;
    surface* sphere = makeSphere(ws(), 2.0);
    for (const point& p : {point{3, 1, 0.5}, point{-1, -4, 2}, point{0.3, 0.2, -5}}) {
        double u = 0, v = 0;
        point foot{};
        ASSERT_EQ(N_gprsin(sphere, &p, 0.5, 0.5, 1e-3, 1e-3, &u, &v, &foot), NLIB_OK);
        // The foot is p scaled to length 2: (3, 1, 0.5) has length about 3.2016, which gives
        // (1.874, 0.625, 0.312).
        expectNear(foot, point{2 * p.x / norm(p), 2 * p.y / norm(p), 2 * p.z / norm(p)}, 1e-9);
        expectNear(at(sphere, u, v), foot, 1e-12);
    }
    double u = 0, v = 0;
    point foot{};
    const point p{1, 1, 1};
    EXPECT_NE(N_gprsin(sphere, &p, 0.5, 0.5, 0, 1e-3, &u, &v, &foot), NLIB_OK);
    EXPECT_NE(N_gprsin(S_getsus(ws()), &p, 0.5, 0.5, 1e-3, 1e-3, &u, &v, &foot), NLIB_OK);
}

TEST(SurfaceProjection, PointsBeyondAnEdgeGoToTheEdge) {
    Workspace ws;
    // The bilinear square [0, 1] x [0, 1] in z = 0.
    surface* square = makeSurface(ws(), 1, 1,
                                  {{weighted(0, 0, 0, 1), weighted(0, 1, 0, 1)},
                                   {weighted(1, 0, 0, 1), weighted(1, 1, 0, 1)}},
                                  {0, 0, 1, 1}, {0, 0, 1, 1});
    // The nearest point of the plane has u = 1.5, outside [0, 1]; u stops at exactly 1 while v
    // keeps 0.25.
    const point p{1.5, 0.25, 3};
    double u = 0, v = 0;
    point foot{};
    ASSERT_EQ(N_gprsin(square, &p, 0.5, 0.5, 1e-3, 1e-3, &u, &v, &foot), NLIB_OK);
    EXPECT_EQ(u, 1.0);
    EXPECT_NEAR(v, 0.25, 1e-12);
}

} // namespace

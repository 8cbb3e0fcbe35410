// Offsets of surfaces: classification, Bezier patches, derivative estimates and the bicubic
// approximation against the closed forms of planes and spheres.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

// The flat patch z = 1 over [0, 2] x [0, 3], bilinear.
surface* flatPatch(stacks* ws) {
    // The outer list runs along u, so (u, v) maps to the point (2u, 3v, 1). The normal from the u
    // and v directions points to positive z.
    return makeSurface(ws, 1, 1,
                       {{weighted(0, 0, 1, 1), weighted(0, 3, 1, 1)},
                        {weighted(2, 0, 1, 1), weighted(2, 3, 1, 1)}},
                       {0, 0, 1, 1}, {0, 0, 1, 1});
}

TEST(OffsetSurfaceTest, ClassifiesPointsPlanesAndCurvedSurfaces) {
    Workspace ws;
    short type = 0;
    point a{}, b{};
    ASSERT_EQ(N_surtyp(flatPatch(ws()), 1e-9, &type, &a, &b), NLIB_OK);
    EXPECT_EQ(type, NLIB_SURFACE_PLANAR);
    // Tolerance 0 asks for the far corner without any rounding.
    expectNear(b, point{2, 3, 1}, 0);
    ASSERT_EQ(N_surtyp(makeSphere(ws(), 2), 1e-9, &type, &a, &b), NLIB_OK);
    EXPECT_EQ(type, NLIB_SURFACE_GENERAL);
    // The weight 2 stores (2, 2, 2, 2) for the same point (1, 1, 1), so coordinates must be
    // divided by the weight before they are compared. The last control point is off by 1e-12, well
    // under the tolerance of 1e-9.
    surface* dot = makeSurface(ws(), 1, 1,
                               {{weighted(1, 1, 1, 1), weighted(1, 1, 1, 1)},
                                {weighted(1, 1, 1, 2), weighted(1, 1, 1 + 1e-12, 1)}},
                               {0, 0, 1, 1}, {0, 0, 1, 1});
    ASSERT_EQ(N_surtyp(dot, 1e-9, &type, &a, &b), NLIB_OK);
    EXPECT_EQ(type, NLIB_SURFACE_POINT);
    EXPECT_EQ(G_arepos(&a, &b, 1e-9), 0);
    const point far{1, 1, 2};
    // The two points are 1 apart, far more than the tolerance, so the result changes from 0 to 1.
    EXPECT_EQ(G_arepos(&a, &far, 1e-9), 1);
    EXPECT_NE(N_surtyp(dot, -1, &type, &a, &b), NLIB_OK);
    EXPECT_NE(N_surtyp(nullptr, 1e-9, &type, &a, &b), NLIB_OK);
}

TEST(OffsetSurfaceTest, SplitsIntoBezierPatchesThatRunWhereTheSurfaceRuns) {
    Workspace ws;
    surface* sphere = makeSphere(ws(), 2);
    long n = 0, m = 0;
    surface*** patches = nullptr;
    ASSERT_EQ(N_toosdc(sphere, &n, &m, &patches, ws(), ws()), NLIB_OK);
    // Both counts are highest indices. The sphere has four knot spans along u and two along v,
    // which gives 3 and 1.
    ASSERT_EQ(n, 3);
    ASSERT_EQ(m, 1);
    for (long i = 0; i <= n; ++i) {
        for (long j = 0; j <= m; ++j) {
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            U_surpar(patches[i][j], &u0, &u1, &v0, &v1);
            // Each patch keeps the parameters of its span. The patch with i = 2 and j = 1 starts
            // at u = 0.5 and ends at v = 1, so patch and sphere can be evaluated at the same
            // parameters.
            EXPECT_DOUBLE_EQ(u0, 0.25 * i);
            EXPECT_DOUBLE_EQ(v1, 0.5 * (j + 1));
            long pu = 0, pv = 0;
            // Only the two highest control point indices are asked for, and the other outputs are
            // passed as null. Index 2 at degree 2 means three points, a single Bezier span.
            U_surbre(patches[i][j], &pu, &pv, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
            EXPECT_EQ(pu, 2);
            EXPECT_EQ(pv, 2);
            // The v value is 1/6 for j = 0, inside the patch, and 1.5 / 3 = 0.5 for j = 1, exactly
            // on the edge between the two rows of patches.
            expectNear(surfaceAt(patches[i][j], (u0 + u1) / 2, (v0 + v1) / 3),
                       surfaceAt(sphere, (u0 + u1) / 2, (v0 + v1) / 3), 1e-12);
        }
    }
    EXPECT_NE(N_toosdc(nullptr, &n, &m, &patches, ws(), ws()), NLIB_OK);
}

TEST(OffsetSurfaceTest, DerivativeEstimatesVanishForAPlaneAndGrowWithTheOffset) {
    Workspace ws;
    // The values start at -1 so that the zeros expected below must have been written by the call.
    double a = -1, b = -1, c = -1;
    ASSERT_EQ(N_surbod(flatPatch(ws()), 5.0, &a, &b, &c), NLIB_OK);
    EXPECT_NEAR(a, 0, 1e-9);
    EXPECT_NEAR(b, 0, 1e-9);
    EXPECT_NEAR(c, 0, 1e-9);
    surface* sphere = makeSphere(ws(), 1);
    double a2 = 0, b2 = 0, c2 = 0;
    ASSERT_EQ(N_surbod(sphere, 0.0, &a, &b, &c), NLIB_OK);
    // Offsetting the unit sphere by 1 gives a sphere of radius 2, while the call with offset 0
    // measures the sphere itself.
    ASSERT_EQ(N_surbod(sphere, 1.0, &a2, &b2, &c2), NLIB_OK);
    EXPECT_GT(a, 1.0);
    EXPECT_GT(c, 1.0);
    // Twice the radius, twice the second derivatives.
    EXPECT_NEAR(a2, 2 * a, 1e-6 * a);
    EXPECT_NEAR(c2, 2 * c, 1e-6 * c);
    EXPECT_NE(N_surbod(sphere, NAN, &a, &b, &c), NLIB_OK);
}

// A negative distance moves the surface inwards: radius 2 and distance -1 leave a sphere of radius
// 1. The tolerance is both the one asked of the routine and the one the samples are held to.
struct OffsetCase {
    double radius, distance, tolerance;
};

// The fixture holds no state and only carries the parameter, so each case builds its sphere in its
// own work area.
class SphereOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(SphereOffset, StaysWithinToleranceOfTheOffsetSphere) {
    const OffsetCase c = GetParam();
    Workspace ws;
    surface* out = S_getsus(ws());
    U_inisur(out);
    ASSERT_EQ(N_apposs(makeSphere(ws(), c.radius), c.distance, 2, 2, 4, c.tolerance, c.tolerance,
                       out, ws()),
              NLIB_OK);
    short p = 0, q = 0;
    U_surdeg(out, &p, &q);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(q, 3);
    EXPECT_EQ(U_issurr(out), 0);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(out, &u0, &u1, &v0, &v1);
    EXPECT_EQ(u1, 1.0);
    EXPECT_EQ(v1, 1.0);
    // Steps of 1/37 and 1/29 keep the inner samples off values such as 0.25 and 0.5, where the
    // sphere has its knots. The distance from the origin is the radius because the sphere is
    // centred there.
    for (int i = 0; i <= 37; ++i)
        for (int j = 0; j <= 29; ++j)
            EXPECT_NEAR(norm(surfaceAt(out, i / 37.0, j / 29.0)), c.radius + c.distance,
                        c.tolerance);
    // The poles move along the axis.
    expectNear(surfaceAt(out, 0.3, 1.0), point{0, 0, c.radius + c.distance}, c.tolerance);
}

// The cases cover a step outwards, a step inwards, and a distance three times the radius, which
// ends at radius 4.
INSTANTIATE_TEST_SUITE_P(Distances, SphereOffset,
                         ::testing::Values(OffsetCase{2, 0.5, 1e-2}, OffsetCase{2, -1, 4e-3},
                                           OffsetCase{1, 3, 1e-2}));

TEST(OffsetSurfaceTest, OffsetOfAPlaneIsExactAndBadInputIsRefused) {
    Workspace ws;
    surface* out = S_getsus(ws());
    U_inisur(out);
    surface* flat = flatPatch(ws());
    ASSERT_EQ(N_apposs(flat, -2.0, 2, 2, 4, 1e-6, 1e-6, out, ws()), NLIB_OK);
    // The point at (0.3, 0.8) is (0.3 * 2, 0.8 * 3, 1), and the offset of -2 along the positive z
    // normal brings z to -1.
    expectNear(surfaceAt(out, 0.3, 0.8), point{0.6, 2.4, -1}, 1e-9);
    // Each of these calls spoils one argument of a request that is otherwise well formed, so a
    // refusal can be traced to that argument.
    EXPECT_NE(N_apposs(flat, 1.0, 2, 2, 3, 1e-6, 1e-6, out, ws()), NLIB_OK);
    EXPECT_NE(N_apposs(flat, 1.0, 1, 2, 4, 1e-6, 1e-6, out, ws()), NLIB_OK);
    EXPECT_NE(N_apposs(flat, 1.0, 2, 2, 4, 0.0, 1e-6, out, ws()), NLIB_OK);
    EXPECT_NE(N_apposs(flat, INFINITY, 2, 2, 4, 1e-6, 1e-6, out, ws()), NLIB_OK);
    EXPECT_NE(N_apposs(flat, 1.0, 2, 2, 4, 1e-6, 1e-6, nullptr, ws()), NLIB_OK);
    // A surface collapsed onto a line has no normal anywhere.
    surface* segment = makeSurface(ws(), 1, 1,
                                   {{weighted(0, 0, 0, 1), weighted(0, 0, 0, 1)},
                                    {weighted(1, 0, 0, 1), weighted(1, 0, 0, 1)}},
                                   {0, 0, 1, 1}, {0, 0, 1, 1});
    // The control points do not change along v, so the v derivative is zero and its cross product
    // with the u derivative vanishes everywhere.
    EXPECT_NE(N_apposs(segment, 1.0, 2, 2, 4, 1e-6, 1e-6, out, ws()), NLIB_OK);
    short code = 0;
    const char* name = nullptr;
    E_geterr(&code, &name);
    // The failure must be recorded under the routine that was called, whatever step inside it
    // found the problem.
    EXPECT_STREQ(name, "N_APPOSS");
}

} // namespace

/*
 * Exercises offset, blend and N-sided surfaces, which are derived from planes, spheres and
 * straight lines. A test first expects refusals or defaults where an object is still empty, then
 * fills it through Create or AddSide and looks at its box, NURBS form, copies and behaviour under
 * a transformation. Matrices and NURBS records live in a CvNlibStack, while surfaces from MakeCopy
 * belong to the caller and go into a unique_ptr. Status 1000 is the expected success, and other
 * codes mark refusals.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvPointFunctions.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

using NlibDerivedSurfaceTest = CvTest;

// The plane z = 1 over [0, 2] x [0, 3].
std::unique_ptr<CvNlibPlane> BoundedPlane() {
    auto plane = std::make_unique<CvNlibPlane>();
    EXPECT_EQ(plane->SetPlane(P(0, 0, 1), P(1, 0, 0), P(0, 1, 0), 0, 2, 0, 3), 1000);
    return plane;
}

TEST_F(NlibDerivedSurfaceTest, OffsetOfAPlaneWidensItsBoxAndCollectsTransformations) {
    CvNlibOffsetSurface offset;
    EXPECT_EQ(offset.GetOffsetDistance(), DBL_MAX);
    EXPECT_FALSE(offset.IsNormalExplicit());
    minmaxbox box{};
    EXPECT_EQ(offset.GetMinMaxBox(box), 1001);

    const auto plane = BoundedPlane();
    minmaxbox planeBox{};
    ASSERT_EQ(plane->GetMinMaxBox(planeBox), 1000);
    // The normal (0, 0, 1) and distance -2 carry the plane from z = 1 to z = -1. The box grows by
    // the distance's absolute value on all six sides, so it encloses the offset whichever way it
    // points.
    ASSERT_EQ(offset.Create(plane.get(), 0, 0, 1, -2), 1000);
    EXPECT_TRUE(offset.IsNormalExplicit());
    double nx = 0, ny = 0, nz = 0;
    offset.GetNormal(nx, ny, nz);
    EXPECT_EQ(nz, 1);
    ASSERT_EQ(offset.GetMinMaxBox(box), 1000);
    ExpectBox(box,
              {planeBox.xmin - 2, planeBox.xmax + 2, planeBox.ymin - 2, planeBox.ymax + 2,
               planeBox.zmin - 2, planeBox.zmax + 2},
              1e-9);

    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(offset.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    // Half of the u range over [0, 2] gives x = 1 and a third of the v range over [0, 3] gives y =
    // 1; z is 1 - 2 = -1. The same parameters serve again below, after the translation and on the
    // copy.
    ExpectPointNear(AtNurbs(nurbs, (u0 + u1) / 2, (v0 + v1) / 3), P(1, 1, -1), 1e-9);

    ASSERT_EQ(offset.Transform(MakeTranslation(ws(), 5, 0, 0)), 1000);
    ASSERT_EQ(offset.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    ExpectPointNear(AtNurbs(nurbs, (u0 + u1) / 2, (v0 + v1) / 3), P(6, 1, -1), 1e-9);
    // The translation shows in the NURBS form, whose sample moved from x = 1 to x = 6, but not in
    // the box, which is compared with zero tolerance against the one taken before it.
    minmaxbox after{};
    ASSERT_EQ(offset.GetMinMaxBox(after), 1000);
    ExpectBox(after, box);

    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(offset.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibSurface> owned(copy);
    // The copy must carry the collected translation as well as the base, or its sample would fall
    // back to x = 1.
    ASSERT_EQ(copy->MakeNurbs(ws(), 1e-6, nurbs), 1000);
    ExpectPointNear(AtNurbs(nurbs, (u0 + u1) / 2, (v0 + v1) / 3), P(6, 1, -1), 1e-9);
    EXPECT_TRUE(static_cast<CvNlibOffsetSurface*>(copy)->IsNormalExplicit());

    point p{};
    // Point evaluation and conversion over a part of the parameter range are refused even though
    // the surface is complete.
    EXPECT_EQ(offset.Evaluate(0, 0, p), 1001);
    EXPECT_EQ(offset.MakeNurbs(ws(), 1e-6, 0, 1, 0, 1, nurbs), 1001);
    CvStdString text;
    ASSERT_EQ(offset.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "offset surface");
}

TEST_F(NlibDerivedSurfaceTest, OffsetOfASphereIsTheLargerSphere) {
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(P(1, 2, 3), 2), 1000);
    CvNlibOffsetSurface offset;
    // Created without a normal, the offset leaves IsNormalExplicit false, unlike the plane's
    // offset.
    ASSERT_EQ(offset.Create(&sphere, 0.5), 1000);
    EXPECT_FALSE(offset.IsNormalExplicit());
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(offset.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(vmax, 3.14159265358979323846 / 2);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(offset.MakeNurbs(ws(), 2e-2, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    // Samples an 11 x 11 grid including the edges of the parameter rectangle. Each point must lie
    // 2 + 0.5 = 2.5 from the centre, within the tolerance that was given to the conversion.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            EXPECT_NEAR(Distance(AtNurbs(nurbs, u0 + (u1 - u0) * i / 10, v0 + (v1 - v0) * j / 10),
                                 P(1, 2, 3)),
                        2.5, 2e-2);
}

TEST_F(NlibDerivedSurfaceTest, MemoryEstimateGuardsTheApproximation) {
    CvNlibStack ws;
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(P(0, 0, 0), 2), 1000);
    surface* base = nullptr;
    ASSERT_EQ(sphere.MakeNurbs(ws(), 0.1, base), 1000);
    double coarse = 0, fine = 0;
    // The same base and distance are estimated twice, so the tightening from 1e-2 to 1e-9 alone
    // takes the result past 64000000.
    ASSERT_EQ(EstimateOffsetSurfaceMemory(base, 1, 2, 2, 1e-2, 1e-2, coarse), 1000);
    ASSERT_EQ(EstimateOffsetSurfaceMemory(base, 1, 2, 2, 1e-9, 1e-9, fine), 1000);
    EXPECT_GT(coarse, 0);
    EXPECT_LE(coarse, 64000000.0);
    EXPECT_GT(fine, 64000000.0);
    // A flat base needs no estimate.
    const auto plane = BoundedPlane();
    surface* flat = nullptr;
    ASSERT_EQ(plane->MakeNurbs(ws(), 0.1, flat), 1000);
    // Starting at -1 shows that the zero is written by the call and not left over.
    double none = -1;
    ASSERT_EQ(EstimateOffsetSurfaceMemory(flat, 1, 2, 2, 1e-9, 1e-9, none), 1000);
    EXPECT_EQ(none, 0);

    CvNlibOffsetSurface offset;
    ASSERT_EQ(offset.Create(&sphere, 1), 1000);
    surface* nurbs = nullptr;
    // The conversion gives up with 2324 at the tolerance whose estimate exceeded the bound above.
    EXPECT_EQ(offset.MakeNurbs(ws(), 1e-9, nurbs), 2324);
}

TEST_F(NlibDerivedSurfaceTest, BlendTakesItsBoxFromABoundedSurface) {
    CvNlibPlane unbounded;
    ASSERT_EQ(unbounded.SetPlane(P(0, 0, 0), P(0, 0, 1)), 1000);
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(P(10, 0, 0), 1), 1000);
    const CvNlibStraight left(0, 0, 0, 1, 0, 0);
    const CvNlibStraight right(10, 0, 1, 11, 0, 1);
    CvNlibBlendSurface blend;
    // The left plane has no bounds, so the box comes from the sphere, widened on each side by the
    // sum of the absolute offsets: 0.5 + 0.25 = 0.75.
    ASSERT_EQ(blend.Create(&unbounded, &left, &sphere, &right, 0.5, -0.25), 1000);
    EXPECT_TRUE(blend.IsInfinite());
    minmaxbox sphereBox{}, box{};
    ASSERT_EQ(sphere.GetMinMaxBox(sphereBox), 1000);
    ASSERT_EQ(blend.GetMinMaxBox(box), 1000);
    ExpectBox(box,
              {sphereBox.xmin - 0.75, sphereBox.xmax + 0.75, sphereBox.ymin - 0.75,
               sphereBox.ymax + 0.75, sphereBox.zmin - 0.75, sphereBox.zmax + 0.75},
              1e-9);

    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(blend.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibSurface> owned(copy);
    auto* blendCopy = static_cast<CvNlibBlendSurface*>(copy);
    EXPECT_EQ(blendCopy->GetRightOffset(), -0.25);
    // The copy has its own surfaces, which lets it be transformed below without touching the
    // original.
    EXPECT_NE(blendCopy->GetLeftSurface(), blend.GetLeftSurface());

    // Bounding the plane makes it usable for the box. The sphere's box reaches at least x = 11, so
    // xmax below 5 shows that the sphere no longer supplies it.
    const minmaxbox around{-1, 1, -1, 1, -1, 1};
    ASSERT_EQ(blend.BoundInfinite(&around), 1000);
    EXPECT_FALSE(blend.IsInfinite());
    ASSERT_EQ(blend.GetMinMaxBox(box), 1000);
    EXPECT_LT(box.xmax, 5);

    CvNlibStack ws;
    // The copy was made before BoundInfinite, so its box still comes from the sphere. Here the
    // translation does reach the box: zmax rises by 3 + 0.75 = 3.75.
    ASSERT_EQ(blendCopy->Transform(MakeTranslation(ws(), 0, 0, 3)), 1000);
    ASSERT_EQ(blendCopy->GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.zmax, sphereBox.zmax + 3.75, 1e-9);

    // With two unbounded sides there is nothing to take a box from.
    CvNlibBlendSurface both;
    ASSERT_EQ(both.Create(&unbounded, &left, &unbounded, &right, 1, 1), 1000);
    EXPECT_EQ(both.GetMinMaxBox(box), 1001);
    point p{};
    surface* nurbs = nullptr;
    double u = 0;
    EXPECT_EQ(both.Evaluate(0, 0, p), 1001);
    // One variable serves for all four results because just the status matters.
    EXPECT_EQ(both.GetParameterRange(u, u, u, u), 1001);
    EXPECT_EQ(both.MakeNurbs(ws(), 0.1, nurbs), 1001);
    CvStdString text;
    ASSERT_EQ(both.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "blend surface");
}

TEST_F(NlibDerivedSurfaceTest, NSidedSurfaceBoxesItsBoundaryCurves) {
    CvNlibNSidedSurface patch;
    minmaxbox box{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(patch.GetMinMaxBox(box), 1005);
    testing::internal::GetCapturedStderr();
    // The death test runs the bad access in a child process, so the empty patch can still be
    // filled afterwards.
    EXPECT_DEATH((void)patch.GetCurve(0), "");

    const auto plane = BoundedPlane();
    // The three sides close a triangle at z = 1: (0, 0) to (2, 0) to (2, 3) and back.
    const CvNlibStraight a(0, 0, 1, 2, 0, 1), b(2, 0, 1, 2, 3, 1), c(2, 3, 1, 0, 0, 1);
    const CvNlibStraight uv(0, 0, 0, 1, 0, 0);
    for (const CvNlibStraight* side : {&a, &b, &c})
        ASSERT_EQ(patch.AddSide(side, &uv, plane.get()), 1000);
    EXPECT_EQ(patch.GetNumberSides(), 3u);
    // The patch holds its own curve, not the caller's, so transforming it leaves a, b and c alone.
    EXPECT_NE(patch.GetCurve(1), &b);
    ASSERT_EQ(patch.GetMinMaxBox(box), 1000);
    // The curves' boxes come widened by 0.001.
    EXPECT_NEAR(box.xmax, 2.001, 1e-9);
    EXPECT_NEAR(box.ymax, 3.001, 1e-9);

    CvNlibStack ws;
    // The move applies to the curves in space, from z = 1 to z = 5, but must not touch the curves
    // in parameter space, which stay at z = 0.
    ASSERT_EQ(patch.Transform(MakeTranslation(ws(), 0, 0, 4)), 1000);
    point p{};
    ASSERT_EQ(patch.GetCurve(0)->Evaluate(0, p), 1000);
    EXPECT_NEAR(p.z, 5, 1e-12);
    ASSERT_EQ(patch.GetUVCurve(0)->Evaluate(0, p), 1000);
    EXPECT_NEAR(p.z, 0, 1e-12);

    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(patch.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibSurface> owned(copy);
    auto* patchCopy = static_cast<CvNlibNSidedSurface*>(copy);
    EXPECT_EQ(patchCopy->GetNumberSides(), 3u);
    EXPECT_NE(patchCopy->GetSurface(2), patch.GetSurface(2));
    surface* nurbs = nullptr;
    EXPECT_EQ(patch.MakeNurbs(ws(), 0.1, nurbs), 1001);
    EXPECT_EQ(patch.Evaluate(0, 0, p), 1001);
    CvStdString text;
    ASSERT_EQ(patch.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "N-sided surface");
}

} // namespace

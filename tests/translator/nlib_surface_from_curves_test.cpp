/*
 * Builds surfaces from curves and compares them with points worked out by hand and with their
 * NURBS forms: ruled surfaces, surfaces of revolution, tabulated cylinders, pipes and swept
 * surfaces. The usual path is to create the surface from curves, convert it with MakeNurbs in a
 * CvNlibStack, and sample the result over its parameter rectangle. A NURBS form may use other
 * parameters than its surface, so ruled, revolved and tabulated surfaces map theirs with
 * CorrectForNurbsParameterization before points are compared. Pipes and swept surfaces are judged
 * by the shape of the NURBS form alone.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvPointFunctions.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using NlibSurfaceFromCurvesTest = CvTest;

// The arc of radius r about (0, 0, z) from 0.3 to 2.5 radians.
std::unique_ptr<CvNlibCircle> HorizontalArc(double r, double z, double offAxis = 0) {
    auto circle = std::make_unique<CvNlibCircle>();
    // A fatal assertion needs a function returning void, so a failed set is only recorded here and
    // the circle is returned anyway.
    EXPECT_EQ(circle->SetCircle(P(offAxis, 0, z), P(1, 0, 0), P(0, 1, 0), r, 0.3, 2.5), 1000);
    return circle;
}

TEST_F(NlibSurfaceFromCurvesTest, RuledSurfaceBetweenCoaxialCirclesIsASimpleCone) {
    const auto bottom = HorizontalArc(2, 0);
    const auto top = HorizontalArc(1, 3);
    CvNlibRuledSurface ruled;
    // The last two arguments are the form and whether the second curve is reversed; the later call
    // with 0 and 1 changes both.
    ASSERT_EQ(ruled.Create(bottom.get(), top.get(), 1, 0), 1000);
    EXPECT_TRUE(ruled.CanEvaluate());
    EXPECT_TRUE(ruled.IsSimpleCone());
    // Form 1 takes the curves' non-rational forms, whose parameters are the curves' own.
    EXPECT_TRUE(ruled.NurbsParameterizationCorrect());
    point p{}, q{};
    // The surface's u runs from 0 to 1 over arcs 2.2 radians long, so u = 0.25 is the angle 0.3 +
    // 0.55 = 0.85 on both. At v = 0.5 the surface point is halfway between the two, at height 3 /
    // 2 = 1.5.
    ASSERT_EQ(bottom->Evaluate(0.3 + 0.25 * 2.2, p), 1000);
    ASSERT_EQ(top->Evaluate(0.3 + 0.25 * 2.2, q), 1000);
    ExpectPointNear(At(ruled, 0.25, 0.5), P((p.x + q.x) / 2, (p.y + q.y) / 2, 1.5));

    // The NURBS form at the corrected parameters is the point of the surface, within the
    // approximation.
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(ruled.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    for (const double u : {0.0, 0.2, 0.61, 1.0}) {
        double nu = 0, nv = 0;
        ASSERT_EQ(ruled.CorrectForNurbsParameterization(u, 0.4, nu, nv), 1000);
        ExpectPointNear(AtNurbs(nurbs, nu, nv), At(ruled, u, 0.4), 1e-5);
    }

    // Moving the top arc's centre by as little as 1e-8 along X is enough for the circles to stop
    // counting as coaxial.
    const auto shifted = HorizontalArc(1, 3, 1e-8);
    ASSERT_EQ(ruled.Create(bottom.get(), shifted.get(), 1, 0), 1000);
    EXPECT_FALSE(ruled.IsSimpleCone());

    // Form 0 has no evaluation by parameters, so Evaluate returns 1005 and points come from the
    // NURBS form alone. What that call writes to the error stream is captured and dropped.
    ASSERT_EQ(ruled.Create(bottom.get(), top.get(), 0, 1), 1000);
    EXPECT_FALSE(ruled.CanEvaluate());
    testing::internal::CaptureStderr();
    EXPECT_EQ(ruled.Evaluate(0.5, 0.5, p), 1005);
    testing::internal::GetCapturedStderr();
    // The second curve was reversed: the form's v = 1 edge starts at the top arc's end.
    ASSERT_EQ(ruled.MakeNurbs(ws(), 1e-4, nurbs), 1000);
    // The top arc runs from 0.3 to 2.5, so once reversed its first point is the one at 2.5.
    // Without the reversal the corner would be the point at 0.3.
    ASSERT_EQ(top->Evaluate(2.5, q), 1000);
    ExpectPointNear(AtNurbs(nurbs, 0, 1), q, 1e-9);

    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(ruled.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibSurface> owned(copy);
    surface* copied = nullptr;
    ASSERT_EQ(copy->MakeNurbs(ws(), 1e-4, copied), 1000);
    // The v = 1 edge comes from the second curve, so agreement there shows that the copy kept the
    // reversal as well as the curves.
    ExpectPointNear(AtNurbs(copied, 0.3, 1), AtNurbs(nurbs, 0.3, 1), 1e-12);
}

TEST_F(NlibSurfaceFromCurvesTest, RevolutionEvaluatesAndMatchesItsNurbsForm) {
    const CvNlibStraight generatrix(2, 0, 0, 3, 0, 4);
    CvNlibSurfaceOfRevolution revolution;
    // Both angles miss a full turn by 1e-9 and are snapped to exactly 0 and 2 pi, which is why
    // they are then compared without a tolerance.
    ASSERT_EQ(
        revolution.Create(P(0, 0, 0), P(0, 0, 2), &generatrix, 1e-9, 2 * std::numbers::pi - 1e-9),
        1000);
    EXPECT_EQ(revolution.GetStartAngle(), 0);
    EXPECT_EQ(revolution.GetEndAngle(), 2 * std::numbers::pi);
    // Halfway along the generatrix is (2.5, 0, 2), and a quarter turn about Z takes it to (0, 2.5,
    // 2).
    ExpectPointNear(At(revolution, 0.5, std::numbers::pi / 2), P(0, 2.5, 2));
    ExpectDerivativesMatchDifferences(revolution, 0.3, 1.1);

    ASSERT_EQ(revolution.Create(P(1, 1, 0), P(0.3, 0, 1), &generatrix, 0.2, 4.0), 1000);
    ExpectDerivativesMatchDifferences(revolution, 0.7, 2.0);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(revolution.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    EXPECT_TRUE(revolution.CanCorrectForNurbsParameterization());
    // The values include both ends of the turn. The surface takes v in radians, which is not the
    // parameter of the NURBS form, so v is converted before the points are compared.
    for (const double v : {0.2, 1.0, 2.9, 4.0}) {
        double nu = 0, nv = 0;
        ASSERT_EQ(revolution.CorrectForNurbsParameterization(0.6, v, nu, nv), 1000);
        ExpectPointNear(AtNurbs(nurbs, nu, nv), At(revolution, 0.6, v), 1e-9);
    }
    // The limits are given in the surface's own parameters, with angles in radians. The upper
    // corner of the cut form must therefore be the surface's point at (0.75, 2.0).
    ASSERT_EQ(revolution.MakeNurbs(ws(), 1e-6, 0.25, 0.75, 1.0, 2.0, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    ExpectPointNear(AtNurbs(nurbs, u1, v1), At(revolution, 0.75, 2.0), 1e-9);
}

TEST_F(NlibSurfaceFromCurvesTest, NearlyWholeTurnClosesWithinTheTolerance) {
    // The generatrix's middle lies 0.01 from the axis.
    const CvNlibStraight generatrix(0.01, 0, -1, 0.01, 0, 1);
    CvNlibSurfaceOfRevolution revolution;
    const double end = 359.9 * std::numbers::pi / 180;
    ASSERT_EQ(revolution.Create(P(0, 0, 0), P(0, 0, 1), &generatrix, 0, end), 1000);
    CvNlibStack ws;
    // The ends of the turn are 0.1 degrees apart at radius 0.01, an arc of about 1.745e-5. The two
    // tolerances lie one percent above and below it, so one closes the turn and the other leaves
    // it open.
    const double gap = 0.01 * 0.1 * std::numbers::pi / 180;
    for (const double tolerance : {gap * 1.01, gap * 0.99}) {
        surface* nurbs = nullptr;
        ASSERT_EQ(revolution.MakeNurbs(ws(), tolerance, nurbs), 1000);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        Rectangle(nurbs, u0, u1, v0, v1);
        // The NURBS form measures v in degrees, so a closed turn ends at 360 and an open one at
        // 359.9.
        EXPECT_NEAR(v1, tolerance > gap ? 360 : 359.9, 1e-9);
    }
}

TEST_F(NlibSurfaceFromCurvesTest, TabulatedCylinderIsBoundedBeforeItsNurbsForm) {
    const CvNlibStraight directrix(0, 0, 0, 4, 0, 0);
    CvNlibTabulatedCylinder cylinder;
    // The directrix starts at the origin, so the direction read back has the same numbers as the
    // point passed in.
    ASSERT_EQ(cylinder.CreatePoint(&directrix, P(0, 1, 2)), 1000);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(cylinder.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(vmin, 0);
    EXPECT_EQ(vmax, 1);
    ExpectPointNear(cylinder.GetDirection(), P(0, 1, 2));
    CvNlibStack ws;
    surface* nurbs = nullptr;
    // The v limit 2.0 goes beyond the stored range of 0 to 1 and is accepted. In the result u is
    // rescaled to 0 to 1, while v keeps the values asked for.
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 1e-6, 0.5, 1.0, 0.5, 2.0, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    EXPECT_EQ(u0, 0);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(v1, 2);
    // The form's u = 0 is the directrix at 0.5, the point (2, 0, 0). Adding 0.5 times (0, 1, 2)
    // gives (2, 0.5, 1), and the far corner is (4, 0, 0) plus 2 times (0, 1, 2).
    ExpectPointNear(AtNurbs(nurbs, 0, 0.5), P(2, 0.5, 1), 1e-12);
    ExpectPointNear(AtNurbs(nurbs, 1, 2), P(4, 2, 4), 1e-12);

    ASSERT_EQ(cylinder.CreateInfinite(&directrix, P(0, 0, 1)), 1000);
    EXPECT_TRUE(cylinder.IsInfinite());
    // An infinite cylinder has no finite rectangle to convert, so MakeNurbs returns 2326 until
    // BoundInfinite has given it a range.
    EXPECT_EQ(cylinder.MakeNurbs(ws(), 1e-6, nurbs), 2326);
    const minmaxbox box{-1, 1, -1, 1, 5, 6};
    ASSERT_EQ(cylinder.BoundInfinite(&box), 1000);
    ASSERT_EQ(cylinder.GetParameterRange(umin, umax, vmin, vmax), 1000);
    // The range grows from the stored one by the directrix's box diagonal (its box is widened
    // by 0.001).
    EXPECT_EQ(vmin, 0);
    // The box reaches z = 6, and the directrix, 4 long, has a widened box 4.002 long. The other
    // two sides of 0.002 add only about 1e-6 to the diagonal, which the tolerance of 1e-5 covers.
    EXPECT_NEAR(vmax, 6 + 4.002, 1e-5);
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    ExpectPointNear(AtNurbs(nurbs, 0.25, vmax), P(1, 0, vmax), 1e-9);
    double nu = 0, nv = 0;
    ASSERT_EQ(cylinder.CorrectForNurbsParameterization(0.25, 3, nu, nv), 1000);
    EXPECT_NEAR(nu, 0.25, 1e-12);

    // Scaling doubles the direction vector itself rather than the range of v, so a given v still
    // names the image of the same point.
    ASSERT_EQ(cylinder.Transform(MakeScale(ws(), 2, 2, 2)), 1000);
    ExpectPointNear(cylinder.GetDirection(), P(0, 0, 2));
}

} // namespace

namespace {

TEST_F(NlibSurfaceFromCurvesTest, PipeAboutASpineHasItsRadiusAndAnOutwardNormal) {
    const CvNlibStraight spine(0, 0, 0, 0, 0, 5);
    CvNlibPipeSurface pipe;
    ASSERT_EQ(pipe.Create(&spine, 1.0), 1000);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    const double tolerance = 1e-5;
    ASSERT_EQ(pipe.MakeNurbs(ws(), tolerance, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            const point p = AtNurbs(nurbs, u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8);
            // The spine lies on the Z axis, so the distance from it is the length of (x, y). The
            // form is approximate, and the checks allow 1e-3, a hundred times the tolerance
            // requested.
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 100 * tolerance);
            EXPECT_GT(p.z, -100 * tolerance);
            EXPECT_LT(p.z, 5 + 100 * tolerance);
        }
    }
    point p{}, n{};
    ASSERT_EQ(N_surnor(nurbs, (u0 + u1) / 3, (v0 + v1) / 3, 1, 1, &p, &n), 0);
    // With radius 1 and a unit normal, the product is about 1 for an outward normal and -1 for an
    // inward one. Z is left out because the spine runs along it.
    EXPECT_GT(p.x * n.x + p.y * n.y, 0.99);

    ASSERT_EQ(pipe.Transform(MakeScale(ws(), 1, 1, 1)), 1000);
    EXPECT_DOUBLE_EQ(pipe.GetRadius(), 1.0);
    ASSERT_EQ(pipe.Transform(MakeScale(ws(), 2, 2, 2)), 1000);
    EXPECT_DOUBLE_EQ(pipe.GetRadius(), 2.0);
    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(pipe.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibSurface> owned(copy);
    // The static cast is valid because the copy was made from a pipe. The copy must carry the
    // scaled radius, not the one given to Create.
    EXPECT_DOUBLE_EQ(static_cast<CvNlibPipeSurface*>(copy)->GetRadius(), 2.0);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(copy->GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(vmax, 2 * std::numbers::pi);
    EXPECT_EQ(pipe.MakeNurbs(ws(), tolerance, 0, 1, 0, 1, nurbs), 1001);
}

TEST_F(NlibSurfaceFromCurvesTest, SweptProfileFollowsThePathFromItsSystem) {
    // The profile stands at (1, 1, 1) across the path, which runs along the system's Z axis.
    const CvNlibStraight profile(1, 1, 1, 1, 2, 1);
    const CvNlibStraight path(1, 1, 1, 4, 1, 1);
    CvCoordinateSystem system;
    // The system's X axis runs along the profile and its Z axis along the path, with the origin
    // where both curves start. The sweep is then the flat rectangle from (1, 1, 1) to (4, 2, 1).
    ASSERT_EQ(system.SetSystem(P(1, 1, 1), P(0, 1, 0), P(0, 0, 1), P(1, 0, 0)), 1000);
    CvNlibSweptSurface swept;
    ASSERT_EQ(swept.Create(&profile, &path, system), 1000);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(swept.MakeNurbs(ws(), 1e-6, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const point p = AtNurbs(nurbs, u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4);
            EXPECT_NEAR(p.z, 1, 1e-4);
            EXPECT_GT(p.x, 1 - 1e-4);
            EXPECT_LT(p.x, 4 + 1e-4);
            EXPECT_GT(p.y, 1 - 1e-4);
            EXPECT_LT(p.y, 2 + 1e-4);
        }
    }
    // The bounds in the loop would also hold for a surface that covers only part of the rectangle.
    // The far corner shows that the whole profile reaches the end of the path.
    ExpectPointNear(AtNurbs(nurbs, u1, v1), P(4, 2, 1), 1e-4);
    point p{};
    // A swept surface cannot be evaluated by its own parameters, so its points are available only
    // through the NURBS form.
    EXPECT_FALSE(swept.CanEvaluate());
    EXPECT_EQ(swept.Evaluate(0, 0, p), 1001);
    CvStdString text;
    ASSERT_EQ(swept.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "swept surface");
}

} // namespace

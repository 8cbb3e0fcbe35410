/*
 * Turns curves drawn in a surface's parameter plane into kit B-splines in space and measures them
 * against the surface they lie on. ConvertCurveOnSurface is tried on a cylinder, on a tabulated
 * cylinder and on a surface it refuses, where ConvertCurve still succeeds and logs a message;
 * LiftCurvesOnsurface is called directly on a cone tip. Converted curves arrive as raw pointers in
 * a list, which Take turns into owned ones and View lends to the comparison. Two tests compare the
 * context's object count before and after, so a leaked curve shows.
 */
#include "curve_agreement.h"
#include "curve_samples.h"
#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceFromCurves.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <vector>

using sx::test::P;

namespace {

// Serves both as the tolerance given to the converter and as the largest distance the checks
// accept.
constexpr double kCurveOnSurfaceTolerance = 1e-3;

class CurveOnSurfaceConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        converter.Set3DTolerance(kCurveOnSurfaceTolerance);
        converter.SetUVTolerance(1e-6);
        // Comes last, so that anything logged during set-up is dropped; the fallback test compares
        // the whole log, not just its last entry.
        logger.calls.clear();
    }

    // The curves of list, which the test then owns.
    static std::vector<std::unique_ptr<IwBSplineCurve>> Take(CvStdVector<IwBSplineCurve*>& list) {
        // The list carries its own status, which is checked before its pointers are used.
        EXPECT_EQ(list.IsOkay(), 1000);
        std::vector<std::unique_ptr<IwBSplineCurve>> owned;
        // The list keeps its pointers, so taking from the same filled list twice would delete the
        // curves twice.
        for (IwBSplineCurve* c : list)
            owned.emplace_back(c);
        return owned;
    }

    // The pointers are only lent: the result is valid while the owning vector lives.
    static std::vector<const IwCurve*>
    View(const std::vector<std::unique_ptr<IwBSplineCurve>>& curves) {
        std::vector<const IwCurve*> view;
        for (const auto& c : curves)
            view.push_back(c.get());
        return view;
    }

    // Declared before the converter because members are built in this order and the converter is
    // given the logger.
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter{context, logger};
};

// The parameter line from (0.1, 0.2) to (0.9, 0.7) on a tabulated cylinder whose directrix is a
// free NURBS curve: a surface that gives no derivatives but keeps its NURBS parameterisation.
struct CurveOnTabulatedCylinder {
    explicit CurveOnTabulatedCylinder(const IwContext& context)
        : spline(sx::test::Spline(context, 3, {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 0, 0}})) {
        const CvNlibCURVE directrix(spline->GetGwNurbPointer(), workspace());
        EXPECT_EQ(surface.CreateVector(&directrix, P(0, 0, 1), 0.0, 2.0), 1000);
        const CvNlibStraight uv(P(0.1, 0.2), P(0.9, 0.7));
        EXPECT_EQ(curve.SetCurveAndSurface(&uv, &surface), 1000);
    }
    // Members are destroyed in reverse order, so the curve and the surface go before the spline
    // and the workspace that the directrix was made from.
    CvNlibStack workspace;
    std::unique_ptr<IwBSplineCurve> spline;
    CvNlibTabulatedCylinder surface;
    CvNlibCurveOnSurface curve;
};

TEST_F(CurveOnSurfaceConversionTest, SampledCurvesFollowTheCurveOnItsSurface) {
    const sx::test::CurveKinds kinds(context);
    // Index 9 is the tenth curve CurveKinds adds, so adding a kind ahead of it would make this
    // cast wrong. The minor type is asserted before the pointer is put to use.
    auto* helix = static_cast<CvNlibCurveOnSurface*>(kinds.All()[9].curve.get());
    ASSERT_EQ(helix->GetMinorType(), CvNlibCurveMinorOnSurface);
    helix->AddAttribute(new CvNlibColor(0, 100, 0));
    // Counted once the sample curves exist. The inner block then ends the life of the converted
    // curves before the count is compared.
    const unsigned long alive = context.GetObjectCount();
    {
        CvStdVector<IwBSplineCurve*> list;
        ASSERT_EQ(converter.ConvertCurveOnSurface(3, helix, list), 1000);
        const auto made = Take(list);
        ASSERT_EQ(made.size(), 1u);
        sx::test::ExpectCurvesFollow(*helix, View(made), kCurveOnSurfaceTolerance);
        EXPECT_NE(made[0]->FindAttribute(100), nullptr);
        // It keeps to the cylinder of radius 2 between the samples too.
        const IwExtent1d interval = made[0]->GetNaturalInterval();
        // Takes 98 evenly spaced sites, both ends included. The cylinder stands on the global
        // system's z axis, so the length of (x, y) is the distance from that axis.
        for (int i = 0; i <= 97; ++i) {
            IwVector3d p;
            ASSERT_EQ(made[0]->EvaluatePoint(interval.Evaluate(i / 97.0), p), IW_SUCCESS);
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, kCurveOnSurfaceTolerance);
        }
    }
    EXPECT_EQ(context.GetObjectCount(), alive);
}

TEST_F(CurveOnSurfaceConversionTest, LiftedCurvesFollowTheSurfacesNurbsForm) {
    CurveOnTabulatedCylinder lifted(context);
    // These two answers define the case under test: no derivatives, but parameters that agree with
    // the NURBS form. If either changed, the test would no longer cover it.
    ASSERT_FALSE(lifted.surface.CanEvaluateDeriv());
    ASSERT_TRUE(lifted.surface.NurbsParameterizationCorrect());
    lifted.curve.AddAttribute(new CvNlibColor(0, 100, 0));
    CvNlibStack workspace;
    surface* form = nullptr;
    // The reference surface is asked for at 1e-9, a million times finer than the 1e-3 allowed
    // below, so its own error does not count.
    ASSERT_EQ(lifted.surface.MakeNurbs(workspace(), 1e-9, form), 1000);
    const IwBSplineSurface nurbs(form);
    const unsigned long alive = context.GetObjectCount();
    {
        CvStdVector<IwBSplineCurve*> list;
        ASSERT_EQ(converter.ConvertCurveOnSurface(3, &lifted.curve, list), 1000);
        const auto made = Take(list);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0]->FindAttribute(100), nullptr);
        const IwExtent1d interval = made[0]->GetNaturalInterval();
        for (int i = 0; i <= 40; ++i) {
            const double f = i / 40.0;
            IwVector3d expected;
            // Compares equal fractions of both ranges, so the converted curve must keep the pace
            // of the parameter line as well as its shape. At f = 0.5 the surface is evaluated at
            // (0.5, 0.45).
            ASSERT_EQ(nurbs.EvaluatePoint(IwVector2d(0.1 + 0.8 * f, 0.2 + 0.5 * f), expected),
                      IW_SUCCESS);
            IwVector3d p;
            ASSERT_EQ(made[0]->EvaluatePoint(interval.Evaluate(f), p), IW_SUCCESS);
            EXPECT_LE(p.DistanceBetween(expected), kCurveOnSurfaceTolerance);
        }
    }
    EXPECT_EQ(context.GetObjectCount(), alive);
}

TEST_F(CurveOnSurfaceConversionTest, APieceCollapsingOntoAPoleIsLeftOut) {
    // Along the apex row u = 0, then down a ruling and along the rim.
    const std::unique_ptr<IwBSplineSurface> cone(sx::test::ConeTip(context));
    CvNlibCompositeCurve uv;
    // The first piece, from (0, 0) to (0, 0.5), stays in the row u = 0, where the whole cone is
    // one point, so it has no length in space.
    const point corners[] = {P(0, 0), P(0, 0.5), P(1, 0.5), P(1, 0.9)};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(uv.AddCurve(new CvNlibStraight(corners[i], corners[i + 1])), 1000);

    CvStdVector<IwBSplineCurve*> list;
    ASSERT_EQ(converter.LiftCurvesOnsurface(&uv, cone.get(), kCurveOnSurfaceTolerance, list), 1000);
    const auto made = Take(list);
    // Three pieces went in and two come out, since the first has collapsed.
    ASSERT_EQ(made.size(), 2u);
    for (int piece = 0; piece < 2; ++piece) {
        SCOPED_TRACE(piece);
        const IwExtent1d interval = made[piece]->GetNaturalInterval();
        for (int i = 0; i <= 20; ++i) {
            const double f = i / 20.0;
            // Shifted by one corner to skip the dropped piece: curve 0 runs from corner 1 to
            // corner 2 and curve 1 from corner 2 to corner 3. Halfway along, they are compared at
            // (0.5, 0.5) and (1, 0.7).
            const point& a = corners[piece + 1];
            const point& b = corners[piece + 2];
            IwVector3d expected;
            ASSERT_EQ(cone->EvaluatePoint(IwVector2d(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)),
                                          expected),
                      IW_SUCCESS);
            IwVector3d p;
            ASSERT_EQ(made[piece]->EvaluatePoint(interval.Evaluate(f), p), IW_SUCCESS);
            EXPECT_LE(p.DistanceBetween(expected), kCurveOnSurfaceTolerance);
        }
    }
}

TEST_F(CurveOnSurfaceConversionTest, SurfacesThatCannotBeLiftedOntoFallBackToTheNurbsForm) {
    // A surface of revolution of an arc: neither derivatives nor its own NURBS parameters.
    CvNlibCircle generatrix;
    // The arc lies in the xz plane about (3, 0, 0), so its distance from the z axis, 3 + cos t,
    // runs between about 3.54 and 4. Revolving it about that axis therefore produces no pole.
    ASSERT_EQ(generatrix.SetCircle(P(3, 0, 0), P(1, 0, 0), P(0, 0, 1), 1.0, -1.0, 1.0), 1000);
    CvNlibSurfaceOfRevolution torus;
    ASSERT_EQ(torus.Create(P(0), P(0, 0, 1), &generatrix, 0.0, 1.5), 1000);
    ASSERT_FALSE(torus.CanEvaluateDeriv());
    ASSERT_FALSE(torus.NurbsParameterizationCorrect());
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // The range is read from the surface rather than assumed, so the parameter line below runs
    // from corner to corner whatever the surface's units are.
    ASSERT_EQ(torus.GetParameterRange(u0, u1, v0, v1), 1000);
    CvNlibCurveOnSurface curve;
    const CvNlibStraight uv(P(u0, v0), P(u1, v1));
    ASSERT_EQ(curve.SetCurveAndSurface(&uv, &torus), 1000);
    CvStdString type;
    ASSERT_EQ(torus.GetTypeString(type), 1000);
    const std::string message = std::string("0 Unable to use TSLib LiftCurve on ") + type.c_str();

    CvStdVector<IwBSplineCurve*> list;
    // The refusal has to leave the list sound and empty, because the same list goes to
    // ConvertCurve next.
    EXPECT_EQ(converter.ConvertCurveOnSurface(3, &curve, list), 1001);
    ASSERT_EQ(list.IsOkay(), 1000);
    EXPECT_EQ(list.size(), 0u);

    ASSERT_EQ(converter.ConvertCurve(3, &curve, list), 1000);
    const auto made = Take(list);
    // The log must hold exactly this one message after both calls, the direct refusal and the
    // conversion that falls back.
    EXPECT_THAT(logger.calls, ::testing::ElementsAre(message));
    sx::test::ExpectCurvesFollow(curve, View(made), kCurveOnSurfaceTolerance);

    // Cleared so that the overload returning a single curve is judged on its own message.
    logger.calls.clear();
    IwBSplineCurve* single = nullptr;
    ASSERT_EQ(converter.ConvertCurve(3, &curve, single), 1000);
    const std::unique_ptr<IwBSplineCurve> owned(single);
    EXPECT_THAT(logger.calls, ::testing::ElementsAre(message));
    sx::test::ExpectCurvesFollow(curve, {single}, kCurveOnSurfaceTolerance);
}

} // namespace

// Loop roles read from the way a face's trim curves run in its parameter space.
#include "face_fixture.h"

#include "IwBSplineCurve.h"
#include "IwEdgeuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"

#include <numbers>

namespace {

// Asks a face for the role of its loop and compares the answer before and after the trim curves
// are changed. The role is IW_OT_SAME for an outer loop, IW_OT_OPPOSITE for a hole and IW_OT_UNSET
// when the curves do not close or the call fails. Redrop has the face make trim curves again; it
// must run before Swapped or the seam copy, which dereference the curves they are given.
class FaceLoopOrientationTest : public FaceOnSurfaceTest {
protected:
    static IwLoop* FirstLoop(const IwFace& face) {
        IwTA<IwLoop*> loops;
        EXPECT_EQ(face.GetLoops(loops), IW_SUCCESS);
        return loops[0];
    }

    // The list holds pointers to the uses themselves, so one taken before the trim curves change
    // still serves afterwards.
    static IwTA<IwEdgeuse*> Uses(const IwLoop& loop) {
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(loop.GetUpwardLoopuse()->GetEdgeuses(uses), IW_SUCCESS);
        return uses;
    }

    // Both forms agree on the loop's role.
    static IwOrTy Orientation(const IwFace& face, const IwLoop& loop) {
        // Both start unset, so a call that succeeded without writing a role would not pass for a
        // real answer.
        IwOrTy cheap = IW_OT_UNSET;
        IwOrTy thorough = IW_OT_UNSET;
        EXPECT_EQ(face.ComputeLoopOrientation(loop, cheap, nullptr, 0), IW_SUCCESS);
        EXPECT_EQ(face.ComputeLoopOrientation(loop, thorough, nullptr, 1), IW_SUCCESS);
        EXPECT_EQ(cheap, thorough);
        return thorough;
    }

    // A copy of a B-spline trim curve with u and v exchanged: the loop then runs the other way.
    IwBSplineCurve* Swapped(const IwCurve& curve) {
        // A cast to a reference throws std::bad_cast for a curve of another kind, so the curve
        // must be a B-spline already.
        const auto& bspline = dynamic_cast<const IwBSplineCurve&>(curve);
        unsigned dim = 0;
        unsigned long degree = 0;
        IwTA<IwVector3d> points;
        IwTA<double> knots;
        IwTA<unsigned long> multiplicities;
        EXPECT_EQ(bspline.GetCanonical(dim, degree, points, knots, multiplicities, nullptr),
                  IW_SUCCESS);
        // Mirrors the control points about the line u = v and leaves the knots alone. The corners
        // (0, 0), (1, 0), (1, 1), (0, 1) become (0, 0), (0, 1), (1, 1), (1, 0), which run
        // clockwise.
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            points[i] = IwVector3d(points[i].y, points[i].x, 0.0);
        IwBSplineCurve* swapped = nullptr;
        EXPECT_EQ(IwBSplineCurve::CreateCanonical(m_context, dim, degree, points, knots,
                                                  multiplicities, nullptr, swapped),
                  IW_SUCCESS);
        return swapped;
    }

    static void Redrop(IwFace& face) {
        unsigned long made = 0, kept = 0, vertexUses = 0;
        double deviation = 0, gap = 0, distance = 0;
        // A failed assertion leaves this helper but not the test that called it; the values
        // written back are not used.
        ASSERT_EQ(face.CreateTrimCurves(0, nullptr, nullptr, made, kept, vertexUses, deviation, gap,
                                        distance),
                  IW_SUCCESS);
    }
};

TEST_F(FaceLoopOrientationTest, OuterLoopRunsCounterclockwiseAndAMirroredOneIsAHole) {
    IwFace* square = FaceOver(kittest::UnitSquare());
    IwLoop* loop = FirstLoop(*square);
    EXPECT_EQ(Orientation(*square, *loop), IW_OT_SAME);
    IwExtent2d box;
    IwOrTy orientation = IW_OT_UNSET;
    ASSERT_EQ(square->ComputeLoopOrientation(*loop, orientation, &box, 1), IW_SUCCESS);
    EXPECT_NEAR(box.GetMin().x, 0.0, 1e-12);
    EXPECT_NEAR(box.GetMax().y, 1.0, 1e-12);

    Redrop(*square);
    const IwTA<IwEdgeuse*> uses = Uses(*loop);
    // All the curves are exchanged together: the bottom one now ends at (0, 1), where only the
    // next one's mirrored start meets it.
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        ASSERT_EQ(uses[i]->SetUVTrimCurve(Swapped(*uses[i]->GetUVTrimCurvePointer())), IW_SUCCESS);
    EXPECT_EQ(Orientation(*square, *loop), IW_OT_OPPOSITE);
}

TEST_F(FaceLoopOrientationTest, LoopRoundACylinderClosesOnlyWithItsSeamUsesAtBothBounds) {
    IwFace* cylinder = FaceOver(kittest::Cylinder(2, 3));
    IwLoop* loop = FirstLoop(*cylinder);
    EXPECT_EQ(Orientation(*cylinder, *loop), IW_OT_SAME);

    // Without trim curves the edges are dropped for the test.
    const IwTA<IwEdgeuse*> uses = Uses(*loop);
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        uses[i]->SetUVTrimCurve(nullptr);
    EXPECT_EQ(Orientation(*cylinder, *loop), IW_OT_SAME);
    // The curves dropped for the test must not stay behind on the uses.
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        EXPECT_EQ(uses[i]->GetUVTrimCurvePointer(), nullptr);

    // Both seam uses at u = 0: the loop no longer closes in the parameter plane.
    Redrop(*cylinder);
    // Uses 1 and 3 are the two passes along the seam. Use 1 gets a copy, so that the two do not
    // share one curve object.
    IwCurve* copy = nullptr;
    ASSERT_EQ(uses[3]->GetUVTrimCurvePointer()->Copy(m_context, copy), IW_SUCCESS);
    ASSERT_EQ(uses[1]->SetUVTrimCurve(copy), IW_SUCCESS);
    EXPECT_EQ(Orientation(*cylinder, *loop), IW_OT_UNSET);
    IwVector3d start;
    ASSERT_EQ(copy->EvaluatePoint(copy->GetNaturalInterval().GetMin(), start), IW_SUCCESS);
    // Confirms that the copied curve lies on the lower bound of u, as the unset role above
    // supposes.
    EXPECT_EQ(start.x, 0.0);
}

TEST_F(FaceLoopOrientationTest, ForeignLoopsAndFailuresAreRefused) {
    // Both faces lie over equal squares, so the loop can be refused only for belonging to the
    // other face.
    IwFace* square = FaceOver(kittest::UnitSquare());
    IwFace* other = FaceOver(kittest::UnitSquare());
    IwOrTy orientation = IW_OT_UNSET;
    EXPECT_EQ(square->ComputeLoopOrientation(*FirstLoop(*other), orientation, nullptr, 1),
              IW_ERR_GENERAL);
    // The forced status has to come back unchanged, with the role still unset.
    nmtlib::FailCall("IwFace::ComputeLoopOrientation", 1, 1007);
    EXPECT_EQ(square->ComputeLoopOrientation(*FirstLoop(*square), orientation, nullptr, 1), 1007);
    EXPECT_EQ(orientation, IW_OT_UNSET);
}

} // namespace

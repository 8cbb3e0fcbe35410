// A face exchanging u and v: the same place in space through the exchanged parameters, trim
// curves still along their edges, the face turned over against its reversed normal, and
// nothing changed when a step fails.
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "kit_test.h"

#include <memory>

namespace {

// Builds a face on part of a bilinear patch, exchanges its u and v through SwapUV, and compares
// the result with an untouched copy of the patch. SetUp makes the copy before the face takes the
// patch, so m_original keeps the old parameters while the face's surface changes. The first test
// swaps twice and checks domain, points, trims and upward side. The second makes steps of the swap
// fail and checks after each failure that the face still matches the state saved at the start.
class FaceSwapUVTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A skew patch over [0, 1]^2 whose corners tell u from v.
        IwBSplineSurface* patch = nullptr;
        ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(
                      m_context, IwVector3d(0, 0, 0), IwVector3d(0.5, 2, 0.3), IwVector3d(3, 0, 0),
                      IwVector3d(3, 2.5, -0.4), patch),
                  IW_SUCCESS);
        IwSurface* copy = nullptr;
        ASSERT_EQ(patch->Copy(m_context, copy), IW_SUCCESS);
        m_original.reset(copy);
        // The two ranges differ, [0.25, 1] in u and [0, 0.5] in v, so an exchanged domain cannot
        // be mistaken for the old one.
        const IwExtent2d part(IwVector2d(0.25, 0), IwVector2d(1, 0.5));
        ASSERT_EQ(m_brep->CreateFaceFromSurface(patch, part, m_face), IW_SUCCESS);
    }

    // Every trim curve on both sides of the face lies along its edge (or its vertex).
    void ExpectTrimsAlongEdges() const {
        IwFaceuse* upward = m_face->GetUpwardFaceuse();
        // Both sides are walked because each has its own edge uses, and a swap that updated only
        // the upward side would otherwise pass.
        for (IwFaceuse* side : {upward, upward->GetOtherFaceuse()}) {
            IwTA<IwLoopuse*> loopuses;
            ASSERT_EQ(side->GetLoopuses(loopuses), IW_SUCCESS);
            IwTA<IwEdgeuse*> uses;
            ASSERT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                const IwCurve* trim = uses[u]->GetUVTrimCurvePointer();
                const IwEdge* edge = uses[u]->GetEdge();
                if (trim == nullptr || edge == nullptr)
                    continue;
                for (const double share : {0.0, 0.4, 1.0}) {
                    // One t serves both curves: a trim curve shares its edge's parameter, so equal
                    // t must give the same place in space, not merely a place somewhere along the
                    // edge.
                    const double t = edge->GetInterval().Evaluate(share);
                    IwVector3d uv;
                    IwVector3d onFace;
                    IwVector3d onEdge;
                    ASSERT_EQ(trim->EvaluatePoint(t, uv), IW_SUCCESS);
                    ASSERT_EQ(m_face->GetSurface()->EvaluatePoint(IwVector2d(uv.x, uv.y), onFace),
                              IW_SUCCESS);
                    ASSERT_EQ(edge->GetCurve()->EvaluatePoint(t, onEdge), IW_SUCCESS);
                    EXPECT_LE(onFace.DistanceBetween(onEdge), 1e-9) << "use " << u;
                }
            }
        }
    }

    std::unique_ptr<IwBrep> m_brep{new (m_context) IwBrep(1e-6)};
    std::unique_ptr<IwSurface> m_original;
    IwFace* m_face = nullptr;
};

TEST_F(FaceSwapUVTest, ExchangedParametersReachTheSamePlaces) {
    // Kept to compare identity later: the swap exchanges which of the two existing uses is upward.
    const IwFaceuse* upwardBefore = m_face->GetUpwardFaceuse();
    ASSERT_EQ(m_face->SwapUV(), IW_SUCCESS);

    // Exact comparison works because the bounds only change places and 0.25, 0.5 and 1 have exact
    // binary forms.
    EXPECT_EQ(m_face->GetUVDomain().GetUInterval().GetMin(), 0.0);
    EXPECT_EQ(m_face->GetUVDomain().GetUInterval().GetMax(), 0.5);
    EXPECT_EQ(m_face->GetUVDomain().GetVInterval().GetMin(), 0.25);
    EXPECT_EQ(m_face->GetUVDomain().GetVInterval().GetMax(), 1.0);
    for (const IwVector2d& uv : {IwVector2d(0.25, 0), IwVector2d(0.7, 0.2), IwVector2d(1, 0.5)}) {
        IwVector3d before;
        IwVector3d after;
        ASSERT_EQ(m_original->EvaluatePoint(uv, before), IW_SUCCESS);
        // The old point (0.7, 0.2) is looked up at (0.2, 0.7) on the swapped surface.
        ASSERT_EQ(m_face->GetSurface()->EvaluatePoint(IwVector2d(uv.y, uv.x), after), IW_SUCCESS);
        EXPECT_LE(before.DistanceBetween(after), 1e-12);
    }
    ExpectTrimsAlongEdges();
    // The other use faces the way the reversed normal points; the outer loop still runs
    // counterclockwise in the upward use.
    EXPECT_EQ(m_face->GetUpwardFaceuse(), upwardBefore->GetOtherFaceuse());
    EXPECT_EQ(m_face->GetUpwardFaceuse()->GetOrientation(), IW_OT_SAME);
    IwTA<IwLoop*> loops;
    ASSERT_EQ(m_face->GetLoops(loops), IW_SUCCESS);
    IwOrTy role = IW_OT_UNSET;
    ASSERT_EQ(m_face->ComputeLoopOrientation(*loops[0], role, nullptr, 1), IW_SUCCESS);
    EXPECT_EQ(role, IW_OT_SAME);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);

    // Exchanging again restores the face's parameters.
    ASSERT_EQ(m_face->SwapUV(), IW_SUCCESS);
    EXPECT_EQ(m_face->GetUpwardFaceuse(), upwardBefore);
    EXPECT_EQ(m_face->GetUVDomain().GetUInterval().GetMin(), 0.25);
    ExpectTrimsAlongEdges();
}

TEST_F(FaceSwapUVTest, FailuresChangeNothing) {
    const IwFaceuse* upwardBefore = m_face->GetUpwardFaceuse();
    // An ASSERT that fails in this lambda leaves only the lambda, so the test goes on to its next
    // failure case.
    const auto expectUnchanged = [&](const char* why) {
        EXPECT_EQ(m_face->GetUpwardFaceuse(), upwardBefore) << why;
        EXPECT_EQ(m_face->GetUVDomain().GetUInterval().GetMin(), 0.25) << why;
        IwVector3d before;
        IwVector3d after;
        ASSERT_EQ(m_original->EvaluatePoint(IwVector2d(0.7, 0.2), before), IW_SUCCESS);
        ASSERT_EQ(m_face->GetSurface()->EvaluatePoint(IwVector2d(0.7, 0.2), after), IW_SUCCESS);
        EXPECT_LE(before.DistanceBetween(after), 1e-12) << why;
        ExpectTrimsAlongEdges();
    };
    nmtlib::FailCall("IwSurface::SwapUV", 1, IW_ERR_GENERAL);
    EXPECT_EQ(m_face->SwapUV(), IW_ERR_GENERAL);
    expectUnchanged("surface refusing");
    // The second call is chosen so that one trim curve has already been transformed when the
    // failure comes, which makes the swap discard or undo finished work.
    nmtlib::FailCall("IwCurve::Transform", 2, IW_ERR_GENERAL);
    EXPECT_EQ(m_face->SwapUV(), IW_ERR_GENERAL);
    expectUnchanged("second trim curve refusing");
    nmtlib::ClearFailures();
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        const long status = m_face->SwapUV();
        // With no failure fired the swap ran to its end, so the unchanged checks do not apply to
        // that run.
        if (!sx::test::AllocationFailure::Fired())
            return;
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
        expectUnchanged("out of memory");
    });
    // Without this the test would pass even if no allocation had been made to fail.
    EXPECT_GT(failures, 0u);
    // The run without a failure leaves the face swapped once, so the other use is now upward.
    EXPECT_EQ(m_face->GetUpwardFaceuse(), upwardBefore->GetOtherFaceuse());
}

} // namespace

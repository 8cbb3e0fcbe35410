/*
 * Checks trim loops, which pair a model-space curve with a parameter-space curve and may own both
 * or just refer to them. Changing a loop that only refers to its curves first gives it copies of
 * both, so the caller's curves stay as they were and may be destroyed before the loop. The failure
 * tests repeat an operation with the first, second and later allocations failing until one run
 * gets through, and check that a failed run leaves the loop with its old curves.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "test_point.h"
#include "trim_loop_samples.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"

#include <memory>

namespace {

using NlibTrimLoopTest = CvTest;
using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;

// A loop that refers to curves the test keeps.
struct SharedCurves {
    // The curves come before the loop because its initializer takes their pointers; in the reverse
    // order of destruction the loop also goes first. The final false leaves ownership with this
    // struct.
    std::unique_ptr<CvNlibCurve> model{Square(0, 2, 0, 1, 5)};
    std::unique_ptr<CvNlibCurve> uv{Square(0, 1, 0, 1)};
    CvNlibTrimLoop loop{model.get(), uv.get(), CvNlibTrimLoopPreferenceModelSpace, false};
};

TEST_F(NlibTrimLoopTest, QueriesFollowTheCurvesThatArePresent) {
    struct Case {
        const char* what;
        CvNlibCurve* model;
        CvNlibCurve* uv;
        // A missing parameter-space curve counts as not okay, whereas a missing model-space curve
        // does not matter here.
        bool looksOkay;
        // True also when there is no parameter-space curve, as then no side breaks the condition.
        bool isoCurves;
    };
    const Case cases[] = {
        {"both curves", Square(0, 1, 0, 1, 3), Square(0, 1, 0, 1), true, true},
        {"no parameter-space curve", Square(0, 1, 0, 1), nullptr, false, true},
        {"parameter-space only", nullptr, Square(0, 1, 0, 1), true, true},
        {"gap of exactly 0.1", nullptr, new CvNlibStraight(P(0, 0), P(0.1, 0)), true, true},
        {"gap just above 0.1", nullptr, new CvNlibStraight(P(0, 0), P(0.1000001, 0)), false, true},
        {"diagonal side", nullptr, Polygon({P(0, 0), P(1, 0), P(0, 1)}), true, false},
    };
    for (const Case& c : cases) {
        // The loop takes ownership of the curves in the table, so each case can be used for one
        // loop only.
        const CvNlibTrimLoop loop(c.model, c.uv, CvNlibTrimLoopPreferenceUnstated, true);
        // The straight cases are open curves whose ends are the gap apart: 0.1 still passes and
        // 0.1000001 does not.
        EXPECT_EQ(loop.DoesParameterSpaceLoopLookOkay(), c.looksOkay) << c.what;
        EXPECT_EQ(loop.AreAllParameterCurvesIsoCurves(), c.isoCurves) << c.what;
        EXPECT_EQ(loop.IsOkay(), 1000) << c.what;
        EXPECT_EQ(loop.GetMajorType(), CvNlibMajorTrimLoop);
        // The box starts with ones, so the zeros expected without a model-space curve must have
        // been written by the call.
        minmaxbox box{1, 1, 1, 1, 1, 1};
        EXPECT_EQ(loop.GetMinMaxBox(box), 1000) << c.what;
        if (!c.model)
            ExpectBox(box, minmaxbox{0, 0, 0, 0, 0, 0});
    }
}

TEST_F(NlibTrimLoopTest, InvertReversesOwnedCopiesAndLeavesSharedCurvesAlone) {
    SharedCurves shared;
    ASSERT_EQ(shared.loop.Invert(), 1000);
    EXPECT_NE(shared.loop.GetModelSpaceLoop(), shared.model.get());
    EXPECT_NE(shared.loop.GetParameterSpaceLoop(), shared.uv.get());
    EXPECT_EQ(shared.loop.GetPreference(), CvNlibTrimLoopPreferenceModelSpace);
    // The square is closed, so both its ends are the same corner. They would not show a reversal,
    // which is why the ends of a single side are compared below.
    ExpectPointNear(Ends(shared.model.get()).first, P(0, 0, 5));
    ExpectPointNear(Ends(shared.model.get()).second, P(0, 0, 5));
    // The first side of the reversed square runs back along its last side.
    const auto model = MemberEnds(shared.loop.GetModelSpaceLoop());
    ExpectPointNear(model[0].first, P(0, 0, 5));
    ExpectPointNear(model[0].second, P(0, 1, 5));
    const auto uv = MemberEnds(shared.loop.GetParameterSpaceLoop());
    ExpectPointNear(uv[0].second, P(0, 1));
    // The loop owns the copies: the caller's curves may go first.
    shared.model.reset();
    shared.uv.reset();
    EXPECT_EQ(shared.loop.IsOkay(), 1000);
}

TEST_F(NlibTrimLoopTest, TransformMovesOnlyTheModelSpaceCurveOfACopy) {
    SharedCurves shared;
    CvNlibStack ws;
    ASSERT_EQ(shared.loop.Transform(MakeTranslation(ws(), 1, 2, 3)), 1000);
    // The start (0, 0, 5) moves by (1, 2, 3) to (1, 2, 8), while the parameter-space curve stays
    // at the origin.
    ExpectPointNear(Ends(shared.loop.GetModelSpaceLoop()).first, P(1, 2, 8));
    ExpectPointNear(Ends(shared.loop.GetParameterSpaceLoop()).first, P(0, 0));
    ExpectPointNear(Ends(shared.model.get()).first, P(0, 0, 5));
    // One ownership setting covers both curves, so the parameter-space curve is copied too
    // although it does not move.
    EXPECT_NE(shared.loop.GetParameterSpaceLoop(), shared.uv.get());
    minmaxbox box{};
    ASSERT_EQ(shared.loop.GetMinMaxBox(box), 1000);
    EXPECT_NEAR(box.zmin, 8, 0.01);
}

TEST_F(NlibTrimLoopTest, CopyOwnsCopiesWithThePreferenceAndAttributes) {
    SharedCurves shared;
    int deletions = 0;
    shared.loop.AddAttribute(new CountedAttribute(deletions, 7));
    CvNlibObject* object = nullptr;
    ASSERT_EQ(static_cast<const CvNlibObject&>(shared.loop).MakeCopy(object), 1000);
    std::unique_ptr<CvNlibObject> copy(object);
    ASSERT_EQ(copy->GetMajorType(), CvNlibMajorTrimLoop);
    const auto* loop = static_cast<const CvNlibTrimLoop*>(copy.get());
    EXPECT_EQ(loop->GetPreference(), CvNlibTrimLoopPreferenceModelSpace);
    EXPECT_EQ(ChainValues(loop->GetFirstAttribute()), std::vector<int>{7});
    EXPECT_NE(loop->GetModelSpaceLoop(), shared.model.get());
    // The originals are destroyed first, so the check that follows can only succeed on curves the
    // copy owns.
    shared.model.reset();
    shared.uv.reset();
    ExpectPointNear(Ends(loop->GetModelSpaceLoop()).first, P(0, 0, 5));
}

TEST_F(NlibTrimLoopTest, FailedAllocationsLeaveTheLoopAsItWas) {
    SharedCurves shared;
    int deletions = 0;
    shared.loop.AddAttribute(new CountedAttribute(deletions, 1));
    EXPECT_GT(ForEachAllocationFailure([&](unsigned n) {
                  CvNlibTrimLoop* copy = nullptr;
                  const long status = shared.loop.MakeCopy(copy);
                  std::unique_ptr<CvNlibTrimLoop> owned(copy);
                  EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000) << n;
                  // The output pointer must be null exactly when an allocation failed.
                  EXPECT_EQ(copy == nullptr, AllocationFailure::Fired()) << n;
              }),
              2u);
    EXPECT_EQ(shared.loop.GetModelSpaceLoop(), shared.model.get());

    CvNlibStack ws;
    const rmatrix* m = MakeTranslation(ws(), 1, 0, 0);
    // Lambdas without captures convert to plain function pointers, so both operations fit one
    // table; inverting ignores the matrix.
    const struct {
        const char* what;
        long (*change)(CvNlibTrimLoop&, const rmatrix*);
    } changes[] = {
        {"invert", [](CvNlibTrimLoop& l, const rmatrix*) { return l.Invert(); }},
        {"transform", [](CvNlibTrimLoop& l, const rmatrix* t) { return l.Transform(t); }},
    };
    for (const auto& change : changes) {
        // The loop ends at the first n that no allocation reaches, so each allocation of the
        // operation has failed once by then.
        for (unsigned n = 1;; ++n) {
            // Built before the failure is armed, so its own allocations are not counted, and new
            // for each n so that no run starts from a changed loop.
            SharedCurves fresh;
            AllocationFailure::FailNth(n);
            const long status = change.change(fresh.loop, m);
            // The outcome is read before disarming, and disarming comes before the checks so that
            // their allocations cannot fail.
            const bool fired = AllocationFailure::Fired();
            AllocationFailure::Disarm();
            if (!fired) {
                EXPECT_EQ(status, 1000) << change.what;
                EXPECT_GT(n, 2u) << change.what;
                break;
            }
            EXPECT_EQ(status, 1002) << change.what << n;
            // Both pointers must still be the caller's, so a failure after only one curve was
            // copied may not leave a mixed loop.
            EXPECT_EQ(fresh.loop.GetModelSpaceLoop(), fresh.model.get()) << change.what << n;
            EXPECT_EQ(fresh.loop.GetParameterSpaceLoop(), fresh.uv.get()) << change.what << n;
        }
    }
}

} // namespace

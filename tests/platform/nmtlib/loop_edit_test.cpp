// Turning faces and loops over, reordering loops, taking a loop off into a face of its own, and
// what an edge is to a face.
#include "face_fixture.h"
#include "loop_face_fixture.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFaceuse.h"
#include "IwLoopuse.h"
#include "IwShell.h"
#include "alloc_failure_expect.h"

#include <memory>

namespace {

using sx::test::Loops;
using sx::test::OnlyFace;
using sx::test::Square;

// Builds small faces from square or polygonal loops, edits them in place, and checks both what an
// edit changed and what it left alone. Directions and Uses take snapshots, the first of the loops'
// roles on a face, the second of the edge uses a loop use runs through, so tests can compare lists
// from before and after an edit. Edge uses are compared by pointer, so the same objects must
// survive a flip. The editing tests also run ValidatePointers on the result. The last test edits
// nothing and asks edges how often a face uses them.
class LoopEditTest : public FaceOnSurfaceTest {
protected:
    // The roles the kit reads from the loops' running directions, in loop order.
    static std::vector<IwOrTy> Directions(const IwFace& face) {
        std::vector<IwOrTy> directions;
        for (const IwLoop* loop : Loops(face)) {
            // Reset for each loop, so a call that writes nothing shows up as a mismatch instead of
            // repeating the previous loop's role.
            IwOrTy orientation = IW_OT_UNSET;
            EXPECT_EQ(face.ComputeLoopOrientation(*loop, orientation, nullptr, 1), IW_SUCCESS);
            directions.push_back(orientation);
        }
        return directions;
    }

    static std::vector<IwEdgeuse*> Uses(const IwLoopuse& loopuse) {
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(loopuse.GetEdgeuses(uses), IW_SUCCESS);
        // Taking the address of the first element requires a loop use with at least one edge use.
        return std::vector<IwEdgeuse*>(&uses[0], &uses[0] + uses.GetSize());
    }

    // A square outer loop with a square hole.
    std::unique_ptr<IwBrep> SquareWithHole() {
        return std::unique_ptr<IwBrep>(
            sx::test::LoopFace(m_context, {Square(0.1, 0.1, 0.8), Square(0.4, 0.4, 0.2, true)}));
    }
};

TEST_F(LoopEditTest, FlippingAFaceTurnsItsLoopsOverOnceAndBackTwice) {
    const std::unique_ptr<IwBrep> brep = SquareWithHole();
    IwFace* face = OnlyFace(*brep);
    IwFaceuse* upward = face->GetUpwardFaceuse();
    ASSERT_EQ(Directions(*face), (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_OPPOSITE}));

    ASSERT_EQ(face->FlipFaceOrientation(), IW_SUCCESS);
    // A flip exchanges which of the two face uses is the upward one; no new use is made, so the
    // old pointer can still be followed.
    EXPECT_EQ(face->GetUpwardFaceuse(), upward->GetOtherFaceuse());
    EXPECT_EQ(upward->GetOrientation(), IW_OT_OPPOSITE);
    // Loop order stays the same while both roles invert, because each is read against the side
    // that is now upward.
    EXPECT_EQ(Directions(*face), (std::vector<IwOrTy>{IW_OT_OPPOSITE, IW_OT_SAME}));
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);

    ASSERT_EQ(face->FlipFaceOrientation(), IW_SUCCESS);
    EXPECT_EQ(face->GetUpwardFaceuse(), upward);
    EXPECT_EQ(Directions(*face), (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_OPPOSITE}));

    IwFace lone;
    EXPECT_EQ(lone.FlipFaceOrientation(), IW_ERR_GENERAL);
    // Armed just before the call, so the next flip answers 1007 and must leave the upward use
    // where it was.
    nmtlib::FailCall("IwFace::FlipFaceOrientation", 1, 1007);
    EXPECT_EQ(face->FlipFaceOrientation(), 1007);
    EXPECT_EQ(face->GetUpwardFaceuse(), upward);
}

TEST_F(LoopEditTest, FlippingALoopReversesBothItsUsesAndNothingElse) {
    const std::unique_ptr<IwBrep> brep = SquareWithHole();
    IwFace* face = OnlyFace(*brep);
    IwLoop* hole = Loops(*face)[1];
    const std::vector<IwEdgeuse*> before = Uses(*hole->GetUpwardLoopuse());

    ASSERT_EQ(hole->FlipLoopOrientation(), IW_SUCCESS);
    // Only the hole's role changes, from OPPOSITE to SAME; the outer loop still reads SAME.
    EXPECT_EQ(Directions(*face), (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_SAME}));
    const std::vector<IwEdgeuse*> after = Uses(*hole->GetUpwardLoopuse());
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // With four uses, after[0] must be before[3] and after[3] must be before[0].
        EXPECT_EQ(after[i], before[before.size() - 1 - i]);
        // Reversing the list alone would break this chain: each use must also swap its start and
        // end. The modulo joins the last use back to the first.
        EXPECT_EQ(after[i]->GetEndVertex(), after[(i + 1) % after.size()]->GetStartVertex());
    }
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);

    ASSERT_EQ(hole->FlipLoopOrientation(), IW_SUCCESS);
    EXPECT_EQ(Uses(*hole->GetUpwardLoopuse()), before);

    IwLoop lone;
    EXPECT_EQ(lone.FlipLoopOrientation(), IW_ERR_GENERAL);
    nmtlib::FailCall("IwLoop::FlipLoopOrientation", 1, 1007);
    EXPECT_EQ(hole->FlipLoopOrientation(), 1007);
    EXPECT_EQ(Uses(*hole->GetUpwardLoopuse()), before);
}

TEST_F(LoopEditTest, ALoopUseReinsertedAtTheFrontOfTheUpwardUseMakesItsLoopTheFirst) {
    const std::unique_ptr<IwBrep> brep(sx::test::LoopFace(
        m_context, {Square(0.1, 0.1, 0.2), Square(0.5, 0.5, 0.2), Square(0.1, 0.6, 0.2)}));
    IwFace* face = OnlyFace(*brep);
    const std::vector<IwLoop*> loops = Loops(*face);
    IwTA<IwLoopuse*> uses;
    // The test relies on the order here: uses[0] lies in the upward face use and uses[1] in the
    // downward one.
    ASSERT_EQ(loops[2]->GetLoopuses(uses), IW_SUCCESS);

    // The other side's list alone does not set the order.
    IwOwningTopology* downward = uses[1]->GetFaceuse();
    ASSERT_EQ(downward->Remove(uses[1]), IW_SUCCESS);
    ASSERT_EQ(downward->PreInsert(uses[1]), IW_SUCCESS);
    EXPECT_EQ(Loops(*face), loops);

    // The owner is fetched before Remove, because afterwards the loop use no longer names a face
    // use.
    IwOwningTopology* upward = uses[0]->GetFaceuse();
    ASSERT_EQ(upward->Remove(uses[0]), IW_SUCCESS);
    EXPECT_EQ(uses[0]->GetFaceuse(), nullptr);
    ASSERT_EQ(upward->PreInsert(uses[0]), IW_SUCCESS);
    // The third loop moves to the front and the other two keep their relative order, giving 2, 0,
    // 1.
    EXPECT_EQ(Loops(*face), (std::vector<IwLoop*>{loops[2], loops[0], loops[1]}));
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
}

TEST_F(LoopEditTest, ALoopTakenOffItsFaceBecomesAFaceOfItsOwnBesideIt) {
    const std::unique_ptr<IwBrep> brep(sx::test::LoopFace(
        m_context, {Square(0.1, 0.1, 0.2), Square(0.5, 0.5, 0.2), Square(0.1, 0.6, 0.2)}));
    IwFace* face = OnlyFace(*brep);
    const std::vector<IwLoop*> loops = Loops(*face);

    IwFace* made = nullptr;
    ASSERT_EQ(brep->MakeFaceFromLoopOnFace(face, loops[1], made), IW_SUCCESS);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Loops(*face), (std::vector<IwLoop*>{loops[0], loops[2]}));
    EXPECT_EQ(Loops(*made), (std::vector<IwLoop*>{loops[1]}));
    EXPECT_NE(made->GetSurface(), face->GetSurface());
    EXPECT_EQ(made->GetUpwardFaceuse()->GetShell(), face->GetUpwardFaceuse()->GetShell());
    EXPECT_EQ(Directions(*made), (std::vector<IwOrTy>{IW_OT_SAME}));
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    EXPECT_EQ(faces.GetSize(), 2u);

    // Refused: the only loop of a face, a loop of another face, a face of another B-rep.
    IwFace* unused = nullptr;
    // The faces as split above are reused: made now holds loops[1] alone, which is also why the
    // next call finds that loop missing from face.
    EXPECT_EQ(brep->MakeFaceFromLoopOnFace(made, loops[1], unused), IW_ERR_GENERAL);
    EXPECT_EQ(brep->MakeFaceFromLoopOnFace(face, loops[1], unused), IW_ERR_GENERAL);
    IwBrep other;
    EXPECT_EQ(other.MakeFaceFromLoopOnFace(face, loops[2], unused), IW_ERR_GENERAL);
    EXPECT_EQ(unused, nullptr);
}

TEST_F(LoopEditTest, TakingALoopOffLeavesTheBrepAsItWasWhenMemoryRunsOut) {
    std::unique_ptr<IwBrep> brep;
    ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            // Built afresh for each n, since a run that succeeds leaves the face already split.
            brep.reset(
                sx::test::LoopFace(m_context, {Square(0.1, 0.1, 0.2), Square(0.5, 0.5, 0.2)}));
            IwFace* face = OnlyFace(*brep);
            IwLoop* second = Loops(*face)[1];
            IwFace* made = nullptr;
            // Armed only after the B-rep is built and its loops are read, so that n counts
            // allocations from the split onwards.
            sx::test::AllocationFailure::FailNth(n);
            return brep->MakeFaceFromLoopOnFace(face, second, made);
        },
        [&](unsigned, long status) {
            IwTA<IwFace*> faces;
            brep->GetFaces(faces);
            EXPECT_EQ(faces.GetSize(), status == IW_SUCCESS ? 2u : 1u);
            // After success either face holds one loop, so it does not matter which is listed
            // first; after a failure the single face still has both.
            EXPECT_EQ(Loops(*faces[0]).size(), status == IW_SUCCESS ? 1u : 2u);
            EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
        });
}

TEST_F(LoopEditTest, SeamEdgesAreRunTwiceAndLieOnTheSeamSlitsOnlyRunTwice) {
    IwFace* cylinder = FaceOver(kittest::Cylinder(2, 3));
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(Loops(*cylinder)[0]->GetUpwardLoopuse()->GetEdgeuses(uses), IW_SUCCESS);
    // Two circles and the seam run once in each direction make four uses of three edges.
    ASSERT_EQ(uses.GetSize(), 4u);
    const IwEdge* bottom = uses[0]->GetEdge();
    const IwEdge* seam = uses[1]->GetEdge();
    EXPECT_EQ(seam->GetNumberFaceOccurances(*cylinder), 2u);
    EXPECT_TRUE(seam->IsSeam(*cylinder, 0.0));
    EXPECT_EQ(bottom->GetNumberFaceOccurances(*cylinder), 1u);
    EXPECT_FALSE(bottom->IsSeam(*cylinder, 0.0));

    // A polygon of two points runs out to the second and back along the same edge, so the face
    // uses that edge twice although it is no seam.
    const std::unique_ptr<IwBrep> slit(sx::test::LoopFace(
        m_context,
        {Square(0.1, 0.1, 0.8), sx::test::Polygon({IwVector2d(0.3, 0.5), IwVector2d(0.7, 0.5)})}));
    IwFace* face = OnlyFace(*slit);
    const IwEdge* cut = Uses(*Loops(*face)[1]->GetUpwardLoopuse())[0]->GetEdge();
    EXPECT_EQ(cut->GetNumberFaceOccurances(*face), 2u);
    EXPECT_FALSE(cut->IsSeam(*face, 0.0));
    EXPECT_EQ(cut->GetNumberFaceOccurances(*cylinder), 0u);
}

} // namespace

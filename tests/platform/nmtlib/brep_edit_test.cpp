// Copying, merging, moving and mirroring B-reps, and checking their pointers.
#include "kit_lists.h"
#include "kit_test.h"
#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLongAttribute.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"
#include "src/topology_editor.h"

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kitlists;
using topotest::Plane;
using topotest::RecordWriter;

// Takes the first edge use of the face's first upward loop use. Neither list is checked for its
// size, so the face must have a loop with an edge in it, as a box's faces do.
IwEdgeuse* FirstUse(const IwFace& face) {
    IwTA<IwLoopuse*> loopuses;
    face.GetUpwardLoopuses(loopuses);
    IwTA<IwEdgeuse*> uses;
    loopuses[0]->GetEdgeuses(uses);
    return uses[0];
}

// A corruption of a B-rep's links and how to mend it.
struct Breakage {
    std::string what;
    // brk and mend work as a pair on one B-rep: mend has to undo brk exactly, because the next
    // case starts from what it leaves.
    std::function<void()> brk;
    std::function<void()> mend;
};

// Each breakage is found by the pointer check, and the mended B-rep passes it again.
void ExpectBreakagesFound(const IwBrep& brep, const std::vector<Breakage>& cases) {
    // The cases run in order on one B-rep. Checking after each mend keeps a fault within its own
    // case, so a failure is not the remains of an earlier one.
    for (const Breakage& breakage : cases) {
        breakage.brk();
        EXPECT_EQ(brep.ValidatePointers(), IW_ERR_GENERAL) << breakage.what;
        breakage.mend();
        EXPECT_EQ(brep.ValidatePointers(), IW_SUCCESS) << breakage.what;
    }
}

// Gives the tests a box with known attributes and a check that ties the directions of faces and
// loops to the box's shape. The box can be put anywhere, so two of them can stand apart for a
// merge.
class BrepEditTest : public KitTest {
protected:
    // A box between min and max made from records, with an attribute on the B-rep and on its
    // first face, edge and vertex.
    IwBrep* Box(const IwVector3d& min, const IwVector3d& max) {
        IwBrepData data(true);
        // The writer fills data, so the box has to be written before the first face, edge and
        // vertex records are addressed below.
        RecordWriter writer(data, m_context);
        writer.Shell(writer.Box(min, max), true);
        writer.Region(0, 1, false);
        writer.PairAsWritten();
        IwTA<IwAttribute*> attributes;
        // Attribute i goes to records[i], so the face gets 9501, the edge 9502 and the vertex
        // 9503. The copy test looks for them by these numbers.
        IwAttributeData* records[3] = {&data.faces[0], &data.edges[0], &data.vertices[0]};
        for (unsigned long i = 0; i < 3; ++i) {
            attributes.Add(new (m_context) IwLongAttribute(9501 + i, IW_AB_COPY, 1));
            records[i]->attributeIndices = new (m_context) IwTA<unsigned long>();
            // A record names its attribute by its place in the attributes array, so this index
            // must follow the order of the Add calls.
            records[i]->attributeIndices->Add(i);
        }
        auto* brep = new (m_context) IwBrep();
        // An ASSERT cannot stand here: it returns without a value, and this method has to return a
        // pointer.
        EXPECT_EQ(brep->MakeTopologyFromData(data, attributes, 0, 1), IW_SUCCESS);
        brep->AddAttribute(new (m_context) IwLongAttribute(9510, IW_AB_COPY, 0));
        return brep;
    }

    // The outer side of every face of a box is the upward one exactly when the surface's
    // normal points out of the box, and each upward loop runs counterclockwise round it.
    void ExpectOrientedLikeItsGeometry(const IwBrep& brep, const IwVector3d& centre) {
        for (const IwFace* face : Faces(brep)) {
            // The cast is unchecked, so this method only suits B-reps whose faces all lie on
            // topotest::Plane surfaces.
            const auto& plane = static_cast<const Plane&>(*face->GetSurface());
            // The centre must lie inside the box. For the unit box and the face z = 1, any point
            // of the plane is 0.5 above the centre, so the normal (0, 0, 1) gives 0.5 and counts
            // as outward, while (0, 0, -1) gives -0.5.
            const bool outward = plane.Normal().Dot(plane.Centre() - centre) > 0;
            const IwFaceuse* upward = face->GetUpwardFaceuse();
            // The infinite region is the space outside the solid, so a face use whose shell lies
            // in it is the outer side of its face.
            const bool upwardOutside = upward->GetShell()->GetRegion()->IsInfinite();
            EXPECT_EQ(upwardOutside, outward);
            IwTA<IwLoopuse*> loopuses;
            face->GetUpwardLoopuses(loopuses);
            IwTA<IwEdgeuse*> uses;
            loopuses[0]->GetEdgeuses(uses);
            // Adds up start x end round the loop. For a closed flat polygon the sum is twice its
            // area along the normal, wherever the origin lies: a unit square gives 2 against its
            // unit normal when run counterclockwise and -2 when run clockwise. Only the sign is
            // tested, as the size depends on the box.
            IwVector3d turn;
            for (unsigned long i = 0; i < uses.GetSize(); ++i)
                turn += uses[i]->GetStartVertex()->GetPoint().Cross(
                    uses[i]->GetEndVertex()->GetPoint());
            EXPECT_GT(turn.Dot(plane.Normal()), 0);
        }
    }
};

TEST_F(BrepEditTest, CopyIsDeepAndOutlivesItsOriginal) {
    IwBrep* original = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    IwEdgeuse* use = FirstUse(*Faces(*original)[0]);
    // One edge use gets a trim curve before the copy is made, so that the test can see whether
    // such curves are copied too.
    ASSERT_EQ(use->SetUVTrimCurve(
                  topotest::NewSegment(m_context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0))),
              IW_SUCCESS);
    // A curve that already has an owner is refused. The refusal must also leave the trim curve set
    // just above, whose copy is evaluated further down.
    EXPECT_EQ(use->SetUVTrimCurve(use->GetEdge()->GetCurve()), IW_ERR_GENERAL)
        << "the edge's curve is the edge's";
    auto* copy = new (m_context) IwBrep(*original);
    ASSERT_NE(copy, nullptr);
    // Kept for comparing addresses only: the faces die with the original and must not be read
    // after that.
    const std::vector<IwFace*> originalFaces = Faces(*original);
    // Deleted before the copy is examined, so a curve, surface or list still shared between the
    // two would be gone by the time it is read.
    delete original;

    EXPECT_EQ(copy->ValidatePointers(), IW_SUCCESS);
    const std::vector<IwFace*> faces = Faces(*copy);
    ASSERT_EQ(faces.size(), 6u);
    for (const IwFace* face : faces) {
        EXPECT_EQ(face->GetBrep(), copy);
        // A surface names the face that owns it. One taken over from the original without being
        // copied would name another face here.
        EXPECT_EQ(face->GetSurface()->GetOwner(), face);
    }
    EXPECT_NE(faces[0], originalFaces[0]);
    EXPECT_NE(copy->FindAttribute(9510), nullptr);
    EXPECT_NE(faces[0]->FindAttribute(9501), nullptr);
    IwTA<IwEdge*> edges;
    copy->GetEdges(edges);
    EXPECT_NE(edges[0]->FindAttribute(9502), nullptr);
    EXPECT_NE(Vertices(*copy)[0]->FindAttribute(9503), nullptr);
    // Relies on the copy keeping the order of faces, loops and uses: this is the place at which
    // the original was given its trim curve.
    const IwCurve* trim = FirstUse(*faces[0])->GetUVTrimCurvePointer();
    ASSERT_NE(trim, nullptr);
    IwVector3d end;
    trim->EvaluatePoint(1, end);
    EXPECT_EQ(end, IwVector3d(1, 0, 0));
    ExpectOrientedLikeItsGeometry(*copy, IwVector3d(0.5, 0.5, 0.5));
    delete copy;
}

TEST_F(BrepEditTest, CopyThatRunsOutOfMemoryIsLeftEmpty) {
    IwBrep* original = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    // n chooses the allocation that is refused. Once the copy needs fewer than n allocations
    // nothing fires, and that run must give the complete copy with 6 faces.
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        // Cleared for each run so that exactly one report can be expected below.
        nmtlib::ClearErrorReports();
        // Room made beforehand: looking at the copy must not reach the armed allocation.
        IwTA<IwFace*> faces;
        faces.SetCapacity(8);
        sx::test::AllocationFailure::FailNth(n);
        // A constructor has no status to return, so a copy that fails part way shows itself as an
        // empty but valid B-rep and one error report. A null pointer is accepted too, for the run
        // in which the object itself gets no memory.
        IwBrep* copy = new (m_context) IwBrep(*original);
        if (copy != nullptr)
            copy->GetFaces(faces);
        if (!sx::test::AllocationFailure::Fired()) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(faces.GetSize(), 6u);
        } else if (copy != nullptr) {
            EXPECT_TRUE(faces.IsEmpty()) << "allocation " << n;
            EXPECT_TRUE(copy->GetAttributes().IsEmpty());
            EXPECT_EQ(copy->ValidatePointers(), IW_SUCCESS);
            ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
            EXPECT_EQ(nmtlib::ErrorReports()[0].code, IW_ERR_OUT_OF_MEMORY);
        }
        // Serves every outcome, since deleting a null pointer does nothing.
        delete copy;
    });
    // The lower bound shows that the refusals reached well into the copying and did not stop at
    // its first steps.
    EXPECT_GT(failures, 50u);
    delete original;
}

TEST_F(BrepEditTest, MergeMovesAllTopologyAndLeavesTheOtherEmpty) {
    IwBrep* target = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    IwBrep* other = Box(IwVector3d(2, 0, 0), IwVector3d(3, 1, 1));
    IwShell* shell = nullptr;
    IwVertex* vertex = nullptr;
    // A lone vertex in a shell of its own gives the merge something to move that hangs on no face.
    ASSERT_EQ(other->MakeShellVertex(nullptr, IwVector3d(5, 5, 5), shell, vertex), IW_SUCCESS);
    // Taken before the merge, because the same face objects, not copies of them, must then belong
    // to target.
    const std::vector<IwFace*> moved = Faces(*other);

    ASSERT_EQ(target->MergeBrep(other, 0), IW_SUCCESS);
    EXPECT_TRUE(Faces(*other).empty());
    EXPECT_TRUE(Vertices(*other).empty());
    IwTA<IwRegion*> otherRegions;
    other->GetRegions(otherRegions);
    // The emptied B-rep keeps one region without children, so it still passes the pointer check
    // and can be deleted by itself.
    ASSERT_EQ(otherRegions.GetSize(), 1u);
    EXPECT_EQ(otherRegions[0]->GetNumChildren(), 0u);
    EXPECT_NE(other->FindAttribute(9510), nullptr) << "the B-rep's own attributes stay";
    EXPECT_EQ(other->ValidatePointers(), IW_SUCCESS);
    // Deleted before target is examined, which shows that the moved elements no longer depend on
    // the B-rep they came from.
    delete other;

    EXPECT_EQ(Faces(*target).size(), 12u);
    // 8 vertices from each box and the lone one: 8 + 8 + 1 = 17.
    EXPECT_EQ(Vertices(*target).size(), 17u);
    for (const IwFace* face : moved)
        EXPECT_EQ(face->GetBrep(), target);
    EXPECT_EQ(shell->GetRegion(), target->GetInfiniteRegion());
    IwTA<IwRegion*> regions;
    target->GetRegions(regions);
    // Each box had an infinite region and an inside. The two infinite regions become one, so 2 + 2
    // - 1 = 3 remain.
    EXPECT_EQ(regions.GetSize(), 3u);
    EXPECT_EQ(target->GetInfiniteRegion()->GetNumChildren(), 3u)
        << "two solids' outsides, a vertex";
    EXPECT_EQ(target->ValidatePointers(), IW_SUCCESS);
    delete target;
}

TEST_F(BrepEditTest, RefusedOrFailedMergeLeavesBothAsTheyWere) {
    IwBrep* target = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    IwBrep* other = Box(IwVector3d(2, 0, 0), IwVector3d(3, 1, 1));
    // A B-rep made in another context cannot be merged, as its elements belong to that context's
    // storage.
    IwContext elsewhere(1000, 200, 200, 200);
    auto* stranger = new (elsewhere) IwBrep();
    EXPECT_EQ(target->MergeBrep(nullptr, 0), IW_ERR_GENERAL);
    EXPECT_EQ(target->MergeBrep(target, 0), IW_ERR_GENERAL);
    EXPECT_EQ(target->MergeBrep(other, 1), IW_ERR_GENERAL);
    EXPECT_EQ(target->MergeBrep(stranger, 0), IW_ERR_GENERAL);
    nmtlib::FailCall("IwBrep::MergeBrep", 1, 2305);
    // The injected status comes back unchanged, and the pair is still whole for the runs that
    // follow.
    EXPECT_EQ(target->MergeBrep(other, 0), 2305);
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        // Runs with a refused allocation must leave 6 faces on each side, which is what lets the
        // same pair be tried again. The run in which nothing fires does the merge, hence the 12
        // faces after the loop.
        const long status = target->MergeBrep(other, 0);
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
            EXPECT_EQ(Faces(*target).size(), 6u);
            EXPECT_EQ(Faces(*other).size(), 6u);
        }
    });
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(Faces(*target).size(), 12u);
    delete other;
    delete target;
}

TEST_F(BrepEditTest, TransformMovesGeometryAndScalesTolerances) {
    IwBrep* brep = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    brep->SetTolerance(0.001);
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    edges[0]->SetTolerance(0.01);
    // With x along (0, 1, 0) and y along (-1, 0, 0), a point (x, y, z) ends at (1 - 2y, 2 + 2x, 3
    // + 2z). The corner (1, 1, 1), for example, goes to (-1, 4, 5).
    IwAxis2Placement placement;
    ASSERT_EQ(
        placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0)),
        IW_SUCCESS);
    const IwVector3d scale(2, 2, 2);
    ASSERT_EQ(brep->Transform(placement, &scale), IW_SUCCESS);
    // (x, y, z) scaled by 2, turned a quarter about z, then moved to (1, 2, 3).
    for (const IwVertex* vertex : Vertices(*brep)) {
        const IwVector3d p = vertex->GetPoint();
        EXPECT_TRUE(p.x <= 1 + 1e-12 && p.x >= -1 - 1e-12 && p.y >= 2 - 1e-12 && p.y <= 4 + 1e-12 &&
                    p.z >= 3 - 1e-12 && p.z <= 5 + 1e-12);
    }
    IwVector3d corner;
    // Shows that surfaces move along with the vertices. The top face's origin (0, 0, 1) goes to
    // (1, 2, 3 + 2).
    Faces(*brep)[1]->GetSurface()->EvaluatePoint(IwVector2d(0, 0), corner);
    EXPECT_LE(corner.DistanceBetween(IwVector3d(1, 2, 5)), 1e-12) << "the top face's origin";
    EXPECT_DOUBLE_EQ(brep->GetTolerance(), 0.002);
    EXPECT_DOUBLE_EQ(edges[0]->GetTolerance(), 0.02);
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    // The old centre (0.5, 0.5, 0.5) is carried to (1 - 1, 2 + 1, 3 + 1).
    ExpectOrientedLikeItsGeometry(*brep, IwVector3d(0, 3, 4));
    nmtlib::FailCall("IwBrep::Transform", 1, 2305);
    EXPECT_EQ(brep->Transform(placement, nullptr), 2305);
    delete brep;
}

TEST_F(BrepEditTest, MirrorReflectsGeometryAndTurnsUsesOverSoTheSolidStaysASolid) {
    IwBrep* brep = Box(IwVector3d(0, 0, 0), IwVector3d(1, 2, 3));
    // The mirror plane x = 5: its placement's z axis is x.
    IwAxis2Placement placement;
    ASSERT_EQ(
        placement.SetSTEPCanonical(IwVector3d(5, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
        IW_SUCCESS);
    std::vector<IwVector3d> before;
    for (const IwVertex* vertex : Vertices(*brep))
        before.push_back(vertex->GetPoint());
    ASSERT_EQ(brep->Mirror(placement), IW_SUCCESS);
    const std::vector<IwVertex*> after = Vertices(*brep);
    // Reflection in x = 5 sends x to 10 - x, so the box from 0 to 1 now runs from 9 to 10.
    // Comparing by index needs the vertices to keep their order in the list.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_LE(after[i]->GetPoint().DistanceBetween(
                      IwVector3d(10 - before[i].x, before[i].y, before[i].z)),
                  1e-12);
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    // A reflection turns counterclockwise loops into clockwise ones. Had the uses not been turned
    // over, this check would fail even though every pointer is sound.
    ExpectOrientedLikeItsGeometry(*brep, IwVector3d(9.5, 1, 1.5));
    nmtlib::FailCall("IwBrep::Mirror", 1, 2305);
    EXPECT_EQ(brep->Mirror(placement), 2305);
    delete brep;
}

// Links broken through the kit's public editing are found, and mended ones pass again.
TEST_F(BrepEditTest, ValidatePointersFindsBrokenLinks) {
    IwBrep* brep = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    ASSERT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    IwFace* face = Faces(*brep)[0];
    // The links are collected while they are whole, because a mend cannot find its way across a
    // link that its brk has cut.
    IwFaceuse* upward = face->GetUpwardFaceuse();
    IwTA<IwLoopuse*> loopuses;
    upward->GetLoopuses(loopuses);
    IwLoopuse* loopuse = loopuses[0];
    IwTA<IwEdgeuse*> uses;
    loopuse->GetEdgeuses(uses);
    IwShell* shell = upward->GetShell();
    IwRegion* region = shell->GetRegion();
    IwFaceuse* other = upward->GetOtherFaceuse();
    IwShell* otherShell = other->GetShell();
    ExpectBreakagesFound(
        *brep, {
                   {"loop uses of one loop in different roles",
                    [&] { loopuse->SetOrientation(IW_OT_OPPOSITE); },
                    [&] { loopuse->SetOrientation(IW_OT_SAME); }},
                   {"edge uses out of running order",
                    [&] {
                        // The use goes back in at another place, so the loop still holds all its
                        // uses and only their order is wrong.
                        loopuse->Remove(uses[3]);
                        loopuse->PreInsert(uses[3]);
                    },
                    [&] {
                        loopuse->Remove(uses[3]);
                        loopuse->PostInsert(uses[3]);
                    }},
                   {"a face use without its loop use", [&] { upward->Remove(loopuse); },
                    [&] { upward->PostInsert(loopuse); }},
                   {"a shell out of its region", [&] { region->Remove(shell); },
                    [&] { region->PostInsert(shell); }},
                   {"a face with one of its uses out of every shell",
                    [&] { otherShell->Remove(other); }, [&] { otherShell->PostInsert(other); }},
               });
    delete brep;
}

// Each corruption of a B-rep's own lists is found and passes again once mended: an element
// missing (its uses name one the B-rep does not list), listed twice, null, or another B-rep's.
template <class T>
void ExpectListFaultsFound(IwBrep& brep, IwTA<T*>& list, T* foreign, const std::string& kind) {
    // Kept apart from the list, since removing the element drops the list's own pointer to it.
    T* first = list[0];
    const auto dropLast = [&] { list.RemoveAt(list.GetSize() - 1); };
    ExpectBreakagesFound(
        brep, {
                  {kind + " missing", [&] { list.RemoveAt(0); }, [&] { list.InsertAt(0, first); }},
                  {kind + " listed twice", [&] { list.Add(first); }, dropLast},
                  {kind + " null", [&] { list.Add(nullptr); }, dropLast},
                  {kind + " of another B-rep", [&] { list.Add(foreign); }, dropLast},
              });
}

TEST_F(BrepEditTest, ValidatePointersFindsFaultyElementLists) {
    IwBrep* brep = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    IwBrep* other = Box(IwVector3d(2, 0, 0), IwVector3d(3, 1, 1));
    ASSERT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    // The editor hands out the B-rep's own list by reference, so the faults are made in brep
    // itself. The foreign elements come from other, which must outlive these calls.
    ExpectListFaultsFound(*brep, IwTopologyEditor::FaceList(*brep), Faces(*other)[0], "face");
    ExpectListFaultsFound(*brep, IwTopologyEditor::EdgeList(*brep), Edges(*other)[0], "edge");
    ExpectListFaultsFound(*brep, IwTopologyEditor::VertexList(*brep), Vertices(*other)[0],
                          "vertex");
    delete other;
    delete brep;
}

// Mate and radial links that each agree with the link back, but do not make one cycle of all
// the uses of an edge, are found.
TEST_F(BrepEditTest, ValidatePointersFindsBrokenEdgeCycles) {
    IwBrep* brep = Box(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    IwEdge* edge = Edges(*brep)[0];
    IwEdge* next = Edges(*brep)[1];
    IwEdgeuse* first = IwTopologyEditor::FirstEdgeuse(*edge);
    IwEdgeuse* mate = first->GetMate();
    IwEdgeuse* firstRadial = first->GetRadial();
    IwEdgeuse* mateRadial = mate->GetRadial();
    // An edge of a box bounds two faces with two sides each, which makes four uses: first, its
    // mate, and the radial of each.
    ASSERT_EQ(Edgeuses(*edge).size(), 4u);
    ASSERT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    ExpectBreakagesFound(*brep, {
                                    {"an edge without a first use",
                                     [&] { IwTopologyEditor::SetFirstEdgeuse(*edge, nullptr); },
                                     [&] { IwTopologyEditor::SetFirstEdgeuse(*edge, first); }},
                                    {"an edge whose first use is another edge's",
                                     [&] {
                                         // The use is a live and sound one. Only the edge it
                                         // belongs to is wrong, so a test for null would not find
                                         // this fault.
                                         IwTopologyEditor::SetFirstEdgeuse(
                                             *edge, IwTopologyEditor::FirstEdgeuse(*next));
                                     },
                                     [&] { IwTopologyEditor::SetFirstEdgeuse(*edge, first); }},
                                    {"an edge's uses in two radial cycles",
                                     [&] {
                                         // Makes first and mate each other's radial, and likewise
                                         // the other two. Each link agrees with the one back, but
                                         // a walk from first over mate and radial links returns
                                         // after two uses and never reaches the remaining pair.
                                         IwTopologyEditor::SetRadial(*first, *mate);
                                         IwTopologyEditor::SetRadial(*firstRadial, *mateRadial);
                                     },
                                     [&] {
                                         IwTopologyEditor::SetRadial(*first, *firstRadial);
                                         IwTopologyEditor::SetRadial(*mate, *mateRadial);
                                     }},
                                });
    delete brep;
}

} // namespace

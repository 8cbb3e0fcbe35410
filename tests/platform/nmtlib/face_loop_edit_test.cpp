// A face's edges and vertices, loops moved between faces and faces deleted.
#include "face_fixture.h"
#include "topology_fixtures.h"

#include "IwEdge.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"

namespace {

// Moves loops between faces and deletes faces, then judges the result by counting faces, edges,
// vertices and shells and by ValidatePointers. The counts go through CountOf, which lets a getter
// fill a list, expects success and returns the list's size. A loop has to leave its face before
// InsertLoop takes it, and it must stay within its own B-rep. Deleting a face removes the edges
// and vertices that no other face uses.
template <class T, class Get> unsigned long CountOf(Get get) {
    IwTA<T*> list;
    EXPECT_EQ(get(list), IW_SUCCESS);
    return list.GetSize();
}

unsigned long FaceCount(const IwBrep& brep) {
    return CountOf<IwFace>([&](IwTA<IwFace*>& l) { return brep.GetFaces(l); });
}
unsigned long EdgeCount(const IwBrep& brep) {
    return CountOf<IwEdge>([&](IwTA<IwEdge*>& l) { return brep.GetEdges(l); });
}
unsigned long VertexCount(const IwBrep& brep) {
    return CountOf<IwVertex>([&](IwTA<IwVertex*>& l) { return brep.GetVertices(l); });
}
// Asks the infinite region alone, so shells of another region would not be counted.
unsigned long ShellCount(const IwBrep& brep) {
    return CountOf<IwShell>(
        [&](IwTA<IwShell*>& l) { return brep.GetInfiniteRegion()->GetShells(l); });
}

// Gives null for a face without loops, which lets a test ask again after the loop has been
// removed.
IwLoop* FirstLoop(const IwFace& face) {
    IwTA<IwLoop*> loops;
    face.GetLoops(loops);
    return loops.GetSize() == 0 ? nullptr : loops[0];
}

class FaceLoopEditTest : public FaceOnSurfaceTest {};

TEST_F(FaceLoopEditTest, FaceListsEachEdgeAndVertexOnceASeamAndAPoleIncluded) {
    struct Case {
        const char* name;
        kittest::FunctionSurface surface;
        unsigned long edges;
        unsigned long vertices;
    };
    // The cylinder's loop passes the seam twice, so its four uses come down to 2 circles + 1 seam
    // = 3 edges, and each circle closes on a single vertex, giving 2. The apex is one of the
    // cone's two vertices.
    const Case cases[] = {{"square", kittest::UnitSquare(), 4, 4},
                          {"cylinder: two circles and the seam", kittest::Cylinder(2, 3), 3, 2},
                          {"cone: the apex a vertex use", kittest::Cone(), 2, 2}};
    for (const Case& c : cases) {
        const IwFace* face = FaceOver(c.surface);
        IwTA<IwEdge*> edges;
        IwTA<IwVertex*> vertices;
        ASSERT_EQ(face->GetEdges(edges), IW_SUCCESS);
        ASSERT_EQ(face->GetVertices(vertices), IW_SUCCESS);
        EXPECT_EQ(edges.GetSize(), c.edges) << c.name;
        EXPECT_EQ(vertices.GetSize(), c.vertices) << c.name;
    }
}

TEST_F(FaceLoopEditTest, LoopTakenFromOneFaceGoesIntoAnotherWithItsUses) {
    IwFace* target = FaceOver(kittest::UnitSquare());
    IwFace* source = FaceOver(kittest::UnitSquare());
    IwLoop* loop = FirstLoop(*source);
    // The refusal must also leave the loop where it is, or the removal from its true face just
    // below would fail.
    EXPECT_EQ(target->RemoveLoop(loop), IW_ERR_GENERAL) << "not the target's";
    ASSERT_EQ(source->RemoveLoop(loop), IW_SUCCESS);
    EXPECT_EQ(FirstLoop(*source), nullptr);
    EXPECT_EQ(target->InsertLoop(nullptr), IW_ERR_GENERAL);
    EXPECT_EQ(target->InsertLoop(FirstLoop(*target)), IW_ERR_GENERAL) << "still in a face";
    ASSERT_EQ(target->InsertLoop(loop), IW_SUCCESS);
    IwTA<IwLoop*> loops;
    target->GetLoops(loops);
    ASSERT_EQ(loops.GetSize(), 2u);
    // An inserted loop goes to the end of the list, behind the face's own loop at index 0.
    EXPECT_EQ(loops[1], loop);
    EXPECT_EQ(loop->GetUpwardLoopuse()->GetFaceuse(), target->GetUpwardFaceuse());
    // The four edge uses of the square came along with the loop.
    EXPECT_EQ(loop->GetUpwardLoopuse()->GetNumChildren(), 4u);
    // The source has no loop left by now, so deleting it must not touch the edges that the target
    // has taken over.
    EXPECT_EQ(m_brep->DeleteFace(source), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
}

TEST_F(FaceLoopEditTest, LoopOfAnotherBrepIsRefusedAndAGivenUpLoopDeletesItsUses) {
    IwFace* target = FaceOver(kittest::UnitSquare());
    IwBrep* other = new (m_context) IwBrep(1e-6);
    IwSurface* surface = new (m_context) kittest::FunctionSurface(kittest::UnitSquare());
    IwFace* foreign = nullptr;
    ASSERT_EQ(other->CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), foreign),
              IW_SUCCESS);
    IwLoop* loop = FirstLoop(*foreign);
    ASSERT_EQ(foreign->RemoveLoop(loop), IW_SUCCESS);
    EXPECT_EQ(target->InsertLoop(loop), IW_ERR_GENERAL);
    // The loop is in no face once removed and the refused insertion did not take it, so the test
    // deletes it itself, before the B-rep whose edges its uses refer to.
    delete loop;
    delete other;
}

TEST_F(FaceLoopEditTest, DeletingAFaceKeepsWhatItsNeighbourUsesAndClosesTheRadialCycle) {
    // Two squares side by side in one sheet, sharing the edge at x = 1.
    IwBrepData data(true);
    topotest::RecordWriter writer(data, m_context);
    const unsigned long left =
        writer.Face(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    const unsigned long right =
        writer.Face(IwVector3d(1, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    // Two faces with two senses each give four face uses, in the order left true, left false,
    // right true, right false.
    for (const unsigned long face : {left, right})
        for (const bool sense : {true, false})
            data.faceuses.Add(IwFaceuseData{face, sense});
    data.shells.Add(IwShellData{{}, 0, 4, 1});
    writer.Region(0, 1, true);
    writer.PairAsWritten();
    IwTA<IwAttribute*> attributes;
    ASSERT_EQ(m_brep->MakeTopologyFromData(data, attributes, 0, 1), IW_SUCCESS);
    // Two squares of four sides with one in common: 4 + 4 - 1 = 7.
    ASSERT_EQ(EdgeCount(*m_brep), 7u);
    IwTA<IwFace*> faces;
    m_brep->GetFaces(faces);
    ASSERT_EQ(m_brep->DeleteFace(faces[0]), IW_SUCCESS);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
    EXPECT_EQ(FaceCount(*m_brep), 1u);
    // The left square's three unshared edges go, 7 - 3 = 4, and with them its two outer vertices,
    // 6 - 2 = 4. The edge at x = 1 and its ends stay for the right square.
    EXPECT_EQ(EdgeCount(*m_brep), 4u);
    EXPECT_EQ(VertexCount(*m_brep), 4u);
    EXPECT_EQ(ShellCount(*m_brep), 1u);
    IwTA<IwEdge*> edges;
    // The list was filled before the deletion, so index 1 still names the surviving face.
    faces[1]->GetEdges(edges);
    for (unsigned long e = 0; e < edges.GetSize(); ++e) {
        IwTA<IwEdgeuse*> uses;
        edges[e]->GetEdgeuses(uses);
        // Each edge keeps one use for either side of the remaining face. The shared edge had four,
        // two from each square, and must have dropped the deleted pair from its cycle.
        EXPECT_EQ(uses.GetSize(), 2u);
    }
}

TEST_F(FaceLoopEditTest, DeletedSheetTakesItsShellAlongWhateverTheLocalEdits) {
    for (const int localEdits : {0, 1}) {
        // A fresh B-rep for each setting lets the counts below be compared with zero.
        IwBrep* brep = new (m_context) IwBrep(1e-6);
        brep->SetLocalEdits(localEdits);
        IwSurface* surface = new (m_context) kittest::FunctionSurface(kittest::UnitSquare());
        IwFace* face = nullptr;
        ASSERT_EQ(brep->CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face),
                  IW_SUCCESS);
        // This refusal must leave the face intact, since its own B-rep deletes it next.
        EXPECT_EQ(m_brep->DeleteFace(face), IW_ERR_GENERAL) << "of another B-rep";
        ASSERT_EQ(brep->DeleteFace(face), IW_SUCCESS);
        EXPECT_EQ(FaceCount(*brep), 0u);
        EXPECT_EQ(EdgeCount(*brep), 0u);
        EXPECT_EQ(VertexCount(*brep), 0u);
        EXPECT_EQ(ShellCount(*brep), 0u) << localEdits;
        EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
        delete brep;
    }
}

} // namespace

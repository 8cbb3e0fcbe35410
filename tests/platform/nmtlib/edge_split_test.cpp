// Edges split at a new vertex: the uses that follow, their trim curves, and what is refused.
#include "face_fixture.h"

#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "alloc_failure.h"

namespace {

// Splits the bottom edge of a unit-square face with MakeVertexSplitEdge, then checks the edges,
// uses and trim curves that result, or that a refused split left the B-rep as it was. The helpers
// pick the edge, count edges or vertices and read the interval of a trim curve. Both tests build
// their face in the fixture's m_brep.
class EdgeSplitTest : public FaceOnSurfaceTest {
protected:
    // The square's first edge, along v = 0 from (0, 0) to (1, 0) over [0, 1].
    IwEdge* BottomEdge(const IwFace& face) {
        // Index 0 is read unchecked, so the face must have an edge and list the bottom one first.
        IwTA<IwEdge*> edges;
        face.GetEdges(edges);
        return edges[0];
    }

    static unsigned long Count(const IwBrep& brep, bool edges) {
        IwTA<IwEdge*> allEdges;
        IwTA<IwVertex*> vertices;
        brep.GetEdges(allEdges);
        brep.GetVertices(vertices);
        return edges ? allEdges.GetSize() : vertices.GetSize();
    }

    // The trim curve is dereferenced unchecked, so callers need a use that still has one, as after
    // a split with local edits at 0.
    static IwExtent1d TrimInterval(const IwEdgeuse& use) {
        return use.GetUVTrimCurvePointer()->GetNaturalInterval();
    }
};

TEST_F(EdgeSplitTest, UsesOfTheNewEdgeFollowAlongAndPrecedeAgainstWithTrimCurvesCut) {
    // The second pass makes a face of its own, since the first has already split the edge of its
    // face.
    for (const int localEdits : {0, 1}) {
        m_brep->SetLocalEdits(localEdits);
        IwFace* face = FaceOver(kittest::UnitSquare());
        IwEdge* edge = BottomEdge(*face);
        IwTA<IwLoopuse*> loopuses;
        face->GetUpwardLoopuses(loopuses);
        IwTA<IwEdgeuse*> before;
        loopuses[0]->GetEdgeuses(before);
        IwEdgeuse* use = before[0];
        IwVertex* vertex = nullptr;
        IwEdge* added = nullptr;
        ASSERT_EQ(m_brep->MakeVertexSplitEdge(edge, 0.25, vertex, added), IW_SUCCESS);
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        EXPECT_LE(vertex->GetPoint().DistanceBetween(IwVector3d(0.25, 0, 0)), 1e-12);
        EXPECT_EQ(edge->GetEndVertex(), vertex);
        EXPECT_EQ(added->GetStartVertex(), vertex);
        EXPECT_EQ(added->GetInterval().GetMin(), 0.25);
        IwTA<IwEdgeuse*> after;
        loopuses[0]->GetEdgeuses(after);
        // Four sides plus the use added by the split: 4 + 1 = 5.
        ASSERT_EQ(after.GetSize(), 5u);
        EXPECT_EQ(after[0], use);
        EXPECT_EQ(after[1]->GetEdge(), added);
        // Below, the mate of the new use comes before the old one's.
        IwEdgeuse* mate = after[1]->GetMate();
        IwTA<IwEdgeuse*> below;
        mate->GetLoopuse()->GetEdgeuses(below);
        unsigned long index = 0;
        ASSERT_TRUE(below.FindElement(mate, index));
        // The list stands for a closed cycle, so the index wraps: a mate at index 4 of 5 is
        // followed by the use at 0.
        EXPECT_EQ(below[(index + 1) % below.GetSize()], use->GetMate());
        if (localEdits == 0) {
            EXPECT_EQ(TrimInterval(*use).GetMax(), 0.25);
            EXPECT_EQ(TrimInterval(*after[1]).GetMin(), 0.25);
        } else {
            EXPECT_EQ(use->GetUVTrimCurvePointer(), nullptr);
            EXPECT_EQ(after[1]->GetUVTrimCurvePointer(), nullptr);
        }
    }
}

TEST_F(EdgeSplitTest, BadSplitsAreRefusedAndARefusedAllocationChangesNothing) {
    IwFace* face = FaceOver(kittest::UnitSquare());
    IwEdge* edge = BottomEdge(*face);
    IwBrep* other = new (m_context) IwBrep(1e-6);
    IwVertex* vertex = nullptr;
    IwEdge* added = nullptr;
    EXPECT_EQ(m_brep->MakeVertexSplitEdge(nullptr, 0.5, vertex, added), IW_ERR_GENERAL);
    EXPECT_EQ(other->MakeVertexSplitEdge(edge, 0.5, vertex, added), IW_ERR_GENERAL);
    // The edge runs over [0, 1], and its two ends are refused like values outside it: a split must
    // fall strictly inside.
    for (const double t : {0.0, 1.0, -0.5, 1.5})
        EXPECT_EQ(m_brep->MakeVertexSplitEdge(edge, t, vertex, added), IW_ERR_GENERAL) << t;
    delete other;

    const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned n) {
        const long status = m_brep->MakeVertexSplitEdge(edge, 0.5, vertex, added);
        // If no failure fired, the split went through, and the checks for an unchanged B-rep would
        // not hold.
        if (!sx::test::AllocationFailure::Fired())
            return;
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << n;
        EXPECT_EQ(Count(*m_brep, true), 4u) << n;
        EXPECT_EQ(Count(*m_brep, false), 4u) << n;
        EXPECT_EQ(edge->GetInterval().GetMax(), 1.0) << n;
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS) << n;
    });
    // With no failed run the checks in the lambda would never have been reached.
    EXPECT_GT(runs, 0u);
    EXPECT_EQ(Count(*m_brep, true), 5u);
}

} // namespace

// Sewing: unit squares made as separate faces joined along their common side, within the
// tolerance only, whichever way they face; refusals by the callback and the edge list; a
// failure at any allocation leaves the B-rep as it was.
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwSew.h"
#include "IwShell.h"
#include "IwVertex.h"
#include "kit_test.h"

#include <memory>

namespace {

// The sewing tolerance is a hundred times the B-rep's own, so a gap of half of it, 5e-5, is far
// too wide for the B-rep tolerance of 1e-6 and can close only because the sewing allows it.
constexpr double kBrepTolerance = 1e-6;
constexpr double kSewTolerance = 1e-4;

// Refuses every edge join.
class NoEdgeJoins : public IwSewCallBack {
public:
    // This refuses edge pairs but leaves the joining of vertices alone, so a sewing with it can
    // still merge the corners of two sides that stay separate edges.
    bool JoinEdges(const IwEdge&, const IwEdge&, double) const override { return false; }
};

// Each test fills m_brep with AddSquare, sews it and compares the counts reported with what the
// B-rep then lists. A square brings four vertices and four edges of its own, even where it touches
// a neighbour.
class SewTest : public KitTest {
protected:
    // The unit square from x = x0 lifted by dz, facing +z (u along x) or, turned, -z (u along y).
    void AddSquare(double x0, double dz, bool turned) {
        const IwVector3d p00(x0, 0, dz);
        const IwVector3d alongX(x0 + 1, 0, dz);
        const IwVector3d alongY(x0, 1, dz);
        const IwVector3d p11(x0 + 1, 1, dz);
        IwBSplineSurface* square = nullptr;
        // The corners go in as p00, p01, p10, p11, so the second is the end of v and the third the
        // end of u. Swapping alongX and alongY swaps u with v and thereby reverses the normal. A
        // failed ASSERT here leaves this helper only, not the test that called it.
        ASSERT_EQ(turned ? IwBSplineSurface::CreateBilinearSurface(m_context, p00, alongX, alongY,
                                                                   p11, square)
                         : IwBSplineSurface::CreateBilinearSurface(m_context, p00, alongY, alongX,
                                                                   p11, square),
                  IW_SUCCESS);
        IwFace* face = nullptr;
        ASSERT_EQ(m_brep->CreateFaceFromSurface(square, square->GetNaturalUVDomain(), face),
                  IW_SUCCESS);
    }

    // A null edge list sets no limit on the edges. The default callback and the IwSew are
    // temporaries that live until the call has returned. Both counters tell what this one call
    // joined, not a running total.
    long Sew(const IwSewCallBack& callback = IwSewCallBack(),
             const IwTA<IwEdge*>* edges = nullptr) {
        return IwSew(callback, kSewTolerance)
            .DoSewing(m_brep.get(), nullptr, edges, m_joinedVertices, m_joinedEdges);
    }

    unsigned long EdgeCount() const {
        IwTA<IwEdge*> edges;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(m_brep->GetEdges(edges), IW_SUCCESS);
        return edges.GetSize();
    }
    unsigned long VertexCount() const {
        IwTA<IwVertex*> vertices;
        EXPECT_EQ(m_brep->GetVertices(vertices), IW_SUCCESS);
        return vertices.GetSize();
    }
    IwFace* Face(unsigned long i) const {
        IwTA<IwFace*> faces;
        EXPECT_EQ(m_brep->GetFaces(faces), IW_SUCCESS);
        return faces[i];
    }

    // m_context belongs to the base class, so it is constructed before this initializer uses it
    // and outlives the B-rep.
    std::unique_ptr<IwBrep> m_brep{new (m_context) IwBrep(kBrepTolerance)};
    unsigned long m_joinedVertices = 0;
    unsigned long m_joinedEdges = 0;
};

// The edge both faces run, with its four uses.
const IwEdge* SharedEdge(const IwBrep& brep) {
    IwTA<IwEdge*> edges;
    EXPECT_EQ(brep.GetEdges(edges), IW_SUCCESS);
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(edges[i]->GetEdgeuses(uses), IW_SUCCESS);
        // Each face runs a side with two uses, one for each of its faceuses, so a side of one face
        // has two and a joined side 2 + 2 = 4.
        if (uses.GetSize() == 4)
            return edges[i];
    }
    return nullptr;
}

TEST_F(SewTest, SquaresSideBySideShareTheirCommonSide) {
    struct Case {
        const char* name;
        double dz;
        bool turned;
        unsigned long joinedVertices;
        unsigned long joinedEdges;
    };
    const Case cases[] = {
        {"touching, facing alike", 0, false, 2, 1},
        {"touching, the second turned over", 0, true, 2, 1},
        {"apart by less than the tolerance", 0.5 * kSewTolerance, false, 2, 1},
        {"apart by more than the tolerance", 2 * kSewTolerance, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sewing changes the B-rep, so each case starts from a new one.
        m_brep.reset(new (m_context) IwBrep(kBrepTolerance));
        AddSquare(0, 0, false);
        AddSquare(1, c.dz, c.turned);
        ASSERT_EQ(Sew(), IW_SUCCESS);
        EXPECT_EQ(m_joinedVertices, c.joinedVertices);
        EXPECT_EQ(m_joinedEdges, c.joinedEdges);
        // Two squares start with 8 vertices and 8 edges; a join of 2 vertices and 1 edge leaves 6
        // and 7.
        EXPECT_EQ(VertexCount(), 8 - c.joinedVertices);
        EXPECT_EQ(EdgeCount(), 8 - c.joinedEdges);
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        const IwShell* first = Face(0)->GetUpwardFaceuse()->GetShell();
        const IwShell* second = Face(1)->GetUpwardFaceuse()->GetShell();
        // Faces made separately start in shells of their own; joining an edge must also bring them
        // into one shell.
        EXPECT_EQ(first == second, c.joinedEdges == 1);
        const IwEdge* shared = SharedEdge(*m_brep);
        ASSERT_EQ(shared != nullptr, c.joinedEdges == 1);
        if (shared == nullptr)
            continue;
        // For the lifted square the edge has to cover the gap of 5e-5, which the B-rep's 1e-6
        // would not.
        EXPECT_GE(shared->GetTolerance(), c.dz);
        // Every use keeps a trim curve whose image runs along the shared edge at its parameters.
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(shared->GetEdgeuses(uses), IW_SUCCESS);
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            const IwCurve* trim = uses[u]->GetUVTrimCurvePointer();
            if (trim == nullptr)
                continue;
            const IwSurface* surface = uses[u]->GetFace()->GetSurface();
            // Both ends and an off-centre point, so that a trim curve running backwards or at
            // another speed than the edge shows up.
            for (const double share : {0.0, 0.3, 1.0}) {
                const double t = shared->GetInterval().Evaluate(share);
                IwVector3d uv;
                IwVector3d onSurface;
                IwVector3d onEdge;
                ASSERT_EQ(trim->EvaluatePoint(t, uv), IW_SUCCESS);
                ASSERT_EQ(surface->EvaluatePoint(IwVector2d(uv.x, uv.y), onSurface), IW_SUCCESS);
                ASSERT_EQ(shared->GetCurve()->EvaluatePoint(t, onEdge), IW_SUCCESS);
                EXPECT_LE(onSurface.DistanceBetween(onEdge), kSewTolerance) << "use " << u;
            }
        }
    }
}

TEST_F(SewTest, CallbackAndEdgeListKeepEdgesApart) {
    AddSquare(0, 0, false);
    AddSquare(1, 0, false);
    // The corners at x = 1 join although the edges between them are refused, leaving two edges
    // between the same two vertices.
    ASSERT_EQ(Sew(NoEdgeJoins()), IW_SUCCESS);
    EXPECT_EQ(m_joinedVertices, 2u);
    EXPECT_EQ(m_joinedEdges, 0u);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);

    // Only the first face's edges listed: the second's side may not join.
    IwTA<IwEdge*> firstOnly;
    // An edge pair joins only if both edges are listed, so listing one of the two sides is not
    // enough.
    ASSERT_EQ(Face(0)->GetEdges(firstOnly), IW_SUCCESS);
    ASSERT_EQ(Sew(IwSewCallBack(), &firstOnly), IW_SUCCESS);
    EXPECT_EQ(m_joinedEdges, 0u);
    IwTA<IwEdge*> all;
    ASSERT_EQ(m_brep->GetEdges(all), IW_SUCCESS);
    ASSERT_EQ(Sew(IwSewCallBack(), &all), IW_SUCCESS);
    // The first sewing already merged the corners, so this one finds just the edge pair left to
    // join.
    EXPECT_EQ(m_joinedVertices, 0u);
    EXPECT_EQ(m_joinedEdges, 1u);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
}

TEST_F(SewTest, OnlyTheFacesGivenAreSewn) {
    AddSquare(0, 0, false);
    AddSquare(1, 0, false);
    // The third square touches the second along x = 2, so sewing the whole B-rep would join 4
    // vertices and 2 edges instead of 2 and 1.
    AddSquare(2, 0, false);
    IwTA<IwFace*> firstTwo;
    firstTwo.Add(Face(0));
    firstTwo.Add(Face(1));
    const IwSewCallBack callback;
    ASSERT_EQ(IwSew(callback, kSewTolerance)
                  .DoSewing(m_brep.get(), &firstTwo, nullptr, m_joinedVertices, m_joinedEdges),
              IW_SUCCESS);
    EXPECT_EQ(m_joinedVertices, 2u);
    EXPECT_EQ(m_joinedEdges, 1u);
    EXPECT_EQ(Face(0)->GetUpwardFaceuse()->GetShell(), Face(1)->GetUpwardFaceuse()->GetShell());
    EXPECT_NE(Face(2)->GetUpwardFaceuse()->GetShell(), Face(0)->GetUpwardFaceuse()->GetShell());
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
}

TEST_F(SewTest, BadArgumentsAndFailuresChangeNothing) {
    AddSquare(0, 0, false);
    AddSquare(1, 0, true);
    unsigned long vertices = 0;
    unsigned long edges = 0;
    const IwSewCallBack callback;
    EXPECT_EQ(IwSew(callback, kSewTolerance).DoSewing(nullptr, nullptr, nullptr, vertices, edges),
              IW_ERR_GENERAL);
    EXPECT_EQ(IwSew(callback, 0.0).DoSewing(m_brep.get(), nullptr, nullptr, vertices, edges),
              IW_ERR_GENERAL);
    // An empty B-rep, given a face that belongs to m_brep.
    IwBrep other;
    IwTA<IwFace*> foreign;
    foreign.Add(Face(0));
    EXPECT_EQ(IwSew(callback, kSewTolerance).DoSewing(&other, &foreign, nullptr, vertices, edges),
              IW_ERR_GENERAL);

    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        const long status = Sew();
        // When no failure was injected the sewing ran through, and its result is checked after the
        // loop instead.
        if (!sx::test::AllocationFailure::Fired())
            return;
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
        // The passes share one B-rep, so each failure must leave all 8 vertices and 8 edges for
        // the next pass to start from.
        EXPECT_EQ(VertexCount(), 8u) << "allocation " << n;
        EXPECT_EQ(EdgeCount(), 8u) << "allocation " << n;
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS) << "allocation " << n;
    });
    // Without this the test would pass even if no allocation had ever failed and the checks above
    // had never run.
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(m_joinedEdges, 1u);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
}

} // namespace

// Faces over surfaces, wire edges and shell vertices, built one at a time.
#include "../nlib/nurbs_builders.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLine.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"

#include <cmath>
#include <vector>

namespace {

using nlib_test::weighted;
using Net = std::vector<std::vector<hpoint>>;

// A failed evaluation is recorded with EXPECT rather than ASSERT because ASSERT needs a function
// returning void. The caller therefore still gets a point back, and its own distance check goes
// on.
IwVector3d At(const IwSurface& surface, const IwVector2d& uv) {
    IwVector3d point;
    EXPECT_EQ(surface.EvaluatePoint(uv, point), IW_SUCCESS);
    return point;
}

IwVector3d At(const IwCurve& curve, double t) {
    IwVector3d point;
    EXPECT_EQ(curve.EvaluatePoint(t, point), IW_SUCCESS);
    return point;
}

// The parameter-plane points where a use starts and ends: its trim curve, or its mate's as
// callers take it, runs along the edge.
std::pair<IwVector2d, IwVector2d> UVEnds(const IwEdgeuse& use) {
    const IwCurve* own = use.GetUVTrimCurvePointer();
    // Either the use or its mate must carry a trim curve. With none on the use, the mate's is
    // dereferenced without a further check.
    const IwCurve& trim = own != nullptr ? *own : *use.GetMate()->GetUVTrimCurvePointer();
    const IwExtent1d interval = trim.GetNaturalInterval();
    const IwVector3d a = At(trim, interval.GetMin());
    const IwVector3d b = At(trim, interval.GetMax());
    // The trim curve follows the edge's direction, not the use's, so a use running against the
    // edge swaps the ends. With a trim from (0, 0) to (3, 0), an opposite use starts at (3, 0) and
    // ends at (0, 0).
    const bool against = use.GetOrientation() == IW_OT_OPPOSITE;
    return {IwVector2d(against ? b.x : a.x, against ? b.y : a.y),
            IwVector2d(against ? a.x : b.x, against ? a.y : b.y)};
}

// The edges and vertices are totals over the whole B-rep, while vertexUses counts only in the loop
// of the face being checked. A test that adds a second face must therefore pass the sums for the
// first two.
struct FaceShape {
    unsigned long edges;
    unsigned long vertices;
    unsigned long vertexUses;
};

class BrepBuildTest : public KitTest {
protected:
    // Surfaces that a face has taken go with the B-rep. A test deletes by hand only those that no
    // face took.
    ~BrepBuildTest() override { delete m_brep; }

    IwBSplineSurface* Surface(surface* record) { return new (m_context) IwBSplineSurface(record); }
    IwBSplineSurface* Flat() {
        // The outer index of the net runs along u and the inner one along v. The knots end at 3
        // and 2, the lengths of the sides, so the patch maps (u, v) to (u, v, 0) and parameters
        // can be read as positions.
        Net net{{weighted(0, 0, 0, 1), weighted(0, 2, 0, 1)},
                {weighted(3, 0, 0, 1), weighted(3, 2, 0, 1)}};
        return Surface(nlib_test::makeSurface(m_ws(), 1, 1, net, {0, 0, 3, 3}, {0, 0, 2, 2}));
    }
    // Radius 2 about z from z = 0 to z = 3; u round the circle over [0, 1], seam at angle 0.
    IwBSplineSurface* Cylinder() { return Revolved(2, 2, 0, 3); }
    // From the apex at the origin (v = 0) to the circle of radius 2 at z = 3.
    IwBSplineSurface* Cone() { return Revolved(0, 2, 0, 3); }
    // Sweeps a straight line between two circles about z: each control point of the unit circle is
    // divided by its weight, scaled to r0 and r1, and given the same weight again. Both rings thus
    // stay exact circles with matching parameters. A radius of 0 draws its whole ring into one
    // point on the axis, which gives the collapsed sides the tests need.
    IwBSplineSurface* Revolved(double r0, double r1, double z0, double z1) {
        Net net;
        for (const hpoint& c : nlib_test::unitCircle())
            net.push_back({weighted(r0 * c.x / c.w, r0 * c.y / c.w, z0, c.w),
                           weighted(r1 * c.x / c.w, r1 * c.y / c.w, z1, c.w)});
        return Surface(
            nlib_test::makeSurface(m_ws(), 2, 1, net, nlib_test::circleKnots(), {0, 0, 1, 1}));
    }

    // Checks a face just made: its counts, a loop whose uses join end to start in space and in
    // the parameter plane, ends that lie on the surface at the vertices, and sound pointers.
    void ExpectFace(const IwFace& face, const FaceShape& shape) {
        // These counts come from m_brep, not from the face, so earlier faces in the same test add
        // to them.
        IwTA<IwEdge*> edges;
        IwTA<IwVertex*> vertices;
        m_brep->GetEdges(edges);
        m_brep->GetVertices(vertices);
        EXPECT_EQ(edges.GetSize(), shape.edges);
        EXPECT_EQ(vertices.GetSize(), shape.vertices);
        EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        const IwSurface& surface = *face.GetSurface();
        EXPECT_EQ(surface.GetOwner(), &face);
        IwTA<IwLoopuse*> loopuses;
        // The ASSERTs in this helper end only the helper; the calling test runs on after a
        // failure.
        ASSERT_EQ(face.GetUpwardLoopuses(loopuses), IW_SUCCESS);
        ASSERT_EQ(loopuses.GetSize(), 1u);
        IwTA<IwEdgeuse*> uses;
        loopuses[0]->GetEdgeuses(uses);
        // There is one use for each side of the parameter rectangle, whatever the edge count. A
        // seam is used twice and a collapsed side still has its vertex use, so a cylinder's 3
        // edges give 4 uses.
        ASSERT_EQ(uses.GetSize(), 4u);
        unsigned long vertexUses = 0;
        for (unsigned long i = 0; i < 4; ++i) {
            const IwEdgeuse& use = *uses[i];
            const auto [start, end] = UVEnds(use);
            // Compares the trim curve, carried through the surface, with the vertex. This ties the
            // parameter plane to the model space for vertex uses too, which have no edge curve to
            // check.
            EXPECT_LE(At(surface, start).DistanceBetween(use.GetStartVertex()->GetPoint()), 1e-9);
            EXPECT_LE(At(surface, end).DistanceBetween(use.GetEndVertex()->GetPoint()), 1e-9);
            // The remainder closes the loop: side 3 must end where side 0 starts. Joining in the
            // parameter plane asks more than joining in space, since on a closed surface u = 0 and
            // u = 1 are the same place in space but different corners here.
            EXPECT_LE(end.DistanceBetween(UVEnds(*uses[(i + 1) % 4]).first), 1e-12) << "side " << i;
            // A use without an edge stands at a single vertex. The comparison adds 1 for it, and
            // the edge checks below must be skipped because there is no curve to evaluate.
            vertexUses += use.GetEdge() == nullptr;
            if (use.GetEdge() == nullptr)
                continue;
            // The ends are taken from the edge's own interval, not the curve's natural one, so the
            // check also holds for an edge that uses only part of its curve.
            const IwEdge& edge = *use.GetEdge();
            EXPECT_LE(At(*edge.GetCurve(), edge.GetInterval().GetMin())
                          .DistanceBetween(edge.GetStartVertex()->GetPoint()),
                      1e-9);
            EXPECT_LE(At(*edge.GetCurve(), edge.GetInterval().GetMax())
                          .DistanceBetween(edge.GetEndVertex()->GetPoint()),
                      1e-9);
        }
        EXPECT_EQ(vertexUses, shape.vertexUses);
    }

    nlib_test::Workspace m_ws;
    // The initializer can use m_context because the base class is built first. The destructor's
    // body deletes the B-rep before m_ws is destroyed.
    IwBrep* m_brep = new (m_context) IwBrep();
};

TEST_F(BrepBuildTest, FaceOverAPatchHasAnEdgeAlongEachSide) {
    IwBSplineSurface* flat = Flat();
    IwFace* face = nullptr;
    ASSERT_EQ(m_brep->CreateFaceFromSurface(flat, flat->GetNaturalUVDomain(), face), IW_SUCCESS);
    ExpectFace(*face, {4, 4, 0});
    // A sheet: both uses in one shell of the infinite region, the upward one first.
    const IwFaceuse* upward = face->GetUpwardFaceuse();
    EXPECT_EQ(upward->GetOrientation(), IW_OT_SAME);
    EXPECT_EQ(upward->GetShell(), upward->GetOtherFaceuse()->GetShell());
    EXPECT_EQ(upward->GetShell()->GetRegion(), m_brep->GetInfiniteRegion());

    // A second face over part of another patch: trimmed edges end at the part's corners.
    IwBSplineSurface* part = Flat();
    // This part lies strictly inside the patch, so none of its sides falls on a side of the
    // surface.
    const IwExtent2d domain(IwVector2d(1, 0.5), IwVector2d(2, 1.5));
    ASSERT_EQ(m_brep->CreateFaceFromSurface(part, domain, face), IW_SUCCESS);
    // Four edges and four vertices from each face: the second face shares nothing with the first,
    // although both lie in the same plane and overlap.
    ExpectFace(*face, {8, 8, 0});
    // The face keeps the domain it was asked for; the surface's natural domain would start at (0,
    // 0).
    EXPECT_EQ(face->GetUVDomain().GetMin(), IwVector2d(1, 0.5));
}

TEST_F(BrepBuildTest, SeamOfAClosedSurfaceIsOneEdgeUsedTwice) {
    IwBSplineSurface* cylinder = Cylinder();
    IwFace* face = nullptr;
    ASSERT_EQ(m_brep->CreateFaceFromSurface(cylinder, cylinder->GetNaturalUVDomain(), face),
              IW_SUCCESS);
    // The edges are the two circles and the seam. Each circle is closed and has one vertex, at
    // angle 0, and the seam joins these two.
    ExpectFace(*face, {3, 2, 0});
    IwTA<IwLoopuse*> loopuses;
    face->GetUpwardLoopuses(loopuses);
    IwTA<IwEdgeuse*> uses;
    loopuses[0]->GetEdgeuses(uses);
    // Sides 1 and 3 (u = 1 and u = 0) run the seam each way and face each other round it.
    EXPECT_EQ(uses[1]->GetEdge(), uses[3]->GetEdge());
    EXPECT_NE(uses[1]->GetOrientation(), uses[3]->GetOrientation());
    // The radial partner is the next use round the edge on the same side of the face, here the
    // other seam side. The mates on the face's other side are paired in the same way.
    EXPECT_EQ(uses[1]->GetRadial(), uses[3]);
    EXPECT_EQ(uses[1]->GetMate()->GetRadial(), uses[3]->GetMate());
    IwTA<IwEdgeuse*> round;
    uses[1]->GetEdge()->GetEdgeuses(round);
    // Two sides of the parameter rectangle meet at the seam, and each has a use on both sides of
    // the face, hence 2 x 2.
    EXPECT_EQ(round.GetSize(), 4u);
}

// A surface of the caller's own, known only through its evaluation, gets its face as well.
TEST_F(BrepBuildTest, FaceOverACallersOwnSurface) {
    auto* cylinder = new (m_context) kittest::FunctionSurface(kittest::Cylinder(2, 3));
    IwFace* face = nullptr;
    ASSERT_EQ(m_brep->CreateFaceFromSurface(cylinder, cylinder->GetNaturalUVDomain(), face),
              IW_SUCCESS);
    // The counts are those of the B-spline cylinder, so closure must be recognised without control
    // points to look at.
    ExpectFace(*face, {3, 2, 0});
}

TEST_F(BrepBuildTest, FaceOverABSplineMirrorsWithItsBrep) {
    IwBSplineSurface* cylinder = Cylinder();
    IwFace* face = nullptr;
    ASSERT_EQ(m_brep->CreateFaceFromSurface(cylinder, cylinder->GetNaturalUVDomain(), face),
              IW_SUCCESS);
    IwAxis2Placement placement;
    // The mirror plane passes through z = 5 with its normal along z, so a height z goes to 10 - z:
    // 0 becomes 10 and 3 becomes 7.
    ASSERT_EQ(
        placement.SetSTEPCanonical(IwVector3d(0, 0, 5), IwVector3d(0, 0, 1), IwVector3d(1, 0, 0)),
        IW_SUCCESS);
    ASSERT_EQ(m_brep->Mirror(placement), IW_SUCCESS);
    // The cylinder now runs from z = 10 down to z = 7; the seam's vertices went along.
    ExpectFace(*face, {3, 2, 0});
    // The test's own pointer sees the change, so the surface is mirrored in place. The point at
    // (0, 0) was (2, 0, 0) before.
    EXPECT_LE(At(*cylinder, IwVector2d(0, 0)).DistanceBetween(IwVector3d(2, 0, 10)), 1e-12);
    EXPECT_EQ(face->GetUpwardFaceuse()->GetOrientation(), IW_OT_SAME);
}

TEST_F(BrepBuildTest, CollapsedSideIsAVertexUse) {
    IwBSplineSurface* cone = Cone();
    IwFace* face = nullptr;
    ASSERT_EQ(m_brep->CreateFaceFromSurface(cone, cone->GetNaturalUVDomain(), face), IW_SUCCESS);
    // The apex takes the place of one circle. What remains is the seam, used twice, the circle at
    // v = 1 and one vertex use, again four uses in the loop.
    ExpectFace(*face, {2, 2, 1});

    IwBSplineSurface* sphere = Surface(nlib_test::makeSphere(m_ws(), 1.5));
    ASSERT_EQ(m_brep->CreateFaceFromSurface(sphere, sphere->GetNaturalUVDomain(), face),
              IW_SUCCESS);
    // The totals include the cone: the sphere adds one edge, its seam, and two vertices, its
    // poles, giving 2 + 1 and 2 + 2. The last number is the sphere's alone, one vertex use at each
    // pole.
    ExpectFace(*face, {3, 4, 2});

    // A copy keeps the vertex uses, the seams and the trim curves.
    IwBrep copy(*m_brep);
    EXPECT_EQ(copy.ValidatePointers(), IW_SUCCESS);
    IwTA<IwFace*> faces;
    copy.GetFaces(faces);
    ASSERT_EQ(faces.GetSize(), 2u);
    IwTA<IwLoopuse*> loopuses;
    faces[1]->GetUpwardLoopuses(loopuses);
    IwTA<IwEdgeuse*> uses;
    loopuses[0]->GetEdgeuses(uses);
    EXPECT_EQ(uses[0]->GetEdge(), nullptr);
    // The vertex must belong to the copy; a pointer carried over unchanged would name the source's
    // B-rep.
    EXPECT_EQ(uses[0]->GetStartVertex()->GetBrep(), &copy);
    EXPECT_EQ(uses[1]->GetRadial(), uses[3]);
    EXPECT_NE(uses[1]->GetUVTrimCurvePointer(), nullptr);
}

TEST_F(BrepBuildTest, NoFaceCanBeMadeOfBadInput) {
    IwBSplineSurface* flat = Flat();
    // With both radii 0 and equal heights, every control point lies at (0, 0, 1), so all four
    // sides collapse and no edge could be made.
    IwBSplineSurface* point = Revolved(0, 0, 1, 1);
    IwFace* face = nullptr;
    const IwExtent2d natural = flat->GetNaturalUVDomain();
    EXPECT_EQ(m_brep->CreateFaceFromSurface(nullptr, natural, face), IW_ERR_GENERAL);
    // The first domain starts at u = -1, outside the patch's range of 0 to 3; the next has no
    // width in u.
    EXPECT_EQ(
        m_brep->CreateFaceFromSurface(flat, IwExtent2d(IwVector2d(-1, 0), IwVector2d(1, 1)), face),
        IW_ERR_GENERAL);
    EXPECT_EQ(
        m_brep->CreateFaceFromSurface(flat, IwExtent2d(IwVector2d(1, 0), IwVector2d(1, 1)), face),
        IW_ERR_GENERAL);
    EXPECT_EQ(m_brep->CreateFaceFromSurface(flat, IwExtent2d(), face), IW_ERR_GENERAL);
    EXPECT_EQ(m_brep->CreateFaceFromSurface(point, point->GetNaturalUVDomain(), face),
              IW_ERR_GENERAL);
    // The same patch is accepted now, which shows that the refused calls above did not claim it.
    ASSERT_EQ(m_brep->CreateFaceFromSurface(flat, natural, face), IW_SUCCESS);
    EXPECT_EQ(m_brep->CreateFaceFromSurface(flat, natural, face), IW_ERR_GENERAL)
        << "the surface belongs to a face";
    // The successful call had set this pointer, so null here means that the failing call cleared
    // it.
    EXPECT_EQ(face, nullptr);
    IwTA<IwFace*> faces;
    m_brep->GetFaces(faces);
    EXPECT_EQ(faces.GetSize(), 1u);
    // No face took this surface, so it is still the test's to delete. The flat one now belongs to
    // its face.
    delete point;
}

TEST_F(BrepBuildTest, FailedAllocationLeavesTheBrepAndTheSurfaceAsTheyWere) {
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        // Disarmed first so that building the cylinder and the B-rep cannot hit an injected
        // failure. The counter is armed again just before the call under test.
        sx::test::AllocationFailure::Disarm();
        IwBSplineSurface* cylinder = Cylinder();
        IwBrep brep;
        sx::test::AllocationFailure::FailNth(n);
        IwFace* face = nullptr;
        const long status =
            brep.CreateFaceFromSurface(cylinder, cylinder->GetNaturalUVDomain(), face);
        // No failure fired, so the call ran to its end. The cylinder now belongs to the face and
        // must not be deleted here.
        if (!sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_SUCCESS);
            EXPECT_EQ(brep.ValidatePointers(), IW_SUCCESS);
            return;
        }
        EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
        // Without an owner the surface is back in the test's hands, which is what makes the delete
        // below correct.
        EXPECT_EQ(cylinder->GetOwner(), nullptr);
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        EXPECT_TRUE(faces.IsEmpty());
        delete cylinder;
    });
    // Guards against a run that passes because hardly any allocation was made to fail.
    EXPECT_GT(failures, 10u);
}

TEST_F(BrepBuildTest, WireEdgesAndShellVerticesStandFreeInTheirOwnShells) {
    IwEdge* edge = nullptr;
    IwLine* line =
        new (m_context) IwLine(IwVector3d(0, 0, 0), IwVector3d(1, 2, 3), IwExtent1d(0, 4), 1.0, 3);
    // The line's point at t is t times (1, 2, 3), with the direction left at its own length. The
    // interval 1 to 3 therefore gives the ends (1, 2, 3) and (3, 6, 9).
    ASSERT_EQ(m_brep->CreateWireEdgeFromCurve(line, IwExtent1d(1, 3), edge), IW_SUCCESS);
    EXPECT_EQ(edge->GetCurve(), line);
    EXPECT_EQ(edge->GetStartVertex()->GetPoint(), IwVector3d(1, 2, 3));
    EXPECT_EQ(edge->GetEndVertex()->GetPoint(), IwVector3d(3, 6, 9));
    EXPECT_EQ(m_brep->CreateWireEdgeFromCurve(line, IwExtent1d(1, 3), edge), IW_ERR_GENERAL)
        << "the curve belongs to an edge";
    IwLine* other =
        new (m_context) IwLine(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    // The line runs only over 0 to 1, so an interval up to 2 leaves it; the next one has no
    // length. Neither call takes the curve, which is why the test deletes it.
    EXPECT_EQ(m_brep->CreateWireEdgeFromCurve(other, IwExtent1d(0, 2), edge), IW_ERR_GENERAL);
    EXPECT_EQ(m_brep->CreateWireEdgeFromCurve(other, IwExtent1d(0.5, 0.5), edge), IW_ERR_GENERAL);
    delete other;

    nlib_test::Workspace ws;
    auto* circle = new (m_context) IwBSplineCurve(3, nlib_test::makeCircle(ws(), 2));
    ASSERT_EQ(m_brep->CreateWireEdgeFromCurve(circle, circle->GetNaturalInterval(), edge),
              IW_SUCCESS);
    EXPECT_EQ(edge->GetStartVertex(), edge->GetEndVertex()) << "a closed curve has one vertex";

    // The first point coincides with the start of the wire edge above. It must still get a vertex
    // and a shell of its own.
    const IwVector3d points[4] = {{1, 2, 3}, {3, 2, 3}, {1, 3, 3}, {1, 2, 4}};
    for (const IwVector3d& point : points) {
        IwShell* shell = nullptr;
        IwVertex* vertex = nullptr;
        ASSERT_EQ(m_brep->MakeShellVertex(m_brep->GetInfiniteRegion(), point, shell, vertex),
                  IW_SUCCESS);
        EXPECT_TRUE(shell->IsVertexShell());
        EXPECT_EQ(shell->GetVertex(), vertex);
    }
    IwBrep stranger;
    IwShell* shell = nullptr;
    IwVertex* vertex = nullptr;
    // The region belongs to another B-rep, so the call is refused, and the count of shell vertices
    // below stays at four.
    EXPECT_EQ(m_brep->MakeShellVertex(stranger.GetInfiniteRegion(), points[0], shell, vertex),
              IW_ERR_GENERAL);

    IwTA<IwEdge*> wires;
    ASSERT_EQ(m_brep->GetWireEdges(wires), IW_SUCCESS);
    // The three refused calls left no edge behind, and the two that succeeded are listed in the
    // order they were made.
    ASSERT_EQ(wires.GetSize(), 2u);
    EXPECT_EQ(wires[0]->GetCurve(), line);
    EXPECT_EQ(wires[1]->GetCurve(), circle);
    IwTA<IwVertex*> shellVertices;
    ASSERT_EQ(m_brep->GetShellVertices(shellVertices), IW_SUCCESS);
    // The wires' own three vertices, two on the line and one on the circle, are not listed here.
    ASSERT_EQ(shellVertices.GetSize(), 4u);
    for (unsigned long i = 0; i < 4; ++i)
        EXPECT_EQ(shellVertices[i]->GetPoint(), points[i]);
    EXPECT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
}

} // namespace

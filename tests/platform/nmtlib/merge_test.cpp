#include "alloc_failure_expect.h"
#include "kit_lists.h"
#include "kit_test.h"
#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwEllipse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwLoopuse.h"
#include "IwMerge.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

using namespace kitlists;

IwRegion* RegionOf(const IwEdgeuse& use) {
    return use.GetLoopuse()->GetFaceuse()->GetShell()->GetRegion();
}

// Everything a B-rep holds, in order, with every link of its edge uses: equal prints mean an
// unchanged B-rep.
std::vector<const void*> Print(const IwBrep& brep) {
    std::vector<const void*> print;
    for (const IwRegion* region : Regions(brep)) {
        print.push_back(region);
        for (const IwShell* shell : Shells(*region)) {
            print.push_back(shell);
            for (const IwFaceuse* use : Faceuses(*shell))
                print.push_back(use);
        }
    }
    for (const IwFace* face : Faces(brep))
        print.push_back(face);
    for (const IwVertex* vertex : Vertices(brep))
        print.push_back(vertex);
    for (const IwEdge* edge : Edges(brep)) {
        print.insert(print.end(), {edge, edge->GetStartVertex(), edge->GetEndVertex()});
        for (const IwEdgeuse* use : Edgeuses(*edge))
            print.insert(print.end(), {use, use->GetRadial(), use->GetMate(),
                                       reinterpret_cast<const void*>(use->GetOrientation())});
    }
    return print;
}

// Every edge use has a radial partner on its edge that bounds the same region.
void ExpectRadialPartnersShareRegions(const IwBrep& brep) {
    for (const IwEdge* edge : Edges(brep))
        for (const IwEdgeuse* use : Edgeuses(*edge)) {
            ASSERT_EQ(use->GetRadial()->GetRadial(), use);
            EXPECT_EQ(use->GetRadial()->GetEdge(), edge);
            EXPECT_EQ(RegionOf(*use->GetRadial()), RegionOf(*use));
        }
}

class MergeTest : public KitTest {
protected:
    ~MergeTest() override {
        delete m_first;
        delete m_second;
    }

    // A B-rep of the records write(writer, data) makes.
    template <class Write> IwBrep* Built(Write write) {
        IwBrepData data(true);
        topotest::RecordWriter writer(data, m_context);
        write(writer, data);
        auto* brep = new (m_context) IwBrep();
        IwTA<IwAttribute*> attributes;
        EXPECT_EQ(brep->MakeTopologyFromData(data, attributes, 0, 1), IW_SUCCESS);
        return brep;
    }

    // A solid box on its own, its faces' normals pointing out.
    IwBrep* Box(const IwVector3d& min, const IwVector3d& max) {
        return Built([&](topotest::RecordWriter& writer, IwBrepData& data) {
            writer.Shell(writer.Box(min, max), true);
            writer.Region(0, 1, false);
            data.solid = true;
            writer.LinkRoundEdges();
        });
    }

    // A sheet of one unit square at origin in the XY plane.
    IwBrep* Square(const IwVector3d& origin) {
        return Built([&](topotest::RecordWriter& writer, IwBrepData&) {
            writer.Sheet({writer.Face(origin, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0))});
        });
    }

    // Relates each vertex and edge of the second B-rep to the first's at the same place, the
    // second's element given first; the number related.
    int RelateCoincident(IwMerge& merge) {
        int related = 0;
        auto same = [](const IwVertex* a, const IwVertex* b) {
            return a->GetPoint().DistanceBetween(b->GetPoint()) < 1e-9;
        };
        for (IwVertex* b : Vertices(*m_second))
            for (IwVertex* a : Vertices(*m_first))
                if (same(a, b)) {
                    EXPECT_EQ(merge.GetTopologyIntersector().Relate(b, a), IW_SUCCESS);
                    ++related;
                }
        for (IwEdge* b : Edges(*m_second))
            for (IwEdge* a : Edges(*m_first))
                if ((same(a->GetStartVertex(), b->GetStartVertex()) &&
                     same(a->GetEndVertex(), b->GetEndVertex())) ||
                    (same(a->GetStartVertex(), b->GetEndVertex()) &&
                     same(a->GetEndVertex(), b->GetStartVertex()))) {
                    EXPECT_EQ(merge.GetTopologyIntersector().Relate(b, a), IW_SUCCESS);
                    ++related;
                }
        return related;
    }

    // The unit circle round the z axis from (1, 0, 0), running counterclockwise round the axis
    // or clockwise: a closed edge whose ends are one vertex; its record.
    unsigned long Circle(IwBrepData& data, topotest::RecordWriter& writer, bool counterclockwise) {
        IwEdgeData edge;
        edge.curve = data.curves.GetSize();
        const IwExtent1d turn(0, 2 * std::numbers::pi);
        data.curves.Add(new (m_context)
                            IwEllipse(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                      IwVector3d(0, counterclockwise ? 1 : -1, 0), turn, 1, 1, 3));
        edge.interval = turn;
        edge.startVertex = edge.endVertex = writer.Vertex({1, 0, 0});
        data.edges.Add(edge);
        return data.edges.GetSize() - 1;
    }

    // A face on the plane at height z (normal up) bounded by the circle, which its loop runs
    // counterclockwise round the normal; its record.
    unsigned long Disk(IwBrepData& data, double z, unsigned long circle) {
        IwEUData use;
        use.element = circle;
        use.loop = data.loops.GetSize();
        IwVector3d quarter;
        data.curves[data.edges[circle].curve]->EvaluatePoint(std::numbers::pi / 2, quarter);
        use.sense = quarter.y > 0;
        data.edges[circle].firstEdgeuse = data.edgeuses.GetSize();
        data.loops.Add(IwLoopData{data.edgeuses.GetSize(), 1});
        data.edgeuses.Add(use);
        IwFaceData face;
        face.surface = data.surfaces.GetSize();
        data.surfaces.Add(
            new (m_context) topotest::Plane({-1, -1, z}, IwVector3d(2, 0, 0), IwVector3d(0, 2, 0)));
        face.uvDomain = IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1));
        face.firstLoop = use.loop;
        face.numLoops = 1;
        data.faces.Add(face);
        return data.faces.GetSize() - 1;
    }

    IwBrep* m_first = nullptr;
    IwBrep* m_second = nullptr;
};

// Two unit boxes side by side along x share the face at x = 1: merged, it lies between the two
// solid regions, the other ten faces make one outer shell, and the shared face's four edges
// each have three faces round them.
TEST_F(MergeTest, SolidsSharingAFaceBecomeOneBrepWithTheFaceBetweenThem) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Box({1, 0, 0}, {2, 1, 1});
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 8);
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    ASSERT_EQ(result, m_first);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    ExpectRadialPartnersShareRegions(*m_first);
    EXPECT_TRUE(Faces(*m_second).empty());
    EXPECT_EQ(merge.GetTopologyIntersector().GetRelations().GetSize(), 0u);

    const std::vector<IwRegion*> regions = Regions(*m_first);
    ASSERT_EQ(regions.size(), 3u);
    const std::vector<IwFace*> faces = Faces(*m_first);
    ASSERT_EQ(faces.size(), 11u);
    int between = 0;
    for (const IwFace* face : faces) {
        const IwRegion* up = face->GetUpwardFaceuse()->GetShell()->GetRegion();
        const IwRegion* down = face->GetUpwardFaceuse()->GetOtherFaceuse()->GetShell()->GetRegion();
        EXPECT_NE(up, down);
        if (up != regions[0] && down != regions[0])
            ++between;
    }
    EXPECT_EQ(between, 1);
    ASSERT_EQ(Shells(*regions[0]).size(), 1u);
    EXPECT_EQ(Faceuses(*Shells(*regions[0])[0]).size(), 10u);
    for (const IwRegion* solid : {regions[1], regions[2]}) {
        ASSERT_EQ(Shells(*solid).size(), 1u);
        EXPECT_EQ(Faceuses(*Shells(*solid)[0]).size(), 6u);
    }
    EXPECT_EQ(Vertices(*m_first).size(), 12u);
    const std::vector<IwEdge*> edges = Edges(*m_first);
    ASSERT_EQ(edges.size(), 20u);
    int threeFaced = 0;
    for (const IwEdge* edge : edges)
        threeFaced += Edgeuses(*edge).size() == 6;
    EXPECT_EQ(threeFaced, 4);
}

// Uses of the second B-rep's faces that stay go over to the first's edges; those whose edge ran
// the other way keep no trim curve (it ran along their old edge), the others keep theirs.
TEST_F(MergeTest, UsesMovedOntoAnEdgeRunningTheOtherWayLoseTheirTrimCurves) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    // Two of the second box's edges at x = 1 run as the first's do, the other two against.
    std::vector<std::pair<IwVector3d, IwVector3d>> along;
    for (const IwEdge* edge : Edges(*m_first))
        if (edge->GetStartVertex()->GetPoint().x == 1.0 &&
            edge->GetEndVertex()->GetPoint().x == 1.0 && along.size() < 2)
            along.emplace_back(edge->GetStartVertex()->GetPoint(),
                               edge->GetEndVertex()->GetPoint());
    m_second = Built([&](topotest::RecordWriter& writer, IwBrepData& data) {
        for (const auto& [start, end] : along)
            writer.Edge(writer.Vertex(start), writer.Vertex(end));
        writer.Shell(writer.Box({1, 0, 0}, {2, 1, 1}), true);
        writer.Region(0, 1, false);
        data.solid = true;
        writer.LinkRoundEdges();
    });
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 8);
    auto onSharedFace = [](const IwEdgeuse* use) {
        IwTA<IwVertex*> corners;
        use->GetFace()->GetVertices(corners);
        for (unsigned long i = 0; i < corners.GetSize(); ++i)
            if (corners[i]->GetPoint().x != 1.0)
                return false;
        return true;
    };
    struct Moved {
        IwEdgeuse* use;
        IwEdge* onto;
        bool keepsCurve;
    };
    std::vector<Moved> moved;
    const IwTA<IwTopologyIntersector::Relation>& relations =
        merge.GetTopologyIntersector().GetRelations();
    for (unsigned long i = 0; i < relations.GetSize(); ++i) {
        auto* first = dynamic_cast<IwEdge*>(relations[i].first);
        const auto* second = dynamic_cast<IwEdge*>(relations[i].second);
        if (first == nullptr)
            continue;
        const bool along =
            first->GetStartVertex()->GetPoint() == second->GetStartVertex()->GetPoint();
        for (IwEdgeuse* use : Edgeuses(*second)) {
            ASSERT_EQ(use->SetUVTrimCurve(topotest::NewSegment(m_context, {0, 0, 0}, {1, 0, 0})),
                      IW_SUCCESS);
            if (!onSharedFace(use))
                moved.push_back({use, first, along});
        }
    }
    const auto keeping =
        std::count_if(moved.begin(), moved.end(), [](const Moved& m) { return m.keepsCurve; });
    ASSERT_GT(keeping, 0);
    ASSERT_LT(keeping, static_cast<long>(moved.size()));
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    for (const Moved& m : moved) {
        EXPECT_EQ(m.use->GetEdge(), m.onto);
        EXPECT_EQ(m.use->GetUVTrimCurvePointer() != nullptr, m.keepsCurve);
    }
}

// Faces bounded by the same edges are one only where they lie on one surface: a face of the
// second box moved off the first's face (as a dome and a disk on one circle) stays a face of
// its own beside it.
TEST_F(MergeTest, FacesOnTheSameEdgesButApartStayTwoFaces) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Built([](topotest::RecordWriter& writer, IwBrepData& data) {
        const std::vector<unsigned long> faces = writer.Box({1, 0, 0}, {2, 1, 1});
        // The face at x = 1 bulges to x = 1.5 at its middle.
        IwSurface*& surface = data.surfaces[data.faces[faces[4]].surface];
        delete surface;
        surface = new (data.GetContext())
            topotest::Plane({1.5, 0, 0}, IwVector3d(0, 0, 1), IwVector3d(0, 1, 0));
        writer.Shell(faces, true);
        writer.Region(0, 1, false);
        data.solid = true;
        writer.PairAsWritten();
    });
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 8);
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    ExpectRadialPartnersShareRegions(*m_first);
    EXPECT_EQ(Faces(*m_first).size(), 12u);
    EXPECT_EQ(Edges(*m_first).size(), 20u);
}

// Boxes touching along one edge only: the edge's uses of both solids make one cycle, and the
// outsides of the two solids, meeting round it, one shell.
TEST_F(MergeTest, SolidsSharingAnEdgeBecomeOneOuterShellRoundIt) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Box({1, 1, 0}, {2, 2, 1});
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 3);
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    ExpectRadialPartnersShareRegions(*m_first);
    const std::vector<IwRegion*> regions = Regions(*m_first);
    ASSERT_EQ(regions.size(), 3u);
    ASSERT_EQ(Shells(*regions[0]).size(), 1u);
    EXPECT_EQ(Faceuses(*Shells(*regions[0])[0]).size(), 12u);
    EXPECT_EQ(Faces(*m_first).size(), 12u);
    EXPECT_EQ(Vertices(*m_first).size(), 14u);
    const std::vector<IwEdge*> edges = Edges(*m_first);
    ASSERT_EQ(edges.size(), 23u);
    int fourFaced = 0;
    for (const IwEdge* edge : edges)
        fourFaced += Edgeuses(*edge).size() == 8;
    EXPECT_EQ(fourFaced, 1);
}

// Sheets meeting along an edge (as the faces of an open shell, merged one by one) become one
// sheet shell round it.
TEST_F(MergeTest, SheetsSharingAnEdgeBecomeOneSheet) {
    m_first = Square({0, 0, 0});
    m_second = Square({1, 0, 0});
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 3);
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    ExpectRadialPartnersShareRegions(*m_first);
    const std::vector<IwRegion*> regions = Regions(*m_first);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(Shells(*regions[0]).size(), 1u);
    EXPECT_EQ(Faceuses(*Shells(*regions[0])[0]).size(), 4u);
    EXPECT_EQ(Vertices(*m_first).size(), 6u);
    const std::vector<IwEdge*> edges = Edges(*m_first);
    ASSERT_EQ(edges.size(), 7u);
    int twoFaced = 0;
    for (const IwEdge* edge : edges)
        twoFaced += Edgeuses(*edge).size() == 4;
    EXPECT_EQ(twoFaced, 1);
}

// A sheet lying on a solid's face shares it: the face keeps the solid inside and the outside
// beyond, and the sheet's fin hanging off the face's edge joins the solid's outside there.
TEST_F(MergeTest, SheetOnASolidsFaceSharesItAndKeepsItsFin) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Built([](topotest::RecordWriter& writer, IwBrepData&) {
        writer.Sheet({writer.Face({0, 0, 0}, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
                      writer.Face({0, 0, -1}, IwVector3d(1, 0, 0), IwVector3d(0, 0, 1))});
    });
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    ASSERT_EQ(RelateCoincident(merge), 8);
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS);
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
    ExpectRadialPartnersShareRegions(*m_first);
    const std::vector<IwRegion*> regions = Regions(*m_first);
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_EQ(Shells(*regions[0]).size(), 1u);
    EXPECT_EQ(Faceuses(*Shells(*regions[0])[0]).size(), 8u);
    EXPECT_EQ(Faces(*m_first).size(), 7u);
    EXPECT_EQ(Vertices(*m_first).size(), 10u);
    const std::vector<IwEdge*> edges = Edges(*m_first);
    ASSERT_EQ(edges.size(), 15u);
    int threeFaced = 0;
    for (const IwEdge* edge : edges)
        threeFaced += Edgeuses(*edge).size() == 6;
    EXPECT_EQ(threeFaced, 1);
}

// A disk sheet shared by a pillow of two faces on its circle, a closed edge whose two ends
// are one vertex: which way the pillow's circle runs against the sheet's is read off the
// curves, and either way the sheet's face goes between the outside and the pillow's inside.
TEST_F(MergeTest, SharedFaceBoundedByAClosedEdgeJoinsWhicheverWayTheEdgesRun) {
    bool pillowAbove = false; // on the sheet's upward side, as the case without reversal has it
    for (const bool counterclockwise : {true, false}) {
        delete m_first;
        delete m_second;
        m_first = Built([&](topotest::RecordWriter& writer, IwBrepData& data) {
            writer.Sheet({Disk(data, 0.0, Circle(data, writer, true))});
        });
        m_second = Built([&](topotest::RecordWriter& writer, IwBrepData& data) {
            const unsigned long circle = Circle(data, writer, counterclockwise);
            data.faceuses.Add(IwFaceuseData{Disk(data, 0.0, circle), false});
            data.faceuses.Add(IwFaceuseData{Disk(data, 0.5, circle), true});
            data.shells.Add(IwShellData{{}, data.faceuses.GetSize() - 2, 2});
            writer.Region(0, 1, false);
            data.solid = true;
            writer.PairAsWritten();
        });
        IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
        ASSERT_EQ(RelateCoincident(merge), 2);
        IwBrep* result = nullptr;

        ASSERT_EQ(merge.NonManifoldBoolean(IW_BO_MERGE, result), IW_SUCCESS) << counterclockwise;
        EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS) << counterclockwise;
        ExpectRadialPartnersShareRegions(*m_first);
        const std::vector<IwFace*> faces = Faces(*m_first);
        ASSERT_EQ(faces.size(), 2u);
        ASSERT_EQ(Regions(*m_first).size(), 2u);
        // The pillow lies on the same side of the sheet's face whichever way its circle runs.
        const IwFaceuse* upward = faces[0]->GetUpwardFaceuse();
        const bool upwardOutside = upward->GetShell()->GetRegion()->IsInfinite();
        EXPECT_NE(upwardOutside, upward->GetOtherFaceuse()->GetShell()->GetRegion()->IsInfinite());
        if (counterclockwise)
            pillowAbove = !upwardOutside;
        else
            EXPECT_EQ(!upwardOutside, pillowAbove);
    }
}

// Relations pair an element of each B-rep that lie together, given in either order.
TEST_F(MergeTest, RelateAcceptsCoincidentPairsOnly) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Box({1, 0, 0}, {2, 1, 1});
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    IwTopologyIntersector& relate = merge.GetTopologyIntersector();
    auto vertexAt = [](const IwBrep& brep, const IwVector3d& point) -> IwVertex* {
        for (IwVertex* vertex : Vertices(brep))
            if (vertex->GetPoint() == point)
                return vertex;
        return nullptr;
    };
    IwVertex* a = vertexAt(*m_first, {1, 0, 0});
    IwVertex* b = vertexAt(*m_second, {1, 0, 0});
    IwVertex* far = vertexAt(*m_second, {2, 0, 0});
    IwEdge* edgeA = Edges(*m_first)[0];
    IwEdge* edgeB = Edges(*m_second)[0];

    struct Refusal {
        const char* what;
        IwTopology* one;
        IwTopology* other;
    };
    const Refusal refusals[] = {{"null", a, nullptr},
                                {"one B-rep", a, vertexAt(*m_first, {0, 0, 0})},
                                {"vertices apart", a, far},
                                {"edge with vertex", edgeA, b},
                                {"edges apart", edgeA, edgeB}};
    for (const Refusal& r : refusals)
        EXPECT_EQ(relate.Relate(r.one, r.other), IW_ERR_GENERAL) << r.what;
    EXPECT_EQ(relate.GetRelations().GetSize(), 0u);

    ASSERT_EQ(relate.Relate(a, b), IW_SUCCESS);
    EXPECT_EQ(relate.Relate(b, a), IW_ERR_GENERAL) << "related twice";
    ASSERT_EQ(relate.GetRelations().GetSize(), 1u);
    EXPECT_EQ(relate.GetRelations()[0].first, a);
    EXPECT_EQ(relate.GetRelations()[0].second, b);
}

// Refused or failing Booleans leave both B-reps exactly as they were.
TEST_F(MergeTest, FailedBooleanLeavesBothBrepsUntouched) {
    struct Case {
        const char* what;
        IwVector3d secondMin;
        long operation;
        bool edgesOnly; // edges related without their vertices
        long injected;  // status the Boolean is made to answer, 0 for none
        long expected;
    };
    const Case cases[] = {
        {"another operation", {1, 0, 0}, 2, false, 0, IW_ERR_GENERAL},
        {"edges without their vertices", {1, 0, 0}, IW_BO_MERGE, true, 0, IW_ERR_GENERAL},
        {"solids overlapping at every face", {0, 0, 0}, IW_BO_MERGE, false, 0, IW_ERR_GENERAL},
        {"injected failure", {1, 0, 0}, IW_BO_MERGE, false, 1234, 1234},
    };
    for (const Case& c : cases) {
        delete m_first;
        delete m_second;
        m_first = Box({0, 0, 0}, {1, 1, 1});
        m_second = Box(c.secondMin, c.secondMin + IwVector3d(1, 1, 1));
        IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
        RelateCoincident(merge);
        if (c.edgesOnly) {
            IwTopologyIntersector& relate = merge.GetTopologyIntersector();
            std::vector<IwTopologyIntersector::Relation> edges;
            for (unsigned long i = 0; i < relate.GetRelations().GetSize(); ++i)
                if (relate.GetRelations()[i].first->IsKindOf(IW_EDGE_TYPE))
                    edges.push_back(relate.GetRelations()[i]);
            relate.Clear();
            for (const auto& pair : edges)
                ASSERT_EQ(relate.Relate(pair.first, pair.second), IW_SUCCESS);
        }
        if (c.injected != 0)
            nmtlib::FailCall("IwMerge::NonManifoldBoolean", 1, c.injected);
        const std::vector<const void*> first = Print(*m_first);
        const std::vector<const void*> second = Print(*m_second);
        IwBrep* result = nullptr;
        EXPECT_EQ(merge.NonManifoldBoolean(c.operation, result), c.expected) << c.what;
        EXPECT_EQ(result, nullptr) << c.what;
        EXPECT_EQ(Print(*m_first), first) << c.what;
        EXPECT_EQ(Print(*m_second), second) << c.what;
    }
}

TEST_F(MergeTest, EachAllocationFailureOfTheBooleanLeavesBothBrepsUntouched) {
    IwMerge* merge = nullptr;
    std::vector<const void*> first;
    std::vector<const void*> second;
    const unsigned failures = ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            delete merge;
            delete m_first;
            delete m_second;
            m_first = Box({0, 0, 0}, {1, 1, 1});
            m_second = Box({1, 0, 0}, {2, 1, 1});
            merge =
                new (m_context) IwMerge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
            RelateCoincident(*merge);
            first = Print(*m_first);
            second = Print(*m_second);
            IwBrep* result = nullptr;
            sx::test::AllocationFailure::FailNth(n);
            return merge->NonManifoldBoolean(IW_BO_MERGE, result);
        },
        [&](unsigned n, long status) {
            if (status == IW_SUCCESS) {
                EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);
                return;
            }
            EXPECT_EQ(Print(*m_first), first) << n;
            EXPECT_EQ(Print(*m_second), second) << n;
        });
    EXPECT_GT(failures, 0u);
    delete merge;
}

// The piecewise merge puts the second B-rep beside the first: its regions and faces move over
// unjoined, and the moved faces are reported.
TEST_F(MergeTest, PiecewiseMergeAddsTheSecondBrepIntoTheFirst) {
    m_first = Box({0, 0, 0}, {1, 1, 1});
    m_second = Box({1, 0, 0}, {2, 1, 1});
    const std::vector<IwFace*> moved = Faces(*m_second);
    IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
    IwTA<IwFace*> added;
    IwBrep* result = nullptr;

    ASSERT_EQ(merge.PiecewiseMerge(&added, 1, 1, result), IW_SUCCESS);
    EXPECT_EQ(result, m_first);
    EXPECT_EQ(AsVector(added), moved);
    EXPECT_EQ(Faces(*m_first).size(), 12u);
    EXPECT_EQ(Regions(*m_first).size(), 3u);
    EXPECT_EQ(Shells(*Regions(*m_first)[0]).size(), 2u);
    EXPECT_EQ(Vertices(*m_first).size(), 16u);
    EXPECT_TRUE(Faces(*m_second).empty());
    EXPECT_EQ(m_first->ValidatePointers(), IW_SUCCESS);

    IwMerge self(m_context, m_first, m_first, 0.001, 0.34906585039886595);
    EXPECT_EQ(self.PiecewiseMerge(nullptr, 1, 1, result), IW_ERR_GENERAL);
}

TEST_F(MergeTest, EachAllocationFailureOfThePiecewiseMergeLeavesBothBrepsUntouched) {
    std::vector<const void*> first;
    std::vector<const void*> second;
    const unsigned failures = ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            delete m_first;
            delete m_second;
            m_first = Box({0, 0, 0}, {1, 1, 1});
            m_second = Box({3, 0, 0}, {4, 1, 1});
            first = Print(*m_first);
            second = Print(*m_second);
            IwMerge merge(m_context, m_first, m_second, 0.001, 0.34906585039886595);
            IwTA<IwFace*> added;
            IwBrep* result = nullptr;
            sx::test::AllocationFailure::FailNth(n);
            return merge.PiecewiseMerge(&added, 1, 1, result);
        },
        [&](unsigned n, long status) {
            if (status == IW_SUCCESS)
                return;
            EXPECT_EQ(Print(*m_first), first) << n;
            EXPECT_EQ(Print(*m_second), second) << n;
        });
    EXPECT_GT(failures, 0u);
}

} // namespace

#include "alloc_failure_expect.h"
#include "kit_lists.h"
#include "kit_test.h"

#include "IwPolyBrep.h"
#include "IwPolyEdge.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyShell.h"
#include "IwPolyVertex.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

using kitlists::Listed;

std::vector<IwPolyFace*> Faces(const IwPolyBrep& b) {
    return Listed(b, &IwPolyBrep::GetPolyFaces);
}
std::vector<IwPolyShell*> Shells(const IwPolyBrep& b) {
    return Listed(b, &IwPolyBrep::GetPolyShells);
}
std::vector<IwPolyEdge*> Edges(const IwPolyBrep& b) {
    return Listed(b, &IwPolyBrep::GetPolyEdges);
}
std::vector<IwPolyVertex*> Vertices(const IwPolyBrep& b) {
    return Listed(b, &IwPolyBrep::GetPolyVertices);
}
std::vector<IwPolyLoop*> Loops(const IwPolyFace& f) {
    return Listed(f, &IwPolyFace::GetPolyLoops);
}
std::vector<IwPolyVertex*> Corners(const IwPolyLoop& l) {
    return Listed(l, &IwPolyLoop::GetPolyVertices);
}

using Polygon = std::vector<IwVector3d>;

// The unit cube's faces, each running counterclockwise seen from outside; face f is moved by
// up to jitter along the diagonal, so that the faces' copies of a corner lie up to twice jitter
// apart.
std::vector<Polygon> CubeFaces(double jitter) {
    std::vector<Polygon> faces{
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const double shift = jitter * (static_cast<double>(f) - 2.5) / 2.5 / std::sqrt(3.0);
        for (IwVector3d& corner : faces[f])
            corner += IwVector3d(shift, shift, shift);
    }
    return faces;
}

class PolyBrepTest : public KitTest {
protected:
    ~PolyBrepTest() override { delete m_brep; }

    // Adds a loop through the points; with shared vertices, a poly vertex made for a point is
    // handed to every later edge at that point, as a converter sharing its vertices does.
    long AddLoop(IwPolyFace& face, const Polygon& points, bool share) {
        IwPolyLoop* loop = nullptr;
        if (long status = face.StartEdgeLoop(loop); status != IW_SUCCESS)
            return status;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const IwVector3d& a = points[i];
            const IwVector3d& b = points[(i + 1) % points.size()];
            IwPolyVertex* va = share ? m_known[Key(a)] : nullptr;
            IwPolyVertex* vb = share ? m_known[Key(b)] : nullptr;
            IwPolyEdge* edge = nullptr;
            if (long status = loop->AddEdge(0.001, a, b, va, vb, m_brep, edge);
                status != IW_SUCCESS)
                return status;
            m_known[Key(a)] = va;
            m_known[Key(b)] = vb;
        }
        return loop->FinishEdgeLoop(m_brep);
    }

    static std::array<double, 3> Key(const IwVector3d& p) { return {p.x, p.y, p.z}; }

    IwPolyBrep* m_brep = new (m_context) IwPolyBrep(0.001, 50, 50, 30, 20, 30, 10, 10);
    std::map<std::array<double, 3>, IwPolyVertex*> m_known;
};

struct CubeCase {
    const char* name;
    bool shareVertices;
    bool oneShellGiven; // later faces made in the first face's shell
    double jitter;      // corners of different faces apart by up to this, below the tolerance
};

class PolyCubeTest : public PolyBrepTest, public ::testing::WithParamInterface<CubeCase> {};

// However the faces come (vertices shared or repeated, one shell or one each, corners a little
// apart), the sewn cube has six faces in one shell, eight vertices apart by more than the
// tolerance and twelve edges, each run once each way, and every loop still passes its corners
// in order with its normal pointing out.
TEST_P(PolyCubeTest, SewnCubeIsOneShellOfSixFacesJoinedAtItsEdges) {
    const CubeCase& c = GetParam();
    const std::vector<Polygon> polygons = CubeFaces(c.jitter);
    IwPolyShell* shell = nullptr;
    for (const Polygon& polygon : polygons) {
        auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, shell);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(AddLoop(*face, polygon, c.shareVertices), IW_SUCCESS);
        ASSERT_EQ(face->GetNormal(1, 1, nullptr), IW_SUCCESS);
        if (c.oneShellGiven)
            shell = face->GetPolyShell();
    }
    EXPECT_EQ(Shells(*m_brep).size(), c.oneShellGiven ? 1u : 6u);

    unsigned long verticesJoined = 0;
    unsigned long edgesJoined = 0;
    ASSERT_EQ(m_brep->Sew(0.001, 1, 0, 1, verticesJoined, edgesJoined, 0), IW_SUCCESS);
    EXPECT_EQ(verticesJoined, c.shareVertices ? 0u : 24u - 8u);
    EXPECT_EQ(edgesJoined, 12u);

    const std::vector<IwPolyFace*> faces = Faces(*m_brep);
    ASSERT_EQ(faces.size(), 6u);
    ASSERT_EQ(Shells(*m_brep).size(), 1u);
    EXPECT_EQ(Listed(*Shells(*m_brep)[0], &IwPolyShell::GetPolyFaces), faces);
    const std::vector<IwPolyVertex*> vertices = Vertices(*m_brep);
    ASSERT_EQ(vertices.size(), 8u);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = i + 1; j < vertices.size(); ++j)
            EXPECT_GT(vertices[i]->GetPoint().DistanceBetween(vertices[j]->GetPoint()), 0.001);
    ASSERT_EQ(Edges(*m_brep).size(), 12u);

    std::map<std::pair<IwPolyVertex*, IwPolyVertex*>, int> runs;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        EXPECT_EQ(faces[f]->GetPolyShell(), Shells(*m_brep)[0]);
        const std::vector<IwPolyLoop*> loops = Loops(*faces[f]);
        ASSERT_EQ(loops.size(), 1u);
        const std::vector<IwPolyVertex*> corners = Corners(*loops[0]);
        ASSERT_EQ(corners.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LE(corners[i]->GetPoint().DistanceBetween(polygons[f][i]), 0.001);
            ++runs[{corners[i], corners[(i + 1) % 4]}];
        }
        IwVector3d normal;
        ASSERT_EQ(faces[f]->GetNormal(1, 1, &normal), IW_SUCCESS);
        const Polygon square = CubeFaces(0.0)[f];
        const IwVector3d outwards = (square[0] + square[2]) * 0.5 - IwVector3d(0.5, 0.5, 0.5);
        EXPECT_NEAR(normal.Dot(outwards * 2.0), 1.0, 1e-6);
    }
    EXPECT_EQ(runs.size(), 24u);
    for (const auto& [run, count] : runs) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(runs.count({run.second, run.first}), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cubes, PolyCubeTest,
    ::testing::Values(CubeCase{"SharedVerticesOneShell", true, true, 0.0},
                      CubeCase{"RepeatedVerticesShellEach", false, false, 0.0},
                      CubeCase{"CornersApartWithinTolerance", false, true, 0.0004}),
    [](const ::testing::TestParamInfo<CubeCase>& info) { return info.param.name; });

// A square with a square hole: two loops, the hole's running the other way; the normal is the
// outer loop's, its length the area the outer loop encloses.
TEST_F(PolyBrepTest, FaceWithHoleHasTwoLoopsAndTheOuterLoopsNormal) {
    auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(AddLoop(*face, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true), IW_SUCCESS);
    ASSERT_EQ(AddLoop(*face, {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}}, true), IW_SUCCESS);

    const std::vector<IwPolyLoop*> loops = Loops(*face);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0]->GetNumEdges(), 4u);
    EXPECT_EQ(loops[1]->GetNumEdges(), 4u);
    EXPECT_EQ(Vertices(*m_brep).size(), 8u);
    IwVector3d normal;
    ASSERT_EQ(face->GetNormal(1, 0, &normal), IW_SUCCESS);
    EXPECT_EQ(normal, IwVector3d(0, 0, 16));
    ASSERT_EQ(face->GetNormal(0, 1, &normal), IW_SUCCESS);
    EXPECT_EQ(normal, IwVector3d(0, 0, 1));
}

// Given vertices are used as they are; missing ones are the loop's own vertices at the point
// or new ones, and both are reported back.
TEST_F(PolyBrepTest, AddEdgeReusesGivenAndLoopVerticesAndReportsNewOnes) {
    auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
    IwPolyLoop* loop = nullptr;
    ASSERT_EQ(face->StartEdgeLoop(loop), IW_SUCCESS);
    IwPolyVertex* a = nullptr;
    IwPolyVertex* b = nullptr;
    IwPolyEdge* edge = nullptr;
    ASSERT_EQ(loop->AddEdge(0.001, {0, 0, 0}, {1, 0, 0}, a, b, m_brep, edge), IW_SUCCESS);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(edge->GetStartVertex(), a);
    EXPECT_EQ(edge->GetEndVertex(), b);
    EXPECT_EQ(b->GetPoint(), IwVector3d(1, 0, 0));

    IwPolyVertex* from = nullptr; // the previous edge's end
    IwPolyVertex* c = nullptr;
    ASSERT_EQ(loop->AddEdge(0.001, {1, 0, 0}, {0, 1, 0}, from, c, m_brep, edge), IW_SUCCESS);
    EXPECT_EQ(from, b);
    IwPolyVertex* back = nullptr; // the loop's first vertex, within the tolerance
    ASSERT_EQ(loop->AddEdge(0.001, {0, 1, 0}, {0.0005, 0, 0}, c, back, m_brep, edge), IW_SUCCESS);
    EXPECT_EQ(back, a);
    ASSERT_EQ(loop->FinishEdgeLoop(m_brep), IW_SUCCESS);
    EXPECT_EQ(Vertices(*m_brep).size(), 3u);
    EXPECT_EQ(Edges(*m_brep).size(), 3u);
}

// Every refusal leaves the B-rep and the loop as they were.
TEST_F(PolyBrepTest, RefusedLoopOperationsChangeNothing) {
    auto* other = new (m_context) IwPolyBrep(0.001, 1, 1, 1, 1, 1, 1, 1);
    auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
    IwPolyLoop* loop = nullptr;
    ASSERT_EQ(face->StartEdgeLoop(loop), IW_SUCCESS);
    IwPolyVertex* a = nullptr;
    IwPolyVertex* b = nullptr;
    IwPolyEdge* edge = nullptr;
    ASSERT_EQ(loop->AddEdge(0.001, {0, 0, 0}, {1, 0, 0}, a, b, m_brep, edge), IW_SUCCESS);
    IwPolyVertex* foreign = nullptr;
    IwPolyVertex* foreignEnd = nullptr;
    IwPolyLoop* otherLoop = nullptr;
    auto* otherFace = new (m_context) IwPolyFace(0.001, other, nullptr, nullptr);
    ASSERT_EQ(otherFace->StartEdgeLoop(otherLoop), IW_SUCCESS);
    ASSERT_EQ(otherLoop->AddEdge(0.001, {1, 0, 0}, {1, 1, 0}, foreign, foreignEnd, other, edge),
              IW_SUCCESS);

    struct Refusal {
        const char* what;
        IwVector3d from, to;
        IwPolyVertex* fromVertex;
        IwPolyBrep* brep;
        double tolerance;
    };
    const Refusal refusals[] = {
        {"chain broken", {2, 0, 0}, {2, 1, 0}, nullptr, m_brep, 0.001},
        {"given vertex away from its point", {1, 0, 0}, {1, 1, 0}, a, m_brep, 0.001},
        {"vertex of another B-rep", {1, 0, 0}, {1, 1, 0}, foreign, m_brep, 0.001},
        {"another B-rep", {1, 0, 0}, {1, 1, 0}, nullptr, other, 0.001},
        {"no B-rep", {1, 0, 0}, {1, 1, 0}, nullptr, nullptr, 0.001},
        {"negative tolerance", {1, 0, 0}, {1, 1, 0}, nullptr, m_brep, -1.0},
    };
    for (const Refusal& r : refusals) {
        IwPolyVertex* from = r.fromVertex;
        IwPolyVertex* to = nullptr;
        EXPECT_EQ(loop->AddEdge(r.tolerance, r.from, r.to, from, to, r.brep, edge), IW_ERR_GENERAL)
            << r.what;
        EXPECT_EQ(to, nullptr) << r.what;
    }
    EXPECT_EQ(loop->GetNumEdges(), 1u);
    EXPECT_EQ(Vertices(*m_brep).size(), 2u);
    EXPECT_EQ(Edges(*m_brep).size(), 1u);

    IwPolyLoop* second = nullptr;
    EXPECT_EQ(face->StartEdgeLoop(second), IW_ERR_GENERAL) << "a loop still open";
    EXPECT_EQ(loop->FinishEdgeLoop(m_brep), IW_ERR_GENERAL) << "not closed";
    EXPECT_EQ(loop->FinishEdgeLoop(other), IW_ERR_GENERAL) << "another B-rep";
    EXPECT_FALSE(loop->IsFinished());
    unsigned long joined = 0;
    EXPECT_EQ(m_brep->Sew(-0.001, 1, 0, 1, joined, joined, 0), IW_ERR_GENERAL);
    delete other;
}

// A loop that only passes a vertex adds no edge: it is finished empty and gives no normal.
TEST_F(PolyBrepTest, EmptyLoopFinishesWithoutEdgesAndNoNormal) {
    auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
    IwPolyLoop* loop = nullptr;
    ASSERT_EQ(face->StartEdgeLoop(loop), IW_SUCCESS);
    EXPECT_EQ(loop->FinishEdgeLoop(m_brep), IW_SUCCESS);
    EXPECT_EQ(loop->FinishEdgeLoop(m_brep), IW_ERR_GENERAL) << "finished twice";
    IwPolyVertex* a = nullptr;
    IwPolyVertex* b = nullptr;
    IwPolyEdge* edge = nullptr;
    EXPECT_EQ(loop->AddEdge(0.001, {0, 0, 0}, {1, 0, 0}, a, b, m_brep, edge), IW_ERR_GENERAL);
    EXPECT_EQ(face->GetNormal(1, 1, nullptr), IW_ERR_GENERAL);
}

// Faces made wrongly answer from their operations, never crash: 1001 for bad arguments, 1002
// (reported) when their shell could not be made.
TEST_F(PolyBrepTest, BadlyMadeFacesAnswerFromTheirOperations) {
    auto* other = new (m_context) IwPolyBrep(0.001, 1, 1, 1, 1, 1, 1, 1);
    auto* otherFace = new (m_context) IwPolyFace(0.001, other, nullptr, nullptr);
    auto* region = reinterpret_cast<IwPolyRegion*>(m_brep);
    struct Made {
        const char* what;
        IwPolyBrep* brep;
        IwPolyRegion* region;
        IwPolyShell* shell;
        double tolerance;
    };
    const Made cases[] = {
        {"no B-rep", nullptr, nullptr, nullptr, 0.001},
        {"a region", m_brep, region, nullptr, 0.001},
        {"a shell of another B-rep", m_brep, nullptr, otherFace->GetPolyShell(), 0.001},
        {"a negative tolerance", m_brep, nullptr, nullptr, -1.0}};
    for (const Made& c : cases) {
        auto* face = new (m_context) IwPolyFace(c.tolerance, c.brep, c.region, c.shell);
        IwPolyLoop* loop = nullptr;
        EXPECT_EQ(face->StartEdgeLoop(loop), IW_ERR_GENERAL) << c.what;
        EXPECT_EQ(face->GetNormal(1, 1, nullptr), IW_ERR_GENERAL) << c.what;
        if (c.brep == nullptr)
            delete face;
    }
    EXPECT_EQ(Shells(*m_brep).size(), 0u);

    sx::test::AllocationFailure::FailNth(2); // the face's own allocation passes
    auto* shellless = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
    sx::test::AllocationFailure::Disarm();
    ASSERT_NE(shellless, nullptr);
    EXPECT_EQ(shellless->GetPolyShell(), nullptr);
    IwPolyLoop* loop = nullptr;
    EXPECT_EQ(shellless->StartEdgeLoop(loop), IW_ERR_OUT_OF_MEMORY);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, IW_ERR_OUT_OF_MEMORY);
    delete other;
}

// Building a triangle runs out of memory at each of its allocations in turn: each failure is
// 1002 and leaves no vertex or edge behind that the loop does not run.
TEST_F(PolyBrepTest, EachAllocationFailureOfATriangleLeavesAConsistentBrep) {
    const unsigned failures = ExpectEachAllocationFailureReported(
        [this](unsigned n) {
            delete m_brep;
            m_known.clear();
            m_brep = new (m_context) IwPolyBrep(0.001, 50, 50, 30, 20, 30, 10, 10);
            auto* face = new (m_context) IwPolyFace(0.001, m_brep, nullptr, nullptr);
            sx::test::AllocationFailure::FailNth(n);
            return AddLoop(*face, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false);
        },
        [this](unsigned, long) {
            const std::vector<IwPolyLoop*> loops = Loops(*Faces(*m_brep)[0]);
            const unsigned long run = loops.empty() ? 0 : loops[0]->GetNumEdges();
            EXPECT_EQ(Edges(*m_brep).size(), run);
            EXPECT_EQ(Vertices(*m_brep).size(), run == 0 ? 0 : run + 1 - (run == 3));
        });
    EXPECT_GT(failures, 3u);
}

} // namespace

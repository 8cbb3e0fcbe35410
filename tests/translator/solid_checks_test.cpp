/*
 * Runs the integrity checks of a solid store, and its text dump, on small stores that are sound or
 * carry one chosen defect. A check answers twice: its status says whether it could run, and a bool
 * says whether it found a problem. AssertIntegrity runs the checks in sequence and turns the first
 * problem into status 1005 and an error report. The dump is captured from standard output and
 * compared with a fixture file.
 */
#include "cv_test.h"
#include "solid_samples.h"
#include "test_point.h"

#include "CvNlibCollectionChecks.h"
#include "CvNlibCollectionDumps.h"
#include "CvNlibCurveConics.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SolidChecksTest = CvTest;

// A store with the vertices (0, 0, z) and (1, 0, z) and one straight edge between the given ends.
struct OneEdge {
    CvNlibSolidComponents store;
    unsigned edge = 0;

    // The curve's ends are given apart from the vertices, so a test can make an edge that misses
    // its vertex. AddEdge accepts an endVertex that the store does not hold, which leaves it to
    // the checks to notice.
    OneEdge(const point& start, const point& end, unsigned endVertex = 1, double z = 0) {
        unsigned v = 0;
        EXPECT_EQ(store.AddVertex(P(0, 0, z), v), 1000);
        EXPECT_EQ(store.AddVertex(P(1, 0, z), v), 1000);
        EXPECT_EQ(store.AddEdge(0, new CvNlibStraight(start, end), true, endVertex, 0.1, edge),
                  1000);
    }

    // Each pair is an edge index and whether the edge is used forwards; the uses are added in the
    // given order.
    unsigned AddLoop(const std::vector<std::pair<unsigned, bool>>& uses) {
        unsigned loop = 0;
        EXPECT_EQ(store.AddLoop(loop), 1000);
        for (const auto& use : uses)
            EXPECT_EQ(store.AddLoopEdge(loop, true, use.first, use.second), 1000);
        return loop;
    }
};

TEST_F(SolidChecksTest, EdgesEndAtTheirVerticesWithinTheTolerance) {
    struct Case {
        const char* what;
        point end;
        double tolerance;
        unsigned endVertex;
        long status;
        bool problem;
    };
    // The distance from (1, 0.5) to the vertex (1, 0) is 0.5. A tolerance of 0.5 still accepts it
    // and 0.4 does not, so the limit itself is allowed. Vertex 7 makes the check fail with 1001
    // instead of reporting a problem.
    const Case cases[] = {
        {"on its vertex", P(1, 0), 0, 1, 1000, false},
        {"exactly at the tolerance", P(1, 0.5), 0.5, 1, 1000, false},
        {"beyond the tolerance", P(1, 0.5), 0.4, 1, 1000, true},
        {"vertex outside the store", P(1, 0), 0.5, 7, 1001, false},
    };
    for (const Case& c : cases) {
        OneEdge s(P(0, 0), c.end, c.endVertex);
        // Starts as the opposite of the expected answer, so a check that does not write it is
        // noticed.
        bool problem = !c.problem;
        EXPECT_EQ(CheckEdgeIntegrity(s.store, s.edge, c.tolerance, problem), c.status) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        // The same edge is judged three ways, by its index, with the whole store and through a
        // loop that uses it, and the answers must agree.
        EXPECT_EQ(CheckEdgeIntegrity(s.store, c.tolerance, problem), c.status) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        const unsigned loop = s.AddLoop({{s.edge, true}});
        EXPECT_EQ(CheckLoopEdgeIntegrity(s.store, loop, c.tolerance, problem), c.status) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

TEST_F(SolidChecksTest, LoopsCloseUpAndRunHeadToTail) {
    CvNlibSolidComponents cube;
    AddCube(cube);
    bool problem = true;
    ASSERT_EQ(CheckLoopIntegrity(cube, 1e-9, problem), 1000);
    EXPECT_FALSE(problem);
    for (unsigned loop = 0; loop < cube.GetNumberLoops(); ++loop) {
        ASSERT_EQ(CheckLoopForEdgeOrientation(cube, loop, problem), 1000);
        EXPECT_FALSE(problem) << loop;
    }

    // One open edge used once does not close; a closed one does.
    OneEdge open(P(0, 0), P(1, 0));
    open.AddLoop({{open.edge, true}});
    ASSERT_EQ(CheckLoopIntegrity(open.store, 1e-9, problem), 1000);
    EXPECT_TRUE(problem);
    CvNlibSolidComponents closed;
    unsigned v = 0, edge = 0, loop = 0;
    ASSERT_EQ(closed.AddVertex(P(1, 0), v), 1000);
    CvCoordinateSystem axes;
    axes.SetStandardGlobalSystem();
    auto* circle = new CvNlibCircle;
    // A full turn of radius 1 starts and ends at (1, 0), where the one vertex lies, so a single
    // use closes the loop.
    ASSERT_EQ(circle->SetCircle(axes, 1, 0, 2 * 3.141592653589793), 1000);
    ASSERT_EQ(closed.AddEdge(v, circle, true, v, 0.1, edge), 1000);
    ASSERT_EQ(closed.AddLoop(loop), 1000);
    ASSERT_EQ(closed.AddLoopEdge(loop, true, edge, true), 1000);
    ASSERT_EQ(CheckLoopIntegrity(closed, 1e-9, problem), 1000);
    EXPECT_FALSE(problem);

    // A second use that runs backwards starts where the first one started.
    OneEdge twice(P(0, 0), P(1, 0));
    const unsigned backwards = twice.AddLoop({{twice.edge, true}, {twice.edge, true}});
    ASSERT_EQ(CheckLoopForEdgeOrientation(twice.store, backwards, problem), 1000);
    EXPECT_TRUE(problem);
    // Forwards and then backwards: the second use starts at (1, 0), where the first one ended.
    const unsigned there = twice.AddLoop({{twice.edge, true}, {twice.edge, false}});
    ASSERT_EQ(CheckLoopForEdgeOrientation(twice.store, there, problem), 1000);
    EXPECT_FALSE(problem);
}

TEST_F(SolidChecksTest, PlanarFacesHoldTheirVertices) {
    for (bool inverted : {false, true}) {
        CvNlibSolidComponents store;
        const unsigned face = AddPolygonFace(store, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
        unsigned v = 0, loop = 0;
        ASSERT_EQ(store.AddVertex(P(0.5, 0.5, 0.25), v), 1000);
        ASSERT_EQ(store.AddLoop(loop), 1000);
        // With false as the second argument the use is of a vertex, not an edge. That puts a
        // single point, 0.25 off the square's plane, into an inner loop.
        ASSERT_EQ(store.AddLoopEdge(loop, false, v, true), 1000);
        ASSERT_EQ(store.AddInnerLoopToFace(face, loop), 1000);
        if (inverted) {
            ASSERT_EQ(store.FlipFace(face), 1000);
        }
        bool problem = inverted;
        ASSERT_EQ(CheckPlanarFaceIntegrity(store, 0.2, problem), 1000);
        EXPECT_EQ(problem, !inverted);
        // At exactly the vertex's distance from the plane the face passes.
        ASSERT_EQ(CheckPlanarFaceIntegrity(store, 0.25, problem), 1000);
        EXPECT_FALSE(problem);
    }
}

TEST_F(SolidChecksTest, AssertIntegrityStopsAtTheFirstCheckWithAProblem) {
    CvNlibSolidComponents cube;
    AddCube(cube);
    EXPECT_EQ(AssertIntegrity(cube, 1e-9), 1000);
    EXPECT_EQ(nmtlib::ErrorReports().size(), 0u);
    // A bad edge in an open loop: only the edge check reports.
    OneEdge bad(P(0, 0), P(1, 1));
    // The curve ends at (1, 1), a distance of 1 from its vertex and far beyond the tolerance of
    // 0.1. The loop is open as well, but the single report shows that the loop check was not
    // reached.
    bad.AddLoop({{bad.edge, true}});
    EXPECT_EQ(AssertIntegrity(bad.store, 0.1), 1005);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);
    // The loop check reports the open loop once the edge is sound.
    OneEdge open(P(0, 0), P(1, 0));
    open.AddLoop({{open.edge, true}});
    EXPECT_EQ(AssertIntegrity(open.store, 0.1), 1005);
    // Reports add up within the test, so the second one is the loop's.
    EXPECT_EQ(nmtlib::ErrorReports().size(), 2u);
}

TEST_F(SolidChecksTest, InfiniteFacesAreFound) {
    CvNlibSolidComponents store;
    EXPECT_FALSE(CheckForInfiniteFace(store));
    AddCube(store);
    EXPECT_FALSE(CheckForInfiniteFace(store));
    auto* plane = new CvNlibPlane;
    // The plane is given by a point and a direction alone, and the face gets no loops, so nothing
    // bounds it.
    ASSERT_EQ(plane->SetPlane(P(0, 0, 0), P(0, 0, 1)), 1000);
    unsigned face = 0;
    ASSERT_EQ(store.AddNewFace(plane, true, true, CvStdVector<unsigned>(), 0.1, face), 1000);
    EXPECT_TRUE(CheckForInfiniteFace(store));
}

TEST_F(SolidChecksTest, FaceToleranceCoversItsLoopsDistance) {
    struct Case {
        double height;
        double tolerance;
    };
    // Both faces start with tolerance 0.5 and have their loop above the plane at the given height.
    // At 4e-7 the tolerance stays as it was; at 1e-3 it becomes twice the height, 2e-3, which is
    // also less than before.
    const Case cases[] = {{4e-7, 0.5}, {1e-3, 2e-3}};
    for (const Case& c : cases) {
        OneEdge s(P(0, 0, c.height), P(1, 0, c.height), 1, c.height);
        const unsigned loop = s.AddLoop({{s.edge, true}});
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        ASSERT_EQ(loops.IsOkay(), 1000);
        unsigned face = 0;
        ASSERT_EQ(s.store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, true, loops,
                                     0.5, face),
                  1000);
        // A value the call cannot return by accident, so that the 0 below must have been written.
        double distance = 7;
        ASSERT_EQ(FindMaxLoopDistanceToFace(s.store, distance), 1000);
        EXPECT_EQ(distance, 0.0);
        EXPECT_NEAR(s.store.GetFace(face)->m_tolerance, c.tolerance, 1e-15) << c.height;
    }
}

} // namespace

namespace {

using SolidDumpTest = CvTest;

// Reads in binary so that line ends are compared as they stand. A file that cannot be opened gives
// an empty text, which makes the comparison fail.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(SX_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SolidDumpTest, FacesAreWrittenLineByLine) {
    CvNlibSolidComponents store;
    // Capturing has to be ended by GetCapturedStdout before it can start again, hence one pair for
    // the empty store and one for the filled one.
    testing::internal::CaptureStdout();
    EXPECT_EQ(DumpFaces(store), 1000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    auto* names = new CvNlibNameProperty;
    ASSERT_EQ(names->SetName("lid"), 1000);
    auto* second = new CvNlibNameProperty;
    ASSERT_EQ(second->SetName("top plate"), 1000);
    // Names and a colour in one chain make the dump deal with attributes of different types on the
    // same face.
    names->AddAttribute(new CvNlibColor(1, 0, 0));
    names->AddAttribute(second);
    const unsigned face = AddPolygonFace(store, {P(0, 0, 1), P(2, 0, 1), P(0, 1.5, 1)}, names);
    unsigned v = 0, loop = 0;
    ASSERT_EQ(store.AddVertex(P(0.25, 0.125, 1), v), 1000);
    ASSERT_EQ(store.AddLoop(loop), 1000);
    ASSERT_EQ(store.AddLoopEdge(loop, false, v, false), 1000);
    ASSERT_EQ(store.AddInnerLoopToFace(face, loop), 1000);
    store.SetFaceTolerance(face, 0.001);
    unsigned plain = 0;
    CvStdVector<unsigned> none;
    // A face without loops or attributes, and with a tolerance that has no finite decimal form.
    ASSERT_EQ(store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, false, none,
                               1.0 / 3.0, plain),
              1000);
    testing::internal::CaptureStdout();
    EXPECT_EQ(DumpFaces(store), 1000);
    // The whole text is compared, so any change to the dump's layout needs a matching change to
    // the fixture.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ReadFixture("solid_dump.txt"));
}

} // namespace

/*
 * Builds small solids from polygon faces and checks what the topology analyzer says about them:
 * manifold, closed, and which faces hang together. BuildMaps() must come first, since the sorting
 * into components and the solidity test work from its maps of edges and vertices to faces. The
 * helpers pass the same face list to both steps. Faces are known by their index in the store, so
 * the order of the Add calls fixes the expected numbers.
 */
#include "cv_test.h"
#include "solid_samples.h"
#include "test_point.h"

#include "CvNlibCollectionSolidComponents.h"
#include "CvTopology.h"

#include <string>
#include <vector>

namespace {

using TopologyAnalyzerTest = CvTest;

// Lists faces 0 to count - 1, each paired with true for its own sense and false for the one used
// reversed. The default ~0u matches no index, so nothing is reversed. The list is checked here so
// that callers can read it at once.
CvTopologyAnalyzer::SensedFaceList Faces(unsigned count, unsigned reversed = ~0u) {
    CvTopologyAnalyzer::SensedFaceList faces;
    for (unsigned i = 0; i < count; ++i)
        faces.push_back(CvStdPair<unsigned, bool>(i, i != reversed));
    EXPECT_EQ(faces.IsOkay(), 1000);
    return faces;
}

struct Solidity {
    bool manifold;
    bool closed;
};

// Runs the whole sequence on a new analyzer, so no maps carry over from one case to the next. A
// reversed face is reversed in the list alone; the store stays as it is.
Solidity Analyse(const CvNlibSolidComponents& store, unsigned reversed = ~0u) {
    const CvNlibTopology topology(store);
    CvTopologyAnalyzer analyzer(topology);
    const auto faces = Faces(store.GetNumberFaces(), reversed);
    EXPECT_EQ(analyzer.BuildMaps(faces), 1000);
    Solidity s{true, true};
    EXPECT_EQ(analyzer.IsManifoldSolid(faces, s.manifold, s.closed), 1000);
    return s;
}

// Returns the component number of each face in the order of the map, which the expected lists take
// as face order, and the number of components through count.
std::vector<unsigned> Components(const CvNlibSolidComponents& store, unsigned& count) {
    const CvNlibTopology topology(store);
    CvTopologyAnalyzer analyzer(topology);
    const auto faces = Faces(store.GetNumberFaces());
    EXPECT_EQ(analyzer.BuildMaps(faces), 1000);
    CvTopologyAnalyzer::ComponentMap components;
    EXPECT_EQ(analyzer.SortFacesIntoConnectedComponents(faces, components, count), 1000);
    std::vector<unsigned> numbers;
    EXPECT_EQ(components.IsOkay(), 1000);
    for (const auto& entry : components)
        numbers.push_back(entry.second);
    return numbers;
}

TEST_F(TopologyAnalyzerTest, CubeIsOneClosedManifoldUntilItsFacesChange) {
    struct Case {
        const char* what;
        unsigned skip;
        unsigned reversed;
        bool extraFace;
        Solidity expected;
    };
    // Cube faces run from 0 to 5, so a skip of 6 leaves none out. Without the top, four edges have
    // one face each: still manifold, but open. A reversed face runs along its edges in the same
    // direction as its neighbours, and the extra triangle gives the edge from (0,0,0) to (1,0,0) a
    // third face; both break the manifold, and closed is then expected false as well.
    const Case cases[] = {
        {"whole cube", 6, ~0u, false, {true, true}},
        {"without its top", 1, ~0u, false, {true, false}},
        {"one face used reversed", 6, 2, false, {false, false}},
        {"a third face on an edge", 6, ~0u, true, {false, false}},
    };
    for (const Case& c : cases) {
        CvNlibSolidComponents store;
        AddCube(store, 0, c.skip);
        if (c.extraFace)
            AddPolygonFace(store, {P(0, 0, 0), P(1, 0, 0), P(0.5, -1, 0)});
        const Solidity s = Analyse(store, c.reversed);
        EXPECT_EQ(s.manifold, c.expected.manifold) << c.what;
        EXPECT_EQ(s.closed, c.expected.closed) << c.what;
        unsigned count = 0;
        // None of the changes cuts the cube apart: the remaining faces still meet along edges, and
        // the triangle hangs on by one.
        Components(store, count);
        EXPECT_EQ(count, 1u) << c.what;
    }
}

TEST_F(TopologyAnalyzerTest, ComponentsAreNumberedByTheirSmallestFace) {
    CvNlibSolidComponents store;
    // A square, two cubes apart, and a triangle touching the square only at a corner.
    AddPolygonFace(store, {P(5, 5), P(6, 5), P(6, 6), P(5, 6)});
    // The square is face 0, this cube has faces 1 to 6, the triangle is face 7 and the second cube
    // has faces 8 to 13.
    AddCube(store, 10);
    AddPolygonFace(store, {P(6, 6), P(7, 6), P(7, 7)});
    AddCube(store, 20);
    unsigned count = 0;
    const auto numbers = Components(store, count);
    EXPECT_EQ(count, 4u);
    // Numbers start at 1 and follow each component's lowest face. The triangle shares the corner
    // (6, 6) with the square but no edge, so it gets its own number, 3.
    const std::vector<unsigned> expected = {1, 2, 2, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4};
    EXPECT_EQ(numbers, expected);
}

TEST_F(TopologyAnalyzerTest, EachAllocationFailureIsReported) {
    CvNlibSolidComponents store;
    AddCube(store);
    const CvNlibTopology topology(store);
    // Topology and list are made once, outside the runs, so that the failures fall on the
    // analyzer's own work.
    const auto faces = Faces(6);
    EXPECT_GT(ExpectEachAllocationFailureReported([&](unsigned n) {
                  CvTopologyAnalyzer analyzer(topology);
                  CvTopologyAnalyzer::ComponentMap components;
                  unsigned count = 0;
                  bool manifold = false, closed = false;
                  // Armed after the objects are constructed. Each step runs only if the one before
                  // it returned 1000, so the first failure is the status handed back.
                  sx::test::AllocationFailure::FailNth(n);
                  long status = analyzer.BuildMaps(faces);
                  if (status == 1000)
                      status = analyzer.SortFacesIntoConnectedComponents(faces, components, count);
                  if (status == 1000)
                      status = analyzer.IsManifoldSolid(faces, manifold, closed);
                  return status;
              }),
              0u);
}

TEST_F(TopologyAnalyzerTest, EmptyListAndForeignNeighbours) {
    CvNlibSolidComponents store;
    AddCube(store);
    const CvNlibTopology topology(store);
    CvTopologyAnalyzer analyzer(topology);
    const CvTopologyAnalyzer::FaceList none;
    ASSERT_EQ(analyzer.BuildMaps(none), 1000);
    CvTopologyAnalyzer::ComponentMap components;
    // The starting values 9, false and false differ from the expected results, so outputs that
    // were left untouched would be noticed.
    unsigned count = 9;
    ASSERT_EQ(analyzer.SortFacesIntoConnectedComponents(none, components, count), 1000);
    EXPECT_EQ(count, 0u);
    bool manifold = false, closed = false;
    ASSERT_EQ(analyzer.IsManifoldSolid(CvTopologyAnalyzer::SensedFaceList(), manifold, closed),
              1000);
    // With no edges at all, nothing contradicts either property, so both hold for the empty list.
    EXPECT_TRUE(manifold);
    EXPECT_TRUE(closed);

    // Mapped with every face but sorted without the top one: its neighbours reach it.
    CvTopologyAnalyzer all(topology);
    ASSERT_EQ(all.BuildMaps(Faces(6)), 1000);
    // Faces(1) lists face 0 alone. Its edges lead through the maps to faces that are not in this
    // list, and the sort answers 1001.
    const auto withoutTop = Faces(1);
    EXPECT_EQ(all.SortFacesIntoConnectedComponents(withoutTop, components, count), 1001);
}

TEST_F(TopologyAnalyzerTest, DumpListsTheMaps) {
    CvNlibSolidComponents store;
    // The two triangles share the edge from (1,0) to (0,1). It is numbered once, as edge 1, and is
    // the one edge listed with both faces; the total is five edges and four vertices instead of
    // six and six.
    AddPolygonFace(store, {P(0, 0), P(1, 0), P(0, 1)});
    AddPolygonFace(store, {P(1, 0), P(1, 1), P(0, 1)});
    const CvNlibTopology topology(store);
    CvTopologyAnalyzer analyzer(topology);
    ASSERT_EQ(analyzer.BuildMaps(Faces(2)), 1000);
    testing::internal::CaptureStdout();
    ASSERT_EQ(analyzer.Dump(), 1000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Edges to faces:\n    0: 0\n    1: 0 1\n    2: 0\n    3: 1\n    4: 1\n\n"
              "Vertices to faces:\n    0: 0\n    1: 0 1\n    2: 0 1\n    3: 1\n\n"
              "Vertices to edges:\n    0: 0 2\n    1: 0 1 3\n    2: 1 2 4\n    3: 3 4\n\n");
}

} // namespace

/*
 * Checks the sorting of loose faces into connected shells and of shells into closed, open and not
 * manifold ones, the splitting of a solid into open single-face breps, and the appending of one
 * store's vertices and edges to another. The face senses decide the class of a shell, and the
 * index maps carry references from the source store over to the destination.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "shell_samples.h"

#include "CvNlibCollectionSorting.h"

#include <memory>

namespace {

using SolidSortingTest = CvTest;

TEST_F(SolidSortingTest, LooseFacesOfTwoSolidsSortIntoTwoShellsAndThoseIntoClasses) {
    CvNlibSolidComponents store;
    AddCube(store, 0);
    AddCube(store, 3);
    AddTwoTriangles(store, 5);
    CvStdVector<CvNlibShell*> shells;
    // The store holds faces 0 to 5 and 6 to 11 for the cubes and 12 and 13 for the triangles,
    // which makes three shells in the order of their smallest faces. Face 0 is listed twice and
    // keeps its later sense, true. Face 13 is reversed against face 12, so that shell is not
    // manifold.
    ASSERT_EQ(SortFacesIntoShells(store,
                                  SensedFaces({{9, true},
                                               {3, true},
                                               {0, false},
                                               {6, true},
                                               {7, true},
                                               {8, true},
                                               {10, true},
                                               {11, true},
                                               {1, true},
                                               {2, true},
                                               {4, true},
                                               {5, true},
                                               {0, true},
                                               {12, true},
                                               {13, false}}),
                                  shells),
              1000);
    ASSERT_EQ(shells.size(), 3u);
    // These own the shells; the vector goes on holding plain pointers to them for the second sort.
    std::unique_ptr<CvNlibShell> first(shells[0]), second(shells[1]), third(shells[2]);
    // Faces ascend, each once, with the sense of its last listing.
    const CvNlibShellFaces& firstFaces = first->GetFaces();
    ASSERT_EQ(firstFaces.size(), 6u);
    EXPECT_EQ(firstFaces[0].first, 0u);
    EXPECT_TRUE(firstFaces[0].second);
    EXPECT_EQ(firstFaces[5].first, 5u);
    EXPECT_EQ(second->GetFaces()[0].first, 6u);

    CvStdVector<CvNlibShell*> closed;
    CvStdVector<CvNlibShell*> open;
    CvNlibShellPairs notManifold;
    // Faces 0 to 4 lack the cube's right side, so this shell is manifold but open.
    std::unique_ptr<CvNlibShell> openShell(NewShell(store, FaceRange(0, 5)));
    shells.push_back(openShell.get());
    ASSERT_EQ(shells.IsOkay(), 1000);
    // The classes receive the very pointers passed in, not copies, so nothing in them needs
    // deleting.
    ASSERT_EQ(SortShellsIntoClasses(shells, closed, open, notManifold), 1000);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0], shells[0]);
    EXPECT_EQ(closed[1], shells[1]);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], openShell.get());
    ASSERT_EQ(notManifold.size(), 1u);
    EXPECT_EQ(notManifold[0].first, shells[2]);
    EXPECT_TRUE(notManifold[0].second);

    // An empty list is no error here, unlike for a shell's SetFaces. Neither this call nor the one
    // with the unknown face 14 adds to the four shells.
    EXPECT_EQ(SortFacesIntoShells(store, CvNlibShellFaces(), shells), 1000);
    EXPECT_EQ(SortFacesIntoShells(store, FaceRange(14, 1), shells), 1001);
    EXPECT_EQ(shells.size(), 4u);
}

TEST_F(SolidSortingTest, OpenFacesOfASolidCarryItsAttributes) {
    CvNlibSolidComponents store;
    AddCube(store);
    CvNlibBrep cube(store);
    ASSERT_EQ(cube.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    int deletions = 0;
    cube.AddAttribute(new CountedAttribute(deletions, 3));

    CvStdVector<CvNlibBrep*> faces;
    // The closed cube yields six breps in face order, each with one open shell of one face and the
    // attribute of the solid.
    ASSERT_EQ(MakeOpenFaces(&cube, faces), 1000);
    ASSERT_EQ(faces.size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        std::unique_ptr<CvNlibBrep> face(faces[i]);
        EXPECT_TRUE(face->IsOpenShell());
        ASSERT_EQ(face->GetOpenShells().size(), 1u);
        ASSERT_EQ(face->GetOpenShells()[0]->CountFaces(), 1u);
        EXPECT_EQ(face->GetOpenShells()[0]->GetFaces()[0].first, i);
        EXPECT_EQ(ChainValues(face->GetFirstAttribute()), std::vector<int>{3});
    }
    EXPECT_EQ(MakeOpenFaces(nullptr, faces), 1001);
}

TEST_F(SolidSortingTest, VerticesAndEdgesAreAppendedAndMapped) {
    CvNlibSolidComponents destination;
    AddCube(destination);
    CvNlibSolidComponents source;
    AddTwoTriangles(source);
    CvStdMap<unsigned, unsigned> vertexMap;
    CvStdMap<unsigned, unsigned> edgeMap;
    ASSERT_EQ(AddVerticesAndEdges(destination, source, vertexMap, edgeMap), 1000);
    // Each IsOkay gives 1000 when all is well, so the sum tests both maps at once.
    ASSERT_EQ(vertexMap.IsOkay() + edgeMap.IsOkay(), 2000);
    const auto& vertexOf = vertexMap;
    const auto& edgeOf = edgeMap;
    EXPECT_EQ(destination.GetNumberVertices(), 8u + 4u);
    EXPECT_EQ(destination.GetNumberEdges(), 12u + 5u);
    // New entries follow the old ones: source vertex 0 lands behind the cube's 8 vertices, and
    // source edge 4 behind its 12 edges at 12 + 4 = 16.
    EXPECT_EQ(vertexOf[0], 8u);
    EXPECT_EQ(edgeOf[4], 16u);
    const CvNlibSolidEdge& copied = destination.GetEdge(edgeOf[2]);
    // The copied edge must name its vertices by their destination numbers and hold a curve object
    // of its own instead of pointing to the source's.
    EXPECT_EQ(copied.startVertex, vertexOf[source.GetEdge(2).startVertex]);
    EXPECT_NE(copied.curve, source.GetEdge(2).curve);
}

} // namespace

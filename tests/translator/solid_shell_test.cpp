/*
 * Checks how a shell, a list of numbered faces of a shared store each with a sense, comes by its
 * manifold and closed flags. The same face lists go through the free functions, SetFaces and
 * AddFace, and the answers must agree. Faces in several connected pieces are refused where the
 * shell computes its flags, but accepted where the caller gives them. The later tests cover the
 * empty shell, copying, trimmed surfaces and a transform that must not move another holder of the
 * store.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShell.h"

#include <memory>

namespace {

using SolidShellTest = CvTest;

// The flags expected of a shell or of one connected piece. Manifold asks that two faces sharing an
// edge run it in opposite directions; an edge with one face alone does not break it. Closed is
// lost through a missing face and, in the cases below, through a reversed one as well.
struct Flags {
    bool manifold;
    bool closed;
};

TEST_F(SolidShellTest, FlagsFollowTheSensesOfTheFaces) {
    CvNlibSolidComponents triangles;
    AddTwoTriangles(triangles);
    CvNlibSolidComponents cube;
    AddCube(cube);
    CvNlibSolidComponents openCube;
    // Leaving out face 2, the front, closes up the numbering: here 0 is the bottom, 1 the top, 2
    // the back, 3 the left and 4 the right.
    AddCube(openCube, 0, 2);
    struct Case {
        const char* what;
        const CvNlibSolidComponents& store;
        std::vector<std::pair<unsigned, bool>> faces;
        Flags expected;
    };
    // Reversing one triangle makes both run the shared edge the same way, which is not manifold;
    // reversing both flips the two runs together, so they are opposite again. In the cube lists
    // face 2 comes before the top, since bottom and top share no edge and AddFace would answer
    // 2334 to the top straight after the bottom.
    const Case cases[] = {
        {"shared edge run oppositely", triangles, {{0, true}, {1, true}}, {true, false}},
        {"second reversed", triangles, {{0, true}, {1, false}}, {false, false}},
        {"both reversed", triangles, {{0, false}, {1, false}}, {true, false}},
        {"one face", triangles, {{1, true}}, {true, false}},
        // Listed so that every face touches one before it.
        {"cube",
         cube,
         {{0, true}, {2, true}, {1, true}, {3, true}, {4, true}, {5, true}},
         {true, true}},
        {"cube with one face reversed",
         cube,
         {{0, true}, {2, true}, {1, true}, {3, false}, {4, true}, {5, true}},
         {false, false}},
        {"cube without its front",
         openCube,
         {{0, true}, {2, true}, {1, true}, {3, true}, {4, true}},
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CvNlibShellFaces faces = SensedFaces(c.faces);
        // The flags start as the opposite of what is expected, so a call that returned 1000
        // without writing them would fail the checks.
        bool manifold = !c.expected.manifold;
        bool closed = !c.expected.closed;
        ASSERT_EQ(CalculateShellStatus(faces, c.store, manifold, closed), 1000);
        EXPECT_EQ(manifold, c.expected.manifold);
        EXPECT_EQ(closed, c.expected.closed);

        // The shell computes the same flags whether given the list whole or face by face.
        CvNlibShell whole(c.store);
        ASSERT_EQ(whole.SetFaces(faces), 1000);
        EXPECT_EQ(whole.IsManifold(), c.expected.manifold);
        EXPECT_EQ(whole.IsClosed(), c.expected.closed);
        bool edgesManifold = !c.expected.manifold;
        ASSERT_EQ(CheckForManifoldEdges(whole, edgesManifold), 1000);
        EXPECT_EQ(edgesManifold, c.expected.manifold);
        CvNlibShell added(c.store);
        // Each step must give 1000, so every leading part of the list has to be connected, not
        // just the whole.
        for (const auto& [face, sense] : c.faces)
            ASSERT_EQ(added.AddFace(face, sense), 1000);
        EXPECT_EQ(added.IsManifold(), c.expected.manifold);
        EXPECT_EQ(added.IsClosed(), c.expected.closed);
        EXPECT_EQ(added.CountFaces(), c.faces.size());
    }
}

// The cubes span x = 0 to 1 and x = 3 to 4 and share no edge, so faces 0 to 5 and 6 to 11 are two
// pieces.
TEST_F(SolidShellTest, FacesInSeveralPiecesAreRefused) {
    CvNlibSolidComponents store;
    AddCube(store, 0);
    AddCube(store, 3);
    const CvNlibShellFaces bothCubes = FaceRange(0, 12);

    CvStdVector<CvNlibShellStatus> status;
    // Several pieces are no error here: each gets one entry, its manifold flag first and its
    // closed flag second.
    ASSERT_EQ(CalculateManifoldStatus(store, bothCubes, status), 1000);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_TRUE(status[0].first && status[0].second && status[1].first && status[1].second);

    CvNlibShell shell(store);
    ASSERT_EQ(shell.SetFaces(FaceRange(0, 6)), 1000);
    // 2334 answers a list in more than one piece. The refused list is not taken over: the six
    // faces and the closed flag of the call before remain.
    EXPECT_EQ(shell.SetFaces(bothCubes), 2334);
    EXPECT_EQ(shell.CountFaces(), 6u);
    EXPECT_TRUE(shell.IsClosed());

    // An added face that touches none of the others stays listed with the old flags.
    EXPECT_EQ(shell.AddFace(6, true), 2334);
    EXPECT_EQ(shell.CountFaces(), 7u);
    EXPECT_TRUE(shell.IsManifold());
    EXPECT_TRUE(shell.IsClosed());

    bool manifold = false;
    bool closed = false;
    // An empty list gives 1001, and so does a face number the store does not hold, here 12 where
    // the last is 11.
    EXPECT_EQ(CalculateShellStatus(CvNlibShellFaces(), store, manifold, closed), 1001);
    EXPECT_EQ(CalculateShellStatus(FaceRange(12, 1), store, manifold, closed), 1001);
    // Unlike the AddFace above, a refused SetFaces leaves the list alone, so the count is still
    // seven.
    EXPECT_EQ(shell.SetFaces(CvNlibShellFaces()), 1001);
    EXPECT_EQ(shell.CountFaces(), 7u);
}

TEST_F(SolidShellTest, EachPieceGetsItsOwnFlagsInTheOrderOfItsSmallestFace) {
    // Faces 0-4: the cube at 0 without its front; faces 5-10: the closed cube at 3.
    CvNlibSolidComponents store;
    AddCube(store, 0, 2);
    AddCube(store, 3);
    struct Case {
        const char* what;
        std::vector<unsigned> faces;
        // The place in faces of the one face listed reversed; -1 for none.
        int reversed;
        std::vector<Flags> expected;
    };
    // In the first case the closed cube's face 10 is listed first, yet the open cube is reported
    // first, because its smallest face is 0 and the other's is 5. In the last two cases face 6 is
    // listed twice: the reversed listing at place 0 is overruled by the one at place 2, while the
    // one at place 6 comes last and counts.
    const Case cases[] = {
        {"open cube listed after the closed one",
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         -1,
         {{true, false}, {true, true}}},
        {"closed cube with a face reversed, beside the open one",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         7,
         {{true, false}, {false, false}}},
        // A face listed twice counts once, with the sense of its last listing.
        {"face listed reversed, then as stored", {6, 5, 6, 7, 8, 9, 10}, 0, {{true, true}}},
        {"face listed as stored, then reversed", {5, 6, 7, 8, 9, 10, 6}, 6, {{false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<unsigned, bool>> listed;
        // The size before the insertion is the place of this face in the list; -1 equals no place,
        // so then every face keeps its sense.
        for (unsigned face : c.faces)
            listed.emplace_back(face, static_cast<int>(listed.size()) != c.reversed);
        const CvNlibShellFaces faces = SensedFaces(listed);
        CvStdVector<CvNlibShellStatus> status;
        ASSERT_EQ(CalculateManifoldStatus(store, faces, status), 1000);
        ASSERT_EQ(status.size(), c.expected.size());
        for (unsigned i = 0; i < status.size(); ++i) {
            EXPECT_EQ(status[i].first, c.expected[i].manifold) << "piece " << i;
            EXPECT_EQ(status[i].second, c.expected[i].closed) << "piece " << i;
        }
        // The edges of all pieces are manifold when those of each piece are.
        bool allManifold = true;
        for (const Flags& flags : c.expected)
            allManifold = allManifold && flags.manifold;
        CvNlibShell shell(store);
        // With the flags given, a list in two pieces is accepted. Both are given as false, so a
        // true answer from CheckForManifoldEdges below must come from the edges and not from the
        // stored flag.
        ASSERT_EQ(shell.SetFaces(faces, false, false), 1000);
        bool manifold = !allManifold;
        ASSERT_EQ(CheckForManifoldEdges(shell, manifold), 1000);
        EXPECT_EQ(manifold, allManifold);
        CvNlibShell computed(store);
        EXPECT_EQ(computed.SetFaces(faces), c.expected.size() == 1 ? 1000 : 2334);
    }
}

TEST_F(SolidShellTest, EmptyShell) {
    CvNlibSolidComponents store;
    CvNlibShell shell(store);
    EXPECT_EQ(shell.GetMajorType(), CvNlibMajorShell);
    EXPECT_EQ(shell.CountFaces(), 0u);
    EXPECT_FALSE(shell.IsManifold());
    EXPECT_FALSE(shell.IsClosed());
    // Filled with other values first, so that the zeros checked below must have been written by
    // the call.
    minmaxbox box{1, 2, 3, 4, 5, 6};
    ASSERT_EQ(shell.GetMinMaxBox(box), 1000);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.zmax, 0);
    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    EXPECT_EQ(shell.MakeTrimmedSurfaces(surfaces), 1000);
    EXPECT_EQ(surfaces.size(), 0u);
    bool manifold = false;
    // With no edge to break the rule the check answers true, although the empty shell's own flag
    // is false.
    ASSERT_EQ(CheckForManifoldEdges(shell, manifold), 1000);
    EXPECT_TRUE(manifold);
    CvStdVector<const CvNlibShell*> shells;
    ASSERT_EQ(shell.GetShells(shells), 1000);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0], &shell);
}

TEST_F(SolidShellTest, CopySharesTheStoreAndKeepsFlagsAndAttributes) {
    CvNlibSolidComponents store;
    AddTwoTriangles(store);
    CvNlibShell shell(store);
    // Flags given by hand are kept even where they do not match the faces.
    ASSERT_EQ(shell.SetFaces(FaceRange(0, 2), false, true), 1000);
    int deletions = 0;
    shell.AddAttribute(new CountedAttribute(deletions, 7));

    CvNlibObject* object = nullptr;
    ASSERT_EQ(shell.MakeCopy(object), 1000);
    // The copy belongs to the caller; holding it here frees it even when a later assertion leaves
    // the test.
    std::unique_ptr<CvNlibObject> owned(object);
    ASSERT_EQ(object->GetMajorType(), CvNlibMajorShell);
    const auto* copy = static_cast<const CvNlibShell*>(object);
    EXPECT_TRUE(copy->GetComponents() == store);
    EXPECT_EQ(copy->CountFaces(), 2u);
    EXPECT_FALSE(copy->IsManifold());
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_EQ(ChainValues(copy->GetFirstAttribute()), std::vector<int>{7});
}

TEST_F(SolidShellTest, TrimmedSurfacesOncePerFaceWithTheShellsAttributes) {
    CvNlibSolidComponents store;
    int deletions = 0;
    AddPolygonFace(store, {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0)},
                   new CountedAttribute(deletions, 1));
    AddPolygonFace(store, {CvMakePoint(1, 0, 0), CvMakePoint(1, 1, 0), CvMakePoint(0, 1, 0)});
    CvNlibShell shell(store);
    // Three listings of two faces give two surfaces, in the order of first listing: face 1, then
    // face 0.
    ASSERT_EQ(shell.SetFaces(SensedFaces({{1, true}, {0, true}, {1, false}}), true, false), 1000);
    shell.AddAttribute(new CountedAttribute(deletions, 2));

    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    ASSERT_EQ(shell.MakeTrimmedSurfaces(surfaces), 1000);
    ASSERT_EQ(surfaces.size(), 2u);
    // Face 1 has no attributes of its own and takes the shell's; face 0 keeps its own.
    EXPECT_EQ(ChainValues(surfaces[0]->GetFirstAttribute()), std::vector<int>{2});
    EXPECT_EQ(ChainValues(surfaces[1]->GetFirstAttribute()), std::vector<int>{1});
    // The surfaces are handed over to the caller, who deletes them.
    for (CvNlibTrimmedSurface* surface : surfaces)
        delete surface;
}

TEST_F(SolidShellTest, TransformLeavesOtherHoldersOfTheStoreInPlace) {
    CvNlibSolidComponents store;
    AddCube(store);
    CvNlibShell shell(store);
    ASSERT_EQ(shell.SetFaces(FaceRange(0, 6)), 1000);
    CvNlibBrep brep(store);
    ASSERT_EQ(brep.Create(&shell, true, true), 1000);
    minmaxbox before{};
    ASSERT_EQ(shell.GetMinMaxBox(before), 1000);
    // The face planes' boxes have a small margin.
    EXPECT_NEAR(before.xmin, 0, 0.01);
    EXPECT_NEAR(before.xmax, 1, 0.01);

    CvNlibStack ws;
    // The shell changes to a store of its own before its geometry moves: its box goes from x = 0
    // to x = 5, while the brep keeps the old store and its box from 0 to 1.
    ASSERT_EQ(shell.Transform(MakeTranslation(ws(), 5, 0, 0)), 1000);
    EXPECT_TRUE(shell.GetComponents() != store);
    EXPECT_TRUE(brep.GetComponents() == store);
    minmaxbox moved{};
    ASSERT_EQ(shell.GetMinMaxBox(moved), 1000);
    EXPECT_NEAR(moved.xmin, 5, 0.01);
    minmaxbox kept{};
    ASSERT_EQ(brep.GetMinMaxBox(kept), 1000);
    EXPECT_NEAR(kept.xmin, 0, 0.01);
    EXPECT_NEAR(kept.xmax, 1, 0.01);
}

} // namespace

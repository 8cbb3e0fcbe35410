/*
 * Exercises B-reps and non-manifold bodies over a component store: how they take in shells, copy
 * themselves and move. Shells name faces of the store by index and sense, and a B-rep holds shells
 * that refer to its own store. Building calls either copy a shell or take it over, and deletion
 * counters hung on the shells as attributes show who ended up owning them. Calls return 1000 on
 * success; other statuses mark a refusal or a failed allocation. Transforming moves a body onto a
 * store of its own, so copies taken earlier keep the old geometry.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"

#include <array>
#include <functional>
#include <memory>

namespace {

using SolidBrepTest = CvTest;
using sx::test::AllocationFailure;

// Picks the faces a sample shell is made of; the building calls sort shells by these same three
// properties and refuse the ones that do not fit.
enum class Kind { Closed, Open, NotManifold };

// One store for every shell: the cube as faces 0 to 5 and two triangles as faces 6 and 7.
class BrepStore {
public:
    // The order of the two calls matters: faces are numbered as they are added, and Faces() relies
    // on the cube having come first.
    BrepStore() {
        AddCube(m_store);
        AddTwoTriangles(m_store);
    }

    // Closed takes all six cube faces. Open leaves out face 5, so the four edges around the gap
    // have one use each. NotManifold pairs the two triangles with opposite senses.
    CvNlibShellFaces Faces(Kind kind) const {
        switch (kind) {
        case Kind::Closed:
            return FaceRange(0, 6);
        case Kind::Open:
            return FaceRange(0, 5);
        case Kind::NotManifold:
            break;
        }
        return SensedFaces({{6, true}, {7, false}});
    }

    // The caller owns the new shell until a building call takes it over. With a counter given, the
    // shell carries an attribute that adds one to it when the shell is deleted, so the int must
    // outlive the shell.
    CvNlibShell* Shell(Kind kind, int* deletions = nullptr) const {
        CvNlibShell* shell = NewShell(m_store, Faces(kind));
        if (deletions)
            shell->AddAttribute(new CountedAttribute(*deletions));
        return shell;
    }

    // B-reps are constructed from this handle so that they share the store which the sample shells
    // refer to.
    const CvNlibSolidComponents& Store() const { return m_store; }

private:
    CvNlibSolidComponents m_store;
};

// Goes through the abstract base, so it serves B-reps and non-manifold bodies alike; for the
// latter the members' shells are counted too.
unsigned CountShells(const CvNlibAbstractSolid& solid) {
    CvStdVector<const CvNlibShell*> shells;
    EXPECT_EQ(solid.GetShells(shells), 1000);
    return shells.size();
}

// Every row runs twice, first with the shell copied and then with it handed over. The counter is
// read while the B-rep is still alive, so a count of 1 means that the call itself deleted the
// shell, not the B-rep's destructor.
TEST_F(SolidBrepTest, BuildingOperationsKeepOrDeleteTheShellsTheyAreHanded) {
    using Operation = std::function<long(CvNlibBrep&, CvNlibShell*, bool)>;
    const Operation create = [](CvNlibBrep& b, CvNlibShell* s, bool copy) {
        return b.Create(s, true, copy);
    };
    const Operation addVoid = [](CvNlibBrep& b, CvNlibShell* s, bool copy) {
        return b.AddVoidShell(s, false, copy);
    };
    const Operation addOpen = [](CvNlibBrep& b, CvNlibShell* s, bool copy) {
        return b.AddOpenShell(s, copy);
    };
    // CreateOpenShell takes a list, so the one shell is wrapped in a vector. The vector does not
    // own it; what happens to the shell is up to the call.
    const Operation createOpen = [](CvNlibBrep& b, CvNlibShell* s, bool copy) {
        CvStdVector<CvNlibShell*> shells;
        shells.push_back(s);
        EXPECT_EQ(shells.IsOkay(), 1000);
        return b.CreateOpenShell(shells, copy);
    };
    struct Case {
        const char* what;
        // A reference to one of the operations declared above, which therefore have to outlive the
        // table.
        const Operation& operation;
        Kind kind;
        // The B-rep holds a closed shell before the call.
        bool holdsClosedShell;
        long status;
        // Shells of the list in use afterwards.
        unsigned shells;
        // What IsOpenShell gives afterwards. A refused open shell also sets it on an empty B-rep:
        // "add closed as open" ends with 2333, no shells and true here.
        bool isOpen;
        // A shell handed over without copying is deleted by the call.
        bool deletedWhenHanded;
    };
    // The shell's own kind is judged before the state of the B-rep: "create second outer, open"
    // gives 2332 and deletes the shell, whereas a closed one in the same place gives 1001 and
    // stays with the caller. In "create open split" the call succeeds, yet the handed shell is
    // deleted, because two new one-face shells take its place.
    const Case cases[] = {
        {"create closed", create, Kind::Closed, false, 1000, 1, false, false},
        {"create open", create, Kind::Open, false, 2332, 0, false, true},
        {"create not manifold", create, Kind::NotManifold, false, 2331, 0, false, true},
        {"create second outer", create, Kind::Closed, true, 1001, 1, false, false},
        {"create second outer, open", create, Kind::Open, true, 2332, 1, false, true},
        {"void closed", addVoid, Kind::Closed, true, 1000, 2, false, false},
        {"void on empty", addVoid, Kind::Closed, false, 1000, 1, false, false},
        {"void open", addVoid, Kind::Open, true, 2332, 1, false, true},
        {"void not manifold", addVoid, Kind::NotManifold, false, 2331, 0, false, true},
        {"add open", addOpen, Kind::Open, false, 1000, 1, true, false},
        {"add closed as open", addOpen, Kind::Closed, false, 2333, 0, true, true},
        {"add open not manifold", addOpen, Kind::NotManifold, false, 2331, 0, true, true},
        {"add open to manifold", addOpen, Kind::Open, true, 1001, 1, false, false},
        {"create open", createOpen, Kind::Open, false, 1000, 1, true, false},
        {"create open closed", createOpen, Kind::Closed, false, 2333, 0, true, true},
        {"create open split", createOpen, Kind::NotManifold, false, 1000, 2, true, true},
    };
    const BrepStore store;
    for (const Case& c : cases) {
        for (bool copy : {true, false}) {
            // Names the row and the mode in a failure message, which the loop would otherwise
            // leave open.
            SCOPED_TRACE(std::string(c.what) + (copy ? ", copy" : ", handed"));
            int deletions = 0;
            CvNlibShell* shell = store.Shell(c.kind, &deletions);
            // Declared after the counter, so that a shell the B-rep has kept is deleted while the
            // int it counts in still exists.
            auto brep = std::make_unique<CvNlibBrep>(store.Store());
            if (c.holdsClosedShell) {
                // The B-rep gets a copy of this shell, so the source can go at the end of the
                // block without touching the B-rep or the counter.
                std::unique_ptr<CvNlibShell> closed(store.Shell(Kind::Closed));
                ASSERT_EQ(brep->Create(closed.get(), true, true), 1000);
            }
            EXPECT_EQ(c.operation(*brep, shell, copy), c.status);
            EXPECT_EQ(CountShells(*brep), c.shells);
            EXPECT_EQ(brep->IsOpenShell(), c.isOpen);
            // Status 1001 leaves the shell with the caller even when no copy was asked for. For
            // "add open to manifold, handed" this is false, the expected count is 0 and the shell
            // is deleted below; deleting it after any other handed call would be a double
            // deletion.
            const bool handed = !copy && c.status != 1001;
            EXPECT_EQ(deletions, handed && c.deletedWhenHanded ? 1 : 0);
            if (!handed)
                delete shell;
        }
    }
}

// Whether the first shell counts as the outer one depends on the call that started the list, not
// on the shell, which is the same closed cube throughout.
TEST_F(SolidBrepTest, OuterShellFirstFollowsTheWayTheBrepWasBuilt) {
    const BrepStore store;
    std::unique_ptr<CvNlibShell> closed(store.Shell(Kind::Closed));
    std::unique_ptr<CvNlibShell> open(store.Shell(Kind::Open));

    CvNlibBrep single(store.Store());
    ASSERT_EQ(single.Create(closed.get(), true, true), 1000);
    EXPECT_TRUE(single.IsOuterShellFirst());

    // A list begun by AddVoidShell has no outer shell, although its first entry is a closed shell
    // that Create would have accepted as one.
    CvNlibBrep voidsOnly(store.Store());
    ASSERT_EQ(voidsOnly.AddVoidShell(closed.get(), true, true), 1000);
    EXPECT_FALSE(voidsOnly.IsFirstShellOuter());

    // Outer and voids: a refused void ends the call with the shells kept so far.
    CvNlibShellPairs voids;
    // The bool beside each pointer is the sense the shell is to be held with; it comes back as the
    // second member of the B-rep's own pairs.
    voids.push_back(CvStdPair<CvNlibShell*, bool>(closed.get(), false));
    voids.push_back(CvStdPair<CvNlibShell*, bool>(open.get(), false));
    voids.push_back(CvStdPair<CvNlibShell*, bool>(closed.get(), false));
    ASSERT_EQ(voids.IsOkay(), 1000);
    CvNlibBrep withVoids(store.Store());
    // The outer shell and the first void go in, the open shell is refused with 2332, and the third
    // void is not tried although it is closed. That leaves two shells.
    EXPECT_EQ(withVoids.Create(*closed, true, voids), 2332);
    ASSERT_EQ(withVoids.GetClosedShells().size(), 2u);
    EXPECT_TRUE(withVoids.GetClosedShells()[0].second);
    EXPECT_FALSE(withVoids.GetClosedShells()[1].second);
    EXPECT_TRUE(withVoids.IsOuterShellFirst());
    // A B-rep that already holds shells refuses another outer one, and the refusal changes
    // nothing: the 12 faces are still the cube's six counted for two shells.
    EXPECT_EQ(withVoids.Create(*closed, true, CvNlibShellPairs()), 1001);
    EXPECT_EQ(withVoids.CountFaces(), 12u);

    // Pairs: the flag is set after the last one.
    voids.pop_back();
    // With two of the three pairs gone, the list holds just the closed shell with sense false, so
    // the open one cannot stop the next call.
    voids.pop_back();
    CvNlibBrep pairs(store.Store());
    ASSERT_EQ(pairs.Create(voids, true), 1000);
    EXPECT_TRUE(pairs.IsOuterShellFirst());
    ASSERT_EQ(pairs.GetClosedShells().size(), 1u);
    // The B-rep holds a copy, so the unique_ptr remains the owner of the shell in the list.
    EXPECT_NE(pairs.GetClosedShells()[0].first, closed.get());
}

// Handing over a list gives up all its shells at once, including those behind the one that makes
// the call fail. A caller that deleted the rest after a failure would delete them twice.
TEST_F(SolidBrepTest, CreateOpenShellOwnsEveryHandedShellFromTheCallOn) {
    const BrepStore store;
    int kept = 0;
    int refused = 0;
    int notReached = 0;
    CvStdVector<CvNlibShell*> shells;
    // One counter per shell tells the three fates apart: kept by the B-rep, refused, and not
    // looked at because the call had already stopped.
    shells.push_back(store.Shell(Kind::Open, &kept));
    shells.push_back(store.Shell(Kind::Closed, &refused));
    shells.push_back(store.Shell(Kind::Open, &notReached));
    ASSERT_EQ(shells.IsOkay(), 1000);
    {
        // The inner block ends the B-rep's life before the last check, which shows that the first
        // shell went with it.
        CvNlibBrep brep(store.Store());
        EXPECT_EQ(brep.CreateOpenShell(shells, false), 2333);
        ASSERT_EQ(brep.GetOpenShells().size(), 1u);
        // The same pointer, not a copy. The vector still holds the other two pointers as well, but
        // their shells are deleted by now and must not be followed.
        EXPECT_EQ(brep.GetOpenShells()[0], shells[0]);
        EXPECT_EQ(kept, 0);
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(notReached, 1);
    }
    EXPECT_EQ(kept, 1);
}

// Shells of one face arise in two ways here, by splitting a non-manifold shell and by adding
// single faces; both keep the given order and sense.
TEST_F(SolidBrepTest, SplitAndOpenFacesGiveOneFaceShellsInFaceOrder) {
    const BrepStore store;
    std::unique_ptr<CvNlibShell> notManifold(store.Shell(Kind::NotManifold));
    CvStdVector<const CvNlibShell*> shells;
    shells.push_back(notManifold.get());
    ASSERT_EQ(shells.IsOkay(), 1000);
    CvNlibBrep split(store.Store());
    // This overload takes const shells and has no copy argument, so the source stays with its
    // unique_ptr.
    ASSERT_EQ(split.CreateOpenShell(shells), 1000);
    ASSERT_EQ(split.GetOpenShells().size(), 2u);
    EXPECT_EQ(split.GetOpenShells()[0]->GetFaces()[0].first, 6u);
    EXPECT_EQ(split.GetOpenShells()[1]->GetFaces()[0].first, 7u);
    // The sense that the source shell gave face 7 carries over to the new shell.
    EXPECT_FALSE(split.GetOpenShells()[1]->GetFaces()[0].second);
    EXPECT_EQ(split.CountFaces(), 2u);

    CvNlibBrep faces(store.Store());
    EXPECT_EQ(faces.AddOpenFace(6, true), 1000);
    EXPECT_EQ(faces.AddOpenFace(0, false), 1000);
    // The store holds faces 0 to 7, so 8 is refused and the count below stays at the two faces
    // added before.
    EXPECT_EQ(faces.AddOpenFace(8, true), 1001);
    EXPECT_TRUE(faces.IsOpenShell());
    EXPECT_EQ(faces.CountFaces(), 2u);

    // A face that closes on itself is no open shell.
    CvNlibSolidComponents selfClosing;
    // The arc makes a full turn, so its edge ends where it starts. The face gets the arc's own
    // loop and a second loop that uses the same edge.
    const ArcLoop circle = AddArcLoop(selfClosing, 1, 0, 6.283185307179586);
    unsigned loop = 0;
    ASSERT_EQ(selfClosing.AddLoop(loop), 1000);
    ASSERT_EQ(selfClosing.AddLoopEdge(loop, true, circle.edge, false), 1000);
    CvStdVector<unsigned> loops;
    loops.push_back(circle.loop);
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    ASSERT_EQ(selfClosing.AddNewFace(
                  PlaneThrough({CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0)}),
                  true, true, loops, 1e-6, face),
              1000);
    CvNlibBrep closedFace(selfClosing);
    // Refused as closed, like the closed shells in the table above. The B-rep nevertheless counts
    // as open afterwards and holds no face.
    EXPECT_EQ(closedFace.AddOpenFace(face, true), 2333);
    EXPECT_TRUE(closedFace.IsOpenShell());
    EXPECT_EQ(closedFace.CountFaces(), 0u);
}

TEST_F(SolidBrepTest, CopiesShareTheStoreAndCopyEveryShell) {
    const BrepStore store;
    CvNlibBrep empty(store.Store());
    CvNlibBrep* copy = nullptr;
    // A B-rep that was not built in any way cannot be copied, and the pointer stays null.
    EXPECT_EQ(empty.MakeCopy(copy), 1001);
    EXPECT_EQ(copy, nullptr);

    CvNlibBrep emptyOpen(store.Store());
    // An empty list succeeds and marks the B-rep as open. That is enough for MakeCopy to accept
    // it, in contrast to the B-rep above, which has no shells either.
    ASSERT_EQ(emptyOpen.CreateOpenShell(CvStdVector<const CvNlibShell*>()), 1000);
    ASSERT_EQ(emptyOpen.MakeCopy(copy), 1000);
    EXPECT_TRUE(copy->IsOpenShell());
    EXPECT_EQ(CountShells(*copy), 0u);
    delete copy;

    int deletions = 0;
    CvNlibBrep solid(store.Store());
    // The shell is handed over and held with sense false, so that a copy which fell back to true
    // would be noticed below.
    ASSERT_EQ(solid.Create(store.Shell(Kind::Closed), false, false), 1000);
    solid.AddAttribute(new CountedAttribute(deletions, 4));
    CvNlibObject* object = nullptr;
    ASSERT_EQ(solid.MakeCopy(object), 1000);
    std::unique_ptr<CvNlibObject> owned(object);
    // The cast below is valid just for a B-rep, so another type has to end the test here.
    ASSERT_EQ(object->GetMajorType(), CvNlibMajorBrep);
    const auto* brep = static_cast<const CvNlibBrep*>(object);
    EXPECT_TRUE(brep->GetComponents() == store.Store());
    ASSERT_EQ(brep->GetClosedShells().size(), 1u);
    // The copy refers to the same store but has shell objects of its own, so the two B-reps can be
    // deleted independently.
    EXPECT_NE(brep->GetClosedShells()[0].first, solid.GetClosedShells()[0].first);
    EXPECT_FALSE(brep->GetClosedShells()[0].second);
    EXPECT_EQ(ChainValues(brep->GetFirstAttribute()), std::vector<int>{4});

    // Each face's trimmed surface carries the B-rep's attributes.
    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    // The surfaces belong to the caller, hence the delete in the loop.
    ASSERT_EQ(brep->MakeTrimmedSurfaces(surfaces), 1000);
    ASSERT_EQ(surfaces.size(), 6u);
    for (CvNlibTrimmedSurface* surface : surfaces) {
        EXPECT_EQ(ChainValues(surface->GetFirstAttribute()), std::vector<int>{4});
        delete surface;
    }
}

TEST_F(SolidBrepTest, TransformMovesTheBrepAndItsShellsOntoOneCopy) {
    const BrepStore store;
    CvNlibBrep brep(store.Store());
    ASSERT_EQ(brep.Create(store.Shell(Kind::Closed), true, false), 1000);
    ASSERT_EQ(brep.AddVoidShell(store.Shell(Kind::Closed), false, false), 1000);
    CvNlibBrep* copy = nullptr;
    // Taken before the transform, the copy serves as a second user of the old store that must not
    // see the move.
    ASSERT_EQ(brep.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibBrep> owned(copy);

    CvNlibStack ws;
    ASSERT_EQ(brep.Transform(MakeTranslation(ws(), 0, 0, 4)), 1000);
    EXPECT_TRUE(brep.GetComponents() != store.Store());
    // Shells hold face indices, which mean something just within one store, so both shells have to
    // follow the B-rep to the new one.
    for (const auto& pair : brep.GetClosedShells())
        EXPECT_TRUE(pair.first->GetComponents() == brep.GetComponents());
    minmaxbox moved{};
    ASSERT_EQ(brep.GetMinMaxBox(moved), 1000);
    // The cube spans 0 to 1 in z, so a shift by 4 gives 4 to 5.
    EXPECT_NEAR(moved.zmin, 4, 0.01);
    EXPECT_NEAR(moved.zmax, 5, 0.01);
    minmaxbox kept{};
    ASSERT_EQ(copy->GetMinMaxBox(kept), 1000);
    EXPECT_NEAR(kept.zmin, 0, 0.01);
    EXPECT_TRUE(copy->GetComponents() == store.Store());
}

// The corners that the uses of a face's loops start at, in order, lowered by dz.
std::vector<std::array<double, 3>> FaceCorners(const CvNlibSolidComponents& store, unsigned face,
                                               double dz) {
    std::vector<std::array<double, 3>> corners;
    for (const std::uint32_t loop : store.GetFace(face)->m_loops) {
        for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
            const CvNlibSolidEdge& edge = store.GetEdge(use->m_index);
            // A reversed use is walked from the edge's end vertex, so reading the starts in order
            // goes once around the loop.
            const point p = store.GetVertex(use->m_forward ? edge.startVertex : edge.endVertex);
            // Lowering lets moved corners be compared exactly with the originals: 1 + 4 - 4 gives
            // 1 again without rounding.
            corners.push_back({p.x, p.y, p.z - dz});
        }
    }
    return corners;
}

// Two cubes and a stray vertex in one store, as a reader keeps every body of a file, and a
// B-rep of the second cube's faces (6 to 11) listed out of store order.
class SharedStoreBrep {
public:
    SharedStoreBrep() {
        AddCube(store);
        // Read between the two cubes, so these counts are also the first indices that belong to
        // the second one.
        firstCube = {store.GetNumberVertices(), store.GetNumberEdges(), store.GetNumberLoops()};
        AddCube(store, 3);
        unsigned stray = 0;
        // No edge or face uses this vertex, so a copy that took everything would be one vertex too
        // large.
        EXPECT_EQ(store.AddVertex(CvMakePoint(9, 9, 9), stray), 1000);
        EXPECT_EQ(brep.Create(NewShell(store, faces), true, false), 1000);
    }

    // Needs the one closed shell that the constructor gives the B-rep, and looks it up again at
    // each call.
    const CvNlibShell& Shell() const { return *brep.GetClosedShells()[0].first; }

    CvNlibSolidComponents store;
    // Vertices, edges and loops of the first cube.
    std::array<unsigned, 3> firstCube{};
    // A permutation of 6 to 11 that starts with 9, so that mixing up shell order and store order
    // shows.
    const CvNlibShellFaces faces =
        SensedFaces({{9, true}, {6, true}, {11, true}, {7, true}, {10, true}, {8, true}});
    // Must be declared after the store it is built from, since members are initialised in
    // declaration order. The store is still empty then; the B-rep sees the cubes because it shares
    // the store that the constructor body fills.
    CvNlibBrep brep{store};
};

TEST_F(SolidBrepTest, TransformCopiesOnlyWhatTheBrepUsesOfASharedStore) {
    SharedStoreBrep sample;
    CvNlibStack ws;
    ASSERT_EQ(sample.brep.Transform(MakeTranslation(ws(), 0, 0, 4)), 1000);
    const CvNlibSolidComponents& moved = sample.brep.GetComponents();
    const CvNlibSolidComponents& store = sample.store;
    EXPECT_TRUE(sample.Shell().GetComponents() == moved);
    EXPECT_EQ(moved.GetNumberFaces(), 6u);
    EXPECT_EQ(moved.GetNumberLoops(), store.GetNumberLoops() - sample.firstCube[2]);
    EXPECT_EQ(moved.GetNumberEdges(), store.GetNumberEdges() - sample.firstCube[1]);
    // The stray vertex accounts for the 1: 17 - 8 - 1 leaves the 8 vertices of one cube.
    EXPECT_EQ(moved.GetNumberVertices(), store.GetNumberVertices() - sample.firstCube[0] - 1);
    // The faces keep their order in the store, so face 6 + i became face i, and the shell its
    // order and senses; each face runs through the same corners, moved.
    ASSERT_EQ(sample.Shell().GetFaces().size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        // The first entry of the shell was face 9 and is now 3, and 3 + 6 is 9 again.
        EXPECT_EQ(sample.Shell().GetFaces()[i].first + 6, sample.faces[i].first) << i;
        EXPECT_EQ(sample.Shell().GetFaces()[i].second, sample.faces[i].second) << i;
        EXPECT_EQ(FaceCorners(moved, i, 4), FaceCorners(store, i + 6, 0)) << i;
    }
    bool manifold = false, closed = false;
    // Closed and manifold again, so the copied faces still share their edges; an edge duplicated
    // for each face would leave open borders.
    ASSERT_EQ(CalculateShellStatus(sample.Shell().GetFaces(), moved, manifold, closed), 1000);
    EXPECT_TRUE(manifold && closed);
    // The shared store is left as it was.
    EXPECT_EQ(store.GetNumberFaces(), 12u);
    EXPECT_EQ(FaceCorners(store, 6, 0), FaceCorners(moved, 0, 4));
}

TEST_F(SolidBrepTest, FailedTransformNeverLeavesTheShellHalfMoved) {
    SharedStoreBrep sample;
    CvNlibStack ws;
    // Made before any failure is armed, so that just the allocations of Transform are made to
    // fail.
    const rmatrix* up = MakeTranslation(ws(), 0, 0, 4);
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        const long status = sample.brep.Transform(up);
        // The run in which no allocation failed has to succeed and has nothing further to check.
        if (!AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1000);
            return;
        }
        EXPECT_EQ(status, 1002) << n;
        // Either still on the shared store with its own face numbers, or on its own copy with
        // the copy's (a failure after the move, while the copy was transformed).
        const CvNlibShell& shell = sample.Shell();
        EXPECT_TRUE(shell.GetComponents() == sample.brep.GetComponents()) << n;
        // The same sample is used in all runs, so once a failure has come after the move, later
        // runs start on the B-rep's own store. Both states are accepted, but they must not be
        // mixed: 12 faces go with face 9, 6 faces with face 3.
        const bool moved = shell.GetComponents() != sample.store;
        EXPECT_EQ(shell.GetComponents().GetNumberFaces(), moved ? 6u : 12u) << n;
        EXPECT_EQ(shell.GetFaces()[0].first, moved ? 3u : 9u) << n;
    });
    // Guards against a run that passes because hardly any allocation was made to fail.
    EXPECT_GT(failures, 10u);
}

TEST_F(SolidBrepTest, NonManifoldBodyOfBrepsAndShells) {
    const BrepStore store;
    CvNlibBrep solid(store.Store());
    ASSERT_EQ(solid.Create(store.Shell(Kind::Closed), true, false), 1000);
    CvStdVector<CvNlibBrep*> breps;
    // The address of a local B-rep can go into the list because the body copies its members; the
    // local one is destroyed as usual.
    breps.push_back(&solid);
    CvNlibShellPairs shells;
    std::unique_ptr<CvNlibShell> notManifold(store.Shell(Kind::NotManifold));
    shells.push_back(CvStdPair<CvNlibShell*, bool>(notManifold.get(), false));
    ASSERT_EQ(breps.IsOkay() + shells.IsOkay(), 2000);

    CvNlibNMTBrep body(store.Store());
    ASSERT_EQ(body.Create(breps, shells), 1000);
    // A body that has been filled refuses a second Create, and the counts below show that nothing
    // was added.
    EXPECT_EQ(body.Create(breps, shells), 1001);
    ASSERT_EQ(body.GetBreps().size(), 1u);
    EXPECT_NE(body.GetBreps()[0], &solid);
    ASSERT_EQ(body.GetNMTShells().size(), 1u);
    EXPECT_NE(body.GetNMTShells()[0].first, notManifold.get());
    EXPECT_FALSE(body.GetNMTShells()[0].second);
    // Six faces of the cube and the two triangles; the shell count likewise adds the member's one
    // shell to the body's own.
    EXPECT_EQ(body.CountFaces(), 8u);
    EXPECT_EQ(CountShells(body), 2u);

    // A closed manifold shell becomes a member with one void, an open one a member with one open
    // shell, a non-manifold one a further shell.
    int deletions = 0;
    // The first two shells are handed over, while the third is copied because its unique_ptr still
    // owns it.
    EXPECT_EQ(body.AddShell(store.Shell(Kind::Closed, &deletions), true, false), 1000);
    EXPECT_EQ(body.AddShell(store.Shell(Kind::Open, &deletions), true, false), 1000);
    EXPECT_EQ(body.AddShell(notManifold.get(), true, true), 1000);
    ASSERT_EQ(body.GetBreps().size(), 3u);
    EXPECT_FALSE(body.GetBreps()[1]->IsOpenShell());
    EXPECT_FALSE(body.GetBreps()[1]->IsOuterShellFirst());
    EXPECT_TRUE(body.GetBreps()[2]->IsOpenShell());
    EXPECT_EQ(body.GetNMTShells().size(), 2u);
    // In order: the first member, the void's member, the open member and the two shells of two
    // triangles, 21 in all.
    EXPECT_EQ(body.CountFaces(), 6u + 6u + 5u + 2u + 2u);
    // Both handed shells live on inside the new members.
    EXPECT_EQ(deletions, 0);

    CvNlibNMTBrep* copy = nullptr;
    ASSERT_EQ(body.MakeCopy(copy), 1000);
    std::unique_ptr<CvNlibNMTBrep> owned(copy);
    EXPECT_EQ(copy->CountFaces(), body.CountFaces());
    EXPECT_TRUE(copy->GetComponents() == store.Store());

    // Transforming moves the members' faces too; the copy keeps the old geometry.
    CvNlibStack ws;
    ASSERT_EQ(body.Transform(MakeTranslation(ws(), 0, 3, 0)), 1000);
    // The members have to refer to the body's new store, or their face indices would still lead to
    // the unmoved faces.
    EXPECT_TRUE(body.GetBreps()[2]->GetOpenShells()[0]->GetComponents() == body.GetComponents());
    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    ASSERT_EQ(body.GetBreps()[0]->MakeTrimmedSurfaces(surfaces), 1000);
    ASSERT_EQ(surfaces.size(), 6u);
    // The call appends to the list, which still holds the six surfaces of the first member, so 27
    // come out.
    ASSERT_EQ(body.MakeTrimmedSurfaces(surfaces), 1000);
    // The members' 6 + 6 + 5 faces, then the shells' 2 + 2.
    ASSERT_EQ(surfaces.size(), 6u + 21u);
    for (CvNlibTrimmedSurface* surface : surfaces) {
        minmaxbox box{};
        EXPECT_EQ(surface->GetMinMaxBox(box), 1000);
        // The unmoved faces start at y = 0 or above, so a surface below 2.99 would be one that the
        // shift by 3 missed.
        EXPECT_GE(box.ymin, 3 - 0.01);
        delete surface;
    }
    minmaxbox kept{};
    ASSERT_EQ(copy->GetMinMaxBox(kept), 1000);
    EXPECT_NEAR(kept.ymin, 0, 0.01);
}

} // namespace

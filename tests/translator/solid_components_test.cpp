/*
 * Tests the solid store itself: finding or adding vertices and edges, copying or adopting curves
 * and surfaces, sharing a store between handles, and moving it. Parts are named by index in the
 * order they were added and are built from the bottom up: vertices, edges, loops with their uses,
 * then faces. The allocation tests repeat a build with the first, second and later allocation
 * failing until none fails. Counters in the destructors show that objects handed over are deleted
 * exactly once either way.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "solid_samples.h"
#include "test_point.h"

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCurveConics.h"
#include "CvTopology.h"

#include <memory>

namespace {

using SolidComponentsTest = CvTest;
using sx::test::AllocationFailure;

TEST_F(SolidComponentsTest, VertexIndexFindsItsOwnVerticesStrictlyWithinTheTolerance) {
    CvNlibSolidComponents store;
    // Starts at a value no call here returns, so index 0 has to be written.
    unsigned v = 9;
    ASSERT_EQ(store.FindOrAddVertex(P(1, 1), 1, v), 1000);
    EXPECT_EQ(v, 0u);
    ASSERT_EQ(store.FindOrAddVertex(P(1.5, 1), 1, v), 1000);
    EXPECT_EQ(v, 0u);
    // The distance to vertex 0 is exactly 0.5, which is not within a tolerance of 0.5, so a new
    // vertex is added. With tolerance 1 the same point was found.
    ASSERT_EQ(store.FindOrAddVertex(P(1.5, 1), 0.5, v), 1000);
    EXPECT_EQ(v, 1u);
    // Vertices added without the index are never found; points at equal distances from vertex 0
    // are told apart by their true distance.
    ASSERT_EQ(store.AddVertex(P(5, 5), v), 1000);
    // The vertex just added at this place has index 2 but is unknown to the index, so a second
    // one, 3, is made.
    ASSERT_EQ(store.FindOrAddVertex(P(5, 5), 0.1, v), 1000);
    EXPECT_EQ(v, 3u);
    ASSERT_EQ(store.FindOrAddVertex(P(1, 3), 0.1, v), 1000);
    EXPECT_EQ(v, 4u);
    ASSERT_EQ(store.FindOrAddVertex(P(1, -1), 0.1, v), 1000);
    EXPECT_EQ(v, 5u);
    // Both (1, 3) and (1, -1) lie 2 away from vertex 0. The new point is 0.05 from the first of
    // them, vertex 4, and must not be taken for vertex 5.
    ASSERT_EQ(store.FindOrAddVertex(P(1, 3.05), 0.1, v), 1000);
    EXPECT_EQ(v, 4u);
    ASSERT_EQ(store.FindOrAddVertex(P(1, -0.95), 0.1, v), 1000);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(store.GetNumberVertices(), 6u);
}

TEST_F(SolidComponentsTest, StraightEdgesAreSharedInEitherDirection) {
    CvNlibSolidComponents store;
    unsigned v = 0;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(store.AddVertex(P(i, i * i), v), 1000);
    unsigned first = 0, second = 0;
    bool firstSense = false, secondSense = true;
    ASSERT_EQ(store.FindOrAddStraightEdge(3, 7, 0.01, first, firstSense), 1000);
    // Asking from the other end finds the edge made above and gives sense false. The edge keeps
    // its first tolerance: 0.01 stays and 0.5 is ignored.
    ASSERT_EQ(store.FindOrAddStraightEdge(7, 3, 0.5, second, secondSense), 1000);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(firstSense);
    EXPECT_FALSE(secondSense);
    EXPECT_EQ(store.GetNumberEdges(), 1u);
    const CvNlibSolidEdge& edge = store.GetEdge(first);
    EXPECT_EQ(edge.startVertex, 3u);
    EXPECT_EQ(edge.endVertex, 7u);
    EXPECT_EQ(edge.tolerance, 0.01);
    point s{}, e{};
    ASSERT_EQ(edge.curve->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, P(3, 9));
    ExpectPointNear(e, P(7, 49));
}

TEST_F(SolidComponentsTest, CubeHoldsEachSharedEdgeOnceInEachDirection) {
    CvNlibSolidComponents store;
    AddCube(store);
    EXPECT_EQ(store.GetNumberVertices(), 8u);
    EXPECT_EQ(store.GetNumberEdges(), 12u);
    EXPECT_EQ(store.GetNumberLoops(), 6u);
    EXPECT_EQ(store.GetNumberFaces(), 6u);
    const CvNlibTopology topology(store);
    for (unsigned edge = 0; edge < 12; ++edge) {
        unsigned forward = 0, reverse = 0;
        // The uses are summed over the faces because the two uses of an edge belong to different
        // faces. One in each direction means that the cube is closed and its faces are oriented
        // alike.
        for (unsigned face = 0; face < 6; ++face) {
            unsigned f = 0, r = 0;
            ASSERT_EQ(topology.CountEdgeUses(face, edge, f, r), 1000);
            forward += f;
            reverse += r;
        }
        EXPECT_EQ(forward, 1u) << edge;
        EXPECT_EQ(reverse, 1u) << edge;
    }
}

TEST_F(SolidComponentsTest, EdgesAndUsesCopyOrAdoptTheirCurves) {
    CvNlibSolidComponents store;
    unsigned v = 0, edge = 0, loop = 0;
    ASSERT_EQ(store.AddVertex(P(0, 0), v), 1000);
    ASSERT_EQ(store.AddVertex(P(2, 0), v), 1000);
    auto line = std::make_unique<CvNlibStraight>(P(0, 0), P(2, 0));
    // False asks for a copy. The original is deleted right after, so the end points read below
    // must come from the store's own curve.
    ASSERT_EQ(store.AddEdge(0, line.get(), false, 1, 0.1, edge), 1000);
    EXPECT_NE(store.GetEdge(edge).curve, line.get());
    line.reset();
    point s{}, e{};
    ASSERT_EQ(store.GetEdge(edge).curve->GetEndPoints(s, e), 1000);
    ExpectPointNear(e, P(2, 0));

    ASSERT_EQ(store.AddLoop(loop), 1000);
    ASSERT_EQ(store.AddLoop(loop), 1000);
    CvStdVector<CvNlibCurve*> curves;
    curves.push_back(new CvNlibStraight(P(0, 0), P(1, 0)));
    ASSERT_EQ(curves.IsOkay(), 1000);
    // An adopted curve handed to a loop that does not exist goes with the failed call.
    EXPECT_EQ(store.AddLoopEdge(5, true, edge, true, curves, true), 1001);
    EXPECT_EQ(store.GetLoop(0)->size(), 0u);
    // Nor is a use of an edge or vertex the store does not hold added.
    EXPECT_EQ(store.AddLoopEdge(0, true, edge + 1, true), 1001);
    // The store has vertices 0 and 1, so 2 is refused. The accepted use of vertex 1 that follows
    // is then the loop's sole entry.
    EXPECT_EQ(store.AddLoopEdge(0, false, 2, true), 1001);
    EXPECT_EQ(store.AddLoopEdge(0, false, 1, true), 1000);
    EXPECT_EQ(store.GetLoop(0)->size(), 1u);
    curves[0] = new CvNlibStraight(P(0, 0), P(1, 0));
    // The same overload without adoption: the use gets a copy, and the original is left for the
    // caller to delete.
    ASSERT_EQ(store.AddLoopEdge(1, true, edge, true, curves, false), 1000);
    const CvNlibSolidEdgeUse* use = (*store.GetLoop(1))[0];
    ASSERT_EQ(use->m_parameterCurves.size(), 1u);
    EXPECT_NE(use->m_parameterCurves[0], curves[0]);
    delete curves[0];

    // A use handed one curve adopts that very curve, or goes without one for none; a refused use
    // takes its curve with it.
    auto* adopted = new CvNlibStraight(P(0, 0), P(1, 0));
    ASSERT_EQ(store.AddLoopEdge(1, true, edge, false, adopted), 1000);
    EXPECT_EQ(store.AddLoopEdge(1, true, edge, true, nullptr), 1000);
    // The new curve is handed straight to a call that refuses it. There is no pointer left to
    // delete it with, which is right, since the call does so.
    EXPECT_EQ(store.AddLoopEdge(1, true, edge + 1, true, new CvNlibStraight(P(0, 0), P(1, 0))),
              1001);
    EXPECT_EQ(store.AddLoopEdge(7, true, edge, true, new CvNlibStraight(P(0, 0), P(1, 0))), 1001);
    const CvNlibSolidLoop& uses = *store.GetLoop(1);
    ASSERT_EQ(uses.size(), 3u);
    ASSERT_EQ(uses[1]->m_parameterCurves.size(), 1u);
    EXPECT_EQ(uses[1]->m_parameterCurves[0], adopted);
    EXPECT_FALSE(uses[1]->m_forward);
    EXPECT_EQ(uses[2]->m_parameterCurves.size(), 0u);
}

TEST_F(SolidComponentsTest, HandlesShareAStoreUntilOneMakesItsOwnCopy) {
    CvNlibSolidComponents first;
    AddPolygonFace(first, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
    CvNlibSolidComponents second(first);
    EXPECT_TRUE(first == second);
    unsigned v = 0;
    // Adding through one handle shows in the other: four corners and this vertex make the five
    // that first reports.
    ASSERT_EQ(second.AddVertex(P(7, 7), v), 1000);
    EXPECT_EQ(first.GetNumberVertices(), 5u);

    // From here on the two handles lead separate lives; the copy has its own surfaces too, not
    // pointers to the first store's.
    ASSERT_EQ(second.MakeOwnCopy(), 1000);
    EXPECT_TRUE(first != second);
    EXPECT_EQ(second.GetNumberFaces(), 1u);
    EXPECT_EQ(second.GetNumberEdges(), 4u);
    EXPECT_NE(second.GetFace(0)->m_surface, first.GetFace(0)->m_surface);
    // The copy's indexes start empty: it finds neither the vertices nor the edges it copied.
    ASSERT_EQ(second.FindOrAddVertex(P(0, 0), 0.1, v), 1000);
    // Vertex 0 lies at this very place, but the copy's index does not know it, so the point
    // becomes a sixth vertex. The edge below becomes a fifth edge in the same way.
    EXPECT_EQ(v, 5u);
    unsigned edge = 0;
    bool sense = false;
    ASSERT_EQ(second.FindOrAddStraightEdge(0, 1, 0.1, edge, sense), 1000);
    EXPECT_EQ(edge, 4u);
    CvNlibStack ws;
    ASSERT_EQ(second.Transform(MakeTranslation(ws(), 0, 0, 3)), 1000);
    ExpectPointNear(first.GetVertex(0), P(0, 0));
    ExpectPointNear(second.GetVertex(0), P(0, 0, 3));
    EXPECT_EQ(first.GetNumberVertices(), 5u);

    // Resetting shares the other store again; the old one goes with its last handle.
    second.Reset(first);
    EXPECT_TRUE(first == second);
    // Resetting a handle to itself must keep the store, so it must not let go of its last hold
    // before taking the new one.
    second.Reset(second);
    EXPECT_EQ(second.GetNumberEdges(), 4u);
}

TEST_F(SolidComponentsTest, TransformLeavesParameterSpaceCurvesAlone) {
    CvNlibSolidComponents store;
    unsigned v = 0, edge = 0, loop = 0;
    ASSERT_EQ(store.AddVertex(P(0, 0), v), 1000);
    ASSERT_EQ(store.AddVertex(P(1, 0), v), 1000);
    ASSERT_EQ(store.AddStraightEdge(0, 1, 0.1, edge), 1000);
    ASSERT_EQ(store.AddLoop(loop), 1000);
    CvStdVector<CvNlibCurve*> curves;
    // This curve lives in a surface's parameters, which a shift in space does not change. After
    // the move by 5 in x it still starts at 0.25, while the edge's curve starts at 5.
    curves.push_back(new CvNlibStraight(P(0.25, 0), P(0.75, 0)));
    ASSERT_EQ(curves.IsOkay(), 1000);
    ASSERT_EQ(store.AddLoopEdge(loop, true, edge, true, curves, true), 1000);
    CvNlibStack ws;
    ASSERT_EQ(store.Transform(MakeTranslation(ws(), 5, 0, 0)), 1000);
    point s{}, e{};
    ASSERT_EQ((*store.GetLoop(0))[0]->m_parameterCurves[0]->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, P(0.25, 0));
    ASSERT_EQ(store.GetEdge(0).curve->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, P(5, 0));
}

// A line and a plane that count their deletions.
class CountedStraight : public CvNlibStraight {
public:
    // Counts in the caller's int, which therefore has to outlive each object made with it.
    explicit CountedStraight(int& deletions) : CvNlibStraight(P(0, 0), P(1, 0)), m_d(deletions) {}
    ~CountedStraight() override { ++m_d; }

private:
    int& m_d;
};

class CountedPlane : public CvNlibPlane {
public:
    explicit CountedPlane(int& deletions) : m_d(deletions) {
        // EXPECT is used because a fatal assertion returns from the function, which a constructor
        // does not allow.
        EXPECT_EQ(SetPlane(P(0, 0), P(1, 0), P(0, 1), 0, 1, 0, 1), 1000);
    }
    ~CountedPlane() override { ++m_d; }

private:
    int& m_d;
};

// Runs build on a fresh store (a loop, two vertices) with the first, second, ... allocation
// failing, until it succeeds. make hands out, before the failure is armed, the counted objects
// that build passes on; each of them must be deleted exactly once, whatever build returned.
template <class Make, class Build>
unsigned EachAllocationFailing(int handed, const Make& make, const Build& build) {
    // The run that succeeds is one past the last failing allocation. If build allocates three
    // times, runs 1 to 3 fail, run 4 succeeds and 3 is returned.
    unsigned n = 1;
    for (;; ++n) {
        int deletions = 0;
        long status = 0;
        bool fired = false;
        {
            // The inner block destroys the objects and then the store before the deletions are
            // counted, so whatever either of them owned is included.
            CvNlibSolidComponents store;
            unsigned index = 0;
            EXPECT_EQ(store.AddLoop(index), 1000);
            EXPECT_EQ(store.AddVertex(P(0, 0), index), 1000);
            EXPECT_EQ(store.AddVertex(P(1, 0), index), 1000);
            auto objects = make(deletions);
            // Armed after the store and the objects exist, so that just the allocations within
            // build are counted.
            AllocationFailure::FailNth(n);
            status = build(store, objects);
            fired = AllocationFailure::Fired();
            // Disarmed before the block ends, so that destructors and test messages can allocate
            // again.
            AllocationFailure::Disarm();
        }
        EXPECT_EQ(deletions, handed) << n;
        if (!fired) {
            EXPECT_EQ(status, 1000);
            return n - 1;
        }
        EXPECT_EQ(status, 1002) << n;
    }
}

struct Handed {
    // Set when the store is to copy the surface: this then remains the owner and surface points to
    // the same plane. The other pointers own nothing here, since build hands them over.
    std::unique_ptr<CountedPlane> kept;
    CvNlibSurface* surface = nullptr;
    CvNlibAttribute* chain = nullptr;
    CvStdVector<unsigned> loops;
    CvStdVector<CvNlibCurve*> curves;
};

TEST_F(SolidComponentsTest, WhatABuildingCallAdoptsBelongsToTheStoreEvenWhenItFails) {
    // Plane and chain are both adopted, which accounts for the two expected deletions.
    const auto adoptFace = [](int& d) {
        Handed h;
        h.surface = new CountedPlane(d);
        h.chain = new CountedAttribute(d);
        h.loops.push_back(0);
        EXPECT_EQ(h.loops.IsOkay(), 1000);
        return h;
    };
    const auto addFace = [](CvNlibSolidComponents& store, Handed& h) {
        unsigned face = 0;
        return store.AddNewFace(h.surface, true, true, h.loops, 0.1, h.chain, face);
    };
    EXPECT_GT(EachAllocationFailing(2, adoptFace, addFace), 1u);

    // Here the plane is deleted by its unique_ptr and the chain by the store, again two deletions.
    // An AddNewFace that deleted a surface it was told to copy would raise the count.
    const auto copyFace = [](int& d) {
        Handed h;
        h.kept = std::make_unique<CountedPlane>(d);
        h.surface = h.kept.get();
        h.chain = new CountedAttribute(d);
        return h;
    };
    const auto addCopiedFace = [](CvNlibSolidComponents& store, Handed& h) {
        unsigned face = 0;
        return store.AddNewFace(h.surface, false, true, h.loops, 0.1, h.chain, face);
    };
    EXPECT_GT(EachAllocationFailing(2, copyFace, addCopiedFace), 1u);

    const auto oneCurve = [](int& d) {
        Handed h;
        h.curves.push_back(new CountedStraight(d));
        EXPECT_EQ(h.curves.IsOkay(), 1000);
        return h;
    };
    const auto twoCurves = [](int& d) {
        Handed h;
        h.curves.push_back(new CountedStraight(d));
        h.curves.push_back(new CountedStraight(d));
        EXPECT_EQ(h.curves.IsOkay(), 1000);
        return h;
    };
    const auto addEdge = [](CvNlibSolidComponents& store, Handed& h) {
        unsigned edge = 0;
        return store.AddEdge(0, h.curves[0], true, 1, 0.1, edge);
    };
    EXPECT_GT(EachAllocationFailing(1, oneCurve, addEdge), 0u);
    // A use of vertex 1 that carries the given curves; both go to the store, even if just one of
    // them has found its place when an allocation fails.
    const auto addUse = [](CvNlibSolidComponents& store, Handed& h) {
        return store.AddLoopEdge(0, false, 1, true, h.curves, true);
    };
    EXPECT_GT(EachAllocationFailing(2, twoCurves, addUse), 1u);
    const auto addUseOfOneCurve = [](CvNlibSolidComponents& store, Handed& h) {
        return store.AddLoopEdge(0, false, 1, true, h.curves[0]);
    };
    EXPECT_GT(EachAllocationFailing(1, oneCurve, addUseOfOneCurve), 1u);
}

// A triangle built the way readers build faces, stopping at the first failing status; the plane
// and the chain are handed over when the face is added and deleted here when that is never
// reached.
long BuildTriangle(CvNlibSolidComponents& store, CvNlibPlane* plane, CvNlibAttribute* chain) {
    const point corners[3] = {P(0, 0), P(1, 0), P(0, 1)};
    unsigned v[3] = {};
    long status = 1000;
    // The status is tested in the loop condition, so v is filled just up to the first failure and
    // the later steps are skipped.
    for (int i = 0; i < 3 && status == 1000; ++i)
        status = store.FindOrAddVertex(corners[i], 1e-6, v[i]);
    unsigned loop = 0;
    if (status == 1000)
        status = store.AddLoop(loop);
    for (int i = 0; i < 3 && status == 1000; ++i) {
        unsigned edge = 0;
        bool sameSense = false;
        // An edge may have been stored in the other direction, so the sense found here is passed
        // on to the use. The index wraps, and the third edge runs from corner 2 back to corner 0.
        status = store.FindOrAddStraightEdge(v[i], v[(i + 1) % 3], 1e-6, edge, sameSense);
        if (status == 1000)
            status = store.AddLoopEdge(loop, true, edge, sameSense);
    }
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    if (status == 1000)
        status = loops.IsOkay();
    // Nothing has been handed over yet, so plane and chain are still this function's to delete.
    if (status != 1000) {
        delete plane;
        delete chain;
        return status;
    }
    unsigned face = 0;
    // From this call on both belong to the store even if it fails, so nothing is deleted after it.
    return store.AddNewFace(plane, true, true, loops, 1e-6, chain, face);
}

TEST_F(SolidComponentsTest, EachFailingAllocationOfAFaceBuildGivesOutOfMemory) {
    unsigned n = 1;
    for (;; ++n) {
        int deletions = 0;
        long status = 0;
        bool fired = false;
        {
            CvNlibSolidComponents store;
            // Plane and chain are made before the failure is armed, so BuildTriangle gets both in
            // every run and two deletions are due whatever it returns.
            auto* plane = new CountedPlane(deletions);
            auto* chain = new CountedAttribute(deletions);
            AllocationFailure::FailNth(n);
            status = BuildTriangle(store, plane, chain);
            fired = AllocationFailure::Fired();
            AllocationFailure::Disarm();
        }
        EXPECT_EQ(deletions, 2) << n;
        if (!fired) {
            EXPECT_EQ(status, 1000);
            break;
        }
        EXPECT_EQ(status, 1002) << n;
    }
    // At least ten allocations must have failed in turn, which shows that the build's several
    // steps were reached and not just the first.
    EXPECT_GT(n, 10u);
}

TEST_F(SolidComponentsTest, OwnCopyOfFacesRefusesListsOutOfOrderOrBeyondTheStore) {
    CvNlibSolidComponents store;
    AddCube(store);
    const CvNlibSolidComponents other(store);
    // One list runs backwards, one repeats a face and one names face 6 in a store that ends at 5.
    // Face numbers must rise strictly and stay within the store.
    for (const std::vector<unsigned>& faces : {std::vector<unsigned>{1, 0}, {2, 2}, {0, 6}}) {
        CvStdVector<unsigned> list;
        for (const unsigned face : faces)
            list.push_back(face);
        ASSERT_EQ(list.IsOkay(), 1000);
        EXPECT_EQ(store.MakeOwnCopyOf(list), 1001) << faces[0] << ", " << faces[1];
        EXPECT_TRUE(store == other);
    }
}

TEST_F(SolidComponentsTest, FailedOwnCopyKeepsTheStore) {
    CvNlibSolidComponents store;
    AddCube(store);
    // A second handle on the same store makes a switch visible: as long as the two compare equal,
    // the failed copy has not replaced anything.
    CvNlibSolidComponents other(store);
    unsigned n = 1;
    for (;; ++n) {
        AllocationFailure::FailNth(n);
        const long status = store.MakeOwnCopy();
        const bool fired = AllocationFailure::Fired();
        AllocationFailure::Disarm();
        if (!fired) {
            EXPECT_EQ(status, 1000);
            break;
        }
        EXPECT_EQ(status, 1002) << n;
        EXPECT_TRUE(store == other) << n;
    }
    EXPECT_GT(n, 20u);
    // The last run succeeded, so the handle has now moved to its own store, with all six faces.
    EXPECT_TRUE(store != other);
    EXPECT_EQ(store.GetNumberFaces(), 6u);
}

} // namespace

/*
 * Fills a solid component store with vertices, edges, loops and faces, then checks the trim loops
 * and trimmed surfaces made from them, and how faces are inverted, flipped, bounded or turned.
 * Indices returned by the adding calls are the handles passed to the later ones, so vertices and
 * edges come before loops, and loops before faces. Made objects come back through a pointer
 * argument and are then owned by the test, while the store keeps its own. Status 1000 is what a
 * call that works is expected to return, 1001 what a refused one returns.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "solid_samples.h"
#include "test_point.h"
#include "trim_loop_samples.h"

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceSphereTorus.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using SolidFacesTest = CvTest;

// A new loop with the uses of loop, each (but use skip) given a copy of its own line in the
// parameter plane (x and y of its vertices), started off by shift; its index.
unsigned CopyLoopWithParameterCurves(CvNlibSolidComponents& store, unsigned loop,
                                     const point& shift, unsigned skip = ~0u) {
    // This reference stays in use while a loop and its uses are added below, so the code relies on
    // the store keeping existing loops at their address as it grows.
    const CvNlibSolidLoop& uses = *store.GetLoop(loop);
    unsigned index = 0;
    EXPECT_EQ(store.AddLoop(index), 1000);
    for (unsigned i = 0; i < uses.size(); ++i) {
        const CvNlibSolidEdge& edge = store.GetEdge(uses[i]->m_index);
        // A reversed use swaps the vertices of its edge, so that a to b follows the direction of
        // the loop and not that of the edge.
        const point a = store.GetVertex(uses[i]->m_forward ? edge.startVertex : edge.endVertex);
        const point b = store.GetVertex(uses[i]->m_forward ? edge.endVertex : edge.startVertex);
        // Only the start is shifted; the end stays on its vertex. With a shift of (0.04, 0) the
        // side from (0, 0) to (1, 0) gets a line from (0.04, 0) to (1, 0).
        CvNlibStraight line(P(a.x + shift.x, a.y + shift.y), P(b.x, b.y));
        CvStdVector<CvNlibCurve*> curves;
        // The skipped use is still added, with an empty curve list. The default ~0u matches no
        // index, so every use then gets a line.
        if (i != skip)
            curves.push_back(&line);
        EXPECT_EQ(curves.IsOkay(), 1000);
        // The list points to a local that ends with this pass, so the store has to copy the curve
        // and may neither keep nor delete the pointer.
        EXPECT_EQ(store.AddLoopEdge(index, uses[i]->m_isEdge, uses[i]->m_index, uses[i]->m_forward,
                                    curves, false),
                  1000);
    }
    return index;
}

TEST_F(SolidFacesTest, CubeFacesBecomeTrimmedSurfacesWithOneModelSpaceLoop) {
    CvNlibSolidComponents store;
    const auto corners = CubeFaces();
    int deletions = 0;
    for (const Corners& c : corners)
        AddPolygonFace(store, c, new CountedAttribute(deletions, 3));
    for (unsigned f = 0; f < 6; ++f) {
        CvNlibTrimmedSurface* made = nullptr;
        // Faces are numbered from 0 in the order they were added, so face f belongs to corners[f].
        ASSERT_EQ(store.MakeFace(f, made), 1000);
        std::unique_ptr<CvNlibTrimmedSurface> face(made);
        EXPECT_TRUE(face->AreTrimLoopsCorrectlyOriented());
        EXPECT_TRUE(face->AreTrimLoopsCorrectlyOrdered());
        EXPECT_FALSE(face->IsOuterTrimLoopNatural());
        // The value 3 given to the attribute of the store's face has to turn up on the made
        // surface as well.
        EXPECT_EQ(ChainValues(face->GetFirstAttribute()), std::vector<int>{3});
        // The unique_ptr deletes the trimmed surface with all it owns, so it must not hold the
        // very surface that the store's face still uses.
        EXPECT_NE(face->GetSurface(), store.GetFace(f)->m_surface);
        ASSERT_EQ(face->GetTrimLoops().IsOkay(), 1000);
        ASSERT_EQ(face->GetTrimLoops().size(), 1u);
        const CvNlibTrimLoop* loop = face->GetTrimLoops()[0];
        EXPECT_EQ(loop->GetPreference(), CvNlibTrimLoopPreferenceModelSpace);
        EXPECT_EQ(loop->GetParameterSpaceLoop(), nullptr);
        const auto sides = MemberEnds(loop->GetModelSpaceLoop());
        ASSERT_EQ(sides.size(), 4u);
        for (unsigned i = 0; i < 4; ++i) {
            ExpectPointNear(sides[i].first, corners[f][i]);
            // The modulo closes the loop: side 3 ends at corner 0.
            ExpectPointNear(sides[i].second, corners[f][(i + 1) % 4]);
        }
    }
}

TEST_F(SolidFacesTest, ParameterSpaceCurvesAreKeptOnlyWhenEveryUseHasFittingOnes) {
    struct Case {
        const char* what;
        bool withSurface;
        // Index of the use that gets no curves, or ~0u for none.
        unsigned skip;
        point shift;
        bool expectParameters;
    };
    // The square's plane has its parameters in the square's own coordinates.
    const Case cases[] = {
        {"fitting curves", true, ~0u, P(0, 0), true},
        {"no surface", false, ~0u, P(0, 0), false},
        {"one use without curves", true, 2, P(0, 0), false},
        {"start within 5 % of the chord", true, ~0u, P(0.04, 0), true},
        {"start farther off", true, ~0u, P(0.06, 0), false},
    };
    // The sides have length 1, so a shift of 0.04 is 4 % of the chord and passes, while 0.06 is 6
    // % and costs the loop its parameter-space curves. Leaving out the curves of use 2 alone also
    // drops those of the other three.
    for (const Case& c : cases) {
        CvNlibSolidComponents store;
        AddPolygonFace(store, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
        const unsigned copied = CopyLoopWithParameterCurves(store, 0, c.shift, c.skip);
        CvNlibTrimLoop* made = nullptr;
        // Unfitting or missing parameter curves, or a missing surface, are no error: the status
        // stays 1000 and a loop is still made, just without its parameter-space part.
        ASSERT_EQ(
            store.MakeLoop(c.withSurface ? store.GetFace(0)->m_surface : nullptr, copied, made),
            1000)
            << c.what;
        std::unique_ptr<CvNlibTrimLoop> loop(made);
        ASSERT_TRUE(loop) << c.what;
        EXPECT_EQ(loop->GetParameterSpaceLoop() != nullptr, c.expectParameters) << c.what;
        // Model space stays preferred even where the parameter-space curves were kept.
        EXPECT_EQ(loop->GetPreference(), CvNlibTrimLoopPreferenceModelSpace);
    }
}

TEST_F(SolidFacesTest, VertexAndEmptyLoops) {
    CvNlibSolidComponents store;
    unsigned v = 0, loop = 0, face = 0;
    ASSERT_EQ(store.AddVertex(P(0, 0), v), 1000);
    ASSERT_EQ(store.AddLoop(loop), 1000);
    // With false for the edge flag, v is taken as a vertex index. This makes loop 0 a single
    // vertex.
    ASSERT_EQ(store.AddLoopEdge(loop, false, v, true), 1000);
    // Loop 1 stays without uses; the variable is overwritten, so the calls below name the loops by
    // number.
    ASSERT_EQ(store.AddLoop(loop), 1000);
    CvNlibTrimLoop* made = nullptr;
    // A vertex loop trims nothing: the call succeeds but hands back no loop, so callers must test
    // the pointer as well as the status. A loop without uses is refused instead.
    EXPECT_EQ(store.MakeLoop(nullptr, 0, made), 1000);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(store.MakeLoop(nullptr, 1, made), 1001);
    CvStdVector<unsigned> loops;
    loops.push_back(0);
    ASSERT_EQ(loops.IsOkay(), 1000);
    ASSERT_EQ(
        store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, false, loops, 0.1, face),
        1000);
    CvNlibTrimmedSurface* trimmed = nullptr;
    ASSERT_EQ(store.MakeFace(face, trimmed), 1000);
    std::unique_ptr<CvNlibTrimmedSurface> owned(trimmed);
    // With its only loop being a vertex, the face falls back to the natural boundary of its
    // surface and lists no trim loops.
    EXPECT_TRUE(owned->IsOuterTrimLoopNatural());
    EXPECT_EQ(owned->GetTrimLoops().IsOkay(), 1000);
    EXPECT_EQ(owned->GetTrimLoops().size(), 0u);
}

// A face on the inverted surface runs its loops the other way, so that it uses each edge as the
// reversed face does, unless asked to share them; flipping a face twice restores it.
TEST_F(SolidFacesTest, InvertedCopyRunsItsLoopsTheOtherWayAndFlippingTwiceRestoresTheFace) {
    CvNlibSolidComponents store;
    AddCube(store);
    unsigned inverted = 0;
    ASSERT_EQ(store.AddInvertedSurfaceFace(0, inverted), 1000);
    EXPECT_EQ(store.GetFace(inverted)->m_surface->GetMinorType(), CvNlibSurfaceMinorInverted);
    ASSERT_EQ(store.GetFace(inverted)->m_loops.size(), 1u);
    const CvNlibSolidLoop& original = *store.GetLoop(store.GetFace(0)->m_loops[0]);
    const CvNlibSolidLoop& copy = *store.GetLoop(store.GetFace(inverted)->m_loops[0]);
    ASSERT_NE(&copy, &original);
    ASSERT_EQ(copy.size(), original.size());
    for (unsigned i = 0; i < copy.size(); ++i) {
        // The copy runs backwards through the original: with four uses, copy[0] mirrors
        // original[3] and copy[3] mirrors original[0], each with its direction negated.
        const CvNlibSolidEdgeUse& mirrored = *original[original.size() - 1 - i];
        EXPECT_EQ(copy[i]->m_index, mirrored.m_index);
        EXPECT_EQ(copy[i]->m_forward, !mirrored.m_forward);
    }
    unsigned sharing = 0;
    // Passing false makes the new face refer to the same loop index instead of a reversed copy.
    ASSERT_EQ(store.AddInvertedSurfaceFace(0, sharing, false), 1000);
    EXPECT_EQ(store.GetFace(sharing)->m_loops[0], store.GetFace(0)->m_loops[0]);

    const CvNlibSolidLoop& loop = *store.GetLoop(store.GetFace(1)->m_loops[0]);
    // Kept across both flips to show that the loop is reversed in place: the same use object moves
    // from position 0 to 3 and back, only its direction changing.
    const CvNlibSolidEdgeUse* first = loop[0];
    const bool forward = first->m_forward;
    ASSERT_EQ(store.FlipFace(1), 1000);
    EXPECT_EQ(store.GetFace(1)->m_surface->GetMinorType(), CvNlibSurfaceMinorInverted);
    EXPECT_EQ(loop[3], first);
    EXPECT_EQ(first->m_forward, !forward);
    ASSERT_EQ(store.FlipFace(1), 1000);
    // The second flip takes the inversion off again rather than wrapping an inverted surface in
    // another.
    EXPECT_EQ(store.GetFace(1)->m_surface->GetMinorType(), CvNlibSurfaceMinorPlane);
    EXPECT_EQ(loop[0], first);
    EXPECT_EQ(first->m_forward, forward);
}

// The uses of the inverted copy take their parameter-space curves along, reversed with them, so
// that the copy's trim loop keeps them.
TEST_F(SolidFacesTest, InvertedCopyKeepsTheParameterSpaceCurvesOfItsLoops) {
    CvNlibSolidComponents store;
    AddPolygonFace(store, {P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
    CvStdVector<unsigned> loops;
    loops.push_back(CopyLoopWithParameterCurves(store, 0, P(0, 0)));
    ASSERT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0, inverted = 0;
    // This surface already belongs to face 0, so the first flag is false, whereas a plane or
    // sphere made with new is passed with true.
    ASSERT_EQ(store.AddNewFace(store.GetFace(0)->m_surface, false, true, loops, 0.1, face), 1000);
    ASSERT_EQ(store.AddInvertedSurfaceFace(face, inverted), 1000);
    CvNlibTrimmedSurface* made = nullptr;
    ASSERT_EQ(store.MakeFace(inverted, made), 1000);
    std::unique_ptr<CvNlibTrimmedSurface> trimmed(made);
    ASSERT_EQ(trimmed->GetTrimLoops().size(), 1u);
    // One use without fitting curves would make this null, so it shows that all four uses came
    // over with theirs.
    EXPECT_NE(trimmed->GetTrimLoops()[0]->GetParameterSpaceLoop(), nullptr);
}

TEST_F(SolidFacesTest, InfiniteFaceIsBoundByItsLoops) {
    CvNlibSolidComponents store;
    const unsigned loop = AddPolygonLoop(store, {P(1, 1, 2), P(3, 1, 2), P(3, 4, 2)});
    auto* plane = new CvNlibPlane;
    ASSERT_EQ(plane->SetPlane(P(0, 0, 2), P(0, 0, 1)), 1000);
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0, finite = 0;
    ASSERT_EQ(store.AddNewFace(plane, true, true, loops, 0.1, face), 1000);
    // A second face on the same loop, whose plane comes from three points, shows that binding also
    // succeeds on a surface that needs no bounding.
    ASSERT_EQ(
        store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, true, loops, 0.1, finite),
        1000);
    ASSERT_EQ(store.BindInfiniteFace(finite), 1000);
    ASSERT_EQ(store.BindInfiniteFace(face), 1000);
    EXPECT_FALSE(store.GetFace(face)->m_surface->IsInfinite());
    minmaxbox box{};
    ASSERT_EQ(store.GetFace(face)->m_surface->GetMinMaxBox(box), 1000);
    // The box may be larger than the triangle but has to cover it, hence inequalities: x from 1 to
    // 3 and y up to 4.
    EXPECT_LE(box.xmin, 1.0);
    EXPECT_GE(box.xmax, 3.0);
    EXPECT_GE(box.ymax, 4.0);

    CvNlibSolidComponents empty;
    auto* unbounded = new CvNlibPlane;
    ASSERT_EQ(unbounded->SetPlane(P(0, 0, 2), P(0, 0, 1)), 1000);
    ASSERT_EQ(empty.AddNewFace(unbounded, true, true, CvStdVector<unsigned>(), 0.1, face), 1000);
    // Without loops there is nothing to take bounds from, so the infinite plane is refused.
    EXPECT_EQ(empty.BindInfiniteFace(face), 1001);
}

TEST_F(SolidFacesTest, SphereFaceIsTurnedSoThatItsLoopKeepsAwayFromTheSeam) {
    CvNlibSolidComponents store;
    // A loop of one edge: the arc of the equator of a sphere of radius 2 across its seam, from
    // -40 to 60 degrees.
    const ArcLoop arc =
        AddArcLoop(store, 2, -40 * std::numbers::pi / 180, 60 * std::numbers::pi / 180);
    const unsigned edge = arc.edge;
    const unsigned loop = arc.loop;
    unsigned face = 0;
    auto* sphere = new CvNlibSphere;
    ASSERT_EQ(sphere->SetSphere(P(0, 0, 0), 2), 1000);
    double before[4] = {};
    ASSERT_EQ(FindSphereLoopBox(sphere, store.GetEdge(edge).curve, before[0], before[1], before[2],
                                before[3]),
              1000);
    // A range across the seam is given unbroken: -40 degrees becomes 320, and the end is 320 + 100
    // = 420, beyond a full turn.
    EXPECT_NEAR(before[0], 320 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(before[1], 420 * std::numbers::pi / 180, 1e-9);
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    ASSERT_EQ(store.AddNewFace(sphere, true, true, loops, 0.01, face), 1000);
    EXPECT_EQ((*store.GetLoop(loop))[0]->m_parameterCurves.size(), 0u);
    // The cast is unchecked; it holds because turning leaves the face on a sphere.
    const auto* turned = static_cast<const CvNlibSphere*>(store.GetFace(face)->m_surface);
    double after[4] = {};
    ASSERT_EQ(FindSphereLoopBox(turned, store.GetEdge(edge).curve, after[0], after[1], after[2],
                                after[3]),
              1000);
    // The loop now lies half a turn from the seam, within [0, 2 pi].
    EXPECT_NEAR(after[0], std::numbers::pi - 50 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(after[1], std::numbers::pi + 50 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(after[2], 0, 1e-9);
    EXPECT_NEAR(after[3], 0, 1e-9);
}

TEST_F(SolidFacesTest, ShortestAngularRange) {
    struct Case {
        std::vector<double> angles;
        double start;
        double end;
    };
    // The range leaves out the widest gap between neighbouring angles on the circle. For 5.5, 0.5
    // and 2 the gaps are 1.5, 3.5 and about 1.28, so it starts after the 3.5 gap at 5.5 and ends
    // at 2 plus a full turn. No angles give an empty range at one degree.
    const Case cases[] = {
        {{}, std::numbers::pi / 180, std::numbers::pi / 180},
        {{0.1, 6.2}, 6.2, 0.1 + 2 * std::numbers::pi},
        {{3, 1, 2}, 1, 3},
        {{5.5, 0.5, 2}, 5.5, 2 + 2 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        CvStdVector<double> angles;
        for (double a : c.angles)
            angles.push_back(a);
        ASSERT_EQ(angles.IsOkay(), 1000);
        // Starting from 0 proves that the function writes both results even for an empty list.
        double start = 0, end = 0;
        FindShortestAngularRange(angles, start, end);
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(end, c.end);
    }
}

} // namespace

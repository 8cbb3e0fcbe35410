#include "cv_test.h"
#include "nlib_matrices.h"
#include "solid_samples.h"
#include "test_point.h"

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceSphereTorus.h"

#include <memory>
#include <numbers>

namespace {

using SolidRepairTest = CvTest;

// A face of two uses (an edge there and an edge back) whose parameter-space curves are the given
// straights, on surface (adopted).
struct TwoUseFace {
    CvNlibSolidComponents store;
    unsigned loop = 0;
    CvNlibGapsMet met;

    TwoUseFace(CvNlibSurface* surface, const CvNlibStraight& first, const CvNlibStraight& second) {
        unsigned v = 0, there = 0, back = 0, face = 0;
        EXPECT_EQ(store.AddVertex(P(0, 0, 5), v), 1000);
        EXPECT_EQ(store.AddVertex(P(1, 0, 5), v), 1000);
        EXPECT_EQ(store.AddStraightEdge(0, 1, 0.1, there), 1000);
        EXPECT_EQ(store.AddStraightEdge(1, 0, 0.1, back), 1000);
        EXPECT_EQ(store.AddLoop(loop), 1000);
        for (const auto& [edge, uv] : {std::pair{there, &first}, std::pair{back, &second}}) {
            CvStdVector<CvNlibCurve*> curves;
            curves.push_back(const_cast<CvNlibStraight*>(uv));
            EXPECT_EQ(curves.IsOkay(), 1000);
            EXPECT_EQ(store.AddLoopEdge(loop, true, edge, true, curves, false), 1000);
        }
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        EXPECT_EQ(loops.IsOkay(), 1000);
        EXPECT_EQ(store.AddNewFace(surface, true, true, loops, 0.1, face), 1000);
    }

    const CvNlibSolidEdgeUse& Use(unsigned i) const { return *(*store.GetLoop(loop))[i]; }
    std::pair<point, point> UseEnds(unsigned i) const {
        point s{}, e{};
        EXPECT_EQ(Use(i).m_parameterCurves[0]->GetEndPoints(s, e), 1000);
        return {s, e};
    }
};

// The NURBS form of a sphere: v = 0 and v = 1 are its poles.
CvNlibSurface* NurbsSphere(stacks* ws) {
    CvNlibSphere sphere;
    EXPECT_EQ(sphere.SetSphere(P(0, 0, 0), 2), 1000);
    surface* nurbs = nullptr;
    EXPECT_EQ(sphere.MakeNurbs(ws, 0.001, nurbs), 1000);
    return new CvNlibSURFACE(nurbs, ws);
}

TEST_F(SolidRepairTest, ParameterCurvesTakeTheRangeOfTheirEdges) {
    struct Case {
        double end;
        bool replaced;
    };
    for (const Case& c : {Case{1.0000005, false}, Case{2, true}}) {
        CvNlibSolidComponents store;
        const ArcLoop arc = AddArcLoop(store, 1, 0, c.end);
        const unsigned loop = arc.loop;
        unsigned face = 0;
        ASSERT_EQ(store.AddLoopEdge(loop, false, arc.startVertex, true), 1000);
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        ASSERT_EQ(loops.IsOkay(), 1000);
        ASSERT_EQ(store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, true, loops,
                                   0.1, face),
                  1000);
        ASSERT_EQ(store.FixUVParameterization(), 1000);
        const CvNlibCurve* uv = (*store.GetLoop(loop))[0]->m_parameterCurves[0];
        EXPECT_EQ(uv != arc.uv, c.replaced);
        double t0 = 0, t1 = 0;
        ASSERT_EQ(uv->GetParameterRange(t0, t1), 1000);
        EXPECT_EQ(t1, c.replaced ? 2.0 : 1.0);
        point start{}, end{};
        ASSERT_EQ(uv->GetEndPoints(start, end), 1000);
        ExpectPointNear(end, P(1, 0));
        // An edge use without its one curve cannot be repaired.
        ASSERT_EQ(store.AddLoopEdge(loop, true, arc.edge, false), 1000);
        EXPECT_EQ(store.FixUVParameterization(), 1001);
    }
}

TEST_F(SolidRepairTest, SmallGapsCloseAndJoinedCurvesStay) {
    CvNlibStack ws;
    struct Case {
        double gap;
        bool moved;
    };
    for (const Case& c : {Case{0, false}, Case{1e-13, false}, Case{1e-8, true}}) {
        TwoUseFace f(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}),
                     CvNlibStraight(P(0.1, 0.1), P(0.5, 0.5 - c.gap)),
                     CvNlibStraight(P(0.5, 0.5), P(0.1, 0.1)));
        ASSERT_EQ(f.store.FixUVHoles(f.met), 1000);
        ASSERT_EQ(f.store.GetLoop(f.loop)->size(), 2u);
        const point end = f.UseEnds(0).second;
        EXPECT_EQ(end.y, c.moved ? 0.5 : 0.5 - c.gap);
    }
}

// A loop kept in model space alone, as on a surface whose parameters are not its NURBS form's,
// has no parameter-space curve to repair: both repairs pass it over.
TEST_F(SolidRepairTest, LoopWithoutParameterCurvesIsLeftAsItIs) {
    CvNlibSolidComponents store;
    unsigned v = 0, there = 0, back = 0, loop = 0, face = 0;
    ASSERT_EQ(store.AddVertex(P(0, 0, 0), v), 1000);
    ASSERT_EQ(store.AddVertex(P(1, 0, 0), v), 1000);
    ASSERT_EQ(store.AddStraightEdge(0, 1, 0.1, there), 1000);
    ASSERT_EQ(store.AddStraightEdge(1, 0, 0.1, back), 1000);
    ASSERT_EQ(store.AddLoop(loop), 1000);
    ASSERT_EQ(store.AddLoopEdge(loop, true, there, true), 1000);
    ASSERT_EQ(store.AddLoopEdge(loop, true, back, true), 1000);
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    ASSERT_EQ(
        store.AddNewFace(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}), true, true, loops, 0.1, face),
        1000);
    CvNlibGapsMet met;
    EXPECT_EQ(store.FixUVHoles(met), 1000);
    EXPECT_EQ(store.FixUVParameterization(), 1000);
    ASSERT_EQ(store.GetLoop(loop)->size(), 2u);
    for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop))
        EXPECT_EQ(use->m_parameterCurves.size(), 0u);
}

TEST_F(SolidRepairTest, HoleAtAPoleIsBridgedAlongThePoleLine) {
    CvNlibStack ws;
    TwoUseFace f(NurbsSphere(ws()), CvNlibStraight(P(0.5, 0.5), P(0.2, 0.99)),
                 CvNlibStraight(P(0.7, 0.99), P(0.5, 0.5)));
    ASSERT_EQ(f.store.FixUVHoles(f.met), 1000);
    ASSERT_EQ(f.store.GetLoop(f.loop)->size(), 3u);
    ExpectPointNear(f.UseEnds(0).second, P(0.2, 1));
    const CvNlibSolidEdgeUse& bridge = f.Use(1);
    EXPECT_FALSE(bridge.m_isEdge);
    EXPECT_EQ(bridge.m_index, 1u);
    EXPECT_TRUE(bridge.m_forward);
    ExpectPointNear(f.UseEnds(1).first, P(0.2, 1));
    ExpectPointNear(f.UseEnds(1).second, P(0.7, 1));
    ExpectPointNear(f.UseEnds(2).first, P(0.7, 1));

    // Each move onto the pole line, about 0.06 on the sphere of radius 2, stays within the face's
    // tolerance (0.1) and is counted; a hole ten times as far from the pole is none of its and
    // stays open, its curves where they were.
    EXPECT_EQ(f.met.count, 1u);
    EXPECT_LT(f.met.farthest, 0.1);
    TwoUseFace far(NurbsSphere(ws()), CvNlibStraight(P(0.5, 0.5), P(0.2, 0.9)),
                   CvNlibStraight(P(0.7, 0.88), P(0.5, 0.5)));
    EXPECT_EQ(far.store.FixUVHoles(far.met), 1001);
    ExpectPointNear(far.UseEnds(0).second, P(0.2, 0.9), 0.0);
    ExpectPointNear(far.UseEnds(1).first, P(0.7, 0.88), 0.0);
    EXPECT_EQ(far.met.count, 0u);

    // The same hole on a plane has no pole to bridge it.
    TwoUseFace flat(PlaneThrough({P(0, 0), P(1, 0), P(0, 1)}),
                    CvNlibStraight(P(0.5, 0.5), P(0.2, 0.99)),
                    CvNlibStraight(P(0.7, 0.98), P(0.5, 0.5)));
    EXPECT_EQ(flat.store.FixUVHoles(flat.met), 1001);
    EXPECT_EQ(flat.store.GetLoop(flat.loop)->size(), 2u);
}

// A gap between two uses' curves whose ends are one point of the surface within the face's
// tolerance (0.1) is closed at its middle, the curves moving no farther on the surface than the
// tolerance, and counted. On the sphere of radius 2, whose u runs round the axis from 0 to 1, a
// gap of 0.002 across the equator's middle is so closed; the same gap across the seam, from
// u = 0.999 to u = 0.001, has its middle half a period away and stays a hole. Where the file
// resolves no finer than the move (0.02), the gap is closed all the same but not counted.
TEST_F(SolidRepairTest, GapsAreMetAtTheirMiddleOnlyWhereTheMiddleIsNear) {
    CvNlibStack ws;
    struct Case {
        const char* name;
        point end, start;
        bool met;
        double resolution;
    };
    for (const Case& c : {Case{"within a period", P(0.499, 0.5), P(0.501, 0.5), true, 0.0},
                          Case{"below resolution", P(0.499, 0.5), P(0.501, 0.5), true, 0.02},
                          Case{"across the seam", P(0.999, 0.5), P(0.001, 0.5), false, 0.0}}) {
        SCOPED_TRACE(c.name);
        TwoUseFace f(NurbsSphere(ws()), CvNlibStraight(P(0.5, 0.2), c.end),
                     CvNlibStraight(c.start, P(0.5, 0.2)));
        f.met.resolution = c.resolution;
        EXPECT_EQ(f.store.FixUVHoles(f.met), c.met ? 1000 : 1001);
        EXPECT_EQ(f.store.GetLoop(f.loop)->size(), 2u);
        EXPECT_EQ(f.met.count, c.met && c.resolution == 0.0 ? 1u : 0u);
        const point end = f.UseEnds(0).second;
        const point start = f.UseEnds(1).first;
        if (c.met && c.resolution > 0.0) {
            ExpectPointNear(end, P(0.5, 0.5));
            ExpectPointNear(start, P(0.5, 0.5));
            EXPECT_EQ(f.met.farthest, 0.0);
        } else if (c.met) {
            ExpectPointNear(end, P(0.5, 0.5));
            ExpectPointNear(start, P(0.5, 0.5));
            EXPECT_NEAR(f.met.widest, 0.002, 1e-12);
            // Each end moves about a thousandth of the way round the equator of radius 2.
            EXPECT_NEAR(f.met.farthest, 2 * 2 * std::numbers::pi * 0.001, 0.003);
        } else {
            ExpectPointNear(end, c.end, 0.0);
            ExpectPointNear(start, c.start, 0.0);
        }
    }
}

// Repairing the loops face by face, as a writer does while it converts, leaves each loop as the
// two passes over the whole store do: the same uses, curve ends and parameter ranges.
TEST_F(SolidRepairTest, FaceByFaceRepairMatchesTheWholeStoreRepair) {
    CvNlibStack ws;
    struct Case {
        const char* name;
        bool sphere;
        // The first curve runs from a to b, the second from c to d.
        point a, b, c, d;
    };
    const Case cases[] = {
        {"closed", false, P(0.1, 0.1), P(0.5, 0.5), P(0.5, 0.5), P(0.1, 0.1)},
        {"tiny gaps at both joints", false, P(0.1, 0.1), P(0.5, 0.5 - 1e-8), P(0.5, 0.5),
         P(0.1 + 1e-8, 0.1)},
        {"hole at a pole", true, P(0.5, 0.5), P(0.2, 0.99), P(0.7, 0.99), P(0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto surface = [&] {
            return c.sphere ? NurbsSphere(ws()) : PlaneThrough({P(0, 0), P(1, 0), P(0, 1)});
        };
        const CvNlibStraight wholeFirst(c.a, c.b), wholeSecond(c.c, c.d);
        const CvNlibStraight faceFirst(c.a, c.b), faceSecond(c.c, c.d);
        TwoUseFace whole(surface(), wholeFirst, wholeSecond);
        TwoUseFace byFace(surface(), faceFirst, faceSecond);
        ASSERT_EQ(whole.store.FixUVHoles(whole.met), 1000);
        ASSERT_EQ(whole.store.FixUVParameterization(), 1000);
        ASSERT_EQ(byFace.store.FixFaceUV(0, byFace.met), 1000);
        const unsigned uses = whole.store.GetLoop(whole.loop)->size();
        ASSERT_EQ(byFace.store.GetLoop(byFace.loop)->size(), uses);
        for (unsigned i = 0; i < uses; ++i) {
            EXPECT_EQ(byFace.Use(i).m_isEdge, whole.Use(i).m_isEdge);
            const auto [wholeStart, wholeEnd] = whole.UseEnds(i);
            const auto [faceStart, faceEnd] = byFace.UseEnds(i);
            ExpectPointNear(faceStart, wholeStart, 0.0);
            ExpectPointNear(faceEnd, wholeEnd, 0.0);
            double w0 = 0, w1 = 0, f0 = 0, f1 = 0;
            ASSERT_EQ(whole.Use(i).m_parameterCurves[0]->GetParameterRange(w0, w1), 1000);
            ASSERT_EQ(byFace.Use(i).m_parameterCurves[0]->GetParameterRange(f0, f1), 1000);
            EXPECT_EQ(f0, w0);
            EXPECT_EQ(f1, w1);
            // Every joint is closed: each curve ends where the next one starts.
            ExpectPointNear(faceEnd, byFace.UseEnds((i + 1) % uses).first, 0.0);
        }
        // A face the store does not hold has nothing to repair.
        EXPECT_EQ(byFace.store.FixFaceUV(1, byFace.met), 1001);
    }
}

} // namespace

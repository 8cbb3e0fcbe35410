// Corner blends: one patch per side that runs along its side and meets its neighbours along
// shared straight sides, sides taken reversed, and the refusal of chains that do not close.
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "meeting_surfaces.h"
#include "test_geometry.h"

#include <cmath>

namespace {

using meetingtest::MeetingTest;
using meetingtest::PointAt;

// Passed to the blend and also used as the bound on the distances measured afterwards.
constexpr double kTolerance = 1e-6;

class CornerBlendTest : public MeetingTest {
public:
    // The base is set up first because the sides are allocated in its context; teardown runs in
    // the opposite order.
    void SetUp() override {
        MeetingTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Clear();
        MeetingTest::TearDown();
    }

    // The triangle (0, 0), (4, 0), (0, 4) in z = 0, counter-clockwise.
    void Reset() {
        // Clearing first lets a test call this repeatedly, each time dropping the sides and
        // patches of the previous round.
        Clear();
        Add(Segment(IwVector3d(0, 0, 0), IwVector3d(4, 0, 0)), 1);
        Add(Segment(IwVector3d(4, 0, 0), IwVector3d(0, 4, 0)), 1);
        Add(Segment(IwVector3d(0, 4, 0), IwVector3d(0, 0, 0)), 1);
    }
    void Clear() {
        DeletePatches();
        // Only the curves are deleted here; the parameter-space curve and surface lists hold
        // nothing but nulls.
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            delete m_curves[i];
        m_curves.RemoveAll();
        m_orientations.RemoveAll();
        m_uvCurves.RemoveAll();
        m_surfaces.RemoveAll();
    }
    void DeletePatches() {
        for (unsigned long i = 0; i < m_patches.GetSize(); ++i)
            delete m_patches[i];
        m_patches.RemoveAll();
    }

    IwCurve* Segment(const IwVector3d& a, const IwVector3d& b) {
        IwBSplineCurve* segment = nullptr;
        EXPECT_EQ(IwBSplineCurve::CreateLineSegment(m_context, 3, a, b, segment), IW_SUCCESS);
        return segment;
    }
    // Appends to all four lists together so that index i describes the same side in each. The
    // nulls stand for a side with no surface next to it. The curve passes to the fixture, which
    // deletes it in Clear.
    void Add(IwCurve* curve, int orientation) {
        m_curves.Add(curve);
        m_orientations.Add(orientation);
        m_uvCurves.Add(nullptr);
        m_surfaces.Add(nullptr);
    }
    long Blend() {
        return IwBSplineSurface::CreateCornerBlend(m_context, m_curves, m_orientations, m_uvCurves,
                                                   m_surfaces, kTolerance, 0.03490658503988659,
                                                   m_patches);
    }

    // Lets the capture-free lambdas below, which receive only the fixture, allocate a replacement
    // curve in the same context.
    const IwContext& Context() const { return m_context; }

    IwTA<IwCurve*> m_curves;
    IwTA<int> m_orientations;
    IwTA<IwCurve*> m_uvCurves;
    IwTA<IwSurface*> m_surfaces;
    IwTA<IwBSplineSurface*> m_patches;
};

TEST_F(CornerBlendTest, EachPatchRunsAlongItsSideAndMeetsItsNeighbours) {
    // The last side reversed: it runs from (0, 0) to (0, 4) and is taken backwards.
    delete m_curves[2];
    // The slot holds a raw pointer, so the old curve is deleted before being overwritten. With
    // orientation -1 the chain still runs from (0, 4) back to (0, 0) and closes.
    m_curves[2] = Segment(IwVector3d(0, 0, 0), IwVector3d(0, 4, 0));
    m_orientations[2] = -1;
    ASSERT_EQ(Blend(), IW_SUCCESS);
    ASSERT_EQ(m_patches.GetSize(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const IwBSplineSurface& patch = *m_patches[i];
        // The modulo closes the ring: patch 2 is compared with patch 0.
        const IwBSplineSurface& next = *m_patches[(i + 1) % 3];
        const IwExtent1d side = m_curves[i]->GetNaturalInterval();
        for (int k = 0; k <= 8; ++k) {
            const double f = k / 8.0;
            // The fraction f follows the chain, not the curve. For the reversed side, f = 0
            // evaluates the curve at its end, (0, 4, 0), which is where side 1 stops.
            const double t = m_orientations[i] == 1 ? side.Evaluate(f) : side.Evaluate(1 - f);
            // The v = 0 edge of a patch is the one that lies along its side.
            const IwVector3d onSide = PointAt(patch, patch.GetNaturalUVDomain().Evaluate(f, 0));
            EXPECT_LE(onSide.DistanceBetween(PointAt(*m_curves[i], t)), kTolerance);
            // The edge u = 1 of this patch must match the edge u = 0 of the next at equal v, so
            // the two agree point by point and not merely as shapes.
            EXPECT_LE(PointAt(patch, patch.GetNaturalUVDomain().Evaluate(1, f))
                          .DistanceBetween(PointAt(next, next.GetNaturalUVDomain().Evaluate(0, f))),
                      kTolerance);
            // Samples the diagonal, because flat borders alone would not show an interior that
            // bulges out of the plane.
            EXPECT_NEAR(PointAt(patch, patch.GetNaturalUVDomain().Evaluate(f, f)).z, 0, 1e-12);
        }
        // All patches face the same way (up, for a counter-clockwise chain).
        IwVector3d normal;
        ASSERT_EQ(patch.EvaluateNormal(patch.GetNaturalUVDomain().Evaluate(0.5, 0.5), 0, 0, normal),
                  IW_SUCCESS);
        EXPECT_NEAR(normal.z, 1, 1e-9);
    }
}

// Every case starts from the valid triangle and spoils one thing, so a refusal can be put down to
// that change.
TEST_F(CornerBlendTest, RefusesChainsThatDoNotClose) {
    struct Case {
        const char* name;
        void (*spoil)(CornerBlendTest&);
    };
    const Case cases[] = {
        {"a gap between sides",
         [](CornerBlendTest& t) {
             // Side 0 ends at (4, 0, 0) and the new side starts 0.01 away, far more than the
             // tolerance of 1e-6.
             delete t.m_curves[1];
             t.m_curves[1] = t.Segment(IwVector3d(4, 0.01, 0), IwVector3d(0, 4, 0));
         }},
        {"an orientation other than 1 or -1", [](CornerBlendTest& t) { t.m_orientations[0] = 0; }},
        {"a side that is not a B-spline",
         [](CornerBlendTest& t) {
             delete t.m_curves[0];
             // The endpoints are unchanged, so the chain still closes and only the kind of curve
             // differs.
             t.m_curves[0] = new (t.Context())
                 kittest::PiecewiseLinear({{IwVector3d(0, 0, 0), IwVector3d(4, 0, 0)}});
         }},
        {"lists of different lengths", [](CornerBlendTest& t) { t.m_surfaces.RemoveAt(0); }},
        {"a single side",
         [](CornerBlendTest& t) {
             // Removing index 1 twice works because the third side moves into that slot after the
             // first pass. All lists end with length 1, so this does not repeat the case of
             // unequal lengths.
             for (int k = 0; k < 2; ++k) {
                 delete t.m_curves[1];
                 t.m_curves.RemoveAt(1);
                 t.m_orientations.RemoveAt(1);
                 t.m_uvCurves.RemoveAt(1);
                 t.m_surfaces.RemoveAt(1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.spoil(*this);
        EXPECT_EQ(Blend(), IW_ERR_GENERAL);
        EXPECT_EQ(m_patches.GetSize(), 0u);
    }
}

TEST_F(CornerBlendTest, FailuresLeaveNoPatches) {
    // The injected status is used up by the next call, so the runs below reach the real
    // allocations.
    nmtlib::FailCall("IwBSplineSurface::CreateCornerBlend", 1, 1234);
    EXPECT_EQ(Blend(), 1234);
    // Taken with the three sides alive and no patches, this is the count each failed run must
    // return to.
    const unsigned long before = m_context.GetObjectCount();
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        const long status = Blend();
        // A run that finishes before reaching the armed allocation has nothing to check here.
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
            EXPECT_EQ(m_patches.GetSize(), 0u);
            EXPECT_EQ(m_context.GetObjectCount(), before);
        }
        // A run that succeeds leaves patches behind; they must go before the next one, or its
        // object count would no longer match.
        DeletePatches();
    });
    // Guards against a loop that never made an allocation fail and so checked nothing.
    EXPECT_GT(failures, 0u);
}

} // namespace

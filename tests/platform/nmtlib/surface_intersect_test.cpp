// Where two surfaces meet: the lines traced by subdivision and marching, their model-space and
// parameter curves describing the same line at the same parameters, and the refusals.
#include "IwFaultInjection.h"
#include "meeting_surfaces.h"

#include <cmath>
#include <functional>

namespace {

using meetingtest::MeetingTest;
using meetingtest::PointAt;

// Both the tolerance given to the intersection and the bound its results are held to.
constexpr double kTolerance = 1e-4;

// Owns the curves an intersection hands out. Entry i of the three lists describes the same line. A
// copy would delete the curves twice, so it is passed by reference only.
struct Lists {
    IwTA<IwCurve*> model;
    IwTA<IwCurve*> onA;
    IwTA<IwCurve*> onB;
    // Runs when a test leaves early as well. As a local of the test it goes before the fixture and
    // its context do.
    ~Lists() {
        for (IwTA<IwCurve*>* list : {&model, &onA, &onB})
            for (unsigned long i = 0; i < list->GetSize(); ++i)
                delete (*list)[i];
    }
};

class SurfaceIntersectTest : public MeetingTest {
protected:
    // Intersects over both whole domains and asks for all three lists; the status goes back as it
    // is, so tests can look for a particular failure.
    long Intersect(const IwSurface& a, const IwSurface& b, Lists& lists) {
        return a.GlobalSurfaceIntersect(m_context, a.GetNaturalUVDomain(), b,
                                        b.GetNaturalUVDomain(), 1, 1, kTolerance, &lists.model,
                                        &lists.onA, &lists.onB);
    }

    // Every line's parameter curves lift onto its model-space curve at the same parameters,
    // and every point lies on where: a model-space distance to the expected meeting.
    void ExpectLines(const IwSurface& a, const IwSurface& b, const Lists& lists,
                     const std::function<double(const IwVector3d&)>& offMeeting) {
        // The loop below indexes all three lists by the model list's size, so a shorter one must
        // stop the check here.
        ASSERT_EQ(lists.onA.GetSize(), lists.model.GetSize());
        ASSERT_EQ(lists.onB.GetSize(), lists.model.GetSize());
        for (unsigned long i = 0; i < lists.model.GetSize(); ++i) {
            // The model curve's interval serves all three curves, since they are meant to share
            // their parameter.
            const IwExtent1d interval = lists.model[i]->GetNaturalInterval();
            for (int k = 0; k <= 20; ++k) {
                const double t = interval.Evaluate(k / 20.0);
                const IwVector3d p = PointAt(*lists.model[i], t);
                // A parameter curve carries u and v in x and y, and these are fed back into the
                // surface.
                const IwVector3d uvA = PointAt(*lists.onA[i], t);
                const IwVector3d uvB = PointAt(*lists.onB[i], t);
                EXPECT_LE(p.DistanceBetween(PointAt(a, IwVector2d(uvA.x, uvA.y))), kTolerance);
                EXPECT_LE(p.DistanceBetween(PointAt(b, IwVector2d(uvB.x, uvB.y))), kTolerance);
                EXPECT_LE(offMeeting(p), kTolerance) << "line " << i << " at " << t;
            }
        }
    }
};

TEST_F(SurfaceIntersectTest, TracesCrossingPlanesCutCylinderAndAxialPlane) {
    const auto xy = Flat({-5, -5, 0.5}, {10, 0, 0}, {0, 10, 0});
    const auto xz = Flat({-5, 0, -5}, {10, 0, 0}, {0, 0, 10});
    const auto cylinder = Cylinder(2, 0, 1);
    // The last member gives a point's distance from the expected meeting, and is 0 exactly on it.
    struct Case {
        const char* name;
        const IwSurface* a;
        const IwSurface* b;
        unsigned long lines;
        std::function<double(const IwVector3d&)> offMeeting;
    };
    // The plane through the axis meets the cylinder at x = 2 and x = -2, hence two lines. Taking
    // the absolute value of x lets one formula serve both.
    const Case cases[] = {
        {"planes crossing along x", xy.get(), xz.get(), 1,
         [](const IwVector3d& p) { return std::hypot(p.y, p.z - 0.5); }},
        {"plane across a cylinder", cylinder.get(), xy.get(), 1,
         [](const IwVector3d& p) { return std::hypot(std::hypot(p.x, p.y) - 2, p.z - 0.5); }},
        {"plane through the axis", cylinder.get(), xz.get(), 2,
         [](const IwVector3d& p) { return std::hypot(std::abs(p.x) - 2, p.y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each case, so the count below belongs to this case alone and its curves
        // are freed before the next.
        Lists lists;
        ASSERT_EQ(Intersect(*c.a, *c.b, lists), IW_SUCCESS);
        EXPECT_EQ(lists.model.GetSize(), c.lines);
        ExpectLines(*c.a, *c.b, lists, c.offMeeting);
    }
}

TEST_F(SurfaceIntersectTest, TheCircleOfACutCylinderIsTracedWhole) {
    const auto cylinder = Cylinder(2, 0, 1);
    const auto xy = Flat({-5, -5, 0.5}, {10, 0, 0}, {0, 10, 0});
    Lists lists;
    ASSERT_EQ(Intersect(*cylinder, *xy, lists), IW_SUCCESS);
    ASSERT_EQ(lists.model.GetSize(), 1u);
    // The expected length is the circumference, 2 pi * 2 = 4 pi or about 12.57, so the parameter
    // has to run by arc length. A circle cut short at the seam or traced twice would miss it.
    EXPECT_NEAR(lists.model[0]->GetNaturalInterval().GetMax() -
                    lists.model[0]->GetNaturalInterval().GetMin(),
                4 * std::acos(-1.0), 1e-3);
}

TEST_F(SurfaceIntersectTest, SurfacesThatDoNotMeetGiveNoLines) {
    const auto low = Flat({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const auto high = Flat({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    // Stands upright at x = 2 and passes through the height of the low patch, which ends at x = 1.
    // The unbounded planes would cross, the patches do not.
    const auto beside = Flat({2, 0, -1}, {0, 1, 0}, {0, 0, 2});
    for (const IwSurface* other : {high.get(), beside.get()}) {
        Lists lists;
        // Finding nothing is a success with empty lists, not an error.
        ASSERT_EQ(Intersect(*low, *other, lists), IW_SUCCESS);
        EXPECT_EQ(lists.model.GetSize(), 0u);
        EXPECT_EQ(lists.onA.GetSize(), 0u);
    }
}

TEST_F(SurfaceIntersectTest, FillsOnlyTheListsAskedFor) {
    const auto xy = Flat({-5, -5, 0.5}, {10, 0, 0}, {0, 10, 0});
    const auto xz = Flat({-5, 0, -5}, {10, 0, 0}, {0, 0, 10});
    Lists lists;
    // The two flags choose the parameter curves on each surface: with 1 and 0 the second list
    // stays empty although it is passed in. The model list is left out by a null pointer.
    ASSERT_EQ(xy->GlobalSurfaceIntersect(m_context, xy->GetNaturalUVDomain(), *xz,
                                         xz->GetNaturalUVDomain(), 1, 0, kTolerance, nullptr,
                                         &lists.onA, &lists.onB),
              IW_SUCCESS);
    EXPECT_EQ(lists.onA.GetSize(), 1u);
    EXPECT_EQ(lists.onB.GetSize(), 0u);
    EXPECT_EQ(lists.model.GetSize(), 0u);
}

TEST_F(SurfaceIntersectTest, RefusesBadInputAndLeavesListsAloneOnFailure) {
    const auto xy = Flat({-5, -5, 0.5}, {10, 0, 0}, {0, 10, 0});
    const auto xz = Flat({-5, 0, -5}, {10, 0, 0}, {0, 0, 10});
    Lists lists;
    // A tolerance of 0 is refused; the next call is refused for a domain whose minimum lies above
    // its maximum.
    EXPECT_EQ(xy->GlobalSurfaceIntersect(m_context, xy->GetNaturalUVDomain(), *xz,
                                         xz->GetNaturalUVDomain(), 1, 1, 0.0, &lists.model,
                                         &lists.onA, &lists.onB),
              IW_ERR_GENERAL);
    EXPECT_EQ(xy->GlobalSurfaceIntersect(m_context, IwExtent2d(IwVector2d(1, 1), IwVector2d(0, 0)),
                                         *xz, xz->GetNaturalUVDomain(), 1, 1, kTolerance,
                                         &lists.model, &lists.onA, &lists.onB),
              IW_ERR_GENERAL);
    // The fifth evaluation fails, so the error arises once work is under way and has to come
    // through unchanged.
    nmtlib::FailCall("IwSurface::Evaluate", 5, 1234);
    EXPECT_EQ(Intersect(*xy, *xz, lists), 1234);
    // Keeps the injected failure out of the allocation runs that follow.
    nmtlib::ClearFailures();
    // The planes may already count as objects, so failed runs are compared with this number and
    // not with 0.
    const unsigned long before = m_context.GetObjectCount();
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        // Separate lists for each run, freed at its end. In a run that succeeds this destroys the
        // curves; in a failed one the lists must be empty.
        Lists failing;
        const long status = Intersect(*xy, *xz, failing);
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY) << "allocation " << n;
            EXPECT_EQ(failing.model.GetSize() + failing.onA.GetSize() + failing.onB.GetSize(), 0u);
            EXPECT_EQ(m_context.GetObjectCount(), before) << "allocation " << n;
        }
    });
    // Without this the test would pass even if no allocation had ever failed and the checks inside
    // had never run.
    EXPECT_GT(failures, 0u);
    // The refused calls and the failed evaluation were all given these lists, and none may have
    // added to them.
    EXPECT_EQ(lists.model.GetSize(), 0u);
}

} // namespace

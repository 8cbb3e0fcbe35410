// The surface wrapper's set-up from another wrapper, its continuity checks and the queries the
// trim loops make of it.

#include "alloc_failure_expect.h"
#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvTSLibSurface.h"

#include "IwBSplineCurve.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

// Exercises the wrapper that the trimming code puts around a kit surface: set-up from a surface or
// from another wrapper, the list of poles, and the queries on distance, closedness, trimming and
// used width. A wrapper has to be set up before its poles or distances can be asked for, and
// several tests check what happens when it is not. The wrappers work through a trimming context
// that carries the kit context, the logger and the tolerances. The expected numbers come from
// simple cones and flat strips.
class SurfaceWrapperTest : public KitTest {
protected:
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-6};
};

TEST_F(SurfaceWrapperTest, ContinuityDecidesBetweenSetUpNoteAndFailure) {
    // G1 is enough for a silent set-up, C0 still succeeds but leaves a note and raises the C0
    // flag, and a broken surface fails with 1001 and no note.
    struct Case {
        IwContinuityType continuity;
        long status;
        bool c0;
        Calls calls;
    };
    const Case cases[] = {
        {IW_CONT_C2, 1000, false, {}},
        {IW_CONT_G1, 1000, false, {}},
        {IW_CONT_C0, 1000, true, {"0 Surface fails C1/G1 continuity check"}},
        {IW_CONT_BROKEN, 1001, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.continuity);
        // The logger belongs to the fixture, so notes from the case before would otherwise be
        // compared too.
        logger.calls.clear();
        auto* cone = new (context) AnalyticCone;
        cone->continuity = c.continuity;
        CvTSLibSurface surface(trimming);
        EXPECT_EQ(surface.SetupSurface(cone), c.status);
        // A surface whose pieces do not meet is taken, but the wrapper is not set up.
        EXPECT_EQ(surface.GetSurface(), cone);
        EXPECT_EQ(surface.IsSurfaceNoBetterThanC0Continuous(), c.c0);
        EXPECT_EQ(logger.calls, c.calls);
        double distance = 0.0;
        // This query tells whether the wrapper is set up: it answers 1005 when it is not, even
        // though GetSurface already returns the cone.
        EXPECT_EQ(surface.FindDistanceToSingularity({0, 0, 0}, distance),
                  c.status == 1000 ? 1000 : 1005);
    }
}

TEST_F(SurfaceWrapperTest, CopySetUpTakesACopyAndAppendsThePoles) {
    CvTSLibSurface cone(trimming);
    ASSERT_EQ(cone.SetupSurface(ConeTip(context)), 1000);
    ASSERT_EQ(cone.NoteSingularity({1, 0}, {1, 1}), 1000);

    // Declared before the wrapper that uses it, so it is destroyed after that wrapper and its
    // surface.
    IwContext other(1000, 200, 200, 200);
    CvTSLibContext otherTrimming(other, logger, 0.01, 1e-6);
    CvTSLibSurface copy(otherTrimming);
    // The first set-up gives the target a pole of its own, which shows that the second one adds to
    // the list and does not clear it.
    ASSERT_EQ(copy.SetupSurface(ConeTip(other)), 1000);
    ASSERT_EQ(copy.SetupSurface(cone), 1000);

    EXPECT_NE(copy.GetSurface(), cone.GetSurface());
    // The copied surface is made in the target's context, not in the context of the wrapper it
    // comes from.
    EXPECT_EQ(&copy.GetSurface()->GetContext(), &other);
    // One of the cone's poles was noted after its set-up, but in the copy it does not count as
    // found late.
    EXPECT_FALSE(copy.WereLateSingularitiesFound());
    // Its own pole, then the cone's two.
    const std::vector<CvSingularity> poles(copy.BeginSingularities(), copy.EndSingularities());
    ASSERT_EQ(poles.size(), 3u);
    // The pole noted from (1, 0) to (1, 1) keeps u fixed, so it is stored as a U pole at value 1.
    EXPECT_EQ(poles[2].type, IW_SP_U);
    EXPECT_EQ(poles[2].value, 1.0);

    // Copying itself doubles its poles.
    ASSERT_EQ(copy.SetupSurface(copy), 1000);
    EXPECT_EQ(copy.EndSingularities() - copy.BeginSingularities(), 6);
}

TEST_F(SurfaceWrapperTest, CopySetUpNeedsASetUpWrapper) {
    CvTSLibSurface empty(trimming);
    CvTSLibSurface surface(trimming);
    IwSurface* cone = ConeTip(context);
    ASSERT_EQ(surface.SetupSurface(cone), 1000);
    EXPECT_EQ(surface.SetupSurface(empty), 1005);
    EXPECT_TRUE(Reported(1005));
    // A refused copy leaves the target with the surface it had before.
    EXPECT_EQ(surface.GetSurface(), cone);
}

TEST_F(SurfaceWrapperTest, PolesCannotBeReadBeforeSetUp) {
    CvTSLibSurface surface(trimming);
    // The death test makes the call in a child process, so the abort does not end the test run.
    EXPECT_DEATH(surface.BeginSingularities(), "");
}

TEST_F(SurfaceWrapperTest, ClosednessFollowsTheKit) {
    CvTSLibSurface cone(trimming);
    ASSERT_EQ(cone.SetupSurface(new (context) AnalyticCone), 1000);
    // Being closed in one direction is enough: the cone closes in v but not in u.
    EXPECT_TRUE(cone.IsClosed());
    EXPECT_FALSE(cone.IsClosedU());
    EXPECT_TRUE(cone.IsClosedV());

    CvTSLibSurface strip(trimming);
    ASSERT_EQ(strip.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
    EXPECT_FALSE(strip.IsClosed());
    EXPECT_TRUE(strip.IsBSplineSurface());
}

TEST_F(SurfaceWrapperTest, DistanceOnSurfaceSumsSevenChords) {
    CvTSLibSurface strip(trimming);
    // x = 10 u / 3 and y = v.
    ASSERT_EQ(strip.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
    double distance = -1.0;
    // The strip is flat and the path straight, so the chords add up exactly: 10 in x and 1 in y
    // give sqrt(100 + 1).
    ASSERT_EQ(strip.FindDistanceOnSurface({0, 0}, {3, 1}, distance), 1000);
    EXPECT_NEAR(distance, std::sqrt(101.0), 1e-12);

    // On the cone a straight UV path at u = 1 follows the circle, so the chords fall short of
    // the arc.
    CvTSLibSurface cone(trimming);
    ASSERT_EQ(cone.SetupSurface(new (context) AnalyticCone), 1000);
    ASSERT_EQ(cone.FindDistanceOnSurface({1, 0}, {1, M_PI}, distance), 1000);
    // Half a circle of radius 1 in seven chords: each spans pi / 7 and is 2 sin(pi / 14) long,
    // about 3.115 in all against an arc of 3.142.
    EXPECT_NEAR(distance, 14 * std::sin(M_PI / 14), 1e-12);

    // A failure forced partway through the sum has to come back as its own status, and distance
    // keeps its -1 because it is written only on success.
    nmtlib::FailCall("IwSurface::Evaluate", 3, 1001);
    distance = -1.0;
    EXPECT_EQ(strip.FindDistanceOnSurface({0, 0}, {3, 1}, distance), 1001);
    EXPECT_EQ(distance, -1.0);
}

TEST_F(SurfaceWrapperTest, TrimKeepsThePartOfTheBoxInsideTheDomain) {
    CvTSLibSurface strip(trimming);
    ASSERT_EQ(strip.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
    // The strip covers u in [0, 3] and v in [0, 1], so the box is cut only at its lower v, from -5
    // to 0.
    ASSERT_EQ(strip.Trim({IwVector2d(1, -5), IwVector2d(2, 0.5)}), 1000);
    const IwExtent2d domain = strip.GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin().x, 1.0);
    EXPECT_EQ(domain.GetMin().y, 0.0);
    EXPECT_EQ(domain.GetMax().x, 2.0);
    EXPECT_EQ(domain.GetMax().y, 0.5);
    // A box beside the domain has nothing to keep.
    EXPECT_NE(strip.Trim({IwVector2d(5, 5), IwVector2d(6, 6)}), 1000);
}

TEST_F(SurfaceWrapperTest, IsoParametricCurveRunsAlongTheLine) {
    CvTSLibSurface strip(trimming);
    ASSERT_EQ(strip.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
    IwBSplineCurve* curve = nullptr;
    ASSERT_EQ(strip.CreateIsoParametricCurve(IW_SP_V, 0.5, curve), 1000);
    IwVector3d start;
    ASSERT_EQ(curve->EvaluatePoint(curve->GetNaturalInterval().GetMin(), start), 1000);
    // Fixing v at 0.5 leaves u to run, so the curve starts at u = 0, where x is 0 and y is 0.5.
    EXPECT_LE(start.DistanceBetween({0, 0.5, 0}), 1e-12);
    // The curve is handed over to the caller, who has to delete it.
    delete curve;
}

TEST_F(SurfaceWrapperTest, UsedWidthShrinksTheToleranceForANarrowUsedPart) {
    struct Case {
        IwExtent2d used;
        long status;
        Calls calls;
    };
    const Case cases[] = {
        {{IwVector2d(0, 0), IwVector2d(3, 1)}, 1000, {}},
        {{IwVector2d(0, 0), IwVector2d(3, 0.1)},
         1000,
         {"0 Used surface width of 0.5 is narrow relative to tolerance of 0.1",
          "1 Shrinking 3D tolerance from 0.1 to 0.0294118 for this trimmed surface"}},
        // An empty box has no width.
        {IwExtent2d(), 1001, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used.GetMax().y);
        logger.calls.clear();
        // The check changes the tolerance in the context itself, so each case needs a fresh one
        // starting at 0.1.
        CvTSLibContext wide(context, logger, 0.1, 1e-6);
        CvTSLibSurface strip(wide);
        // 5 wide over v in [0, 1], 4 + 2 knots.
        ASSERT_EQ(strip.SetupSurface(Strip(context, 5.0, 4, 2)), 1000);
        EXPECT_EQ(strip.CheckSurfaceWidthUsed(c.used), c.status);
        EXPECT_EQ(logger.calls, c.calls);
        EXPECT_DOUBLE_EQ(wide.GetTolerance3d(), c.calls.empty() ? 0.1 : 0.5 / 17);
    }
    EXPECT_TRUE(Reported(1001));
}

TEST_F(SurfaceWrapperTest, PoleNotedWithoutMemoryGives1002AndNoRecord) {
    const unsigned failures = ExpectEachAllocationFailureReported([&](unsigned n) {
        CvTSLibSurface strip(trimming);
        EXPECT_EQ(strip.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
        // Armed only after set-up, so the failure falls on an allocation made while noting the
        // pole.
        AllocationFailure::FailNth(n);
        const long status = strip.NoteSingularity({1, 0}, {1, 1});
        // A strip starts without poles, so the count is 1 after success and 0 after failure; a
        // pole that was only half recorded would show here.
        EXPECT_EQ(strip.EndSingularities() - strip.BeginSingularities(), status == 1000 ? 1 : 0);
        return status;
    });
    // Without at least one failure the checks above would have proved nothing about running out of
    // memory.
    EXPECT_GT(failures, 0u);
}

} // namespace

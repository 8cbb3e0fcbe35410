// The surface wrapper that trimming starts from: poles found at set-up, the width test against
// the 3D tolerance, invalid surfaces, the plane test and poles noted late.

#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvTSLibSurface.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

// The fixture shares one recording logger and one trimming context across a test. Set-up writes
// its messages to the logger and may lower the context's 3D tolerance, so a test that needs
// several set-ups to be independent makes its own context and clears the recorded calls.
class SurfaceAnalysisTest : public KitTest {
protected:
    // Must stay declared before trimming, whose initializer takes a reference to it.
    sx::test::RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-6};

    // Copies the poles out of the wrapper, so a test can count and index them as a vector and
    // later calls on the surface do not disturb them.
    static std::vector<CvSingularity> Poles(const CvTSLibSurface& surface) {
        return {surface.BeginSingularities(), surface.EndSingularities()};
    }
};

TEST_F(SurfaceAnalysisTest, ConeTipGivesOnePoleAndOneMessage) {
    CvTSLibSurface surface(trimming);
    ASSERT_EQ(surface.SetupSurface(ConeTip(context)), 1000);
    // The whole boundary u = 0 collapses to the tip, so the pole has type U, the fixed value 0 and
    // the full v range [0, 1].
    const std::vector<CvSingularity> poles = Poles(surface);
    ASSERT_EQ(poles.size(), 1u);
    EXPECT_EQ(poles[0].type, IW_SP_U);
    EXPECT_EQ(poles[0].value, 0.0);
    EXPECT_EQ(poles[0].range.GetMin(), 0.0);
    EXPECT_EQ(poles[0].range.GetMax(), 1.0);
    EXPECT_LE(poles[0].point.DistanceBetween({0, 0, 1}), 1e-12);
    EXPECT_EQ(logger.calls, Calls{"0 Singularity found at u = 0, v = [0, 1], width = 0"});
    // Finding a pole leaves the 3D tolerance as it was; only a narrow surface shrinks it.
    EXPECT_EQ(trimming.GetTolerance3d(), 0.01);
    EXPECT_FALSE(surface.IsSurfaceNoBetterThanC0Continuous());

    // The tip lies at (0, 0, 1), so the point (0, 0, 4) is 4 - 1 = 3 away from it.
    double distance = 0.0;
    ASSERT_EQ(surface.FindDistanceToSingularity({0, 0, 4}, distance), 1000);
    EXPECT_NEAR(distance, 3.0, 1e-12);
}

TEST_F(SurfaceAnalysisTest, TwoCollapsedRunsOnOneBoundaryGiveTwoPoles) {
    // Along u = 0 the first and last spans stay at one point each; the middle one moves. Degree 1
    // breaks the tangent at the knots, which set-up notes.
    const std::vector<IwVector3d> net = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0},
                                         {0, 3, 2}, {1, 3, 2}, {2, 3, 2}, {3, 3, 2}};
    // The net is 2 points along u by 4 along v with v running fastest, so its first four points
    // are the row u = 0. That row stays at (0, 0, 0) for v in [0, 1], moves over [1, 2] and stays
    // at (1, 0, 0) for v in [2, 3].
    CvTSLibSurface surface(trimming);
    ASSERT_EQ(surface.SetupSurface(BSplineSurface(context, 1, 1, 2, 4, net)), 1000);
    const std::vector<CvSingularity> poles = Poles(surface);
    ASSERT_EQ(poles.size(), 2u);
    // Pole k covers v from 2k to 2k + 1 and sits at x = k, which gives [0, 1] at the origin and
    // [2, 3] at (1, 0, 0). The two runs must not be merged into one pole over [0, 3].
    for (unsigned k = 0; k < 2; ++k) {
        EXPECT_EQ(poles[k].type, IW_SP_U);
        EXPECT_EQ(poles[k].value, 0.0);
        EXPECT_EQ(poles[k].range.GetMin(), 2.0 * k);
        EXPECT_EQ(poles[k].range.GetMax(), 2.0 * k + 1.0);
        EXPECT_LE(poles[k].point.DistanceBetween({double(k), 0, 0}), 1e-12);
    }
    EXPECT_TRUE(surface.IsSurfaceNoBetterThanC0Continuous());
    // The order counts: the continuity message comes first, then the poles by rising v. The outer
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(logger.calls, (Calls{"0 Surface fails C1/G1 continuity check",
                                   "0 Singularity found at u = 0, v = [0, 1], width = 0",
                                   "0 Singularity found at u = 0, v = [2, 3], width = 0"}));
}

// A surface of another type is still accepted by set-up; it just goes without the pole search, and
// the later queries give their "nothing found" answers with status 1000.
TEST_F(SurfaceAnalysisTest, SurfaceThatIsNotABSplineGetsNoPolesAndNoPlane) {
    CvTSLibSurface surface(trimming);
    ASSERT_EQ(surface.SetupSurface(new (context) AnalyticCone), 1000);
    EXPECT_TRUE(Poles(surface).empty());
    EXPECT_TRUE(logger.calls.empty());
    EXPECT_FALSE(surface.IsBSplineSurface());

    double distance = 0.0;
    ASSERT_EQ(surface.FindDistanceToSingularity({0, 0, 0}, distance), 1000);
    // With no poles to measure to, the distance comes back as this huge value rather than as an
    // error, so callers that compare it with a tolerance see "far away".
    EXPECT_EQ(distance, 1e51);

    // The flag starts true and the plane starts at an odd origin, so the checks show that
    // FindPlane writes the flag but leaves the plane alone for such a surface.
    bool isPlanar = true;
    CvPlane plane{{7, 7, 7}, {0, 0, 1}};
    ASSERT_EQ(surface.FindPlane(isPlanar, plane), 1000);
    EXPECT_FALSE(isPlanar);
    EXPECT_EQ(plane.origin.x, 7.0);
}

// A surface counts as narrow when its width is below (uKnots + vKnots + 11) times the 3D
// tolerance, and the tolerance then becomes the width divided by that sum. The last two cases stay
// unchanged: 15 x 0.03 = 0.45 is below 0.5, and 19 x 0.1 = 1.9 is below 5.
TEST_F(SurfaceAnalysisTest, NarrowSurfacesShrinkTheToleranceByTheirKnotCount) {
    struct Case {
        double width;
        int uKnots;
        int vKnots;
        double tolerance;
        Calls calls;
        double after;
    };
    const Case cases[] = {
        // 0.5 < (4 + 4 + 11) x 0.1
        {0.5,
         4,
         4,
         0.1,
         {"0 Surface width of 0.5 is narrow relative to tolerance of 0.1",
          "1 Shrinking 3D tolerance from 0.1 to 0.0263158 for this trimmed surface"},
         0.5 / 19},
        // 0.5 < (4 + 2 + 11) x 0.03, but not (2 + 2 + 11) x 0.03
        {0.5,
         4,
         2,
         0.03,
         {"0 Surface width of 0.5 is narrow relative to tolerance of 0.03",
          "1 Shrinking 3D tolerance from 0.03 to 0.0294118 for this trimmed surface"},
         0.5 / 17},
        {0.5, 2, 2, 0.03, {}, 0.03},
        {5.0, 4, 4, 0.1, {}, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.uKnots + c.vKnots);
        logger.calls.clear();
        // Each case needs its own context, because set-up writes the shrunken tolerance back into
        // it and the next case would start from that value.
        CvTSLibContext narrow(context, logger, c.tolerance, 1e-6);
        CvTSLibSurface surface(narrow);
        ASSERT_EQ(surface.SetupSurface(Strip(context, c.width, c.uKnots, c.vKnots)), 1000);
        EXPECT_EQ(logger.calls, c.calls);
        // Checked to full precision here, since the message text rounds the new tolerance to six
        // digits.
        EXPECT_DOUBLE_EQ(narrow.GetTolerance3d(), c.after);
        EXPECT_TRUE(Poles(surface).empty());
    }
}

TEST_F(SurfaceAnalysisTest, FailingShrinkMessageLeavesTheToleranceUnchanged) {
    CvTSLibContext narrow(context, logger, 0.1, 1e-6);
    CvTSLibSurface surface(narrow);
    // The second message is the one that announces the shrink. Its failure is returned as it is,
    // and the tolerance may change only after that message has gone through.
    logger.FailCall(2, 1001);
    EXPECT_EQ(surface.SetupSurface(Strip(context, 0.5, 4, 4)), 1001);
    EXPECT_EQ(logger.calls.size(), 2u);
    EXPECT_EQ(narrow.GetTolerance3d(), 0.1);
}

TEST_F(SurfaceAnalysisTest, InvalidSurfaceGives1007AndTheWrapperKeepsItsState) {
    CvTSLibSurface surface(trimming);
    IwSurface* cone = ConeTip(context);
    ASSERT_EQ(surface.SetupSurface(cone), 1000);
    auto* invalid = new (context) AnalyticCone;
    // The same type without this flag is accepted by set-up, so the 1007 comes from the flag and
    // not from the surface type.
    invalid->poison = true;
    EXPECT_EQ(surface.SetupSurface(invalid), 1007);
    // The earlier cone and its pole must survive the refusal, so set-up may replace its state only
    // once the new surface has proved valid.
    EXPECT_EQ(surface.GetSurface(), cone);
    EXPECT_EQ(Poles(surface).size(), 1u);
    // The refused surface was not taken over, so the test still has to free it.
    delete invalid;
}

TEST_F(SurfaceAnalysisTest, FindPlaneFindsTiltedPlanesAndRejectsABentOne) {
    struct Tilt {
        IwVector3d origin;
        IwVector3d e1;
        IwVector3d e2;
    };
    // The first two pairs of directions are neither unit length nor at right angles, so the plane
    // cannot be had by assuming an orthonormal net.
    const Tilt tilts[] = {
        {{1, 2, 3}, {1, 1, 0}, {0, 1, 1}},
        {{-4, 0.5, 9}, {0.2, -1, 0.7}, {1, 0.3, -0.4}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Tilt& t : tilts) {
        SCOPED_TRACE(t.e1.x);
        IwVector3d expected = t.e1.Cross(t.e2);
        ASSERT_EQ(expected.Unitize(), 1000);
        for (double bend : {0.0, 10.0 * trimming.GetTolerance3d()}) {
            SCOPED_TRACE(bend);
            std::vector<IwVector3d> net;
            // Uneven steps keep the net from being a regular grid. Both lists start at 0, which
            // makes net[0] the origin that the plane is expected to report.
            const double a[3] = {0, 0.7, 2};
            const double b[3] = {0, 1.3, 3};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    net.push_back(t.origin + t.e1 * a[i] + t.e2 * b[j]);
            // Index 4 is the middle point of the 3 x 3 net. It moves along the normal by 0 or by
            // 10 x 0.01 = 0.1, while the boundary stays in the plane.
            net[4] += expected * bend;
            CvTSLibSurface surface(trimming);
            ASSERT_EQ(surface.SetupSurface(BSplineSurface(context, 2, 2, 3, 3, net)), 1000);

            bool isPlanar = false;
            CvPlane plane;
            ASSERT_EQ(surface.FindPlane(isPlanar, plane), 1000);
            EXPECT_EQ(isPlanar, bend == 0.0);
            // Origin and normal are filled in for the bent net too, so isPlanar alone tells
            // whether the plane fits.
            EXPECT_LE(plane.origin.DistanceBetween(t.origin), 1e-12);
            // The plane's normal is the surface's own side (e1 x e2 for this net).
            EXPECT_NEAR(plane.normal.Dot(expected), 1.0, bend == 0.0 ? 1e-12 : 1e-2);
        }
    }
}

TEST_F(SurfaceAnalysisTest, NoteSingularityNeedsAnIsoLineSegment) {
    struct Case {
        IwVector2d a;
        IwVector2d b;
        long status;
        bool late;
        IwSurfParamType type;
        double value;
        double lo;
        double hi;
    };
    // The parameter tolerance of the context below. In the first case u differs by 5e-4, which is
    // within it, so the segment counts as fixed u. The value is then exactly the first point's u,
    // 2, and not a mean.
    const double t = 1e-3;
    const Case cases[] = {
        // Along v at fixed u, the range ordered.
        {{2, 0.4}, {2 + t / 2, 0.1}, 1000, true, IW_SP_U, 2, 0.1, 0.4},
        // Along u at fixed v.
        {{1, 0.5}, {3, 0.5}, 1000, true, IW_SP_V, 0.5, 1, 3},
        // Apart in both, or in neither.
        {{1, 0.2}, {3, 0.5}, 1001, false, IW_SP_U, 0, 0, 0},
        {{1, 0.2}, {1 + t / 2, 0.2 - t / 2}, 1001, false, IW_SP_U, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.x + c.b.y);
        CvTSLibContext strip(context, logger, 0.01, t);
        CvTSLibSurface surface(strip);
        ASSERT_EQ(surface.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
        logger.calls.clear();
        EXPECT_EQ(surface.NoteSingularity(c.a, c.b), c.status);
        EXPECT_EQ(surface.WereLateSingularitiesFound(), c.late);
        const std::vector<CvSingularity> poles = Poles(surface);
        ASSERT_EQ(poles.size(), c.status == 1000 ? 1u : 0u);
        EXPECT_EQ(logger.calls.size(), poles.size());
        // A refused segment leaves no pole to compare; the zeros in its row are only fillers.
        if (poles.empty())
            continue;
        EXPECT_EQ(poles[0].type, c.type);
        EXPECT_EQ(poles[0].value, c.value);
        EXPECT_EQ(poles[0].range.GetMin(), c.lo);
        EXPECT_EQ(poles[0].range.GetMax(), c.hi);
    }
}

// The flag is raised before the message is logged and the pole is added after it, so a failing
// message leaves the flag set without a pole. A segment that is no iso line is refused earlier and
// leaves the flag clear.
TEST_F(SurfaceAnalysisTest, LateFlagStaysSetWhenNotingFails) {
    CvTSLibSurface surface(trimming);
    ASSERT_EQ(surface.SetupSurface(Strip(context, 1.0, 4, 2)), 1000);
    logger.FailCall(1, 1001);
    EXPECT_EQ(surface.NoteSingularity({1, 0}, {1, 1}), 1001);
    EXPECT_TRUE(surface.WereLateSingularitiesFound());
    EXPECT_TRUE(Poles(surface).empty());
}

// Too few or collinear points are not an error: the status is 1000 even for an empty set, and only
// the flag tells whether a normal exists.
TEST(FindPointSetNormal, NeedsThreePointsThatAreNotCollinear) {
    struct Case {
        std::vector<IwVector3d> points;
        bool found;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false},
        {{{0, 0, 0}, {1, 0, 0}}, false},
        {{}, false},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, true},
        // Five or more: the tries step on past points collinear with the first.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 3}, {5, 0, 0}, {3, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        IwTA<IwVector3d> points;
        for (const IwVector3d& p : c.points)
            points.Add(p);
        IwVector3d normal;
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails.
        bool found = !c.found;
        ASSERT_EQ(FindPointSetNormal(points, normal, found), 1000);
        EXPECT_EQ(found, c.found);
        if (found) {
            // Both sets that have a normal lie in the plane y = 0. Its sign depends on which
            // points are picked, so either direction along y passes.
            EXPECT_NEAR(std::fabs(normal.Dot({0, 1, 0})), 1.0, 1e-12);
        }
    }
}

} // namespace

// Intersection removal of the parameter-space loop: overshooting corners snipped, lobes cut
// away, hourglasses refused, and long curves left untested.

#include "kit_test.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"

#include "IwBSplineCurve.h"

#include <string>
#include <vector>

namespace {

using namespace sx::test;

// Builds parameter-space loops from hand-made polylines on one surface patch and checks the
// status, the curves that remain and the messages logged. SetUp gives the surface its geometry
// first, since each loop is built against it. A test then fills a loop through SetupTrimLoop,
// calls RemoveIntersectionsFromCurves or CleanUp, and reads the outcome back through GetCurves and
// the logger. The logger is shared by all loops of a test, so a test that runs several cases
// clears it before each one.
class TrimLoopIntersectionsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a surface
        // that was not set up.
        ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    }

    // A loop of one curve through points.
    void SetupOneCurve(CvTSLibTrimLoop2d& loop, const std::vector<IwVector3d>& points) {
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(CurveThrough(context, 1, points));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    }

    // The order of these three members matters: trimming is built from logger and surface from
    // trimming, and members are initialised in the order of their declaration and destroyed in
    // reverse.
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-4};
    CvTSLibSurface surface{trimming};
};

// The points of the bottom side from (0.2, 0.2) to (0.81, 0.2), overshooting the right side.
std::vector<IwVector3d> BottomSide(unsigned points) {
    std::vector<IwVector3d> side;
    // Dividing by points - 1 puts the last point at x = 0.2 + 0.61 = 0.81, so points must be at
    // least 2; a single point would give 0 / 0. The number of points changes, the line they lie on
    // does not.
    for (unsigned i = 0; i < points; ++i)
        side.emplace_back(0.2 + 0.61 * i / (points - 1), 0.2, 0);
    return side;
}

// The bottom side runs 0.01 past x = 0.8 and the right side starts 0.01 below y = 0.2, so they
// cross at (0.8, 0.2). Both are 0.61 long, which gives the parameters in the message: 0.6 / 0.61 =
// 0.983607 on the bottom side and 0.01 / 0.61 = 0.0163934 on the right one.
TEST_F(TrimLoopIntersectionsTest, OvershootingCornerIsSnippedUnlessACurveIsLong) {
    struct Case {
        unsigned bottomPoints;
        Calls messages;
    };
    // The same crossing is there in each case. With 50 points it is still snipped; with 51 the
    // call succeeds without a message and leaves it in place.
    const std::vector<Case> cases = {
        {2,
         {"1 Snipping loop from segment 0, parameter 0.983607 to segment 1, parameter "
          "0.0163934"}},
        {50,
         {"1 Snipping loop from segment 0, parameter 0.983607 to segment 1, parameter "
          "0.0163934"}},
        {51, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottomPoints);
        logger.calls.clear();
        CvTSLibTrimLoop2d loop(trimming, &surface);
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(CurveThrough(context, 1, BottomSide(c.bottomPoints)));
        curves.push_back(CurveThrough(context, 1, {{0.8, 0.19, 0}, {0.8, 0.8, 0}}));
        curves.push_back(CurveThrough(context, 1, {{0.8, 0.8, 0}, {0.2, 0.8, 0}}));
        curves.push_back(CurveThrough(context, 1, {{0.2, 0.8, 0}, {0.2, 0.2, 0}}));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        bool snipped = false;
        ASSERT_EQ(loop.RemoveIntersectionsFromCurves(&snipped), 1000);
        EXPECT_EQ(logger.calls, c.messages);
        EXPECT_EQ(snipped, !c.messages.empty());
        ASSERT_EQ(loop.GetCurves().size(), 4u);
        if (c.messages.empty())
            continue;
        // Neighbours now meet only where one ends and the next starts.
        for (unsigned k = 0; k < 4; ++k) {
            const IwBSplineCurve* a = loop.GetCurves()[k];
            // The index wraps, so the last pair is curve 3 with curve 0, the joint that closes the
            // loop.
            const IwBSplineCurve* b = loop.GetCurves()[(k + 1) % 4];
            IwTA<IwCurveCurveSolution> solutions;
            ASSERT_EQ(a->GlobalCurveIntersect(a->GetNaturalInterval(), *b, b->GetNaturalInterval(),
                                              1e-4, solutions),
                      1000);
            // One solution means that no second crossing is left elsewhere on the pair. The check
            // is fatal because solutions[0] is read next.
            ASSERT_EQ(solutions.GetSize(), 1u) << "joint after curve " << k;
            EXPECT_NEAR(solutions[0].start[0], a->GetNaturalInterval().GetMax(), 1e-9);
            EXPECT_NEAR(solutions[0].start[1], b->GetNaturalInterval().GetMin(), 1e-9);
        }
    }
}

// Neighbours meeting at their joint only are left alone however long the rest of the loop
// is; a loop shorter than the tolerance cannot be made simple.
TEST_F(TrimLoopIntersectionsTest, JointsAreLeftAloneAndTooShortALoopIsRefused) {
    struct Case {
        const char* name;
        double size;
        long status;
    };
    // The small square has sides of 1e-5 and a perimeter of 4e-5, both below the 1e-4 that
    // trimming was given.
    const Case cases[] = {{"a square", 0.5, 1000},
                          {"a square shorter than the tolerance", 1e-5, 2320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger.calls.clear();
        CvTSLibTrimLoop2d loop(trimming, &surface);
        const double low = 0.2;
        const double high = 0.2 + c.size;
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(CurveThrough(context, 1, {{low, low, 0}, {high, low, 0}}));
        curves.push_back(CurveThrough(context, 1, {{high, low, 0}, {high, high, 0}}));
        curves.push_back(CurveThrough(context, 1, {{high, high, 0}, {low, high, 0}}));
        curves.push_back(CurveThrough(context, 1, {{low, high, 0}, {low, low, 0}}));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        // Starts as true, so the check below shows that the call itself writes false, also when it
        // refuses the loop.
        bool snipped = true;
        EXPECT_EQ(loop.RemoveIntersectionsFromCurves(&snipped), c.status);
        EXPECT_FALSE(snipped);
        EXPECT_EQ(loop.GetCurves().size(), 4u);
        EXPECT_TRUE(logger.calls.empty());
    }
}

// The diagonals cross at (0.5, 0.5) and leave two triangles of area 0.09 each, one running
// clockwise and the other counterclockwise. Neither is the smaller one to cut away, so the loop is
// refused and keeps its curve.
TEST_F(TrimLoopIntersectionsTest, FigureEightWithEqualLobesIsAnHourglass) {
    CvTSLibTrimLoop2d loop(trimming, &surface);
    SetupOneCurve(loop,
                  {{0.2, 0.2, 0}, {0.8, 0.8, 0}, {0.8, 0.2, 0}, {0.2, 0.8, 0}, {0.2, 0.2, 0}});
    EXPECT_EQ(loop.CleanUp(), 2321);
    EXPECT_EQ(loop.GetCurves().size(), 1u);
    EXPECT_TRUE(logger.calls.empty());
}

TEST_F(TrimLoopIntersectionsTest, SmallLobeOfAClosedCurveIsCutAwayLeavingTwoCurves) {
    CvTSLibTrimLoop2d loop(trimming, &surface);
    // The top side runs left through a small loop that crosses it at (0.49, 0.9).
    SetupOneCurve(loop, {{0.1, 0.1, 0},
                         {0.9, 0.1, 0},
                         {0.9, 0.9, 0},
                         {0.46, 0.9, 0},
                         {0.48, 0.92, 0},
                         {0.5, 0.88, 0},
                         {0.1, 0.9, 0},
                         {0.1, 0.1, 0}});
    // The lobe is the triangle (0.49, 0.9), (0.46, 0.9), (0.48, 0.92), tiny beside the rest.
    // Cutting it out parts the curve at the crossing: one piece runs up to it, the other goes on
    // from it.
    ASSERT_EQ(loop.RemoveIntersectionsFromCurves(), 1000);
    ASSERT_EQ(loop.GetCurves().size(), 2u);
    EXPECT_EQ(logger.calls.size(), 1u);
    IwVector3d start, end, secondStart, secondEnd;
    double t0 = 0.0;
    double t1 = 0.0;
    ASSERT_EQ(loop.GetCurves()[0]->GetEnds(start, t0, end, t1), 1000);
    ASSERT_EQ(loop.GetCurves()[1]->GetEnds(secondStart, t0, secondEnd, t1), 1000);
    // The ends taken over from the input are held to 1e-12, the computed crossing point to 1e-9.
    EXPECT_LE(start.DistanceBetween({0.1, 0.1, 0}), 1e-12);
    EXPECT_LE(end.DistanceBetween({0.49, 0.9, 0}), 1e-9);
    EXPECT_LE(secondStart.DistanceBetween({0.49, 0.9, 0}), 1e-9);
    EXPECT_LE(secondEnd.DistanceBetween({0.1, 0.1, 0}), 1e-12);
    // What remains does not cross itself.
    for (const IwBSplineCurve* curve : loop.GetCurves()) {
        IwTA<IwCurveCurveSolution> solutions;
        ASSERT_EQ(curve->GlobalCurveSelfIntersect(curve->GetNaturalInterval(), 1e-4, solutions),
                  1000);
        EXPECT_EQ(solutions.GetSize(), 0u);
    }
}

} // namespace

// Gap filling of the parameter-space loop: lines inserted where the surface shows a real gap,
// ends moved together where they meet on the surface, ends at a pole moved onto its line, ends
// meeting across a seam, and the gaps that cannot be closed.

#include "kit_test.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"

#include "IwBSplineCurve.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

class TrimLoopGapsTest : public KitTest {
protected:
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-4};
    CvTSLibSurface surface{trimming};

    // The UV polyline pieces from each list's first point to its last, one curve each.
    CvStdVector<IwBSplineCurve*> Pieces(const std::vector<std::vector<IwVector3d>>& pieces) {
        CvStdVector<IwBSplineCurve*> curves;
        for (const auto& points : pieces)
            curves.push_back(CurveThrough(context, 1, points));
        curves.IsOkay();
        return curves;
    }
};

TEST_F(TrimLoopGapsTest, ClosedLoopIsLeftAlone) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(
                  context, {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}})),
              1000);
    EXPECT_EQ(loop.FillInGaps(), 1000);
    EXPECT_TRUE(logger.calls.empty());
    EXPECT_EQ(loop.GetCurves().size(), 4u);
    for (const IwBSplineCurve* curve : loop.GetCurves())
        EXPECT_EQ(curve->GetDegree(), 1u);
}

// On the 10 by 10 patch, at a tolerance of 0.01, a line may bridge ten tolerances (0.1; half a
// per cent of the square's diagonal is less); a wider gap leaves the loop open.
TEST_F(TrimLoopGapsTest, GapRealOnTheSurfaceGetsALineWithinTheLoopsBound) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    struct Case {
        double end; // v of the last curve's end, 0.2 closing the loop
        long status;
        Calls messages;
    };
    for (const Case& c : {
             Case{0.203, 1000, {"1 Inserted curve from (0.2, 0.203) to (0.2, 0.2)"}},
             Case{0.22,
                  2307,
                  {"4 A trim loop is left open: a gap of 0.2 between the curves of a trim loop is "
                   "wider than the 0.1 that may be bridged in a loop of its size"}},
         }) {
        SCOPED_TRACE(c.end);
        logger.calls.clear();
        CvTSLibContext square(context, logger, 0.01, 1e-4);
        CvTSLibTrimLoop2d loop(square, &surface);
        ASSERT_EQ(loop.SetupTrimLoop(Pieces({{{0.2, 0.2, 0}, {0.8, 0.2, 0}},
                                             {{0.8, 0.2, 0}, {0.8, 0.8, 0}},
                                             {{0.8, 0.8, 0}, {0.2, 0.8, 0}},
                                             {{0.2, 0.8, 0}, {0.2, c.end, 0}}})),
                  1000);
        EXPECT_EQ(loop.FillInGaps(), c.status);
        EXPECT_EQ(logger.calls, c.messages);
        EXPECT_EQ(square.Bridges().count, c.status == 1000 ? 1u : 0u);
        if (c.status != 1000)
            continue;
        ASSERT_EQ(loop.GetCurves().size(), 5u);
        EXPECT_EQ(loop.GetCurves()[0]->GetDegree(), 1u);
        ExpectLoopClosed(loop.GetCurves(), 1e-12);
    }
}

TEST_F(TrimLoopGapsTest, EndsMeetingOnTheSurfaceMoveToTheirMiddle) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    // A UV gap of 5e-4, 5e-3 on the surface: within twice the 3D tolerance.
    ASSERT_EQ(loop.SetupTrimLoop(Pieces({{{0.2, 0.2, 0}, {0.8, 0.2, 0}},
                                         {{0.8, 0.2005, 0}, {0.5, 0.8, 0}, {0.2, 0.2, 0}}})),
              1000);
    ASSERT_EQ(loop.FillInGaps(), 1000);
    EXPECT_EQ(logger.calls, Calls{"1     Tweaking curve ends"});
    ExpectLoopClosed(loop.GetCurves(), 1e-12);
    EXPECT_LE(EndsOf(loop.GetCurves())[0].end.DistanceBetween({0.8, 0.20025, 0}), 1e-12);
    // The straight pieces whose ends moved were raised to bend.
    EXPECT_EQ(loop.GetCurves()[0]->GetDegree(), 3u);
    EXPECT_EQ(loop.GetCurves()[1]->GetDegree(), 3u);
}

TEST_F(TrimLoopGapsTest, EndsNearAPoleMoveOntoItsLine) {
    ASSERT_EQ(surface.SetupSurface(PoleAtVMin(context)), 1000);
    ASSERT_NE(surface.BeginSingularities(), surface.EndSingularities());
    logger.calls.clear();
    CvTSLibTrimLoop2d loop(trimming, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(
                  Pieces({{{0.5, 0.6, 0}, {0.2, 0.0005, 0}}, {{0.8, 0.0005, 0}, {0.5, 0.6, 0}}})),
              1000);
    ASSERT_EQ(loop.FillInGaps(), 1000);
    EXPECT_EQ(logger.calls, Calls(2, "1 Editted end point to close gap"));
    const std::vector<CurveEndPoints> ends = EndsOf(loop.GetCurves());
    EXPECT_LE(ends[0].end.DistanceBetween({0.2, 0, 0}), 1e-12);
    EXPECT_LE(ends[1].start.DistanceBetween({0.8, 0, 0}), 1e-12);
}

// Ends on either side of a cylinder's seam, a period apart in UV, meet on the surface: the loop
// runs on across the seam. Ends a period apart exactly are left alone; ends nearly so are moved
// together in that sense, staying a period apart.
TEST_F(TrimLoopGapsTest, EndsAPeriodApartMeetAcrossTheSeam) {
    const double period = 2 * std::numbers::pi;
    for (const double offset : {0.0, 0.0012}) {
        SCOPED_TRACE(offset);
        logger.calls.clear();
        CvTSLibSurface cylinder(trimming);
        ASSERT_EQ(cylinder.SetupSurface(UnitCylinder(context)), 1000);
        CvTSLibTrimLoop2d loop(trimming, &cylinder);
        ASSERT_EQ(loop.SetupTrimLoop(Pieces({{{3, 0.8, 0}, {offset, 0.5, 0}},
                                             {{period - offset / 2, 0.5, 0}, {3, 0.8, 0}}})),
                  1000);
        ASSERT_EQ(loop.FillInGaps(), 1000);
        ASSERT_EQ(loop.GetCurves().size(), 2u) << "no line across the domain";
        const std::vector<CurveEndPoints> ends = EndsOf(loop.GetCurves());
        EXPECT_LE((ends[0].end + IwVector3d(period, 0, 0)).DistanceBetween(ends[1].start), 1e-12);
        EXPECT_EQ(logger.calls, offset == 0 ? Calls{} : Calls{"1     Tweaking curve ends"});
    }
}

TEST_F(TrimLoopGapsTest, GapsThatCannotBeClosedEndTheRepair) {
    // A surface winding one and a half times round a cylinder: ends a turn apart meet on the
    // surface, but the surface does not close there, no move of the ends keeps the curves in
    // place, and the way between them across the domain is long.
    ASSERT_EQ(surface.SetupSurface(UnitCylinder(context, 1.5)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    const double turn = 2 * std::numbers::pi;
    ASSERT_EQ(loop.SetupTrimLoop(
                  Pieces({{{3, 0.8, 0}, {0.5, 0.5, 0}}, {{0.501 + turn, 0.5, 0}, {3, 0.8, 0}}})),
              1000);
    EXPECT_EQ(loop.FillInGaps(), 2307);

    // A surface that gives no proper point where two curves meet exactly in UV: the joint fails
    // the continuing assertion instead of ending the process.
    const IwVector2d bad(0.3141, 0.6789);
    CvTSLibSurface broken(trimming);
    ASSERT_EQ(broken.SetupSurface(new (context) AnalyticSurface(
                  IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
                  [bad](double u, double v, unsigned i, unsigned j) {
                      if (u == bad.x && v == bad.y)
                          return IwVector3d(std::numeric_limits<double>::quiet_NaN(), 0, 0);
                      return IwVector3d(i == 0 && j == 0 ? u : double(i == 1 && j == 0),
                                        i == 0 && j == 0 ? v : double(i == 0 && j == 1), 0);
                  })),
              1000);
    CvTSLibTrimLoop2d mismatched(trimming, &broken);
    ASSERT_EQ(mismatched.SetupTrimLoop(
                  Pieces({{{bad.x, bad.y, 0}, {0.9, 0.9, 0}}, {{0.9, 0.9, 0}, {bad.x, bad.y, 0}}})),
              1000);
    EXPECT_EQ(mismatched.FillInGaps(), 1005);
    EXPECT_TRUE(Reported(1005));
}

TEST_F(TrimLoopGapsTest, CleanUpLeavesAClosedLoopInsideTheDomain) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    // Out of the domain at the first corner, a tiny gap, a real gap and a degenerate piece.
    ASSERT_EQ(loop.SetupTrimLoop(Pieces({{{-0.1, 0.2, 0}, {0.8, 0.2, 0}},
                                         {{0.8, 0.2003, 0}, {0.8, 0.8, 0}},
                                         {{0.8, 0.8, 0}, {0.8, 0.8, 0}},
                                         {{0.8, 0.8, 0}, {0.203, 0.8, 0}},
                                         {{0.2, 0.8, 0}, {0.0, 0.2, 0}}})),
              1000);
    ASSERT_EQ(loop.CleanUp(), 1000);
    ExpectLoopClosed(loop.GetCurves(), 1e-12);
    EXPECT_EQ(logger.calls,
              (Calls{"1 UV Curve was degenerate -- deleting", "1     Tweaking curve ends",
                     "1 Inserted curve from (0.203, 0.8) to (0.2, 0.8)"}));
}

// Every allocation of CleanUp fails in turn. The kit's shape tests answer a plain yes or no, so
// a failure inside them cannot be reported and the repair goes on; every other one ends the
// repair with 1002. No run leaves a kit object behind.
TEST_F(TrimLoopGapsTest, RunningOutOfMemoryInCleanUpLeavesNothingBehind) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    const unsigned long before = context.GetObjectCount();
    unsigned reported = 0;
    for (unsigned n = 1;; ++n) {
        long status = 0;
        {
            CvTSLibTrimLoop2d loop(trimming, &surface);
            ASSERT_EQ(loop.SetupTrimLoop(Pieces({{{-0.1, 0.2, 0}, {0.81, 0.2, 0}},
                                                 {{0.8, 0.19, 0}, {0.8, 0.8, 0}},
                                                 {{0.8, 0.8, 0}, {0.203, 0.8, 0}},
                                                 {{0.2, 0.8, 0}, {0.0, 0.2, 0}}})),
                      1000);
            AllocationFailure::FailNth(n);
            status = loop.CleanUp();
        }
        const bool fired = AllocationFailure::Fired();
        AllocationFailure::Disarm();
        EXPECT_EQ(context.GetObjectCount(), before) << "allocation " << n;
        if (!fired) {
            EXPECT_EQ(status, 1000);
            break;
        }
        EXPECT_TRUE(status == 1000 || status == 1002) << "allocation " << n << ": " << status;
        reported += status == 1002;
    }
    EXPECT_GT(reported, 0u);
}

} // namespace

// The model-space trim loop: natural loops split at tangent breaks, the tolerance fitted to the
// loop, degenerate curves, gap filling, crossings left in place, orientation and hand-over.

#include "kit_test.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"

#include "IwBSplineCurve.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

// The plane (u, v, 0) over [0, 10] x [0, 10], not a kit B-spline: never found planar.
AnalyticSurface* FlatSurface(const IwContext& context) {
    // The surface answers by derivative order: i counts derivatives in u, j those in v, so one
    // function gives both the position and the tangents.
    return new (context) AnalyticSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(10, 10)),
                                         [](double u, double v, unsigned i, unsigned j) {
                                             // Order (0, 0) is the point itself, which makes a
                                             // parameter pair equal to its model-space x and y.
                                             if (i + j == 0)
                                                 return IwVector3d(u, v, 0);
                                             // With i + j == 1 exactly one of the two is 1, so (i,
                                             // j, 0) is (1, 0, 0) for the u tangent and (0, 1, 0)
                                             // for the v tangent. Higher orders vanish on a plane.
                                             return i + j == 1 ? IwVector3d(i, j, 0) : IwVector3d();
                                         });
}

// Members are built in the order they are declared, and each later one takes an earlier one by
// name: the logger must stay ahead of the context, and the context ahead of the surface. Tests
// that need another tolerance build a context of their own on the same logger.
class TrimLoop3dTest : public KitTest {
protected:
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-4};
    CvTSLibSurface surface{trimming};
};

// The folded patch shows both rules of order: each of its two sides along u gives two curves,
// meeting at the fold, and each side along v gives one, six in all, walked round the patch. The
// pole loses one side of four and keeps three. With all four sides collapsed the loop is empty,
// and that still counts as success.
TEST_F(TrimLoop3dTest, NaturalLoopsSplitAtTangentBreaksAndLeaveOutCollapsedSides) {
    // A patch folded along u = 1: its sides along u break there.
    const std::vector<IwVector3d> folded = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                                            {1, 1, 0}, {2, 0, 1}, {2, 1, 1}};
    struct Case {
        const char* name;
        IwSurface* kitSurface;
        std::vector<IwVector3d> starts;
    };
    const std::vector<Case> cases = {
        {"plane", PlanePatch(context), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {"folded",
         BSplineSurface(context, 1, 1, 3, 2, folded),
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 1, 1}, {1, 1, 0}, {0, 1, 0}}},
        {"pole along v = vmin", PoleAtVMin(context), {{0, 0, 0}, {-4, -4, 4}, {4, -4, 4}}},
        {"four sides collapsed", Collapsing(context, false), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(c.kitSurface), 1000);
        CvTSLibTrimLoop3d loop(trimming, &wrapper);
        ASSERT_EQ(loop.SetupNaturalOuterTrimLoop(), 1000);
        const std::vector<IwVector3d> starts = StartsOf(loop.GetCurves());
        // The sizes must agree before the loop below, which indexes the expected points by the
        // actual count.
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_LE(starts[i].DistanceBetween(c.starts[i]), 1e-9) << "curve " << i;
        ExpectLoopClosed(loop.GetCurves(), 1e-9);
    }
}

// The fitted tolerance is 1.2 times the largest distance: 0.5 gives 0.6. Whether it may be raised
// depends on distance against loop length: 0.5 in 10 is accepted, 0.5 in 4 is refused and leaves
// the tolerance at 0.1. On a surface found planar the curves are moved onto it instead, so the
// tolerance stays.
TEST_F(TrimLoop3dTest, ToleranceIsFittedToTheLoop) {
    // A square 0.5 above the plane, of side 2.5 (length 10) or 1 (length 4).
    const auto square = [](double side) {
        return std::vector<IwVector3d>{
            {2, 2, 0.5}, {2 + side, 2, 0.5}, {2 + side, 2 + side, 0.5}, {2, 2 + side, 0.5}};
    };
    struct Case {
        const char* name;
        bool planarSurface;
        double side;
        long status;
        double tolerance;
        std::string lastMessage;
        // Curves measured, and whether any was dropped onto the surface: a loop whose first
        // curve is already too far for its length is refused without either.
        long measured;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"raised", false, 2.5, 1000, 0.6,
         "1 Bumping 3D tolerance from 0.1 to 0.6 for this trimmed surface", 4, true},
        {"refused", false, 1.0, 1001, 0.1, "1 Loop max distance is 0.5, but loop length is only 4",
         1, false},
        {"projected", true, 2.5, 1000, 0.1, "1 Projecting trimming loop to planar surface", 4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger.calls.clear();
        // The check writes the fitted tolerance back into its context, so a shared one would carry
        // the 0.6 of the first case into the next.
        CvTSLibContext fitted(context, logger, 0.1, 1e-4);
        CvTSLibSurface wrapper(fitted);
        // The two helpers return different pointer types; the cast gives the conditional a common
        // one.
        ASSERT_EQ(wrapper.SetupSurface(c.planarSurface
                                           ? static_cast<IwSurface*>(PlanePatch(context))
                                           : FlatSurface(context)),
                  1000);
        CvTSLibTrimLoop3d loop(fitted, &wrapper);
        ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(context, square(c.side), 3)), 1000);
        EXPECT_EQ(loop.CheckDistanceFromSurface(), c.status);
        EXPECT_NEAR(fitted.GetTolerance3d(), c.tolerance, 1e-9);
        // Calling back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(logger.calls.empty());
        EXPECT_EQ(logger.calls.back(), c.lastMessage);
        // Counts the messages containing a text, since these lines also carry measured values that
        // the test does not fix.
        const auto count = [&](const std::string& text) {
            return std::count_if(
                logger.calls.begin(), logger.calls.end(),
                [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_EQ(count("Rough distance of curve to surface"), c.measured);
        EXPECT_EQ(count("Getting dropped distance") > 0, c.dropped);
        if (!c.planarSurface)
            continue;
        // The square was built at z = 0.5; a start at zero shows that the curves themselves moved,
        // not just the figures.
        for (const IwVector3d& start : StartsOf(loop.GetCurves()))
            EXPECT_NEAR(start.z, 0.0, 1e-12);
    }

    // Four curves 25 long with a tolerance of 1: the tolerance shrinks to 2% of 25.
    logger.calls.clear();
    CvTSLibContext coarse(context, logger, 1.0, 1e-4);
    // The fixture's surface has not been set up in this test: the length check has to work from
    // the curves and the tolerance of the loop's own context.
    CvTSLibTrimLoop3d loop(coarse, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(
                  PolygonLoop(context, {{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}}, 3)),
              1000);
    ASSERT_EQ(loop.CheckLoopLengthVersusTolerance(), 1000);
    EXPECT_DOUBLE_EQ(coarse.GetTolerance3d(), 0.5);
    EXPECT_EQ(logger.calls,
              (Calls{"0 Loop average edge length of 25 is short relative to tolerance of 1",
                     "1 Shrinking 3D tolerance from 1 to 0.5 for this trimmed surface"}));
}

// A square whose first side runs 0.3 past the side v = 0 of the surface: its points there have
// no perpendicular foot within the tolerance of 0.1, and are measured to the side they lie
// beyond, which raises the tolerance instead of refusing the loop.
TEST_F(TrimLoop3dTest, LoopPastASideOfTheSurfaceIsMeasuredToThatSide) {
    CvTSLibContext fitted(context, logger, 0.1, 1e-4);
    CvTSLibSurface wrapper(fitted);
    ASSERT_EQ(wrapper.SetupSurface(FlatSurface(context)), 1000);
    CvTSLibTrimLoop3d loop(fitted, &wrapper);
    ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(
                  context, {{2, -0.3, 0}, {4.5, -0.3, 0}, {4.5, 2.2, 0}, {2, 2.2, 0}}, 3)),
              1000);
    EXPECT_EQ(loop.CheckDistanceFromSurface(), 1000);
    // The overrun of 0.3 is scaled by the same factor as a height above the surface would be,
    // giving 0.36.
    EXPECT_NEAR(fitted.GetTolerance3d(), 1.2 * 0.3, 1e-6);
}

// The lengths are 3 and three times 1.5, 7.5 in all. At a tolerance of 1 the short ones count as
// degenerate, so 4.5 of 7.5, or 60 per cent, is lost.
TEST_F(TrimLoop3dTest, LosingMoreThanHalfTheLoopToDegenerateCurvesFails) {
    ASSERT_EQ(surface.SetupSurface(FlatSurface(context)), 1000);
    CvTSLibContext coarse(context, logger, 1.0, 1e-4);
    CvTSLibTrimLoop3d loop(coarse, &surface);
    CvStdVector<IwBSplineCurve*> curves;
    curves.push_back(CurveThrough(context, 1, {{0, 0, 0}, {3, 0, 0}}, 3));
    for (int i = 0; i < 3; ++i)
        curves.push_back(CurveThrough(context, 1, {{3, 1.5 * i, 0}, {3, 1.5 * i + 1.5, 0}}, 3));
    ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    // The failure is reported after the deletions, not instead of them: the loop is left with the
    // long curve alone.
    EXPECT_EQ(loop.RemoveDegenerateCurves(), 1001);
    EXPECT_EQ(loop.GetCurves().size(), 1u);
    EXPECT_EQ(logger.calls, Calls(3, "1 3D Curve was degenerate (approx length 1.5) -- deleting"));
}

// At a tolerance of 0.001 the steps lie at about 0.00033 (a third) and 0.01 (ten times). The
// connector's bound follows the box including the gap: for 0.03 the box is 3.03 by 3, its diagonal
// 4.2639, and half a per cent of that is 0.0213195. So 0.015 is bridged and 0.03 is not.
TEST_F(TrimLoop3dTest, GapsAreClosedByTheirWidth) {
    struct Case {
        const char* name;
        double gap;
        long status;
        unsigned curves;
        Calls messages; // among the messages, in this order
    };
    // 5 + 1e-15 rounds to the double next to 5.
    char tiny[64];
    // The text is printed from the difference the doubles really have, about 8.88e-16, because the
    // nominal 1e-15 would not match the message.
    std::snprintf(tiny, sizeof tiny, "0 Distance between segments %g", (5 + 1e-15) - 5);
    // The triangle's box is 3 by 3: a connector may bridge up to half a per cent of its diagonal.
    const std::vector<Case> cases = {
        {"too small to matter", 1e-15, 1000, 3, {tiny}},
        {"below a third of the tolerance: the middle",
         0.0002,
         1000,
         3,
         {"0 Distance between segments 0.0002", "1     Tweaking curve ends",
          "0     Distances between ends and compromise: 0.0001, 0.0001"}},
        {"within ten tolerances: the middle on the surface",
         0.009,
         1000,
         3,
         {"0 Distance between segments 0.009", "1     Tweaking curve ends",
          "0     Distances between ends and compromise: 0.0045, 0.0045"}},
        {"wider: a connector lifted onto the surface",
         0.015,
         1000,
         4,
         {"0 Distance between segments 0.015", "1     Inserting connecting curve",
          "0     Gap from (5, 2, 0) to (5.015, 2, 0)",
          "1     Inserted curve from (5, 2, 0) to (5.015, 2, 0)", "1     Tweaking curve ends"}},
        {"wider than the loop's bound: left open",
         0.03,
         2307,
         3,
         {"0 Distance between segments 0.03",
          "4 A trim loop is left open: a gap of 0.03 between the curves of a trim loop is wider "
          "than the 0.0213195 that may be bridged in a loop of its size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger.calls.clear();
        CvTSLibContext fine(context, logger, 0.001, 1e-4);
        CvTSLibSurface wrapper(fine);
        ASSERT_EQ(wrapper.SetupSurface(FlatSurface(context)), 1000);
        CvTSLibTrimLoop3d loop(fine, &wrapper);
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(CurveThrough(context, 1, {{2, 2, 0}, {5, 2, 0}}, 3));
        // The gap lies between the end of the first curve at x = 5 and this start; the other two
        // joints meet exactly.
        curves.push_back(CurveThrough(context, 1, {{5 + c.gap, 2, 0}, {3.5, 5, 0}}, 3));
        curves.push_back(CurveThrough(context, 1, {{3.5, 5, 0}, {2, 2, 0}}, 3));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        ASSERT_EQ(loop.FillInGaps(), c.status);
        EXPECT_EQ(loop.GetCurves().size(), c.curves);
        if (c.status == 1000)
            ExpectLoopClosed(loop.GetCurves(), 1e-12);
        // Each search resumes at the previous match, so the messages must come in the listed
        // order, though others may stand between them. After a miss the iterator stays at the end
        // and the remaining messages fail too.
        auto found = logger.calls.begin();
        for (const std::string& message : c.messages) {
            found = std::find(found, logger.calls.end(), message);
            EXPECT_TRUE(found != logger.calls.end()) << message;
        }
        // Ends are adjusted once in each closed case, even after a connector went in, but not for
        // the rounding-sized gap or the loop left open.
        EXPECT_EQ(std::count(logger.calls.begin(), logger.calls.end(), "1     Tweaking curve ends"),
                  c.gap > 1e-14 && c.status == 1000 ? 1 : 0);
        EXPECT_EQ(fine.Bridges().count, c.curves == 4 ? 1u : 0u);
    }
}

// The diagonal from (2, 2) to (5, 5) crosses the one from (5, 2) to (2, 5) at (3.5, 3.5), in the
// interior of both curves.
TEST_F(TrimLoop3dTest, FigureEightIsLeftInModelSpaceAndRefusedInParameterSpace) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    const std::vector<IwVector3d> first = {{2, 2, 0}, {5, 5, 0}, {5, 2, 0}};
    const std::vector<IwVector3d> second = {{5, 2, 0}, {2, 5, 0}, {2, 2, 0}};
    CvTSLibTrimLoop3d modelLoop(trimming, &surface);
    CvStdVector<IwBSplineCurve*> curves;
    curves.push_back(CurveThrough(context, 1, first, 3));
    curves.push_back(CurveThrough(context, 1, second, 3));
    ASSERT_EQ(modelLoop.SetupTrimLoop(curves), 1000);
    // Starts as true so that the check below proves the call wrote false.
    bool snipped = true;
    EXPECT_EQ(modelLoop.RemoveIntersectionsFromCurves(&snipped), 1000);
    EXPECT_FALSE(snipped);
    EXPECT_EQ(modelLoop.GetCurves().size(), 2u);

    // The patch is 10 wide over a unit domain, so a tenth of the model coordinates is the same
    // figure in UV: (5, 2) becomes (0.5, 0.2). The points are taken by value, leaving the
    // originals unscaled.
    const auto toUv = [](std::vector<IwVector3d> points) {
        for (IwVector3d& p : points)
            p = p * 0.1;
        return points;
    };
    CvTSLibTrimLoop2d uvLoop(trimming, &surface);
    curves.clear();
    curves.push_back(CurveThrough(context, 1, toUv(first)));
    curves.push_back(CurveThrough(context, 1, toUv(second)));
    ASSERT_EQ(uvLoop.SetupTrimLoop(curves), 1000);
    EXPECT_EQ(uvLoop.RemoveIntersectionsFromCurves(), 2321);
    EXPECT_TRUE(logger.calls.empty());
}

TEST_F(TrimLoop3dTest, OrientationComesFromTheImageInParameterSpace) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    const std::vector<IwVector3d> square = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
    CvTSLibTrimLoop3d loop(trimming, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(context, square, 3)), 1000);
    // The copy and the transfer below rely on this helper leaving the loop reversed.
    ExpectOrientationSelected(loop);

    // A copy takes the reversal; its curves are its own.
    CvTSLibTrimLoop3d copy(trimming, &surface);
    ASSERT_EQ(copy.SetupTrimLoop(loop), 1000);
    EXPECT_TRUE(copy.IsReversed());
    ASSERT_EQ(copy.GetCurves().size(), 4u);
    // Distinct pointers show that the copy does not share its curves with the source.
    EXPECT_NE(copy.GetCurves()[0], loop.GetCurves()[0]);

    logger.calls.clear();
    IwTA<unsigned long> sizes;
    IwTA<IwCurve*> curves;
    IwTA<IwOrTy> orientations;
    ASSERT_EQ(loop.TransferLoop(sizes, curves, orientations), 1000);
    EXPECT_EQ(logger.calls, Calls{"1 Using loop in opposite direction"});
    ASSERT_EQ(curves.GetSize(), 4u);
    for (unsigned long i = 0; i < 4; ++i) {
        // The reversal is handed over as a flag on each curve.
        EXPECT_EQ(orientations[i], IW_OT_OPPOSITE);
        // After the transfer the curves belong to the caller, so the test has to delete them.
        delete curves[i];
    }
}

} // namespace

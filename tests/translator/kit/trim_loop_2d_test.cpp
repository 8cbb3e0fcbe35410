// The parameter-space trim loop: natural loops, iso rectangles, curves pulled into the domain,
// degenerate curves, orientation and the hand-over of its curves.

#include "kit_test.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"

#include "IwBSplineCurve.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace sx::test;

// Takes CvTSLibTrimLoop2d through its steps one at a time: a kit surface is put in a
// CvTSLibSurface, the loop gets its curves from SetupTrimLoop or makes its natural ones, and a
// step is run on it. What the step did is read from its status, the curves left in the loop and
// the messages recorded by the logger. The curves have to be set before the other steps, which
// otherwise give 1005, and TransferLoop comes last because it hands the curves out. Wrappers and
// loops share a context whose tolerance some steps change.
class TrimLoop2dTest : public KitTest {
protected:
    // The order of these members matters: trimming is built with logger, and surface with
    // trimming.
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-4};
    CvTSLibSurface surface{trimming};

    static void ExpectPoints(const std::vector<IwVector3d>& actual,
                             const std::vector<IwVector3d>& expected) {
        // A differing count ends only this helper, before an index could run past the shorter
        // list; the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_LE(actual[i].DistanceBetween(expected[i]), 1e-12) << "point " << i;
    }
};

TEST_F(TrimLoop2dTest, NaturalLoopsLeaveOutTheSidesThatCollapse) {
    struct Case {
        const char* name;
        IwSurface* kitSurface;
        long status;
        std::vector<IwVector3d> starts;
    };
    // The starts are listed in loop order. With the side at v = vmin collapsed, the loop begins
    // with the right side at (1, 0) and has three curves.
    const std::vector<Case> cases = {
        {"plane", PlanePatch(context), 1000, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"pole along v = vmin: right, top, left",
         PoleAtVMin(context),
         1000,
         {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"three sides collapsed", Collapsing(context, true), 1001, {{0, 0, 0}}},
        {"four sides collapsed", Collapsing(context, false), 1001, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(c.kitSurface), 1000);
        CvTSLibTrimLoop2d loop(trimming, &wrapper);
        EXPECT_EQ(loop.SetupNaturalOuterTrimLoop(), c.status);
        // Compared after a failure too: with three sides collapsed the status is 1001, yet the one
        // remaining side is in the loop.
        ExpectPoints(StartsOf(loop.GetCurves()), c.starts);
    }
}

TEST_F(TrimLoop2dTest, IsoRectanglesAreAtMostFourIsoLinesWhoseJointsCloseWithoutPoles) {
    const double gap = 1001 * trimming.GetTolerance2d();
    struct Case {
        const char* name;
        std::vector<IwVector3d> corners;
        bool expected;
    };
    // The five lines trace the same outline as the four, with the bottom side split at u = 0.5;
    // the count alone rules them out. The slanted side changes both u and v, so it is no iso line.
    const std::vector<Case> cases = {
        {"four iso lines", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},
        {"five iso lines", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false},
        {"a slanted side", {{0, 0, 0}, {1, 0, 0}, {0.9, 1, 0}, {0, 1, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(PlanePatch(context)), 1000);
        CvTSLibTrimLoop2d loop(trimming, &wrapper);
        ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(context, c.corners)), 1000);
        EXPECT_EQ(loop.TestForIsoRectangle(), c.expected);
    }
    // Four iso lines whose last joint is open by 1001 UV tolerances: no rectangle on the plane,
    // one on the cone whose pole makes joints meaningless.
    for (const bool withPole : {false, true}) {
        SCOPED_TRACE(withPole ? "with a pole" : "without poles");
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(withPole ? PoleAtVMin(context) : PlanePatch(context)), 1000);
        CvTSLibTrimLoop2d loop(trimming, &wrapper);
        CvStdVector<IwBSplineCurve*> lines;
        lines.push_back(CurveThrough(context, 1, {{0, 0, 0}, {1, 0, 0}}));
        lines.push_back(CurveThrough(context, 1, {{1, 0, 0}, {1, 1, 0}}));
        lines.push_back(CurveThrough(context, 1, {{1, 1, 0}, {0, 1, 0}}));
        // Still an iso line along u = 0, but it stops at v = gap instead of 0, so only the joint
        // with the first line is in question.
        lines.push_back(CurveThrough(context, 1, {{0, 1, 0}, {0, gap, 0}}));
        ASSERT_EQ(loop.SetupTrimLoop(lines), 1000);
        EXPECT_EQ(loop.TestForIsoRectangle(), withPole);
        IwExtent2d bounds;
        // The bounds do not depend on the verdict above: the open joint on the plane still gives
        // the full rectangle, as the first line starts at (0, 0).
        EXPECT_EQ(loop.IsoRectangleBounds(bounds), 1000);
        EXPECT_EQ(bounds.GetMin(), IwVector2d(0, 0));
        EXPECT_EQ(bounds.GetMax(), IwVector2d(1, 1));
    }
}

TEST_F(TrimLoop2dTest, PolygonBoundsHoldTheCurvesBoxes) {
    // An arch over (0, 0) to (1, 0) whose middle control point (0.5, 1) lifts it to 0.5, and the
    // line back: the arch's box reaches half way to its polygon's.
    CvTSLibSurface wrapper(trimming);
    ASSERT_EQ(wrapper.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &wrapper);
    CvStdVector<IwBSplineCurve*> curves;
    curves.push_back(CurveThrough(context, 2, {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}}));
    curves.push_back(CurveThrough(context, 1, {{1, 0, 0}, {0, 0, 0}}));
    ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    IwExtent2d box;
    IwExtent2d polygon;
    // At its middle the arch has the height 2 x 0.5 x 0.5 x 1 = 0.5, which is the top of the tight
    // box.
    ASSERT_EQ(loop.Bounds(box), 1000);
    // Takes the control points instead of the curve, so its top is 1. A B-spline curve stays
    // within the hull of its control points, so this box can be too large but not too small.
    ASSERT_EQ(loop.PolygonBounds(polygon), 1000);
    EXPECT_NEAR(box.GetMax().y, 0.5, 1e-12);
    EXPECT_EQ(polygon.GetMin(), IwVector2d(0, 0));
    EXPECT_EQ(polygon.GetMax(), IwVector2d(1, 1));
}

TEST_F(TrimLoop2dTest, StraightPiecesAreClampedIntoTheDomainWithoutTessellation) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    CvStdVector<IwBSplineCurve*> curves;
    curves.push_back(CurveThrough(context, 1, {{0.2, 0.5, 0}, {1.3, 0.5, 0}, {0.5, -0.2, 0}}));
    ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    // Makes a tessellation fail with 1234, so the 1000 below shows that the clamping did without
    // one.
    nmtlib::FailCall("IwCurve::Tessellate", 1, 1234);
    ASSERT_EQ(loop.CheckForCurvesOutsideUVSpace(), 1000);
    IwTA<IwVector3d> polygon;
    // At degree 1 the polygon's points are the corners of the curve, so they show the clamping
    // directly: 1.3 comes back to 1 in u and -0.2 to 0 in v, the other coordinate of each being
    // kept.
    ASSERT_EQ(loop.GetCurves()[0]->GetPolygon(loop.GetCurves()[0]->GetNaturalInterval(), polygon),
              1000);
    ASSERT_EQ(polygon.GetSize(), 3u);
    EXPECT_EQ(polygon[0], IwVector3d(0.2, 0.5, 0));
    EXPECT_EQ(polygon[1], IwVector3d(1, 0.5, 0));
    EXPECT_EQ(polygon[2], IwVector3d(0.5, 0, 0));
    EXPECT_TRUE(CvTSLibTrimLoop2d::CheckDimension(loop.GetCurves()[0]));
}

TEST_F(TrimLoop2dTest, CurvedPiecesOutsideTheDomainAreRepairedByTheirKind) {
    // A quadratic bulging out of the top side by 0.75 and coming back.
    const std::vector<IwVector3d> bulge = {{0.2, 0.5, 0}, {0.5, 3.0, 0}, {0.8, 0.5, 0}};
    // A quadratic running above the top side only, touching it at its ends.
    const std::vector<IwVector3d> above = {{0.2, 1.0, 0}, {0.5, 1.5, 0}, {0.8, 1.0, 0}};
    struct Case {
        const char* name;
        bool closedSurface;
        std::vector<IwVector3d> points;
        long status;
        unsigned long degree; // of the curve afterwards
    };
    // The bulge stays between 0.2 and 0.8 in u, so on the cylinder it does not leave across the
    // seam and cannot be carried round; it is refused with 2318. The degree tells the two repairs
    // apart: a clamped curve stays quadratic, while one replaced by a line has degree 1.
    const std::vector<Case> cases = {
        {"overshoot on a closed surface", true, bulge, 2318, 2},
        {"overshoot on an open surface is clamped", false, bulge, 1000, 2},
        {"a curve outside only becomes a line", false, above, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(c.closedSurface
                                           ? static_cast<IwSurface*>(UnitCylinder(context))
                                           : PlanePatch(context)),
                  1000);
        CvTSLibTrimLoop2d loop(trimming, &wrapper);
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(CurveThrough(context, 2, c.points));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        EXPECT_EQ(loop.CheckForCurvesOutsideUVSpace(), c.status);
        const IwBSplineCurve* curve = loop.GetCurves()[0];
        EXPECT_EQ(curve->GetDegree(), c.degree);
        if (c.status != 1000)
            continue;
        IwTA<IwVector3d> polygon;
        ASSERT_EQ(curve->GetPolygon(curve->GetNaturalInterval(), polygon), 1000);
        // The domain is a rectangle, so control points inside it keep the whole curve inside.
        for (unsigned long i = 0; i < polygon.GetSize(); ++i)
            EXPECT_TRUE(wrapper.GetNaturalUVDomain().Contains({polygon[i].x, polygon[i].y}));
        IwVector3d start, end;
        double t0 = 0.0;
        double t1 = 0.0;
        ASSERT_EQ(curve->GetEnds(start, t0, end, t1), 1000);
        // A repair must leave the ends where they were, since neighbouring curves join there. The
        // first point's height tells which curve this is: 1 for the one above the side, 0.5 for
        // the bulge.
        EXPECT_LE(start.DistanceBetween({0.2, c.points[0].y == 1.0 ? 1.0 : 0.5, 0}), 1e-12);
        EXPECT_LE(end.DistanceBetween({0.8, c.points[0].y == 1.0 ? 1.0 : 0.5, 0}), 1e-12);
    }
}

// On a cylinder closed in u (period 2 pi), a curve running past the seam by more than a hundredth
// of the domain is cut where it crosses the seam and its pieces are carried round by whole
// periods into the domain, following the same path on the surface; less is clamped as noise.
TEST_F(TrimLoop2dTest, CurvesRunningPastTheSeamAreCutThereAndCarriedRound) {
    const double period = 2 * std::numbers::pi;
    struct Case {
        const char* name;
        unsigned long degree;
        std::vector<IwVector3d> points;
        unsigned long pieces;
    };
    // The seam lies at about 6.283. The first line crosses it at 0.783 / 1.5 = 0.52 of its length,
    // and its end at 7.0 is carried back to about 0.717. The last quadratic has u = 5.5 + 4t(1 -
    // t), which reaches 6.5 at the middle and crosses at about t = 0.27 and 0.73, hence three
    // pieces.
    const std::vector<Case> cases = {
        {"a straight piece across the high seam", 1, {{5.5, 0.2, 0}, {7.0, 0.8, 0}}, 2},
        {"a straight piece across the low seam", 1, {{0.5, 0.3, 0}, {-0.5, 0.6, 0}}, 2},
        {"a straight piece wholly beyond the seam", 1, {{7.0, 0.2, 0}, {7.5, 0.8, 0}}, 1},
        // Judged again once carried round: beyond the seam it would be taken for one running
        // along the boundary.
        {"a quadratic wholly beyond the seam", 2, {{7.0, 0.2, 0}, {7.3, 0.5, 0}, {7.5, 0.8, 0}}, 1},
        {"a quadratic running past the seam and back",
         2,
         {{5.5, 0.2, 0}, {7.5, 0.5, 0}, {5.5, 0.8, 0}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger.calls.clear();
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(UnitCylinder(context)), 1000);
        CvTSLibTrimLoop2d loop(trimming, &wrapper);
        // Kept out of the loop, which gets a copy: the loop cuts and moves its own curve, and the
        // pieces are measured against this one afterwards.
        const std::unique_ptr<IwBSplineCurve> original(CurveThrough(context, c.degree, c.points));
        IwCurve* copy = nullptr;
        ASSERT_EQ(original->Copy(context, copy), 1000);
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(static_cast<IwBSplineCurve*>(copy));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        ASSERT_EQ(loop.CheckForCurvesOutsideUVSpace(), 1000);
        ASSERT_EQ(loop.GetCurves().size(), c.pieces);
        // One message for the curve, whatever the number of pieces, and also when it is moved
        // whole.
        EXPECT_EQ(logger.calls, Calls{"1 UV Curve ran past the seam -- carried round in " +
                                      std::to_string(c.pieces) + " pieces"});
        const IwExtent2d domain = wrapper.GetNaturalUVDomain();
        const IwExtent1d whole = original->GetNaturalInterval();
        // The pieces keep the original's parameters, so a piece can be looked up by t and compared
        // with the original at that same t.
        for (int k = 0; k <= 40; ++k) {
            // The piece holding the original's parameter there gives the same surface point.
            const double t = whole.Evaluate(k / 40.0);
            IwVector3d uv, onSurface;
            ASSERT_EQ(original->EvaluatePoint(t, uv), 1000);
            ASSERT_EQ(wrapper.GetSurface()->EvaluatePoint({uv.x, uv.y}, onSurface), 1000);
            bool found = false;
            for (const IwBSplineCurve* piece : loop.GetCurves()) {
                const IwExtent1d interval = piece->GetNaturalInterval();
                // At a cut, t belongs to the intervals of both neighbours; the first piece that
                // holds it is the one measured.
                if (found || t < interval.GetMin() || t > interval.GetMax())
                    continue;
                found = true;
                IwVector3d pieceUV, pieceOnSurface;
                ASSERT_EQ(piece->EvaluatePoint(t, pieceUV), 1000);
                // Clamping leaves a point inside the domain where it is, so the distance is how
                // far outside it lies. The small allowance is for pieces that end on the seam.
                EXPECT_LE(domain.ClampPoint2d({pieceUV.x, pieceUV.y})
                              .DistanceBetween({pieceUV.x, pieceUV.y}),
                          1e-9)
                    << "inside the domain at " << t;
                ASSERT_EQ(
                    wrapper.GetSurface()->EvaluatePoint({pieceUV.x, pieceUV.y}, pieceOnSurface),
                    1000);
                EXPECT_LE(pieceOnSurface.DistanceBetween(onSurface), 1e-9) << t;
                // The remainder is the distance to the nearest whole number of periods, so a shift
                // from 7.0 to 0.717 gives 0 and any other shift shows up.
                EXPECT_NEAR(std::remainder(pieceUV.x - uv.x, period), 0.0, 1e-9) << t;
            }
            // Fails if the pieces leave out part of the original's interval.
            EXPECT_TRUE(found) << t;
        }
    }
    // Within a hundredth of the domain's larger side past the seam: clamped, as noise.
    CvTSLibSurface wrapper(trimming);
    ASSERT_EQ(wrapper.SetupSurface(UnitCylinder(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &wrapper);
    CvStdVector<IwBSplineCurve*> curves;
    // The larger side is at least the period, so the limit is at least 0.063 and an overrun of
    // 0.05 falls below it.
    curves.push_back(CurveThrough(context, 1, {{6.0, 0.3, 0}, {period + 0.05, 0.6, 0}}));
    ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    ASSERT_EQ(loop.CheckForCurvesOutsideUVSpace(), 1000);
    ASSERT_EQ(loop.GetCurves().size(), 1u);
    IwVector3d start, end;
    double t0 = 0.0;
    double t1 = 0.0;
    ASSERT_EQ(loop.GetCurves()[0]->GetEnds(start, t0, end, t1), 1000);
    // The end stays at the high side of the domain; carried round, it would have come to 0.05.
    EXPECT_LE(end.DistanceBetween({period, 0.6, 0}), 1e-12);
}

TEST_F(TrimLoop2dTest, DegenerateCurvesAreDeletedWithAMessageEach) {
    ASSERT_EQ(surface.SetupSurface(PoleAtVMin(context)), 1000);
    // Drops whatever the surface's set-up may have logged, so that the lists below hold the loop's
    // messages only.
    logger.calls.clear();
    {
        CvTSLibTrimLoop2d loop(trimming, &surface);
        CvStdVector<IwBSplineCurve*> curves;
        // Short in UV; along the collapsed side; a real curve.
        curves.push_back(CurveThrough(context, 1, {{0.5, 0.5, 0}, {0.5, 0.5 + 1e-4, 0}}));
        // A whole unit long in UV, but along the side that shrinks to the pole, so it has no
        // length on the surface. Only a test in model space finds it, which is why its message
        // differs from the first curve's.
        curves.push_back(CurveThrough(context, 1, {{0, 0, 0}, {1, 0, 0}}));
        curves.push_back(CurveThrough(context, 1, {{1, 0.5, 0}, {0, 0.5, 0}}));
        ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
        EXPECT_EQ(loop.RemoveDegenerateCurves(), 1000);
        EXPECT_EQ(loop.GetCurves().size(), 1u);
        EXPECT_EQ(logger.calls, (Calls{"1 UV Curve was degenerate -- deleting",
                                       "1 UV Curve was degenerate in model space -- deleting"}));
    }
    logger.calls.clear();
    CvTSLibTrimLoop2d loop(trimming, &surface);
    CvStdVector<IwBSplineCurve*> curves;
    for (int i = 0; i < 3; ++i)
        curves.push_back(CurveThrough(context, 1, {{0.1 * i, 0.5, 0}, {0.1 * i, 0.5, 0}}));
    ASSERT_EQ(loop.SetupTrimLoop(curves), 1000);
    // A loop that loses its last curve is an error, not an empty success; each curve still gets
    // its message first.
    EXPECT_EQ(loop.RemoveDegenerateCurves(), 2309);
    EXPECT_EQ(logger.calls, Calls(3, "1 UV Curve was degenerate -- deleting"));

    // A logger failure ends the walk before the curve goes.
    CvTSLibTrimLoop2d failing(trimming, &surface);
    // The pointers in this vector were given to the loop above, so they must not be given to a
    // second one.
    curves.clear();
    curves.push_back(CurveThrough(context, 1, {{0.5, 0.5, 0}, {0.5, 0.5, 0}}));
    ASSERT_EQ(failing.SetupTrimLoop(curves), 1000);
    // Set after the set-up, so that the failure meets the message about the degenerate curve. The
    // message is logged before the deletion, which is why the curve is still there afterwards.
    logger.FailCall(1, 1234);
    EXPECT_EQ(failing.RemoveDegenerateCurves(), 1234);
    EXPECT_EQ(failing.GetCurves().size(), 1u);
}

TEST_F(TrimLoop2dTest, StepsBeforeSetUpFailTheContinuingAssertion) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    // Has its surface but no curves, as SetupTrimLoop is not called.
    CvTSLibTrimLoop2d loop(trimming, &surface);
    EXPECT_EQ(loop.RemoveDegenerateCurves(), 1005);
    EXPECT_EQ(loop.RemoveIntersectionsFromCurves(), 1005);
    EXPECT_EQ(loop.FillInGaps(), 1005);
    CvTTLLoopStatus status = CvTTLOuterLoop;
    EXPECT_EQ(loop.FindOrientation(status), 1005);
    IwTA<unsigned long> sizes;
    IwTA<IwBSplineCurve*> curves;
    IwTA<IwOrTy> orientations;
    EXPECT_EQ(loop.TransferLoop(sizes, curves, orientations), 1005);
    // The assertion records its failure and the call returns 1005, so the steps can be tried one
    // after another.
    EXPECT_TRUE(Reported(1005));
}

TEST_F(TrimLoop2dTest, LoopChecksAgainstTheDomainAndTheTolerance) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    struct Case {
        const char* name;
        std::vector<IwVector3d> corners;
        long inside;
        long onSurface;
    };
    // The two checks differ on a loop that touches u = 0: the interior check refuses it with 1001,
    // while it still counts as lying on the surface. Beside the domain both refuse, each with its
    // own status.
    const std::vector<Case> cases = {
        {"inside", {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.5, 0.8, 0}}, 1000, 1000},
        {"on the boundary", {{0, 0.2, 0}, {0.8, 0.2, 0}, {0.5, 0.8, 0}}, 1001, 1000},
        {"beside the domain", {{1.2, 0.2, 0}, {1.8, 0.2, 0}, {1.5, 0.8, 0}}, 1001, 2318},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibTrimLoop2d loop(trimming, &surface);
        ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(context, c.corners)), 1000);
        EXPECT_EQ(loop.VerifyLoopInsideUVInterior(), c.inside);
        EXPECT_EQ(loop.VerifyLoopOnSurface(), c.onSurface);
    }
    // The loop's curves span 6 on the surface: the tolerance becomes 6e-5 after its message.
    CvTSLibContext fine(context, logger, 1e-6, 1e-6);
    // Uses the other context, not the fixture's, because the loop writes the raised tolerance into
    // the context it was made with.
    CvTSLibTrimLoop2d loop(fine, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(
                  context, {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}})),
              1000);
    EXPECT_EQ(loop.CheckForSmallTolerance(), 1000);
    EXPECT_NEAR(fine.GetTolerance3d(), 6e-5, 1e-15);
    // The list is compared whole, so the checks in the rows above must have logged nothing.
    EXPECT_EQ(logger.calls,
              Calls{"1 Bumping 3D tolerance from 1e-06 to 6e-05 for this trimmed surface"});
    // The tolerance is now large enough, so a second call changes nothing and logs nothing.
    EXPECT_EQ(loop.CheckForSmallTolerance(), 1000);
    EXPECT_EQ(logger.calls.size(), 1u);
}

TEST_F(TrimLoop2dTest, OrientationIsSelectedAndAReversedLoopTransfersBackwards) {
    ASSERT_EQ(surface.SetupSurface(PlanePatch(context)), 1000);
    CvTSLibTrimLoop2d loop(trimming, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(PolygonLoop(
                  context, {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}})),
              1000);
    // The pointers in their first order, to show below that the transfer passes on the same curves
    // and no copies.
    const std::vector<const IwBSplineCurve*> original(loop.GetCurves().begin(),
                                                      loop.GetCurves().end());
    // Leaves the loop reversed, with the status of an inner loop.
    ExpectOrientationSelected(loop);
    // Selected again, the status it has now changes nothing.
    ASSERT_EQ(loop.SelectOrientation(CvTTLInnerLoop), 1000);
    EXPECT_TRUE(loop.IsReversed());
    CvTTLLoopStatus status = CvTTLOuterLoop;
    ASSERT_EQ(loop.FindOrientation(status), 1000);
    EXPECT_EQ(status, CvTTLInnerLoop);

    IwTA<unsigned long> sizes;
    IwTA<IwBSplineCurve*> curves;
    IwTA<IwOrTy> orientations;
    ASSERT_EQ(loop.TransferLoop(sizes, curves, orientations), 1000);
    EXPECT_EQ(logger.calls, Calls{"1 Using loop in opposite direction"});
    ASSERT_EQ(sizes.GetSize(), 1u);
    EXPECT_EQ(sizes[0], 4u);
    ASSERT_EQ(curves.GetSize(), 4u);
    for (unsigned long i = 0; i < 4; ++i) {
        // The curves themselves are not turned; the reverse order and the orientation flags do it.
        // The last side, from (0.2, 0.8) to (0.2, 0.2), comes first and is used backwards, so it
        // leads from (0.2, 0.2) to (0.2, 0.8), where the third side, also backwards, goes on.
        EXPECT_EQ(curves[i], original[3 - i]);
        EXPECT_EQ(orientations[i], IW_OT_OPPOSITE);
    }
    // The arrays own the curves now; a second transfer is refused.
    EXPECT_EQ(loop.TransferLoop(sizes, curves, orientations), 1005);
    // The arrays hold plain pointers, so the curves have to be deleted by hand.
    for (unsigned long i = 0; i < curves.GetSize(); ++i)
        delete curves[i];
}

TEST_F(TrimLoop2dTest, SurfaceWidthIsTestedOverThePartTheLoopsUse) {
    ASSERT_EQ(surface.SetupSurface(Strip(context, 10.0, 2, 2)), 1000);
    CvStdVector<CvTSLibTrimLoop2d*> loops;
    // Without loops there is no used part to measure, so the call succeeds and logs nothing.
    EXPECT_EQ(CheckSurfaceWidthUsed(trimming, &surface, loops), 1000);
    EXPECT_TRUE(logger.calls.empty());

    // The loop uses a strip 0.1 wide of the 10 wide surface: 0.1 < 15 x 0.01.
    CvTSLibTrimLoop2d loop(trimming, &surface);
    ASSERT_EQ(loop.SetupTrimLoop(
                  PolygonLoop(context, {{0, 0, 0}, {1, 0, 0}, {1, 0.01, 0}, {0, 0.01, 0}})),
              1000);
    loops.push_back(&loop);
    ASSERT_EQ(CheckSurfaceWidthUsed(trimming, &surface, loops), 1000);
    // The tolerance of the shared context is lowered until fifteen of it fit into the width used:
    // from 0.01 to 0.1 / 15, about 0.0067. Measured over the full width of 10, the surface would
    // have been wide enough.
    EXPECT_NEAR(trimming.GetTolerance3d(), 0.1 / 15, 1e-12);
    EXPECT_EQ(logger.calls.size(), 2u);
}

} // namespace

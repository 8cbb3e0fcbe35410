// XY points and curves lifted along z onto B-spline surfaces: the meeting chosen on a surface
// folding over the plane, the pieces of a projection chained in XY order with their overlaps
// trimmed, and the lifted curves lying on the surface above their XY curves.

#include "kit_test.h"
#include "kit_trim_faces.h"
#include "trim_loop_shapes.h"

#include "CvXYLoopSupport.h"
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace sx::test;

// Passed to every lift. Sampled points on lifted curves are allowed ten times as much, 1e-3.
constexpr double kXyLoopTolerance = 1e-4;
// Half the gap between the trough's sheets at y = 0, about 0.577. The height formula further down
// gives (3 ± sqrt(3)) / 3 there, which is 1 ± 1/sqrt(3), so roughly 0.423 and 1.577.
const double kRoot = 1.0 / std::sqrt(3.0);

// Returns a new curve that the caller must own or pass on.
IwBSplineCurve* Segment(const IwContext& context, const IwVector3d& a, const IwVector3d& b) {
    return CurveThrough(context, 1, {a, b}, 3);
}

class XYLoopSupportTest : public KitTest {
protected:
    // Frees what the last case lifted, since cases call Forget only before they start.
    ~XYLoopSupportTest() override { Forget(); }

    // Every lifted curve lies on the surface (its height that of heightAt) above xyCurve.
    void ExpectOnSurfaceAbove(const IwBSplineCurve& xyCurve, double (*heightAt)(double, double)) {
        for (IwBSplineCurve* curve : lifted) {
            const IwExtent1d interval = curve->GetNaturalInterval();
            // Takes 17 samples, both ends included, so that a curve leaving the surface between
            // its ends is caught as well as a wrong end.
            for (int k = 0; k <= 16; ++k) {
                IwVector3d p;
                ASSERT_EQ(curve->EvaluatePoint(interval.Evaluate(k / 16.0), p), 1000);
                // The height is worked out at the sample's own x and y, so this checks only that
                // it lies on the surface; the drop below checks that it lies above the XY curve.
                EXPECT_NEAR(p.z, heightAt(p.x, p.y), 10 * kXyLoopTolerance);
                bool found = false;
                double t = 0.0;
                // Starts well over the limit of 1e-3, so a drop that leaves it unset fails the
                // check.
                double distance = 1.0;
                // The sample is flattened to z = 0, where the XY curves lie, so the distance
                // measures sideways drift and not height.
                ASSERT_EQ(xyCurve.DropPoint(xyCurve.GetNaturalInterval(), IwVector3d(p.x, p.y, 0),
                                            1e-9, found, t, distance),
                          1000);
                EXPECT_LE(distance, 10 * kXyLoopTolerance);
            }
        }
    }

    // Deletes what an earlier case lifted.
    void Forget() {
        for (IwBSplineCurve* curve : lifted)
            delete curve;
        // The vector holds plain pointers, so they must be dropped once deleted, or the next
        // Forget would delete them again.
        lifted.clear();
        xyParameters.clear();
    }

    // Owned by the fixture: the lift fills it with new curves and Forget deletes them.
    CvStdVector<IwBSplineCurve*> lifted;
    // Parameters on the XY curve where lifted curves begin and end. Neighbours share one, so a
    // complete lift has one more entry than there are curves.
    CvStdVector<double> xyParameters;
};

TEST_F(XYLoopSupportTest, LiftedPointsTakeTheFartherOrNearerMeeting) {
    struct Case {
        const char* name;
        IwVector3d point;
        bool farthest;
        long status;
        double z;
        bool facesUp;
    };
    // The trough's lower sheet faces down, its upper one up.
    const Case cases[] = {
        {"farther", IwVector3d(2, 0, 0), true, 1000, 1 + kRoot, true},
        {"nearer", IwVector3d(2, 0, 0), false, 1000, 1 - kRoot, false},
        {"nearer from above", IwVector3d(2, 0, 1.9), false, 1000, 1 + kRoot, true},
        {"outside the footprint", IwVector3d(2, -0.6, 0), true, 1001, 0, false},
    };
    // At y = 0 the sheets are at about 0.423 and 1.577. From z = 0 the nearer is 0.423, but from z
    // = 1.9 it is 1.577, 0.323 away against 1.477. At y = -0.6 the root in the height formula
    // would be of 9 - 9.6, so there is nothing to meet.
    Owned<IwBSplineSurface> trough(Trough(context));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwVector3d point;
        ASSERT_EQ(CvXYLoopSupport::LiftXYPointToSurface(trough.get(), c.point, kXyLoopTolerance,
                                                        c.farthest, point),
                  c.status);
        IwVector2d uv;
        // The overload giving surface parameters must pick the same meeting as the one giving a
        // point; the two are compared below by evaluating the surface.
        EXPECT_EQ(CvXYLoopSupport::LiftXYPointToSurface(trough.get(), c.point, kXyLoopTolerance,
                                                        c.farthest, uv),
                  c.status);
        // Starts as the opposite of the expected answer, so a call that succeeds without setting
        // it fails.
        bool facesUp = !c.facesUp;
        EXPECT_EQ(CvXYLoopSupport::GetSurfaceOrientation(trough.get(), c.point, kXyLoopTolerance,
                                                         c.farthest, facesUp),
                  c.status);
        // A refusal is checked by its status alone; the outputs have no expected value then.
        if (c.status != 1000)
            continue;
        // Lifting moves a point along z only, so x and y must be kept almost exactly, while z need
        // only meet the lift tolerance.
        EXPECT_NEAR(point.x, c.point.x, 1e-12);
        EXPECT_NEAR(point.y, c.point.y, 1e-12);
        EXPECT_NEAR(point.z, c.z, kXyLoopTolerance);
        IwVector3d atUV;
        ASSERT_EQ(trough->EvaluatePoint(uv, atUV), 1000);
        EXPECT_LE(atUV.DistanceBetween(point), kXyLoopTolerance);
        EXPECT_EQ(facesUp, c.facesUp);
    }
}

TEST_F(XYLoopSupportTest, LiftedCurvesLieOnTheSurfaceAboveTheirXYCurves) {
    struct Case {
        const char* name;
        IwBSplineSurface* (*surface)(const IwContext&);
        std::vector<IwVector3d> points;
        bool farthest;
        // The surface's height in closed form, so that the check does not depend on the surface's
        // own evaluation.
        double (*heightAt)(double, double);
    };
    // The trough's heights solve 3z² - 6z + 2(1 - y) = 0, the plus sign giving the upper sheet and
    // the minus sign the lower. At y = 0.3 they are about 1.730 and 0.270. Both trough cases use
    // the same XY points, so only the farthest flag decides the sheet.
    const Case cases[] = {
        {"wave on a tilted plane",
         TiltedPlane,
         {{0, 0, 0}, {1, 2, 0}, {2, -0.5, 0}, {3, 1, 0}, {4, 3, 0}},
         false,
         TiltedHeight},
        {"along the trough's upper sheet",
         Trough,
         {{0.5, 0, 0}, {2, 0.3, 0}, {3.5, 0, 0}},
         true,
         [](double, double y) { return (3 + std::sqrt(9 - 6 * (1 - y))) / 3; }},
        {"along the trough's lower sheet",
         Trough,
         {{0.5, 0, 0}, {2, 0.3, 0}, {3.5, 0, 0}},
         false,
         [](double, double y) { return (3 - std::sqrt(9 - 6 * (1 - y))) / 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the previous case's curves and keeps them from being measured against this case's
        // surface.
        Forget();
        Owned<IwBSplineSurface> surface(c.surface(context));
        Owned<IwBSplineCurve> xyCurve(CurveThrough(context, 2, c.points, 3));
        ASSERT_EQ(CvXYLoopSupport::LiftXYCurveToSurface(context, surface.get(), xyCurve.get(),
                                                        kXyLoopTolerance, c.farthest, lifted,
                                                        &xyParameters),
                  1000);
        ASSERT_GT(lifted.size(), 0u);
        // The lift may split the curve into several pieces, so the number is left open, but n
        // pieces must come with n + 1 joints.
        ASSERT_EQ(xyParameters.size(), lifted.size() + 1);
        // The joints must span the XY curve's whole range from 0 to 1: nothing may be lost at the
        // ends.
        EXPECT_NEAR(xyParameters[0], 0.0, 1e-5);
        EXPECT_NEAR(xyParameters.back(), 1.0, 1e-5);
        ExpectOnSurfaceAbove(*xyCurve, c.heightAt);
    }
}

TEST_F(XYLoopSupportTest, CurvesWhoseEndsLeaveTheSurfaceAreRefused) {
    Owned<IwBSplineSurface> trough(Trough(context));
    // Starts inside the footprint and ends outside: at y = -0.8 the height formula would need the
    // root of 9 - 10.8. One end off the surface refuses the whole curve, and no part of it is left
    // in lifted.
    Owned<IwBSplineCurve> across(Segment(context, {2, 0, 0}, {2, -0.8, 0}));
    EXPECT_EQ(CvXYLoopSupport::LiftXYCurveToSurface(context, trough.get(), across.get(),
                                                    kXyLoopTolerance, true, lifted, nullptr),
              1001);
    EXPECT_EQ(lifted.size(), 0u);
}

// A plane whose projections are given as pieces over chosen ranges of the XY curve's
// parameters, each a straight piece on the plane (or lifted by a chosen height off it).
class ScriptedPlane : public IwBSplineSurface {
public:
    struct Piece {
        double from;
        double to;
        double off = 0.0;
    };

    // Copies the plane, so one plane serves all cases and only the projection is scripted.
    ScriptedPlane(const IwBSplineSurface& plane, std::vector<Piece> pieces)
        : IwBSplineSurface(plane), m_pieces(std::move(pieces)) {}

    // Ignores the range, direction and tolerances it is given and adds the pieces in the order of
    // the script, so the lift itself must sort, turn and trim them.
    long CreateParallelProjectionCurves(const IwContext& context, const IwExtent2d&,
                                        const IwCurve& curve, const IwVector3d&, const double*,
                                        const double*, const double*, IwTA<IwCurve*>& curves,
                                        IwTA<IwCurve*>*) const override {
        for (const Piece& piece : m_pieces) {
            // A piece with from greater than to runs backwards along the XY curve, which is how a
            // reversed projection is scripted.
            const IwVector3d a = Above(curve, piece.from, piece.off);
            const IwVector3d b = Above(curve, piece.to, piece.off);
            curves.Add(Segment(context, a, b));
        }
        return 1000;
    }

private:
    // Takes x and y from the curve at t and the height from the plane's formula; off is added
    // along z, so a piece with an offset runs parallel to the plane.
    static IwVector3d Above(const IwCurve& curve, double t, double off) {
        IwVector3d p;
        curve.EvaluatePoint(t, p);
        return IwVector3d(p.x, p.y, TiltedHeight(p.x, p.y) + off);
    }

    std::vector<Piece> m_pieces;
};

TEST_F(XYLoopSupportTest, ProjectedPiecesChainInXYOrderWithTheirOverlapsTrimmed) {
    struct Case {
        const char* name;
        double length;
        std::vector<ScriptedPlane::Piece> pieces;
        long status;
        std::vector<double> joints;
    };
    // In the overlaps, 0.5 to 0.6 is cut from the first piece, then 0.55 to 0.6 from the second;
    // each time the longer piece is the one shortened, 0.6 against 0.5 and 0.95 against 0.6. The
    // offset piece covers the full range but lies 0.5 above the plane, so the other one alone is
    // kept.
    const Case cases[] = {
        {"first overlapping piece cut back", 1.0, {{0, 0.6}, {0.5, 1}}, 1000, {0, 0.5, 1}},
        {"second overlapping piece cut on", 1.5, {{0, 0.6}, {0.55, 1.5}}, 1000, {0, 0.6, 1.5}},
        {"reversed piece sorted and turned", 1.0, {{1, 0.5}, {0, 0.5}}, 1000, {0, 0.5, 1}},
        {"piece on another sheet left out", 1.0, {{0, 1, 0.5}, {0, 1}}, 1000, {0, 1}},
        {"gap jumped, then refused", 1.0, {{0, 0.4}, {0.6, 1}}, 1001, {0, 0.4}},
    };
    Owned<IwBSplineSurface> plane(TiltedPlane(context));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        const ScriptedPlane scripted(*plane, c.pieces);
        Owned<IwBSplineCurve> line(Segment(context, {0, 0, 0}, {3, 1.5, 0}));
        // Makes the line's parameters run from 0 to the case's length, so that the piece and joint
        // values in the table are parameters of this line.
        ASSERT_EQ(line->EditParameterization(IwExtent1d(0, c.length)), 1000);
        ASSERT_EQ(CvXYLoopSupport::LiftXYCurveToSurface(context, &scripted, line.get(),
                                                        kXyLoopTolerance, false, lifted,
                                                        &xyParameters),
                  c.status);
        // With 1000 there is one joint more than curves. In the refused gap case the count equals
        // the two listed joints, so both pieces are still in lifted although only the first is
        // compared below.
        ASSERT_EQ(lifted.size() + (c.status == 1000 ? 1 : 0), c.joints.size());
        // The joint parameters are compared only after a full lift; a refused one is checked
        // through its curves.
        for (std::size_t j = 0; c.status == 1000 && j < c.joints.size(); ++j)
            EXPECT_NEAR(xyParameters[j], c.joints[j], 1e-9) << "joint " << j;
        // Piece j runs from above joint j to above joint j + 1.
        for (unsigned j = 0; j + 1 < c.joints.size(); ++j) {
            IwVector3d start;
            IwVector3d end;
            double t0 = 0.0;
            double t1 = 0.0;
            // Start and end are compared separately with their own joints, so a piece that was
            // sorted into place but not turned around fails.
            ASSERT_EQ(lifted[j]->GetEnds(start, t0, end, t1), 1000);
            IwVector3d below;
            ASSERT_EQ(line->EvaluatePoint(c.joints[j], below), 1000);
            // Only x and y are compared, because the line lies in the XY plane and the piece above
            // it.
            EXPECT_LE(std::hypot(start.x - below.x, start.y - below.y), kXyLoopTolerance);
            ASSERT_EQ(line->EvaluatePoint(c.joints[j + 1], below), 1000);
            EXPECT_LE(std::hypot(end.x - below.x, end.y - below.y), kXyLoopTolerance);
        }
    }
}

} // namespace

/*
 * Exercises lines, ellipses and iso-curves through the common curve interface. The tests evaluate
 * a curve, change it by trimming, reversing, reparameterising, transforming or editing, and
 * compare points with hand-computed values, with an untouched original or with the surface
 * underneath. Lines and ellipses are seen in two ways, through their own evaluation and through
 * the B-spline record they carry, and the two have to agree. Refused changes must return a status
 * and leave the curve's interval alone.
 */
#include "kit_test.h"
#include "meeting_surfaces.h"

#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwEllipse.h"
#include "IwIsoCurve.h"
#include "IwLine.h"
#include "test_geometry.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using KitCurveTest = KitTest;

using meetingtest::PointAt;

// The points at nine evenly spread parameters, in the direction of the curve.
std::vector<IwVector3d> Samples(const IwCurve& curve) {
    std::vector<IwVector3d> points;
    for (int i = 0; i <= 8; ++i)
        points.push_back(PointAt(curve, curve.GetNaturalInterval().Evaluate(i / 8.0)));
    return points;
}

// The size check comes first because the loop indexes both vectors by the length of the first. A
// fatal failure leaves just this helper, not the test that called it.
void ExpectSamePoints(const std::vector<IwVector3d>& a, const std::vector<IwVector3d>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_LE(a[i].DistanceBetween(b[i]), 1e-12) << "sample " << i;
}

// Centre (1, 1, 0) and radius 2, so the arc runs from (3, 1, 0) at parameter 0 to (1, 3, 0) at a
// quarter turn.
IwEllipse QuarterCircle() {
    return IwEllipse(IwVector3d(1, 1, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                     IwExtent1d(0, std::numbers::pi / 2), 2, 2, 3);
}

TEST_F(KitCurveTest, LineRunsFromStartToEndOverItsInterval) {
    const IwVector3d start(1, 2, 3);
    const IwVector3d end(4, 6, 3);
    const IwLine line(start, end - start, IwExtent1d(0, 1), 1.0, 3);
    IwVector3d out[3];
    ASSERT_EQ(line.Evaluate(0.5, 2, 0, out), IW_SUCCESS);
    // Halfway along (3, 4, 0) from (1, 2, 3) gives (2.5, 4, 3). With the interval [0, 1] the first
    // derivative is the whole difference of the ends, and the second vanishes.
    EXPECT_EQ(out[0], IwVector3d(2.5, 4, 3));
    EXPECT_EQ(out[1], end - start);
    EXPECT_EQ(out[2], IwVector3d());
    EXPECT_EQ(PointAt(line, 1.0), end);
    EXPECT_EQ(line.GetType(), IW_LINE_TYPE);
    EXPECT_TRUE(line.IsKindOf(IW_CURVE_TYPE));
    EXPECT_TRUE(line.IsKindOf(IW_AOBJECT_TYPE));
    EXPECT_FALSE(line.IsKindOf(IW_ELLIPSE_TYPE));
}

// Lines and ellipses are B-spline curves: their records hold the same curve (the line over the
// same parameters, the ellipse's arc exactly, meeting the ellipse at the ends and at the joins of
// its quarter-turn pieces), so that B-spline callers take them as they are. An ellipse edited as
// a B-spline is that B-spline from then on.
TEST_F(KitCurveTest, LinesAndEllipsesAreBSplineCurves) {
    const IwLine line(IwVector3d(1, 2, 3), IwVector3d(3, 4, 0), IwExtent1d(-1, 2), 0.5, 3);
    const IwEllipse circle(IwVector3d(1, 1, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                           IwExtent1d(0.25, 5.5), 2, 2, 3);
    // The second axis leans at 45 degrees to the first, so the record is also tried on an arc
    // whose axes are not perpendicular.
    const IwEllipse sheared(IwVector3d(0, 0, 1), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0),
                            IwExtent1d(-1, 1), 3, 1, 3);
    // The casts give the list one element type; pointers to two different classes would not let
    // the loop deduce it.
    for (const IwBSplineCurve* curve :
         {static_cast<const IwBSplineCurve*>(&line), static_cast<const IwBSplineCurve*>(&circle),
          static_cast<const IwBSplineCurve*>(&sheared)}) {
        SCOPED_TRACE(curve->GetType());
        EXPECT_TRUE(curve->IsKindOf(IW_BSPLINE_CURVE_TYPE));
        EXPECT_TRUE(curve->IsKindOf(IW_CURVE_TYPE));
        // Built from the curve's record alone, this plain B-spline evaluates without the line's or
        // ellipse's own formulas, which makes the comparison below meaningful.
        const IwBSplineCurve record(3, curve->GetGwNurbPointer());
        const IwExtent1d interval = curve->GetNaturalInterval();
        EXPECT_EQ(record.GetNaturalInterval().GetMin(), interval.GetMin());
        EXPECT_EQ(record.GetNaturalInterval().GetMax(), interval.GetMax());
        IwTA<double> knots;
        ASSERT_EQ(record.GetKnots(knots, nullptr), IW_SUCCESS);
        // Points are compared at the knots because a rational arc does not run evenly in the
        // angle: between knots it stays on the ellipse but reaches a given point at a slightly
        // different parameter.
        for (unsigned long k = 0; k < knots.GetSize(); ++k)
            EXPECT_LE(PointAt(record, knots[k]).DistanceBetween(PointAt(*curve, knots[k])), 1e-12)
                << "knot " << knots[k];
    }
    // Between the knots the line's record must agree parameter by parameter, whereas the circle's
    // is held only to its distance of 2 from the centre.
    for (int i = 0; i <= 8; ++i) {
        const IwBSplineCurve lineRecord(3, line.GetGwNurbPointer());
        const double t = IwExtent1d(-1, 2).Evaluate(i / 8.0);
        EXPECT_LE(PointAt(lineRecord, t).DistanceBetween(PointAt(line, t)), 1e-12);
        const IwBSplineCurve circleRecord(3, circle.GetGwNurbPointer());
        const double a = IwExtent1d(0.25, 5.5).Evaluate(i / 8.0);
        EXPECT_NEAR(PointAt(circleRecord, a).DistanceBetween(IwVector3d(1, 1, 0)), 2.0, 1e-12);
    }
    EXPECT_FALSE(line.IsKindOf(IW_ELLIPSE_TYPE));
    EXPECT_FALSE(circle.IsKindOf(IW_LINE_TYPE));

    // Edited as a copy, so that the circle itself is left alone.
    IwEllipse edited = circle;
    EXPECT_TRUE(edited.IsExact());
    // False picks the end of the curve, as the point read at the interval's maximum shows below.
    ASSERT_EQ(edited.EditEndPoint(false, IwVector3d(5, 5, 0)), IW_SUCCESS);
    EXPECT_FALSE(edited.IsExact());
    EXPECT_FALSE(edited.IsCircle());
    IwAxis2Placement frame;
    double xRadius = 0;
    double yRadius = 0;
    // After the edit there is no ellipse left to describe, so the canonical form is refused
    // instead of returning the old radii.
    EXPECT_EQ(edited.GetCanonical(frame, xRadius, yRadius), IW_ERR_GENERAL);
    EXPECT_LE(
        PointAt(edited, edited.GetNaturalInterval().GetMax()).DistanceBetween(IwVector3d(5, 5, 0)),
        1e-12);
    IwCurve* copy = nullptr;
    ASSERT_EQ(edited.Copy(m_context, copy), IW_SUCCESS);
    // Takes over the copy at once, so it is released however the checks below turn out.
    const std::unique_ptr<IwCurve> owned(copy);
    EXPECT_FALSE(static_cast<IwEllipse*>(copy)->IsExact()) << "a copy stays the edited B-spline";
    EXPECT_LE(PointAt(*copy, 1.0).DistanceBetween(PointAt(edited, 1.0)), 1e-12);
}

TEST_F(KitCurveTest, EllipseRunsOverItsRadiansAndReportsDegrees) {
    const IwEllipse arc = QuarterCircle();
    // A small tolerance is needed because the cosine of the rounded pi / 2 is about 6e-17, not
    // zero.
    EXPECT_LE(PointAt(arc, std::numbers::pi / 2).DistanceBetween(IwVector3d(1, 3, 0)), 1e-15);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_DOUBLE_EQ(arc.GetEndAngle(), 90.0);
    EXPECT_TRUE(arc.IsCircle());
    EXPECT_FALSE(
        IwEllipse(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(0, 1), 2, 1, 3)
            .IsCircle());
    IwVector3d out[3];
    // For the point (1 + 2 cos t, 1 + 2 sin t, 0) the derivatives at t = 0 are (0, 2, 0) and (-2,
    // 0, 0).
    ASSERT_EQ(arc.Evaluate(0.0, 2, 0, out), IW_SUCCESS);
    EXPECT_LE(out[1].DistanceBetween(IwVector3d(0, 2, 0)), 1e-15);
    EXPECT_LE(out[2].DistanceBetween(IwVector3d(-2, 0, 0)), 1e-15);
}

// Each change keeps the curve where it was: the samples of the changed curve are those of the
// original over the matching parameters.
TEST_F(KitCurveTest, TrimReverseAndReparameterisationLeaveTheShapeInPlace) {
    // A row pairs a change with the map that leads from a parameter of the changed curve back to
    // the original's, so one loop can compare them all.
    struct Case {
        const char* name;
        std::function<long(IwCurve&)> change;
        std::function<double(double)> original; // the original's parameter for a new one
    };
    // The maps follow from the original interval [0.5, 1]. Reversal keeps the interval, so t
    // answers to 0.5 + 1 - t. Editing to [10, 12] stretches a length of 0.5 to 2, a factor of 4,
    // so that 12 leads back to 0.5 + 2 / 4 = 1.
    const std::vector<Case> cases = {
        {"trim", [](IwCurve& c) { return c.Trim(IwExtent1d(0.6, 0.9)); },
         [](double t) { return t; }},
        {"reverse",
         [](IwCurve& c) {
             IwExtent1d out;
             return c.ReverseParameterization(c.GetNaturalInterval(), out);
         },
         [](double t) { return 1.5 - t; }},
        {"edit", [](IwCurve& c) { return c.EditParameterization(IwExtent1d(10, 12)); },
         [](double t) { return 0.5 + (t - 10) / 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unequal radii and axes outside the xy plane let a swapped or flipped axis show up in the
        // points.
        IwEllipse original(IwVector3d(1, 2, 3), IwVector3d(0, 0, 1), IwVector3d(1, 0, 0),
                           IwExtent1d(0.5, 1.0), 3, 1, 3);
        IwEllipse changed = original;
        ASSERT_EQ(c.change(changed), IW_SUCCESS);
        // Read after the change, since trimming and editing give the curve a new interval.
        const IwExtent1d interval = changed.GetNaturalInterval();
        for (int i = 0; i <= 8; ++i) {
            const double t = interval.Evaluate(i / 8.0);
            EXPECT_LE(PointAt(changed, t).DistanceBetween(PointAt(original, c.original(t))), 1e-12);
        }
    }
}

TEST_F(KitCurveTest, ReversedAndTrimmedEllipseKeepsAscendingAnglesInItsCanonicalFrame) {
    IwEllipse arc = QuarterCircle();
    // Cutting off the first pi / 6 leaves the arc from 30 to 90 degrees.
    ASSERT_EQ(arc.Trim(IwExtent1d(std::numbers::pi / 6, std::numbers::pi / 2)), IW_SUCCESS);
    EXPECT_NEAR(arc.GetStartAngle(), 30.0, 1e-12);
    IwExtent1d reversed;
    ASSERT_EQ(arc.ReverseParameterization(arc.GetNaturalInterval(), reversed), IW_SUCCESS);
    // Reversal turns the direction of travel, yet the reported angles must still ascend; the
    // canonical frame has to turn instead.
    EXPECT_LT(arc.GetStartAngle(), arc.GetEndAngle());
    IwAxis2Placement frame;
    double xRadius = 0;
    double yRadius = 0;
    ASSERT_EQ(arc.GetCanonical(frame, xRadius, yRadius), IW_SUCCESS);
    // The canonical circle from the start angle to the end angle is the curve, start first.
    const double angles[2] = {arc.GetStartAngle(), arc.GetEndAngle()};
    // Taken from the interval that the reversal returned. The curve now starts at (1, 3, 0), the
    // old end, and finishes at about (2.732, 2, 0), the old 30 degree point.
    const double ends[2] = {reversed.GetMin(), reversed.GetMax()};
    for (int k = 0; k < 2; ++k) {
        const double a = angles[k] * std::numbers::pi / 180;
        IwVector3d canonical;
        // A point of the canonical circle in its own frame, carried to world space by the
        // placement. The angles are reported in degrees, hence the conversion above.
        frame.TransformPoint(IwVector3d(xRadius * std::cos(a), yRadius * std::sin(a), 0),
                             canonical);
        EXPECT_LE(canonical.DistanceBetween(PointAt(arc, ends[k])), 1e-12);
    }
}

TEST_F(KitCurveTest, BadIntervalsGiveAStatusAndChangeNothing) {
    IwLine line(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    IwExtent1d out;
    // The requests fail for different reasons: this one reaches past the curve's end at 1, the
    // next runs backwards, and the one after has no length.
    EXPECT_EQ(line.Trim(IwExtent1d(0.5, 2)), IW_ERR_GENERAL);
    EXPECT_EQ(line.Trim(IwExtent1d(0.8, 0.2)), IW_ERR_GENERAL);
    EXPECT_EQ(line.EditParameterization(IwExtent1d(3, 3)), IW_ERR_GENERAL);
    EXPECT_EQ(line.ReverseParameterization(IwExtent1d(1, 0), out), IW_ERR_GENERAL);
    // Still 1 after four refusals, so none of them stored its interval before checking it.
    EXPECT_EQ(line.GetNaturalInterval().GetMax(), 1.0);
    // A constructor has no status to return, so a backward interval is accepted here and reported
    // by the calls that use it.
    const IwLine reversed(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(1, 0), 1.0, 3);
    IwVector3d point;
    EXPECT_EQ(reversed.EvaluatePoint(0.5, point), IW_ERR_GENERAL);
    double length = 0;
    EXPECT_EQ(reversed.ApproximateLength(reversed.GetNaturalInterval(), 5, length), IW_ERR_GENERAL);
}

TEST_F(KitCurveTest, TransformAndTwoDimensionalConversion) {
    IwEllipse arc = QuarterCircle();
    IwAxis2Placement shift;
    ASSERT_EQ(shift.SetCanonical(IwVector3d(0, 0, 5), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
              IW_SUCCESS);
    const IwVector3d doubled(2, 2, 2);
    // Scaling comes before the move: the start (3, 1, 0) doubles to (6, 2, 0) and then rises by 5.
    // The other order would end at z = 10. Equal factors keep the arc a circle.
    ASSERT_EQ(arc.Transform(shift, &doubled), IW_SUCCESS);
    EXPECT_TRUE(arc.IsCircle());
    EXPECT_LE(PointAt(arc, 0).DistanceBetween(IwVector3d(6, 2, 5)), 1e-14);

    // The arc lies at z = 5 at this point, so a z of exactly 0 afterwards shows that the
    // conversion dropped the height.
    ASSERT_EQ(arc.ConvertTo2D(), IW_SUCCESS);
    EXPECT_EQ(arc.GetDim(), 2u);
    EXPECT_EQ(PointAt(arc, 1.0).z, 0.0);

    // A curve that does not own its parameterisation cannot be changed.
    kittest::PiecewiseLinear polyline({{IwVector3d(), IwVector3d(1, 0, 0)}});
    EXPECT_EQ(polyline.Trim(IwExtent1d(0, 0.5)), IW_ERR_GENERAL);
    EXPECT_EQ(polyline.Transform(shift, nullptr), IW_ERR_GENERAL);
    EXPECT_EQ(polyline.ConvertTo2D(), IW_ERR_GENERAL);
}

TEST_F(KitCurveTest, IsoCurvesAgreeWithTheirSurface) {
    const kittest::FunctionSurface roof = kittest::Roof();
    const IwIsoCurve acrossRidge(roof, IW_SP_V, 0.25); // at v = 0.25, running in u
    const IwIsoCurve alongSide(roof, IW_SP_U, 0.1);    // at u = 0.1, running in v
    EXPECT_EQ(acrossRidge.GetNaturalInterval().GetMax(), 1.0);
    // The value 0.5 puts one sample right on the ridge, where the surface has a crease.
    for (const double s : {0.0, 0.3, 0.5, 0.9}) {
        IwVector3d onSurface;
        ASSERT_EQ(roof.EvaluatePoint(IwVector2d(s, 0.25), onSurface), IW_SUCCESS);
        EXPECT_EQ(PointAt(acrossRidge, s), onSurface);
        ASSERT_EQ(roof.EvaluatePoint(IwVector2d(0.1, s), onSurface), IW_SUCCESS);
        EXPECT_EQ(PointAt(alongSide, s), onSurface);
    }
    // Derivatives of the line are the surface's in its running direction, from either side of
    // the ridge.
    IwVector3d below[2];
    IwVector3d above[2];
    // The third argument picks the side: 1 takes the derivative from below the parameter, 0 from
    // above. At the crease the slope in z jumps from -1 to 1, so the two calls must differ.
    ASSERT_EQ(acrossRidge.Evaluate(0.5, 1, 1, below), IW_SUCCESS);
    ASSERT_EQ(acrossRidge.Evaluate(0.5, 1, 0, above), IW_SUCCESS);
    EXPECT_EQ(below[1], IwVector3d(1, 0, -1));
    EXPECT_EQ(above[1], IwVector3d(1, 0, 1));
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    ASSERT_EQ(acrossRidge.GetKnots(knots, &multiplicities), IW_SUCCESS);
    // Knots come without repetition, 0.5 between the two ends, while the second array tells how
    // often each one counts.
    ASSERT_EQ(knots.GetSize(), 3u);
    EXPECT_EQ(knots[1], 0.5);
    EXPECT_EQ(multiplicities[0], 4u);

    IwCurve* copy = nullptr;
    // The copy belongs to the caller, who deletes it below. It must give the same points as the
    // line it came from.
    ASSERT_EQ(acrossRidge.Copy(m_context, copy), IW_SUCCESS);
    ExpectSamePoints(Samples(*copy), Samples(acrossRidge));
    delete copy;
}

} // namespace

/*
 * Approximates circles, an ellipse, an arc and a kinked polyline through ApproximateCurve and
 * compares each B-spline with its source. Closeness is judged twice: by the deviation the call
 * reports in achieved, and by LargestDeviation, which samples both curves itself. A result arrives
 * as a raw pointer the caller owns, so a unique_ptr takes it before the checks. The last test
 * covers refused arguments and injected failures, after which the context must hold as many
 * objects as before.
 */
#include "kit_test.h"

#include "IwBSplineCurve.h"
#include "IwEllipse.h"
#include "test_geometry.h"

#include <algorithm>
#include <memory>
#include <numbers>

namespace {

using CurveApproximateTest = KitTest;
using kittest::PiecewiseLinear;

IwTA<double> Knots(std::initializer_list<double> values) {
    IwTA<double> knots;
    for (const double value : values)
        knots.Add(value);
    return knots;
}

// The largest distance between the two curves at 400 parameters spread over the first's natural
// interval, which both share.
double LargestDeviation(const IwCurve& curve, const IwCurve& approximation) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    double largest = 0;
    for (int i = 0; i <= 400; ++i) {
        const double t = interval.Evaluate(i / 400.0);
        IwVector3d p;
        IwVector3d q;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function returns a double.
        EXPECT_EQ(curve.EvaluatePoint(t, p), IW_SUCCESS);
        EXPECT_EQ(approximation.EvaluatePoint(t, q), IW_SUCCESS);
        largest = std::max(largest, p.DistanceBetween(q));
    }
    return largest;
}

TEST_F(CurveApproximateTest, FollowsAnyCurveWithinToleranceKeepingTheKnotsGiven) {
    const IwEllipse circle(IwVector3d(1, 2, 3), IwVector3d(1, 0, 0), IwVector3d(0, 0.6, 0.8),
                           IwExtent1d(0, 2 * std::numbers::pi), 5, 5, 3);
    // Two-dimensional and starting at 0.5, so a result that changed the dimension or moved the
    // interval to start at 0 would show.
    const IwEllipse flat(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                         IwExtent1d(0.5, 2.5), 4, 1, 2);
    // A right-angled kink at t = 1.
    const PiecewiseLinear kinked(
        {{IwVector3d(0, 0, 0), IwVector3d(3, 0, 0)}, {IwVector3d(3, 0, 0), IwVector3d(3, 2, 0)}});
    struct Case {
        const char* name;
        const IwCurve& curve;
        IwTA<double> knots;
        double tolerance;
    };
    // The polyline runs over [0, 2], one unit for each piece. Given just its ends, halving [0, 2]
    // lands on the kink at 1 in the first step, so smooth cubic pieces can still follow both sides
    // of it.
    const Case cases[] = {
        {"circle from its ends", circle, Knots({0, 2 * std::numbers::pi}), 1e-4},
        {"circle, interior knot", circle, Knots({0, 1, 2 * std::numbers::pi}), 1e-6},
        {"two-dimensional ellipse, no knots", flat, Knots({}), 1e-5},
        {"kink announced", kinked, Knots({0, 1, 2}), 1e-6},
        {"kink found by halving", kinked, Knots({0, 2}), 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts below zero so that the check for at least 0 fails if the call does not write it.
        double achieved = -1;
        IwBSplineCurve* result = nullptr;
        ASSERT_EQ(c.curve.ApproximateCurve(m_context, 0, c.knots, c.tolerance, achieved, result, 1),
                  IW_SUCCESS);
        const std::unique_ptr<IwBSplineCurve> owned(result);
        EXPECT_EQ(result->GetDim(), c.curve.GetDim());
        EXPECT_EQ(result->GetDegree(), 3u);
        const IwExtent1d interval = result->GetNaturalInterval();
        EXPECT_EQ(interval.GetMin(), c.curve.GetNaturalInterval().GetMin());
        EXPECT_EQ(interval.GetMax(), c.curve.GetNaturalInterval().GetMax());
        EXPECT_GE(achieved, 0.0);
        EXPECT_LE(achieved, c.tolerance);
        EXPECT_LE(LargestDeviation(c.curve, *result), c.tolerance);
        IwTA<double> knots;
        ASSERT_EQ(result->GetKnots(knots, nullptr), IW_SUCCESS);
        // An empty list of given knots has nothing to look for; otherwise the interior knots must
        // survive along with the ends.
        for (unsigned long i = 0; i < c.knots.GetSize(); ++i) {
            unsigned long at = 0;
            EXPECT_TRUE(knots.FindElement(c.knots[i], at)) << c.knots[i];
        }
    }
}

TEST_F(CurveApproximateTest, SmoothCurvesGiveTangentContinuousResults) {
    const IwEllipse circle(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                           IwExtent1d(0, 2 * std::numbers::pi), 3, 3, 3);
    double achieved = 0;
    IwBSplineCurve* result = nullptr;
    ASSERT_EQ(circle.ApproximateCurve(m_context, 0, Knots({}), 1e-7, achieved, result, 0),
              IW_SUCCESS);
    const std::unique_ptr<IwBSplineCurve> owned(result);
    IwContinuityType continuity = IW_CONT_C0;
    ASSERT_EQ(result->CalculateContinuities(continuity), IW_SUCCESS);
    // Relies on the enumerators rising from worse to better continuity.
    EXPECT_GE(continuity, IW_CONT_G1);
}

TEST_F(CurveApproximateTest, RefusesBadRequestsAndReportsFailures) {
    const IwEllipse arc(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(0, 1), 1,
                        1, 3);
    struct Case {
        const char* name;
        int algorithm;
        IwTA<double> knots;
        double tolerance;
    };
    // Each case breaks one rule for the arc over [0, 1] and keeps the others, so a missing refusal
    // points at that rule.
    const Case cases[] = {
        {"another algorithm", 1, Knots({0, 1}), 1e-3},
        {"zero tolerance", 0, Knots({0, 1}), 0.0},
        {"knot outside", 0, Knots({0, 1.5}), 1e-3},
        {"knots out of order", 0, Knots({0, 0.6, 0.4, 1}), 1e-3},
        {"knot repeated", 0, Knots({0, 0.5, 0.5, 1}), 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double achieved = 0;
        IwBSplineCurve* result = nullptr;
        EXPECT_EQ(
            arc.ApproximateCurve(m_context, c.algorithm, c.knots, c.tolerance, achieved, result, 1),
            IW_ERR_GENERAL);
        EXPECT_EQ(result, nullptr);
    }
    const unsigned long alive = m_context.GetObjectCount();
    double achieved = 0;
    IwBSplineCurve* result = nullptr;
    // Makes the next ApproximateCurve return 4321. That one call uses it up, since the call after
    // it gets as far as the failing allocation.
    nmtlib::FailCall("IwCurve::ApproximateCurve", 1, 4321);
    EXPECT_EQ(arc.ApproximateCurve(m_context, 0, Knots({}), 1e-3, achieved, result, 1), 4321);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(arc.ApproximateCurve(m_context, 0, Knots({}), 1e-3, achieved, result, 1),
              IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(result, nullptr);
    // Neither failure may leave a partly built curve behind in the context.
    EXPECT_EQ(m_context.GetObjectCount(), alive);
}

} // namespace

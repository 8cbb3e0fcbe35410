/*
 * Checks an evaluator that presents an object-model curve to the kit as a curve of its own: type,
 * range and knots first, then values and derivatives, a backwards range, copies, and the
 * conversion between the two libraries' points. The tests declare the wrapped curve before the
 * evaluator that reads through it, so it is destroyed later. Calls are expected to return 1000 on
 * success, and several refusals must also be reported through the fixture.
 */
#include "curve_samples.h"
#include "kit_test.h"

#include "CvTSLibConvertPoint.h"
#include "CvTSLibCurveInternalNlib.h"

#include <cmath>
#include <memory>

using sx::test::P;

namespace {

using CurveEvaluatorTest = KitTest;

// The arc of radius 2 about the origin in the xy plane over [0, 1.5].
std::unique_ptr<CvNlibCircle> NlibArc() {
    auto arc = std::make_unique<CvNlibCircle>();
    // At parameter t this arc is at (2 cos t, 2 sin t, 0), the closed form the evaluation test
    // compares with.
    EXPECT_EQ(arc->SetCircle(P(0), P(1, 0, 0), P(0, 1, 0), 2.0, 0.0, 1.5), 1000);
    return arc;
}

// A curve that reports a range whose start lies above its end.
class BackwardsRange : public CvNlibStraight {
public:
    BackwardsRange() : CvNlibStraight(P(0), P(1)) {}
    long GetParameterRange(double& start, double& end) const override {
        start = 1.0;
        end = 0.0;
        // The status is success, so the only sign of trouble is start 1 above end 0, which the
        // evaluator has to notice for itself.
        return 1000;
    }
};

TEST_F(CurveEvaluatorTest, ReportsItselfAsACubicOverTheCurvesRange) {
    const auto arc = NlibArc();
    const std::unique_ptr<CvTSLibCurveInternalNlib> evaluator(
        new (context) CvTSLibCurveInternalNlib(3, arc.get()));
    ASSERT_NE(evaluator, nullptr);
    EXPECT_EQ(evaluator->GetType(), 14169u);
    for (const IwType type : {14169ul, 14001ul, 12060ul, 11001ul})
        EXPECT_TRUE(evaluator->IsKindOf(type)) << type;
    for (const IwType type : {14033ul, 12070ul})
        EXPECT_FALSE(evaluator->IsKindOf(type)) << type;
    EXPECT_EQ(evaluator->GetDim(), 3u);
    EXPECT_EQ(evaluator->GetDegree(), 3u);
    const IwExtent1d interval = evaluator->GetNaturalInterval();
    EXPECT_EQ(interval.GetMin(), 0.0);
    EXPECT_EQ(interval.GetMax(), 1.5);
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    ASSERT_EQ(evaluator->GetKnots(knots, &multiplicities), 1000);
    ASSERT_EQ(knots.GetSize(), 2u);
    EXPECT_EQ(knots[0], 0.0);
    EXPECT_EQ(knots[1], 1.5);
    ASSERT_EQ(multiplicities.GetSize(), 2u);
    // A cubic with a single span repeats each end knot degree + 1 times, here 3 + 1 = 4.
    EXPECT_EQ(multiplicities[0], 4u);
    EXPECT_EQ(multiplicities[1], 4u);
}

TEST_F(CurveEvaluatorTest, EvaluatesTheCurveClampedToItsRange) {
    const auto arc = NlibArc();
    const CvNlibStraight straight(P(1, 2, 3), P(4, 6, 3));
    const CvTSLibCurveInternalNlib onArc(3, arc.get());
    const CvTSLibCurveInternalNlib onStraight(3, &straight);
    IwVector3d out[3];
    ASSERT_EQ(onArc.EvaluatePoint(1.0, out[0]), 1000);
    EXPECT_LT(out[0].DistanceBetween(IwVector3d(2 * std::cos(1.0), 2 * std::sin(1.0), 0)), 1e-14);
    struct Case {
        double t;
        IwVector3d expected;
    };
    // Both parameters lie outside [0, 1.5]: -1 is pulled up to 0, which gives (2, 0, 0), and 9
    // down to 1.5.
    for (const Case& c : {Case{-1.0, IwVector3d(2, 0, 0)},
                          Case{9.0, IwVector3d(2 * std::cos(1.5), 2 * std::sin(1.5), 0)}}) {
        ASSERT_EQ(onArc.EvaluatePoint(c.t, out[0]), 1000);
        EXPECT_LT(out[0].DistanceBetween(c.expected), 1e-14) << c.t;
    }

    // The point goes into out[0] and the first derivative into out[1]. A quarter of the way from
    // (1, 2, 3) to (4, 6, 3) is (1 + 0.75, 2 + 1, 3), and the derivative is the difference of the
    // ends, (3, 4, 0).
    ASSERT_EQ(onStraight.Evaluate(0.25, 1, 0, out), 1000);
    EXPECT_EQ(out[0], IwVector3d(1.75, 3, 3));
    EXPECT_EQ(out[1], IwVector3d(3, 4, 0));
    // Cleared so that the next check proves the point is written even by the call that refuses
    // second derivatives: halfway is (1 + 1.5, 2 + 2, 3).
    out[0] = IwVector3d();
    EXPECT_EQ(onStraight.Evaluate(0.5, 2, 0, out), 1001);
    EXPECT_EQ(out[0], IwVector3d(2.5, 4, 3));

    // The arc gives no derivatives: a continuing assertion.
    EXPECT_EQ(onArc.Evaluate(0.5, 1, 0, out), 1005);
    EXPECT_TRUE(Reported(1005));
}

TEST_F(CurveEvaluatorTest, ABackwardsRangeIsReportedAndGivesTheEmptyInterval) {
    const BackwardsRange backwards;
    const CvTSLibCurveInternalNlib evaluator(3, &backwards);
    EXPECT_TRUE(evaluator.GetNaturalInterval().IsEmpty());
    EXPECT_TRUE(Reported(1001));
    IwTA<double> knots;
    EXPECT_EQ(evaluator.GetKnots(knots, nullptr), 1001);
    double achieved = 0;
    // Starts as null, so the check at the end shows that a refused approximation leaves no curve
    // to delete.
    IwBSplineCurve* result = nullptr;
    EXPECT_EQ(evaluator.ApproximateCurve(context, 0, knots, 1e-3, achieved, result, 1), 1001);
    EXPECT_EQ(result, nullptr);
}

TEST_F(CurveEvaluatorTest, CopiesEvaluateTheSameCurveAndLeaveItBehind) {
    const auto arc = NlibArc();
    // Dimension 2 rather than 3 here, so a copy that did not carry the dimension over would fail
    // the check on GetDim below.
    const CvTSLibCurveInternalNlib evaluator(2, arc.get());
    IwVector3d expected;
    ASSERT_EQ(evaluator.EvaluatePoint(0.7, expected), 1000);
    {
        // A second context shows where the copy is made: its count goes to 1 with the copy and
        // back to 0 once that is deleted, which has to happen before this context goes out of
        // scope.
        IwContext other(1000, 200, 200, 200);
        IwCurve* copy = nullptr;
        ASSERT_EQ(evaluator.Copy(other, copy), 1000);
        EXPECT_EQ(other.GetObjectCount(), 1u);
        EXPECT_EQ(copy->GetType(), CvTSLibCurveInternalNlib::kType);
        EXPECT_EQ(copy->GetDim(), 2u);
        IwVector3d p;
        ASSERT_EQ(copy->EvaluatePoint(0.7, p), 1000);
        EXPECT_EQ(p, expected);
        delete copy;
        EXPECT_EQ(other.GetObjectCount(), 0u);
    }
    point stillThere{};
    // The copy is gone by now, so this shows that deleting it did not take the wrapped arc along.
    EXPECT_EQ(arc->Evaluate(0.7, stillThere), 1000);

    IwCurve* copy = nullptr;
    // Makes the next allocation fail, so Copy has to report that and leave the pointer null.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(evaluator.Copy(context, copy), 1002);
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(Reported(1002));
}

TEST_F(CurveEvaluatorTest, PointsConvertBothWaysUnchanged) {
    const point p{1, 2, 3};
    // Three different coordinates, so that a swapped pair would show.
    const IwVector3d v(1, 2, 3);
    EXPECT_EQ(CvConvertPoint(p), v);
    EXPECT_EQ(CvConvertVector(p), v);
    for (const point& back : {CvConvertPoint(v), CvConvertVector(v)}) {
        EXPECT_EQ(back.x, 1);
        EXPECT_EQ(back.y, 2);
        EXPECT_EQ(back.z, 3);
    }
}

} // namespace

/*
 * Checks the NURBS curve wrapper, the defaults of its interface and the knot helpers against
 * control points and knots simple enough to work out by hand. Helpers build a curve in the
 * workspace of a CvNlibStack, a wrapper is put around it, and results are compared with direct
 * NLib evaluation or with the knots read back. Status 1000 means success, 1001 a refusal, 1002 a
 * failed allocation and 2317 a failed arc-length form. The stack is declared ahead of the wrappers
 * that use it, so it is destroyed after them.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_curve_samples.h"
#include "nlib_matrices.h"

#include "CvNlibCurve.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/testing.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using NlibCurveTest = CvTest;
using nlib_test::makeCircle;
using nlib_test::makeCurve;
using nlib_test::weighted;
using ::testing::EndsWith;
using ::testing::ExitedWithCode;

// A polyline through the points, labelled 0, 1, 2, ...
curve* Polyline(stacks* ws, const std::vector<point>& points) {
    // Point i gets the parameter i, and both end knots are doubled as a clamped curve of degree 1
    // needs. Three points give the knots {0, 0, 1, 2, 2}: the first 0 comes from the initializer,
    // then 0, 1, 2 from the loop, and the last 2 from the final push.
    std::vector<hpoint> control;
    std::vector<double> knots{0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        control.push_back(weighted(points[i].x, points[i].y, points[i].z, 1));
        knots.push_back(static_cast<double>(i));
    }
    knots.push_back(knots.back());
    return makeCurve(ws, 1, control, knots);
}

// A rational cubic over [0, 2] with interior knots.
curve* WavyCubic(stacks* ws) {
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots. The interior knots 0.3 and 0.7 are
    // simple, so the curve has no tangent break there, and the uneven weights make it truly
    // rational. The end control points (0, 0, 0) and (7, 1, 0) are the end points that tests
    // expect.
    return makeCurve(ws, 3,
                     {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, -1, 1, 0.5),
                      weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(7, 1, 0, 1)},
                     {0, 0, 0, 0, 0.3, 0.7, 2, 2, 2, 2});
}

std::vector<double> Knots(curve* c) {
    // NLib gives the highest knot index m, not the count, hence m + 1 values are copied. The
    // result is a copy, so it can be compared after the curve itself is changed.
    long m = 0;
    double* knots = nullptr;
    EXPECT_EQ(U_curbre(c, nullptr, nullptr, nullptr, &m, &knots), 0);
    return std::vector<double>(knots, knots + m + 1);
}

// A curve kind that keeps every default of the interface: its NURBS form is a copy of a
// given curve, and it can be told to give no NURBS pieces at all.
class PlainCurve : public CvNlibCurve {
public:
    // The curve is borrowed: it stays in the workspace it was built in and is not freed here, so
    // that workspace must outlive this object.
    PlainCurve(curve* c, bool givesPieces = true) : m_curve(c), m_givesPieces(givesPieces) {}

    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    long Transform(const rmatrix*) override { return 1001; }
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorStraight; }
    long GetTypeString(CvStdString& text) const override {
        text = "plain";
        return text.IsOkay();
    }
    long MakeCopy(CvNlibCurve*&) const override { return 1001; }
    long MakeReversedCopy(CvNlibCurve*&) const override { return 1001; }
    long GetParameterRange(double& start, double& end) const override {
        U_curpar(m_curve, &start, &end);
        return 1000;
    }
    bool NurbsParameterizationCorrect() const override { return true; }
    // The form for a part of the range is refused; the form for the whole curve below is the one
    // that works.
    long MakeSingleNurbs(stacks*, CvNlibCurveNurbsMode, double, double, double,
                         curve*&) const override {
        return 1001;
    }
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode, double, curve*& out) const override {
        // The record must exist before U_curcop can fill it, and its failure status is passed on
        // unchanged.
        const long status = MakeRawCurve(ws, out);
        if (status != 1000)
            return status;
        return U_curcop(m_curve, out, ws) == 0 ? 1000 : 1001;
    }
    long MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                   CvStdVector<curve*>& out) const override {
        // Without pieces this still reports success and leaves the vector as it was. A caller must
        // therefore check for an empty result as well as the status.
        return m_givesPieces ? CvNlibCurve::MakeNurbs(ws, mode, tolerance, out) : 1000;
    }

private:
    curve* m_curve;
    bool m_givesPieces;
};

TEST_F(NlibCurveTest, InterfaceDefaultsWorkThroughTheNurbsForm) {
    CvNlibStack ws;
    // A segment from (0, 0, 0) to (1, 0, 0), run over [0, 2].
    PlainCurve segment(
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1)}, {0, 0, 2, 2}));
    EXPECT_EQ(segment.GetMajorType(), CvNlibMajorCurve);
    minmaxbox box{};
    EXPECT_EQ(segment.GetMinMaxBox(box), 1000);
    // The segment has no extent in y and z, yet the default box is 0.001 wider on each side in all
    // three directions.
    ExpectBox(box, {-0.001, 1.001, -0.001, 0.001, -0.001, 0.001}, 1e-15);

    point start{};
    point end{};
    EXPECT_EQ(segment.GetEndPoints(start, end), 1000);
    ExpectPointNear(start, CvMakePoint(0, 0, 0));
    ExpectPointNear(end, CvMakePoint(1, 0, 0));

    CvStdVector<curve*> pieces;
    // The null entry is there to show that MakeNurbs appends: one old entry and one new piece make
    // two.
    pieces.push_back(nullptr);
    EXPECT_EQ(segment.MakeNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, pieces), 1000);
    EXPECT_EQ(pieces.size(), 2u);

    EXPECT_FALSE(segment.CanEvaluate());
    EXPECT_FALSE(segment.CanEvaluateDeriv());
    EXPECT_FALSE(segment.CanCorrectForNurbsParameterization());
    EXPECT_FALSE(segment.IsIsoParameterCurveLoop());
    EXPECT_EQ(segment.Evaluate(0.5, start), 1001);
    EXPECT_EQ(segment.EvaluateDeriv(0.5, start), 1001);
    double nurbsT = 0;
    // The call ends the process with code 1, so it runs in a child process and the test goes on
    // afterwards.
    EXPECT_EXIT(segment.CorrectForNurbsParameterization(0.5, nurbsT), ExitedWithCode(1),
                EndsWith("    Cannot correct NURBS parameterization\n"));

    // A kind that gives no pieces has no end points.
    PlainCurve nothing(
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1)}, {0, 0, 1, 1}), false);
    EXPECT_EQ(nothing.GetEndPoints(start, end), 1001);
}

TEST_F(NlibCurveTest, NurbsCurveEvaluatesAndPullsNearbyParametersOntoItsRange) {
    CvNlibStack ws;
    curve* c = WavyCubic(ws());
    CvNlibCURVE wrapped(c, ws());
    EXPECT_EQ(wrapped.GetMajorType(), CvNlibMajorCurve);
    EXPECT_EQ(wrapped.GetMinorType(), CvNlibCurveMinorNurbs);
    CvStdString text("old");
    EXPECT_EQ(wrapped.GetTypeString(text), 1000);
    EXPECT_EQ(text, "NURBS curve");
    EXPECT_TRUE(wrapped.CanEvaluate());
    EXPECT_TRUE(wrapped.NurbsParameterizationCorrect());
    double nurbsT = 0;
    // The wrapper's parameters are already those of the NURBS form, so the correction returns its
    // input unchanged.
    EXPECT_EQ(wrapped.CorrectForNurbsParameterization(0.7, nurbsT), 1000);
    EXPECT_EQ(nurbsT, 0.7);

    double a = 0, b = 0;
    EXPECT_EQ(wrapped.GetParameterRange(a, b), 1000);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 2.0);
    // A parameter 0.00005 outside the range is pulled onto the nearer end, while 0.001 outside is
    // refused below. The tolerance of 0.0 demands the very same result as NLib's evaluation from
    // the span that ends at the parameter.
    ExpectPointNear(At(wrapped, -0.00005), AtNurbsFromBelow(c, 0.0), 0.0);
    ExpectPointNear(At(wrapped, 2.00005), AtNurbsFromBelow(c, 2.0), 0.0);
    ExpectPointNear(At(wrapped, 1.1), AtNurbsFromBelow(c, 1.1), 0.0);
    point p{};
    EXPECT_EQ(wrapped.Evaluate(2.001, p), 1001);

    point d{};
    EXPECT_EQ(wrapped.EvaluateDeriv(-0.00005, d), 1000);
    point ders[2];
    // The derivative outside the range is also taken at the pulled parameter 0. Entry 0 of the
    // array is the point and entry 1 the first derivative.
    ASSERT_EQ(N_curder(c, 0.0, 1, 1, ders), 0);
    ExpectPointNear(d, ders[1], 0.0);

    point start{}, end{};
    EXPECT_EQ(wrapped.GetEndPoints(start, end), 1000);
    ExpectPointNear(start, CvMakePoint(0, 0, 0));
    ExpectPointNear(end, CvMakePoint(7, 1, 0));

    minmaxbox box{};
    EXPECT_EQ(wrapped.GetMinMaxBox(box), 1000);
    // These are the bounds of the control points, not of the curve itself: y = 3 comes from the
    // control point (4, 3, 0), which the curve does not reach.
    ExpectBox(box, {0, 7, -1, 3, 0, 2}, 1e-15);
}

TEST_F(NlibCurveTest, NurbsCurveMovesInPlace) {
    CvNlibStack ws;
    CvNlibCURVE wrapped(WavyCubic(ws()), ws());
    // The point has to be taken before the move, because Transform changes this curve and makes no
    // new one.
    const point before = At(wrapped, 0.5);
    EXPECT_EQ(wrapped.Transform(MakeTranslation(ws(), 1, 2, 3)), 1000);
    ExpectPointNear(At(wrapped, 0.5), CvMakePoint(before.x + 1, before.y + 2, before.z + 3));
}

TEST_F(NlibCurveTest, CopiesShareTheWorkspaceAndCarryTheAttributes) {
    CvNlibStack ws;
    int deletions = 0;
    CvNlibCURVE wrapped(WavyCubic(ws()), ws());
    wrapped.AddAttribute(new CountedAttribute(deletions, 7));

    CvNlibObject* object = nullptr;
    ASSERT_EQ(wrapped.MakeCopy(object), 1000);
    CvNlibCurve* copy = static_cast<CvNlibCurve*>(object);
    EXPECT_EQ(copy->GetMinorType(), CvNlibCurveMinorNurbs);
    EXPECT_EQ(ChainValues(copy->GetFirstAttribute()), (std::vector<int>{7}));
    EXPECT_EQ(copy->Transform(MakeTranslation(ws(), 0, 0, 5)), 1000);
    // Only the copy was moved by 5 in z, so the difference shows that the two do not share control
    // points.
    EXPECT_NEAR(At(*copy, 1.0).z - At(wrapped, 1.0).z, 5.0, 1e-12);

    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(wrapped.MakeReversedCopy(reversed), 1000);
    EXPECT_EQ(reversed->GetFirstAttribute(), nullptr);
    // Reversing keeps the range [0, 2] and maps t to 2 - t, so 0.4 on the reversed curve is 1.6 on
    // the original.
    for (double t : {0.0, 0.4, 2.0})
        ExpectPointNear(At(*reversed, t), At(wrapped, 2.0 - t));
    delete reversed;
    delete copy;
    // The reversed curve had no attribute, so the one deletion is that of the copy's own
    // attribute. The original's is still alive.
    EXPECT_EQ(deletions, 1);

    // The object's own allocation, the attribute's, and the NLib record's may fail.
    CvNlibCurve* failed = reinterpret_cast<CvNlibCurve*>(1);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(wrapped.MakeCopy(failed), 1002);
    // The pointer held a non-null value before the call, so null here shows that a failed copy
    // clears its output.
    EXPECT_EQ(failed, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    sx::test::AllocationFailure::FailNth(2);
    EXPECT_EQ(wrapped.MakeCopy(failed), 1002);
    // This makes NLib's own allocation fail instead of the one made with the object. A reversed
    // copy carries no attributes, so it has no attribute allocation to test.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(wrapped.MakeReversedCopy(failed), 1002);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(wrapped.MakeReversedCopy(failed), 1002);
}

TEST_F(NlibCurveTest, ArcLengthFormOfAPolylineRunsByChordLength) {
    CvNlibStack ws;
    CvNlibCURVE polyline(Polyline(ws(), {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}), ws());
    curve* out = nullptr;
    ASSERT_EQ(polyline.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-3, out), 1000);
    // The chords are 5 long (3, 4, 0) and 12 long (0, 0, 12), so the joints lie at 0, 5 and 5 + 12
    // = 17.
    EXPECT_EQ(Knots(out), (std::vector<double>{0, 0, 5, 17, 17}));
    // The other modes give a plain copy.
    ASSERT_EQ(polyline.MakeSingleNurbs(ws(), CvNlibCurveNurbsNonRational, 1e-3, out), 1000);
    EXPECT_EQ(Knots(out), (std::vector<double>{0, 0, 1, 2, 2}));
    // A part, relabelled the same way.
    ASSERT_EQ(polyline.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 0.5, 2.0, 1e-3, out), 1000);
    // Starting at 0.5 leaves half of the first chord, 2.5, and then the whole second one: 2.5 + 12
    // = 14.5. The labels start again at 0, not at the length skipped.
    EXPECT_EQ(Knots(out), (std::vector<double>{0, 0, 2.5, 14.5, 14.5}));

    CvNlibCURVE repeated(Polyline(ws(), {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}), ws());
    // The repeated point makes a chord of length zero, which would give two joints the same
    // parameter, so the form is refused.
    EXPECT_EQ(repeated.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-3, out), 1001);
}

TEST_F(NlibCurveTest, ArcLengthFormOfACircleIsApproximated) {
    CvNlibStack ws;
    CvNlibCURVE circle(makeCircle(ws(), 2), ws());
    curve* out = nullptr;
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-3, out), 1000);
    // The circle is rational but its arc-length form is not, which shows that it was approximated
    // and not just relabelled.
    EXPECT_EQ(U_iscurr(out), 0);
    double a = 0, b = 0;
    ASSERT_EQ(U_curpar(out, &a, &b), 0);
    EXPECT_EQ(a, 0.0);
    // The range runs to the circumference, 2 * pi * 2 = 4 * pi.
    EXPECT_NEAR(b, 4 * M_PI, 1e-9);
    for (double s : {0.0, 1.0, 3.5, 7.0, 12.0}) {
        const point p = AtNurbsFromBelow(out, s);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-6);
        // On radius 2 the angle is s / 2. atan2 stays within one turn about zero, so remainder
        // removes whole turns: s = 7 is 3.5 radians, which atan2 gives as about -2.78.
        EXPECT_NEAR(std::remainder(std::atan2(p.y, p.x) - s / 2.0, 2 * M_PI), 0.0, 1e-5);
    }
    // No arc-length form of a part of it.
    EXPECT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 0.0, 0.5, 1e-3, out), 2317);
    // The refused part gives the same status as the failure below but leaves no report. The count
    // of one report further down depends on this.
    EXPECT_TRUE(nmtlib::ErrorReports().empty());

    // A curve without length cannot be approximated: 2317, reported.
    CvNlibCURVE collapsed(
        makeCurve(ws(), 2, {weighted(1, 1, 1, 1), weighted(1, 1, 1, 1), weighted(1, 1, 1, 1)},
                  {0, 0, 0, 1, 1, 1}),
        ws());
    EXPECT_EQ(collapsed.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-3, out), 2317);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 2317);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvNlibCurve");
}

TEST_F(NlibCurveTest, PartsAreSnappedToKnotsAndClampedToTheRange) {
    CvNlibStack ws;
    curve* c = WavyCubic(ws());
    CvNlibCURVE wrapped(c, ws());
    curve* out = nullptr;
    // The start is 1e-11 past the knot 0.3 and is moved exactly onto it, so no sliver of a span is
    // left there. The part keeps the parameters of the whole curve.
    ASSERT_EQ(wrapped.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.3 + 1e-11, 1.5, 0, out), 1000);
    double a = 0, b = 0;
    ASSERT_EQ(U_curpar(out, &a, &b), 0);
    EXPECT_EQ(a, 0.3);
    EXPECT_EQ(b, 1.5);
    ExpectPointNear(AtNurbsFromBelow(out, 1.0), AtNurbsFromBelow(c, 1.0));
    // Both limits lie outside the range and are drawn in to 0 and 2, which gives the whole curve.
    ASSERT_EQ(wrapped.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, -1.0, 5.0, 0, out), 1000);
    ASSERT_EQ(U_curpar(out, &a, &b), 0);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 2.0);
}

TEST_F(NlibCurveTest, SplitModeCutsAtTangentBreaksOnly) {
    CvNlibStack ws;
    CvNlibCURVE corner(Polyline(ws(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 3, 0}}), ws());
    CvStdVector<curve*> pieces;
    // The polyline runs straight on at parameter 1 and turns by a right angle at 2, so the only
    // cut is at 2. The joint at 1 stays inside the first piece as a knot.
    ASSERT_EQ(corner.MakeNurbs(ws(), CvNlibCurveNurbsExactSplit, 1e-6, pieces), 1000);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Knots(pieces[0]), (std::vector<double>{0, 0, 1, 2, 2}));
    // The second piece keeps its place in the original range and does not start again at 0.
    EXPECT_EQ(Knots(pieces[1]), (std::vector<double>{2, 2, 3, 3}));

    CvNlibCURVE smooth(WavyCubic(ws()), ws());
    CvStdVector<curve*> one;
    ASSERT_EQ(smooth.MakeNurbs(ws(), CvNlibCurveNurbsExactSplit, 1e-6, one), 1000);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Knots(one[0]), (std::vector<double>{0, 0, 0, 0, 0.3, 0.7, 2, 2, 2, 2}));

    // The other modes append the single curve.
    ASSERT_EQ(corner.MakeNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-6, one), 1000);
    ASSERT_EQ(one.size(), 2u);
    // The chords 1, 1 and 3 put the joints at 0, 1, 2 and 5. The earlier smooth piece stays at
    // index 0, as the vector is not cleared.
    EXPECT_EQ(Knots(one[1]), (std::vector<double>{0, 0, 1, 2, 5, 5}));

    // The cast makes a mode that the switch does not know, and this ends the process rather than
    // returning a status.
    EXPECT_EXIT(corner.MakeNurbs(ws(), static_cast<CvNlibCurveNurbsMode>(4), 1e-6, one),
                ExitedWithCode(1), EndsWith("    Unknown case in CvNlibCURVE::MakeNurbs\n"));

    // A vector that cannot grow gives 1002.
    CvStdVector<curve*> failing;
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(corner.MakeNurbs(ws(), CvNlibCurveNurbsExactSplit, 1e-6, failing), 1002);
}

TEST_F(NlibCurveTest, ChangedEndPointMovesOnlyThatEnd) {
    CvNlibStack ws;
    CvNlibCURVE wrapped(WavyCubic(ws()), ws());
    const point start = At(wrapped, 0.0);
    // The flag picks the end: false moves the last point, here from y = 1 to 1.01, and true moves
    // the first.
    EXPECT_EQ(wrapped.ChangeEndPoint(false, CvMakePoint(7, 1.01, 0)), 1000);
    point a{}, b{};
    EXPECT_EQ(wrapped.GetEndPoints(a, b), 1000);
    ExpectPointNear(a, start, 0.0);
    ExpectPointNear(b, CvMakePoint(7, 1.01, 0));

    // An end already there changes nothing.
    const point middle = At(wrapped, 1.0);
    // The target is 1e-13 from the present start, which counts as already there. The middle must
    // then stay exactly as it was, hence the tolerance of 0.0 below.
    EXPECT_EQ(wrapped.ChangeEndPoint(true, CvMakePoint(0, 0, 1e-13)), 1000);
    ExpectPointNear(At(wrapped, 1.0), middle, 0.0);
    EXPECT_EQ(wrapped.ChangeEndPoint(true, CvMakePoint(0, 0, 0.5)), 1000);
    ExpectPointNear(At(wrapped, 0.0), CvMakePoint(0, 0, 0.5));
}

TEST_F(NlibCurveTest, KnotSnapping) {
    const double knots[] = {0, 0, 1, 2, 2};
    struct Case {
        double t, expected;
    };
    // An offset of 5e-10 from the knot 1 snaps, while 1e-6 does not. Parameters outside the knots
    // go to the nearer end, -3 to 0 and 2.5 to 2, and 1.5 is far from any knot and stays.
    const Case cases[] = {{1.0000000005, 1}, {0.999999, 0.999999}, {-3, 0}, {2.5, 2}, {1.5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        double t = c.t;
        CvAdjustIfNearKnot(5, knots, t);
        EXPECT_EQ(t, c.expected);
    }
    // Near the knot 1000 an offset of 5e-7 still snaps, and one of 2e-6 does not.
    const double large[] = {0, 1000, 2000};
    double t = 1000.0000005;
    CvAdjustIfNearKnot(3, large, t);
    EXPECT_EQ(t, 1000.0);
    t = 1000.000002;
    CvAdjustIfNearKnot(3, large, t);
    EXPECT_EQ(t, 1000.000002);

    CvNlibStack ws;
    t = 0.7 + 1e-12;
    CvAdjustIfNearKnot(WavyCubic(ws()), t);
    EXPECT_EQ(t, 0.7);

    // For degree 2 and 7 knots the valid range runs from knot index 2 to index 7 - 1 - 2 = 4, here
    // from 0 to 2.
    const double quadratic[] = {0, 0, 0, 1, 2, 2, 2};
    double start = -1, end = 5;
    AdjustParametersToKnotVector(2, 7, quadratic, start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 2.0);
    // Unclamped knots: the valid range lies inside them.
    const double uniform[] = {0, 1, 2, 3, 4, 5, 6};
    start = 0.5;
    end = 3.0000000001;
    // The valid range is now [2, 4]. The start 0.5 lies within the knots but before that range and
    // is raised to 2, while the end is inside it and only snaps to the knot 3.
    AdjustParametersToKnotVector(2, 7, uniform, start, end);
    EXPECT_EQ(start, 2.0);
    EXPECT_EQ(end, 3.0);
}

TEST_F(NlibCurveTest, IsoParameterCurves) {
    CvNlibStack ws;
    struct Case {
        const char* name;
        std::vector<point> points;
        bool iso;
    };
    // A constant coordinate is not enough: the points must also advance one way between distinct
    // ends. In the first case u drifts by 1e-7, within the tolerance of 1e-6. The turning one
    // keeps u at 0.5 but goes to v = 1.5 and back to 1, so it is refused.
    const Case cases[] = {
        {"constant u", {{0.5, 0, 0}, {0.5, 0.3, 0}, {0.5000001, 1, 0}}, true},
        {"constant v", {{0, 1, 0}, {1, 1, 0}}, true},
        {"diagonal", {{0, 0, 0}, {1, 1, 0}}, false},
        {"off the line", {{0.5, 0, 0}, {0.6, 0.5, 0}, {0.5, 1, 0}}, false},
        {"turning back", {{0.5, 0, 0}, {0.5, 1.5, 0}, {0.5, 1, 0}}, false},
        {"closed", {{0.5, 0, 0}, {0.6, 0.5, 0}, {0.5, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        curve* uv = Polyline(ws(), c.points);
        // The free function takes its tolerance from the caller and the wrapper takes none, yet
        // both must give the same answer for each case.
        EXPECT_EQ(CvTestForIsoCurve(uv, 1e-6), c.iso);
        EXPECT_EQ(CvNlibCURVE(uv, ws()).IsIsoParameterCurveLoop(), c.iso);
    }
}

} // namespace

/*
 * Checks straight lines, circles, ellipses, hyperbolas and general conics against points,
 * parameter ranges and status codes worked out by hand. A typical test sets up a shape, then asks
 * for a NURBS form, a reversed copy or a transformation and compares points of the result with
 * points of the shape itself. A status of 1000 means success, and the refusals are checked by
 * their own codes. NURBS curves are built with a CvNlibStack and not deleted by the tests, while
 * copies returned as CvNlibCurve pointers belong to the caller and go into a unique_ptr.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_curve_samples.h"
#include "nlib_matrices.h"
#include "nlib_systems.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using NlibConicsTest = CvTest;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

// A failed ASSERT leaves this helper but not the test that called it, so callers set both values
// to 0 first and never read uninitialised numbers.
void Range(const CvNlibCurve& c, double& start, double& end) {
    ASSERT_EQ(c.GetParameterRange(start, end), 1000);
}

// Copies come back through a raw pointer reference. Wrapping them here frees them even when a
// later ASSERT returns early from the test.
std::unique_ptr<CvNlibCurve> Owned(CvNlibCurve* c) {
    return std::unique_ptr<CvNlibCurve>(c);
}

TEST_F(NlibConicsTest, StraightEvaluatesConvertsAndReverses) {
    CvNlibStraight line(CvMakePoint(1, 2, 3), CvMakePoint(3, 2, -1));
    // The parameter runs from 0 to 1 between the end points: x = 1 + 0.25 * 2 = 1.5 and z = 3 -
    // 0.25 * 4 = 2.
    ExpectPointNear(At(line, 0.25), CvMakePoint(1.5, 2, 2));
    point d{};
    // The derivative of a line is its end minus its start at whatever parameter, so 7.0 is
    // accepted although it lies far outside 0 to 1.
    EXPECT_EQ(line.EvaluateDeriv(7.0, d), 1000);
    ExpectPointNear(d, CvMakeVector(2, 0, -4));
    CvNlibStack ws;
    curve* part = nullptr;
    // Asks for the second half of the line. The part gets its own range from 0 to 1, so its
    // parameter 0 is the midpoint (2, 2, 1) of the whole line.
    ASSERT_EQ(line.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.5, 1.0, 0.0, part), 1000);
    ExpectPointNear(AtNurbs(part, 0.0), CvMakePoint(2, 2, 1));
    ExpectPointNear(AtNurbs(part, 1.0), CvMakePoint(3, 2, -1));

    int deletions = 0;
    // The value 7 marks the attribute, so that finding it on the reversed copy shows that
    // attributes travel with the copy.
    line.AddAttribute(new CountedAttribute(deletions, 7));
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(line.MakeReversedCopy(reversed), 1000);
    auto owned = Owned(reversed);
    EXPECT_EQ(ChainValues(reversed->GetFirstAttribute()), std::vector<int>{7});
    point s{}, e{};
    ASSERT_EQ(reversed->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, CvMakePoint(3, 2, -1));
    ExpectPointNear(e, CvMakePoint(1, 2, 3));

    CvNlibStack matrices;
    // Transform changes the line in place, so the start (1, 2, 3) becomes (2, 3, 4). The reversed
    // copy made before is a separate object.
    ASSERT_EQ(line.Transform(MakeTranslation(matrices(), 1, 1, 1)), 1000);
    ExpectPointNear(At(line, 0.0), CvMakePoint(2, 3, 4));
    // The flag false selects the end point; the start keeps its translated position.
    line.ChangeEndPoint(false, CvMakePoint(0, 0, 0));
    ExpectPointNear(At(line, 1.0), CvMakePoint(0, 0, 0));

    CvNlibCurve* failed = nullptr;
    // Makes the next allocation fail, so it has to stand directly before the copy. An allocation
    // placed between the two would take the failure instead.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(line.MakeCopy(failed), 1002);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
}

TEST_F(NlibConicsTest, StraightIsAnIsoLineOnlyWhenAxisParallelInTheParameterPlane) {
    struct Case {
        point a, b;
        bool iso;
    };
    // The first two lines hold one of x and y constant. The third changes both, and the fourth is
    // parallel to an axis but lies at z = 1, outside the parameter plane z = 0.
    const Case cases[] = {{{0.2, 0, 0}, {0.2, 1, 0}, true},
                          {{0, 0.5, 0}, {1, 0.5, 0}, true},
                          {{0, 0, 0}, {1, 1, 0}, false},
                          {{0, 0, 1}, {0, 1, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CvNlibStraight(c.a, c.b).IsIsoParameterCurveLoop(), c.iso);
}

TEST_F(NlibConicsTest, CircleAnglesAreNormalized) {
    CvNlibCircle circle;
    double s = 0, e = 0;
    // Start and end are the same point (1, 0), which means a full turn and not an empty arc.
    ASSERT_EQ(circle.SetCircle(0, 0, 0, 1, 0, 1, 0), 1000);
    Range(circle, s, e);
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(e, 2 * std::numbers::pi);

    // The start lies a hair below the x axis, at an angle of about -1e-13. Adding a turn would put
    // it near 2 pi, so it is taken as 0, and the end grows by the same 1e-13 to keep the length of
    // the arc.
    ASSERT_EQ(circle.SetCircle(0, 0, 0, 1, -1e-13, 0, 1), 1000);
    Range(circle, s, e);
    EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(e, std::numbers::pi / 2 + 1e-13);

    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    // The end pi / 2 is below the start 3 pi / 2, so one turn is added to it and the range becomes
    // 3 pi / 2 to 5 pi / 2.
    ASSERT_EQ(circle.SetCircle(global, 2, 3 * std::numbers::pi / 2, std::numbers::pi / 2), 1000);
    Range(circle, s, e);
    EXPECT_DOUBLE_EQ(s, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(e, 5 * std::numbers::pi / 2);
    // The negative start moves up a turn to 3 pi / 2, about 4.71. The end 7.0 is already above
    // that and less than a turn away, so it stays.
    ASSERT_EQ(circle.SetCircle(global, 2, -std::numbers::pi / 2, 7.0), 1000);
    Range(circle, s, e);
    EXPECT_DOUBLE_EQ(s, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(e, 7.0);

    // Points that make no system leave the circle as it was.
    EXPECT_NE(circle.SetCircle(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 0), CvMakeVector(0, 1, 0),
                               5, 0, 1),
              1000);
    EXPECT_EQ(circle.GetRadius(), 2.0);
}

TEST_F(NlibConicsTest, ReversedCircleRunsBackThroughTheSamePoints) {
    CvNlibCircle circle;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    ASSERT_EQ(circle.SetCircle(global, 1, 0, std::numbers::pi / 2), 1000);
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(circle.MakeReversedCopy(reversed), 1000);
    auto owned = Owned(reversed);
    double s = 0, e = 0;
    // Reversal maps the angle t to 2 pi - t and swaps the ends: 0 to pi / 2 becomes 3 pi / 2 to 2
    // pi. This keeps the range ascending while the points run backwards.
    Range(*reversed, s, e);
    EXPECT_DOUBLE_EQ(s, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(e, 2 * std::numbers::pi);
    ExpectPointNear(At(*reversed, 3 * std::numbers::pi / 2), At(circle, std::numbers::pi / 2));

    CvNlibCircle tilted;
    ASSERT_EQ(tilted.SetCircle(TiltedSystem(), 2, 0.5, 4.0), 1000);
    ASSERT_EQ(tilted.MakeReversedCopy(reversed), 1000);
    // The call above has overwritten the raw pointer, but the unique_ptr still held the first
    // copy. Resetting it frees that copy and takes over the second.
    owned.reset(reversed);
    for (double t : {0.5, 1.0, 3.0, 4.0})
        ExpectPointNear(At(*reversed, 2 * std::numbers::pi - t), At(tilted, t));
}

TEST_F(NlibConicsTest, CircleNurbsFormsFollowTheCircle) {
    CvNlibCircle circle;
    ASSERT_EQ(circle.SetCircle(TiltedSystem(), 2, 0.3, 5.0), 1000);
    CvNlibStack ws;
    curve* exact = nullptr;
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, exact), 1000);
    double s = 0, e = 0;
    U_curpar(exact, &s, &e);
    EXPECT_EQ(s, 0.3);
    EXPECT_EQ(e, 5.0);
    // The exact form shares the range of the circle, but a rational curve does not run evenly in
    // the angle. Each angle is therefore first corrected to the NURBS parameter at which the same
    // point lies.
    for (double t : {0.3, 1.0, 2.2, 3.9, 5.0}) {
        double nurbsT = 0;
        ASSERT_EQ(circle.CorrectForNurbsParameterization(t, nurbsT), 1000);
        ExpectPointNear(AtNurbs(exact, nurbsT), At(circle, t), 1e-9);
    }
    curve* approximate = nullptr;
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsNonRational, 1e-5, approximate), 1000);
    EXPECT_EQ(U_iscurr(approximate), 0);
    // Samples 51 parameters over the range 0.3 to 5.0. The distance to the centre may be off from
    // the radius 2 by the tolerance given to the conversion, because a non-rational curve can only
    // approximate a circle.
    for (int i = 0; i <= 50; ++i) {
        const point p = AtNurbs(approximate, 0.3 + 4.7 * i / 50);
        EXPECT_NEAR(Distance(p, circle.GetCenter()), 2.0, 1e-5);
    }
    curve* byLength = nullptr;
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-5, byLength), 1000);
    U_curpar(byLength, &s, &e);
    EXPECT_EQ(s, 0.0);
    // The range is now a length: an angle of 5.0 - 0.3 = 4.7 times the radius 2 gives 9.4.
    EXPECT_DOUBLE_EQ(e, 4.7 * 2);
}

TEST_F(NlibConicsTest, ShortCircleArcBecomesALineWhenItsChordIsCloseEnough) {
    CvNlibCircle circle;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    ASSERT_EQ(circle.SetCircle(global, 1, 0, 0.001), 1000);
    CvNlibStack ws;
    curve* c = nullptr;
    // The arc rises above its chord by 1 - cos(0.0005), about 1.25e-7. That is below the tolerance
    // 0.001, so a line of degree 1 will do, but above the 1e-9 used further down, where the degree
    // has to be 2.
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.001, c), 1000);
    short degree = 0;
    U_curdeg(c, &degree);
    EXPECT_EQ(degree, 1);
    ExpectPointNear(AtNurbs(c, 1.0), At(circle, 0.001));
    ASSERT_EQ(circle.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-9, c), 1000);
    U_curdeg(c, &degree);
    EXPECT_EQ(degree, 2);
}

TEST_F(NlibConicsTest, CircleScalesWithItsSystemAndCopiesWithoutCorrector) {
    CvNlibCircle circle;
    ASSERT_EQ(circle.SetCircle(TiltedSystem(), 2, 0, 1), 1000);
    CvNlibStack matrices;
    ASSERT_EQ(circle.Transform(MakeScale(matrices(), 3, 3, 3)), 1000);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 6.0);
    // Stretching one axis alone would turn the circle into an ellipse, which this class cannot
    // hold, so the transformation is refused with 1001.
    EXPECT_EQ(circle.Transform(MakeScale(matrices(), 1, 2, 1)), 1001);
    CvNlibCurve* copy = nullptr;
    ASSERT_EQ(circle.MakeCopy(copy), 1000);
    auto owned = Owned(copy);
    ExpectPointNear(At(*copy, 0.7), At(circle, 0.7));
}

TEST_F(NlibConicsTest, UnknownModeEndsTheProcess) {
    CvNlibCircle circle;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    circle.SetCircle(global, 1, 0, 1);
    CvNlibStack ws;
    curve* c = nullptr;
    // The value 4 is no known mode. The call ends the process, so EXPECT_EXIT runs it in a child
    // process and checks the exit code and the text written to stderr there.
    EXPECT_EXIT(circle.MakeSingleNurbs(ws(), static_cast<CvNlibCurveNurbsMode>(4), 1e-6, c),
                ExitedWithCode(1), HasSubstr("Unknown case in CvNlibCircle::MakeSingleNurbs"));
}

TEST_F(NlibConicsTest, EllipseNurbsLiesOnTheEllipse) {
    CvNlibEllipse ellipse;
    const CvCoordinateSystem system = TiltedSystem();
    ASSERT_EQ(ellipse.SetEllipse(system, 3, 1, 0.5, 5.5), 1000);
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(ellipse.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1000);
    ExpectPointNear(AtNurbs(c, 0.5), At(ellipse, 0.5));
    ExpectPointNear(AtNurbs(c, 5.5), At(ellipse, 5.5));
    // Between the ends, the NURBS parameter need not match the angle, so the points are tested
    // against the equation instead. In the local system of the ellipse, x^2 / 9 + y^2 = 1 must
    // hold for the semi-axes 3 and 1, with z = 0.
    for (int i = 0; i <= 40; ++i) {
        const point q = LocalPoint(system, AtNurbs(c, 0.5 + 5.0 * i / 40));
        EXPECT_NEAR(q.x * q.x / 9 + q.y * q.y, 1.0, 1e-12);
        EXPECT_NEAR(q.z, 0.0, 1e-12);
    }
    // Unlike the circle, the ellipse offers no non-rational form.
    EXPECT_EQ(ellipse.MakeSingleNurbs(ws(), CvNlibCurveNurbsNonRational, 1e-6, c), 1001);

    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(ellipse.MakeReversedCopy(reversed), 1000);
    auto owned = Owned(reversed);
    for (double t : {0.5, 2.0, 5.5})
        ExpectPointNear(At(*reversed, 2 * std::numbers::pi - t), At(ellipse, t));

    CvNlibStack matrices;
    CvNlibEllipse flat;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    ASSERT_EQ(flat.SetEllipse(global, 2, 1, 0, 1), 1000);
    // The stretch follows the axes of this ellipse, so it remains an ellipse: the semi-axes 2 and
    // 1 become 2 * 2 = 4 and 1 * 3 = 3. A circle refuses such an uneven scale.
    ASSERT_EQ(flat.Transform(MakeScale(matrices(), 2, 3, 1)), 1000);
    ExpectPointNear(At(flat, std::numbers::pi / 2), CvMakePoint(0, 3, 0));
    ExpectPointNear(At(flat, 0), CvMakePoint(4, 0, 0));
}

TEST_F(NlibConicsTest, EllipseArcsAroundAWholeTurn) {
    CvNlibEllipse ellipse;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(ellipse.SetEllipse(global, 2, 1, 0, 2 * std::numbers::pi + 0.05), 1000);
    // SetEllipse accepts a range 0.05 longer than a turn; the refusal comes when the NURBS form is
    // built, along with one error report.
    EXPECT_EQ(ellipse.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1005);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);

    // Slightly more than a turn is taken as one whole turn from the start.
    ASSERT_EQ(ellipse.SetEllipse(global, 2, 1, 1e-11, 2 * std::numbers::pi + 0.0001), 1000);
    ASSERT_EQ(ellipse.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1000);
    ExpectPointNear(AtNurbs(c, 1e-11), CvMakePoint(2, 0, 0), 1e-9);
    // Taken literally, the end would lie 0.0001 past the full turn, at a height of about 0.0001.
    // The tolerance 1e-9 is tight enough to tell that apart from a curve that closes at (2, 0, 0).
    ExpectPointNear(AtNurbs(c, 2 * std::numbers::pi + 0.0001), CvMakePoint(2, 0, 0), 1e-9);
}

TEST_F(NlibConicsTest, MakeEllipseRefusesNullAxes) {
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(MakeRawCurve(ws(), c), 1000);
    EXPECT_EQ(MakeEllipse(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 0), CvMakeVector(0, 1, 0), 2, 1,
                          0, 90, 2, c, ws()),
              1001);
    // The axis vectors have lengths 2 and 3, but they give directions only. The start at 90
    // degrees is (0, 1, 0), set by the semi-axis 1 and not by the length 3.
    ASSERT_EQ(MakeEllipse(CvMakePoint(0, 0, 0), CvMakeVector(2, 0, 0), CvMakeVector(0, 3, 0), 2, 1,
                          90, 0, 2, c, ws()),
              1000);
    // An end not above the start turns once more: 90 to 360 degrees.
    ExpectPointNear(AtNurbs(c, 0), CvMakePoint(0, 1, 0));
    ExpectPointNear(AtNurbs(c, 1), CvMakePoint(2, 0, 0));
}

TEST_F(NlibConicsTest, HyperbolaNurbsLiesOnTheHyperbola) {
    CvNlibHyperbola hyperbola;
    const CvCoordinateSystem system = TiltedSystem();
    ASSERT_EQ(hyperbola.SetHyperbola(system, 2, 0.5, -1.0, 1.5), 1000);
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(hyperbola.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1000);
    ExpectPointNear(AtNurbs(c, -1.0), At(hyperbola, -1.0));
    ExpectPointNear(AtNurbs(c, 1.5), At(hyperbola, 1.5));
    for (int i = 0; i <= 40; ++i) {
        // In local coordinates, x^2 / 4 - y^2 / 0.25 = 1 holds for the semi-axes 2 and 0.5. The
        // equation is also true on the opposite branch, so x > 0 is checked as well.
        const point q = LocalPoint(system, AtNurbs(c, -1.0 + 2.5 * i / 40));
        EXPECT_NEAR(q.x * q.x / 4 - q.y * q.y / 0.25, 1.0, 1e-11);
        EXPECT_GT(q.x, 0.0);
    }
    EXPECT_EQ(hyperbola.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-6, c), 1001);

    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(hyperbola.MakeReversedCopy(reversed), 1000);
    auto owned = Owned(reversed);
    double s = 0, e = 0;
    // Reversal negates the parameter and swaps the ends, so -1.0 to 1.5 becomes -1.5 to 1.0, still
    // ascending.
    Range(*reversed, s, e);
    EXPECT_EQ(s, -1.5);
    EXPECT_EQ(e, 1.0);
    for (double t : {-1.0, 0.2, 1.5})
        ExpectPointNear(At(*reversed, -t), At(hyperbola, t));
}

TEST_F(NlibConicsTest, HyperbolaWithAnEmptyRangeKeepsTheValues) {
    CvNlibHyperbola hyperbola;
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    // The start 2 is above the end 1, which yields 1005, yet both values are stored and can be
    // read back. A later copy then fails with the same code.
    EXPECT_EQ(hyperbola.SetHyperbola(global, 1, 1, 2, 1), 1005);
    double s = 0, e = 0;
    Range(hyperbola, s, e);
    EXPECT_EQ(s, 2.0);
    EXPECT_EQ(e, 1.0);
    CvNlibCurve* copy = nullptr;
    EXPECT_EQ(hyperbola.MakeCopy(copy), 1005);
}

TEST_F(NlibConicsTest, ConicsAreClassified) {
    struct Case {
        double A, B, C, D, E, F;
        CvNlibConicType type;
    };
    // With B = 0 the signs of A and C decide: equal signs give an ellipse, opposite signs a
    // hyperbola, and one zero a parabola. The last row, x^2 + y^2 + 1 = 0, has no real points and
    // is degenerate.
    const Case cases[] = {{1, 0, 1, 0, 0, -1, CvNlibConicEllipse},
                          {1, 0, -1, 0, 0, -1, CvNlibConicHyperbola},
                          {1, 0, 0, 0, -1, 0, CvNlibConicParabola},
                          {1, 0, 1, 0, 0, 1, CvNlibConicDegenerate}};
    for (const Case& c : cases) {
        CvNlibConic conic(c.A, c.B, c.C, c.D, c.E, c.F, 0, 1, 0, 0, 1);
        EXPECT_EQ(conic.GetConicType(), c.type);
    }
    // The constructor takes a degenerate conic without complaint; the error shows up when its
    // range is asked for.
    CvNlibConic none(1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1);
    double s = 0, e = 0;
    EXPECT_EQ(none.GetParameterRange(s, e), 2314);
}

TEST_F(NlibConicsTest, ConicRangesFollowTheStandardPosition) {
    struct Case {
        double A, C, D, E, F, X1, Y1, X2, Y2;
        double start, end;
    };
    const double k = 2; // 1 / sqrt(F / C) of the hyperbola below
    // The expected ranges ascend even where the points run the other way. The hyperbola goes from
    // y = 0.5 to y = -0.25, but its range starts at atan(-0.5) and ends at atan(1). The first
    // parabola goes from x = 2 to x = -1, so its parameter is -x and runs from -2 to 1.
    const Case cases[] = {
        // Ellipse x^2/4 + y^2 = 1 from (0, -1) to (2, 0): 3 pi / 2 to 2 pi.
        {0.25, 1, 0, 0, -1, 0, -1, 2, 0, 3 * std::numbers::pi / 2, 2 * std::numbers::pi},
        // The same point twice: the whole ellipse.
        {0.25, 1, 0, 0, -1, 2, 0, 2, 0, 0, 2 * std::numbers::pi},
        // Hyperbola -x^2 + 4 y^2 + 1 = 0 (A F < 0, C F > 0): atan(k y).
        {-1, 4, 0, 0, 1, 1, 0.5, 1, -0.25, std::atan(-0.25 * k), std::atan(0.5 * k)},
        // Parabola x^2 - y = 0 with X1 = 2, X2 = -1.
        {1, 0, 0, -1, 0, 2, 4, -1, 1, -2, 1},
        // Parabola y^2 - x = 0 by ordinates.
        {0, 1, -1, 0, 0, 4, -2, 1, 1, -2, 1}};
    for (const Case& c : cases) {
        CvNlibConic conic(c.A, 0, c.C, c.D, c.E, c.F, 0, c.X1, c.Y1, c.X2, c.Y2);
        double s = 0, e = 0;
        ASSERT_EQ(conic.GetParameterRange(s, e), 1000);
        EXPECT_NEAR(s, c.start, 1e-15);
        EXPECT_NEAR(e, c.end, 1e-14);
    }
}

TEST_F(NlibConicsTest, ConicNurbsCarriesOrientationAndTransformation) {
    // x^2 / 4 + y^2 = 1 from (2, 0) to (0, 1) at height 1.
    CvNlibConic conic(0.25, 0, 1, 0, 0, -1, 1, 2, 0, 0, 1);
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(conic.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0, c), 1000);
    ExpectPointNear(AtNurbs(c, 0), CvMakePoint(2, 0, 1));
    ExpectPointNear(AtNurbs(c, 1), CvMakePoint(0, 1, 1));
    EXPECT_EQ(conic.MakeSingleNurbs(ws(), CvNlibCurveNurbsNonRational, 0, c), 2317);
    // The overload for a part of the curve, here from 0 to 1, is refused for a conic, although the
    // straight line supports it.
    EXPECT_EQ(conic.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0, 1, 0, c), 1001);

    CvNlibStack matrices;
    ASSERT_EQ(conic.Transform(MakeTranslation(matrices(), 0, 0, 5)), 1000);
    CvNlibCurve* reversed = nullptr;
    // The copy has to carry the translation too: its ends are swapped and lie at the height 1 + 5
    // = 6. Reversing it once more must restore the original order at the same height.
    ASSERT_EQ(conic.MakeReversedCopy(reversed), 1000);
    auto owned = Owned(reversed);
    point s{}, e{};
    ASSERT_EQ(reversed->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, CvMakePoint(0, 1, 6));
    ExpectPointNear(e, CvMakePoint(2, 0, 6));
    CvNlibCurve* twice = nullptr;
    ASSERT_EQ(reversed->MakeReversedCopy(twice), 1000);
    auto ownedTwice = Owned(twice);
    ASSERT_EQ(twice->GetEndPoints(s, e), 1000);
    ExpectPointNear(s, CvMakePoint(2, 0, 6));
    ExpectPointNear(e, CvMakePoint(0, 1, 6));
}

TEST_F(NlibConicsTest, StraightBoxIsTheBoxOfItsNurbsFormWidened) {
    struct Case {
        point a, b;
        minmaxbox box;
    };
    // Every side lies 0.001 outside the segment. The last case has equal end points and still gets
    // a box, a cube with edges of 0.002.
    const Case cases[] = {
        {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), {-0.001, 1.001, -0.001, 0.001, -0.001, 0.001}},
        {CvMakePoint(3, -2, 5),
         CvMakePoint(-1, 4, 5),
         {-1.001, 3.001, -2.001, 4.001, 4.999, 5.001}},
        {CvMakePoint(2, 2, 2), CvMakePoint(2, 2, 2), {1.999, 2.001, 1.999, 2.001, 1.999, 2.001}},
    };
    for (const Case& c : cases) {
        const CvNlibStraight line(c.a, c.b);
        minmaxbox box{};
        ASSERT_EQ(line.GetMinMaxBox(box), 1000);
        CvNlibStack ws;
        curve* nurbs = nullptr;
        ASSERT_EQ(line.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.001, nurbs), 1000);
        minmaxbox fromNurbs{};
        ASSERT_EQ(N_curbox(nurbs, &fromNurbs), 0);
        WidenBox(fromNurbs, 0.001);
        const double got[] = {box.xmin, box.xmax, box.ymin, box.ymax, box.zmin, box.zmax};
        const double same[] = {fromNurbs.xmin, fromNurbs.xmax, fromNurbs.ymin,
                               fromNurbs.ymax, fromNurbs.zmin, fromNurbs.zmax};
        const double want[] = {c.box.xmin, c.box.xmax, c.box.ymin,
                               c.box.ymax, c.box.zmin, c.box.zmax};
        for (int i = 0; i < 6; ++i) {
            // The box must match the widened NURBS box to the last bit, while the handwritten
            // bounds are compared with a tolerance because of rounding.
            EXPECT_EQ(got[i], same[i]) << i;
            EXPECT_NEAR(got[i], want[i], 1e-12) << i;
        }
    }
    // A segment that has no NURBS form has no box either.
    minmaxbox box{};
    EXPECT_EQ(CvNlibStraight(0, 0, 0, INFINITY, 0, 0).GetMinMaxBox(box), 1001);
}

TEST_F(NlibConicsTest, TypeStringsAndKinds) {
    CvNlibStraight line(0, 0, 0, 1, 0, 0);
    CvNlibCircle circle;
    CvNlibEllipse ellipse;
    CvNlibHyperbola hyperbola;
    CvNlibConic conic(1, 0, 1, 0, 0, -1, 0, 1, 0, 0, 1);
    const std::pair<const CvNlibCurve*, const char*> kinds[] = {{&line, "straight"},
                                                                {&circle, "circle"},
                                                                {&ellipse, "ellipse"},
                                                                {&hyperbola, "hyperbola"},
                                                                {&conic, "conic"}};
    // The minor types are expected to count up from 1 in the order of the table above, so
    // reordering its rows breaks this check.
    int minor = 1;
    for (const auto& [curve, name] : kinds) {
        CvStdString text;
        ASSERT_EQ(curve->GetTypeString(text), 1000);
        EXPECT_STREQ(text.c_str(), name);
        EXPECT_EQ(curve->GetMinorType(), minor++);
    }
}

} // namespace

/*
 * Exercises the functions that build curves from the bounds given in exchange formats: lines,
 * ellipses, STEP circles, trimmed copies and pieces split at corners. A bound comes as a flag, a
 * point and a parameter, and the flag decides which of the last two counts; the tests often put a
 * misleading value in the unused one. Results are checked by their kind, range and end points,
 * since the builders may return a simpler or a wrapped curve. The caller owns the curves that come
 * back.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_systems.h"
#include "test_point.h"

#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveConstruction.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using NlibCurveConstructionTest = CvTest;

void ExpectRange(const CvNlibCurve& c, double start, double end, double tolerance) {
    double a = 0, b = 0;
    ASSERT_EQ(c.GetParameterRange(a, b), 1000);
    EXPECT_NEAR(a, start, tolerance);
    EXPECT_NEAR(b, end, tolerance);
}

// The default tolerance suits ends that come straight from the input. Callers loosen it where the
// ends pass through sines and cosines.
void ExpectEnds(const CvNlibCurve& c, const point& start, const point& end,
                double tolerance = 1e-12) {
    point s{}, e{};
    ASSERT_EQ(c.GetEndPoints(s, e), 1000);
    ExpectPointNear(s, start, tolerance);
    ExpectPointNear(e, end, tolerance);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The curve is built
// with the given stack, and callers do not delete it. The N_ functions report success as 0, not
// 1000.
curve* NurbsLine(stacks* ws, const point& a, const point& b) {
    curve* c = nullptr;
    EXPECT_EQ(MakeRawCurve(ws, c), 1000);
    EXPECT_EQ(N_igs110(a.x, a.y, a.z, b.x, b.y, b.z, c, ws), 0);
    return c;
}

TEST_F(NlibCurveConstructionTest, StraightFromRootAndDirectionOrPoints) {
    CvNlibCurve* out = nullptr;
    // Both flags are false, so the ends are root + parameter * direction, at -1 and 2. The points
    // P(9) must be ignored and would show up in the ends if they were used.
    ASSERT_EQ(MakeStraight(P(0), P(1), false, P(9), -1.0, false, P(9), 2.0, out), 1000);
    std::unique_ptr<CvNlibCurve> line(out);
    EXPECT_EQ(line->GetMinorType(), CvNlibCurveMinorStraight);
    ExpectEnds(*line, P(-1), P(2));
    // The start is now the given point itself. It lies off the line through root and direction and
    // is not projected onto it, while the end still comes from the parameter 2.
    ASSERT_EQ(MakeStraight(P(0), P(1), true, P(0, 5), -1.0, false, P(9), 2.0, out), 1000);
    line.reset(out);
    ExpectEnds(*line, P(0, 5), P(2));
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(MakeStraight(P(0), P(1), false, P(0), 0.0, false, P(0), 1.0, out), 1002);
}

TEST_F(NlibCurveConstructionTest, EllipseAnglesAreOrderedAsTheFormatsMeanThem) {
    CvNlibCurve* out = nullptr;
    // Equal bounding points: the whole ellipse from their angle.
    ASSERT_EQ(MakeEllipse(StandardGlobalSystem(), 2.0, 1.0, true, P(0, 1), 0.0, true, P(0, 1), 0.0,
                          true, out),
              1000);
    std::unique_ptr<CvNlibCurve> full(out);
    EXPECT_EQ(full->GetMinorType(), CvNlibCurveMinorEllipse);
    // The point (0, 1) lies at pi / 2 on this ellipse. Since both bounds are equal, the end is put
    // one turn later; the angles of 0.0 passed along play no part.
    ExpectRange(*full, std::numbers::pi / 2.0, std::numbers::pi / 2.0 + 2.0 * std::numbers::pi,
                1e-12);
    ExpectEnds(*full, P(0, 1), P(0, 1), 1e-9);

    // Degrees: from 350 over zero to 10, running in degrees.
    ASSERT_EQ(MakeEllipse(StandardGlobalSystem(), 2.0, 1.0, false, P(0), 350.0, false, P(0), 10.0,
                          false, out),
              1000);
    std::unique_ptr<CvNlibCurve> degrees(out);
    // Angles in degrees need a wrapper around the ellipse that translates the parameter. The end
    // 10 is below the start 350, so it is raised by 360 to 370.
    EXPECT_EQ(degrees->GetMinorType(), CvNlibCurveMinorReparameterized);
    ExpectRange(*degrees, 350.0, 370.0, 1e-9);
    const double a = 10.0 * std::numbers::pi / 180.0;
    ExpectEnds(*degrees, P(2.0 * std::cos(a), -std::sin(a)), P(2.0 * std::cos(a), std::sin(a)),
               1e-9);

    // A start a hair below zero is taken as zero, the arc keeping its length.
    ASSERT_EQ(MakeEllipse(StandardGlobalSystem(), 2.0, 1.0, false, P(0), -0.00000000005, false,
                          P(0), 1.0, true, out),
              1000);
    std::unique_ptr<CvNlibCurve> nearZero(out);
    // The shift of 5e-11 that lifts the start to 0 is added to the end as well: 1 + 5e-11.
    ExpectRange(*nearZero, 0.0, 1.00000000005, 1e-15);

    // A vanishing arc of a huge ellipse is its chord.
    ASSERT_EQ(MakeEllipse(StandardGlobalSystem(), 1e7, 1e7, false, P(0), 0.0, false, P(0), 5e-8,
                          true, out),
              1000);
    std::unique_ptr<CvNlibCurve> chord(out);
    // The arc is about 1e7 * 5e-8 = 0.5 long but rises only about 3e-9 above its chord, so a
    // straight line stands in for it.
    EXPECT_EQ(chord->GetMinorType(), CvNlibCurveMinorStraight);
    ExpectEnds(*chord, P(1e7), P(1e7 * std::cos(5e-8), 1e7 * std::sin(5e-8)), 1e-6);
}

TEST_F(NlibCurveConstructionTest, EllipseRefusesBadInput) {
    CvNlibCurve* out = nullptr;
    CvStdAutoPtr<CvNlibCurve> unique;
    EXPECT_EQ(MakeEllipse(StandardGlobalSystem(), 0.0, 1.0, false, P(0), 0.0, false, P(0), 1.0,
                          true, out),
              1001);
    EXPECT_EQ(MakeEllipse(StandardGlobalSystem(), 1.0, 1.0, false, P(0), std::nan(""), false, P(0),
                          1.0, true, out),
              1001);
    EXPECT_EQ(MakeEllipse(StandardGlobalSystem(), 1.0, 1.0, false, P(0), INFINITY, false, P(0), 1.0,
                          true, out),
              1001);
    // Angles so large that a turn does not change them cannot be put in order.
    EXPECT_EQ(MakeEllipse(StandardGlobalSystem(), 1.0, 1.0, false, P(0), 1e300, false, P(0), 2e300,
                          true, out),
              1001);
    EXPECT_EQ(MakeSTEPCircle(P(0), P(0, 0, 1), P(1), 1.0, false, P(0), 1e300, false, P(0), 1e300,
                             true, unique),
              1001);
    // Angles far from zero are brought round without turning one by one.
    ASSERT_EQ(MakeEllipse(StandardGlobalSystem(), 1.0, 1.0, false, P(0), -1e15, false, P(0), 1e15,
                          false, out),
              1000);
    // The pointer is used again below, so the curve is released first.
    delete out;
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(MakeEllipse(StandardGlobalSystem(), 1.0, 1.0, false, P(0), 0.0, false, P(0), 1.0,
                          true, out),
              1002);
}

TEST_F(NlibCurveConstructionTest, StepCircleRunsByItsSenseInDegrees) {
    struct Case {
        bool sameSense;
        point quarter; // the point at 90 degrees
    };
    // With the centre (1, 1) and the radius 2, a quarter turn from (3, 1) ends at (1, 3) in the
    // same sense and at (1, -1) in the opposite one. The reference direction has length 2, which
    // must not affect the radius.
    for (const Case& k : {Case{true, P(1, 3)}, Case{false, P(1, -1)}}) {
        CvStdAutoPtr<CvNlibCurve> out;
        ASSERT_EQ(MakeSTEPCircle(P(1, 1), P(0, 0, 1), P(2, 0, 0), 2.0, false, P(0), 0.0, false,
                                 P(0), 90.0, k.sameSense, out),
                  1000);
        EXPECT_EQ(out.get()->GetMinorType(), CvNlibCurveMinorReparameterized);
        // The sense changes the way the arc turns, not its range, which runs from 0 to 90 in both
        // cases.
        ExpectRange(*out.get(), 0.0, 90.0, 1e-12);
        ExpectEnds(*out.get(), P(3, 1), k.quarter, 1e-9);

        // The same arc bounded by its points.
        CvStdAutoPtr<CvNlibCurve> byPoints;
        // The angles 45 and 0 contradict the points and have to be ignored, because both flags are
        // set.
        ASSERT_EQ(MakeSTEPCircle(P(1, 1), P(0, 0, 1), P(2, 0, 0), 2.0, true, P(3, 1), 45.0, true,
                                 k.quarter, 0.0, k.sameSense, byPoints),
                  1000);
        ExpectRange(*byPoints.get(), 0.0, 90.0, 1e-9);
    }
    CvStdAutoPtr<CvNlibCurve> out;
    // A null axis and, below, a null reference direction define no plane or no start for the
    // angles. Both are refused, and the output stays empty.
    EXPECT_EQ(MakeSTEPCircle(P(0), P(0), P(1), 1.0, false, P(0), 0.0, false, P(0), 90.0, true, out),
              1001);
    EXPECT_EQ(
        MakeSTEPCircle(P(0), P(0, 0, 1), P(0), 1.0, false, P(0), 0.0, false, P(0), 90.0, true, out),
        1001);
    EXPECT_EQ(out.get(), nullptr);
}

TEST_F(NlibCurveConstructionTest, TrimmedCopyByParametersCutsTheNurbsForm) {
    CvNlibStack ws;
    const CvNlibCURVE line(NurbsLine(ws(), P(0), P(4)), ws());
    struct Case {
        double start, end;
        bool sameSense;
        point first, last;
    };
    // The line runs from 0 to 4, so the parameters 0.25 and 0.75 give the points 1 and 3. In the
    // opposite sense the piece keeps the range 0.25 to 0.75, but its points run from 3 to 1.
    for (const Case& k : {Case{0.0, 1.0, true, P(0), P(4)}, Case{0.25, 0.75, true, P(1), P(3)},
                          Case{0.25, 0.75, false, P(3), P(1)}}) {
        CvNlibCurve* out = nullptr;
        ASSERT_EQ(CreateTrimmedCopy(&line, false, P(0), k.start, false, P(0), k.end, k.sameSense,
                                    1e-6, ws(), out),
                  1000);
        std::unique_ptr<CvNlibCurve> piece(out);
        EXPECT_EQ(piece->GetMinorType(), CvNlibCurveMinorNurbs);
        ExpectRange(*piece, k.start, k.end, 1e-12);
        ExpectEnds(*piece, k.first, k.last);
    }
}

TEST_F(NlibCurveConstructionTest, TrimmedCopyByPointsCopiesOrTrims) {
    CvNlibStack ws;
    const CvNlibStraight line(P(0), P(4));
    CvNlibCurve* out = nullptr;
    // Points at the ends (taken in the sense asked): a copy or a reversed copy.
    ASSERT_EQ(CreateTrimmedCopy(&line, true, P(4), 0.0, true, P(0), 0.0, false, 1e-6, ws(), out),
              1000);
    std::unique_ptr<CvNlibCurve> reversed(out);
    // The bounds are the ends of the line in reverse order, so nothing is cut. The result stays a
    // plain straight line and does not become a trimmed curve.
    EXPECT_EQ(reversed->GetMinorType(), CvNlibCurveMinorStraight);
    ExpectEnds(*reversed, P(4), P(0));

    // A point inside: a 3D trimmed curve, its other end evaluated from the parameter.
    ASSERT_EQ(CreateTrimmedCopy(&line, true, P(1), 0.0, false, P(0), 0.75, true, 1e-6, ws(), out),
              1000);
    std::unique_ptr<CvNlibCurve> trimmed(out);
    EXPECT_EQ(trimmed->GetMinorType(), CvNlibCurveMinor3DTrimmed);
    ExpectEnds(*trimmed, P(1), P(3));
    curve* nurbs = nullptr;
    ASSERT_EQ(trimmed->MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, nurbs), 1000);
    point p{};
    double a = 0, b = 0;
    // The end parameter is read from the NURBS form instead of being assumed, and the point there
    // must be the trimmed end P(3).
    ASSERT_EQ(U_curpar(nurbs, &a, &b), 0);
    ASSERT_EQ(N_curevn(nurbs, b, 1, &p), 0);
    ExpectPointNear(p, P(3), 1e-9);

    // A curve whose parameters do not carry onto its NURBS form and that cannot evaluate.
    CvNlibCircle circle;
    ASSERT_EQ(circle.SetCircle(StandardGlobalSystem(), 1.0, 0.0, std::numbers::pi), 1000);
    CvNlibReparameterizedCurve degrees;
    // The half circle now runs from 0 to 180, so the bounds 10 and 20 tried below lie well inside
    // the range; the refusal is not due to them.
    ASSERT_EQ(degrees.Create(&circle, 0.0, 180.0), 1000);
    EXPECT_EQ(
        CreateTrimmedCopy(&degrees, false, P(0), 10.0, false, P(0), 20.0, true, 1e-6, ws(), out),
        1001);
    EXPECT_EQ(CreateTrimmedCopy(nullptr, false, P(0), 0.0, false, P(0), 1.0, true, 1e-6, ws(), out),
              1001);
}

// Arcs of the unit circle short of a whole turn, cut from an end back to it at the resolution
// 0.001: the whole arc where its ends miss by no more than ten resolutions, as loops of senders
// do; else a trimmed curve that runs from the point back to it, which is no curve.
TEST_F(NlibCurveConstructionTest, TrimmedCopyFromAnEndBackToItIsWholeWhereTheEndsClose) {
    struct Case {
        double degrees;
        bool fromStart;
        int minorType;
    };
    // The limit is ten times 0.001, that is 0.01. On the unit circle a gap of 0.5 degrees measures
    // about 0.0087 and counts as closed, while 0.6 degrees measures about 0.0105 and does not.
    for (const Case& k :
         {Case{359.5, true, CvNlibCurveMinorCircle}, Case{359.5, false, CvNlibCurveMinorCircle},
          Case{359.4, true, CvNlibCurveMinor3DTrimmed}}) {
        SCOPED_TRACE(k.degrees);
        CvNlibStack ws;
        const double end = k.degrees * std::numbers::pi / 180.0;
        CvNlibCircle arc;
        ASSERT_EQ(arc.SetCircle(StandardGlobalSystem(), 1.0, 0.0, end), 1000);
        const point at = k.fromStart ? P(1) : P(std::cos(end), std::sin(end));
        CvNlibCurve* out = nullptr;
        ASSERT_EQ(CreateTrimmedCopy(&arc, true, at, 0.0, true, at, 0.0, true, 0.001, ws(), out),
                  1000);
        std::unique_ptr<CvNlibCurve> copy(out);
        EXPECT_EQ(copy->GetMinorType(), k.minorType);
        curve* nurbs = nullptr;
        // Making the trimmed curve succeeds even when the gap is too wide; the failure appears on
        // conversion to NURBS.
        EXPECT_EQ(copy->MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.001, nurbs),
                  k.minorType == CvNlibCurveMinorCircle ? 1000 : 1001);
    }
}

TEST_F(NlibCurveConstructionTest, BreakUpGivesThePiecesBetweenTangentBreaks) {
    CvNlibStack ws;
    CvNlibCompositeCurve corner;
    // The two segments meet at a right angle in (1, 0). The tangent jumps there, so the composite
    // has to be split at that point.
    ASSERT_EQ(corner.AddCurve(new CvNlibStraight(P(0), P(1))), 1000);
    ASSERT_EQ(corner.AddCurve(new CvNlibStraight(P(1), P(1, 1))), 1000);
    CvStdVector<CvNlibCurve*> pieces;
    ASSERT_EQ(BreakUpCurve(&corner, ws(), 1e-6, pieces), 1000);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectEnds(*pieces[0], P(0), P(1));
    ExpectEnds(*pieces[1], P(1), P(1, 1));
    // The pieces are returned as raw pointers in a plain vector, which does not free them, so the
    // test deletes each one.
    for (CvNlibCurve* piece : pieces) {
        EXPECT_EQ(piece->GetMinorType(), CvNlibCurveMinorNurbs);
        delete piece;
    }
}

TEST_F(NlibCurveConstructionTest, IsoCurveTestOfObjects) {
    const CvNlibStraight alongV(P(0.3, 0), P(0.3, 1));
    const CvNlibStraight diagonal(P(0, 0), P(1, 1));
    EXPECT_TRUE(CvTestForIsoCurve(&alongV, 1e-6));
    EXPECT_FALSE(CvTestForIsoCurve(&diagonal, 1e-6));
    // A trimmed curve that was never given a base curve must answer false.
    CvNlib3DTrimmedCurve empty;
    EXPECT_FALSE(CvTestForIsoCurve(&empty, 1e-6));
}

} // namespace

#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_curve_samples.h"
#include "nlib_matrices.h"
#include "nlib_systems.h"
#include "test_point.h"

#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/surfaces.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using NlibCurveWrappersTest = CvTest;

point OnUnitCircle(double degrees) {
    return P(std::cos(degrees * std::numbers::pi / 180.0),
             std::sin(degrees * std::numbers::pi / 180.0));
}

void NurbsRange(const curve* c, double& a, double& b) {
    ASSERT_EQ(U_curpar(c, &a, &b), 0);
}

// The point of a NURBS curve at t, taken from the span that starts at t (at the end of the
// range, from the last span).
point AtNurbsFromAbove(const curve* c, double t) {
    double a = 0, b = 0;
    U_curpar(c, &a, &b);
    point p{};
    EXPECT_EQ(N_curevn(c, t, t < b ? 2 : 1, &p), 0);
    return p;
}

// The point at a share of the range of an NLib curve.
point AtShare(const curve* c, double share) {
    double a = 0, b = 0;
    U_curpar(c, &a, &b);
    return AtNurbsFromAbove(c, a + share * (b - a));
}

// A surface that cannot be evaluated, for the curve on surface's fallbacks.
class OpaqueSurface : public CvNlibSurface {
public:
    using CvNlibSurface::MakeCopy;
    long Transform(const rmatrix*) override { return 1000; }
    long GetMinMaxBox(minmaxbox& box) const override {
        box = {0, 1, 0, 2, 0, 3};
        return 1000;
    }
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorBlend; }
    long GetTypeString(CvStdString& text) const override {
        text = "opaque";
        return text.IsOkay();
    }
    long MakeCopy(CvNlibSurface*& copy) const override {
        copy = new OpaqueSurface;
        return copy ? 1000 : 1002;
    }
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override {
        umin = vmin = 0.0;
        umax = vmax = 1.0;
        return 1000;
    }
    bool NurbsParameterizationCorrect() const override { return true; }
    long MakeNurbs(stacks*, double, surface*&) const override { return 1001; }
};

// ---- Reparameterized curves

TEST_F(NlibCurveWrappersTest, ReparameterizedCurveRelabelsItsBaseInDegrees) {
    CvNlibCircle quarter;
    ASSERT_EQ(quarter.SetCircle(StandardGlobalSystem(), 1.0, 0.0, std::numbers::pi / 2.0), 1000);
    CvNlibReparameterizedCurve degrees;
    ASSERT_EQ(degrees.Create(&quarter, 0.0, 90.0), 1000);
    EXPECT_EQ(degrees.GetMinorType(), CvNlibCurveMinorReparameterized);
    EXPECT_EQ(TypeString(degrees), "reparameterized circle");
    EXPECT_FALSE(degrees.CanEvaluate());
    EXPECT_FALSE(degrees.CanCorrectForNurbsParameterization());
    double s0 = 0, s1 = 0;
    ASSERT_EQ(degrees.GetParameterRange(s0, s1), 1000);
    EXPECT_EQ(s0, 0.0);
    EXPECT_EQ(s1, 90.0);

    CvNlibStack ws;
    curve* whole = nullptr;
    ASSERT_EQ(degrees.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, whole), 1000);
    double a = 0, b = 0;
    NurbsRange(whole, a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 90.0);
    ExpectPointNear(AtNurbsFromAbove(whole, 90.0), P(0, 1), 1e-12);

    // The part [0, 45] is the base's part [0, pi/4], labelled in degrees.
    curve* half = nullptr;
    ASSERT_EQ(degrees.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.0, 45.0, 1e-6, half), 1000);
    NurbsRange(half, a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 45.0);
    ExpectPointNear(AtNurbsFromAbove(half, 45.0), OnUnitCircle(45.0), 1e-12);

    point start{}, end{};
    ASSERT_EQ(degrees.GetEndPoints(start, end), 1000);
    ExpectPointNear(end, P(0, 1), 1e-12);
}

TEST_F(NlibCurveWrappersTest, ReparameterizedCurveCopiesAndRefusesBadInput) {
    CvNlibStraight line(P(0), P(4));
    int deletions = 0;
    CvNlibReparameterizedCurve wrapped;
    ASSERT_EQ(wrapped.Create(&line, 10.0, 20.0), 1000);
    wrapped.AddAttribute(new CountedAttribute(deletions, 7));

    CvNlibCurve* copy = nullptr;
    ASSERT_EQ(wrapped.MakeCopy(copy), 1000);
    EXPECT_EQ(ChainValues(copy->GetFirstAttribute()), std::vector<int>{7});
    delete copy;

    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(wrapped.MakeReversedCopy(reversed), 1000);
    point start{}, end{};
    ASSERT_EQ(reversed->GetEndPoints(start, end), 1000);
    ExpectPointNear(start, P(4));
    ExpectPointNear(end, P(0));
    double s0 = 0, s1 = 0;
    ASSERT_EQ(reversed->GetParameterRange(s0, s1), 1000);
    EXPECT_EQ(s1, 20.0);
    EXPECT_EQ(ChainValues(reversed->GetFirstAttribute()), std::vector<int>{7});
    delete reversed;

    // A range that does not increase, a missing base, and a failed copy leave the curve as it was.
    EXPECT_EQ(wrapped.Create(&line, 5.0, 5.0), 1001);
    EXPECT_EQ(wrapped.Create(nullptr, 0.0, 1.0), 1001);
    CvNlibStraight other(P(0), P(1));
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(wrapped.Create(&other, 0.0, 1.0), 1002);
    sx::test::AllocationFailure::Disarm();
    ASSERT_EQ(wrapped.GetParameterRange(s0, s1), 1000);
    EXPECT_EQ(s0, 10.0);
    ASSERT_EQ(wrapped.GetEndPoints(start, end), 1000);
    ExpectPointNear(end, P(4));

    CvNlibReparameterizedCurve empty;
    CvNlibStack ws;
    curve* out = nullptr;
    EXPECT_EQ(empty.GetParameterRange(s0, s1), 1001);
    EXPECT_EQ(empty.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1001);
    EXPECT_EQ(empty.MakeReversedCopy(copy), 1001);
}

// ---- Curves on surfaces

// The helix of the parameter line from (0, 0) to (90, 1) on a cylinder of radius 2.
struct Helix {
    Helix() {
        cylinder.SetCylinder(StandardGlobalSystem(), 2.0, 5.0, 1.0);
        CvNlibStraight uv(P(0, 0), P(90, 1));
        EXPECT_EQ(lifted.SetCurveAndSurface(&uv, &cylinder), 1000);
    }
    static point At(double t) {
        const double a = t * std::numbers::pi / 2.0;
        return P(2.0 * std::cos(a), 2.0 * std::sin(a), t);
    }
    CvNlibCylinder cylinder;
    CvNlibCurveOnSurface lifted;
};

TEST_F(NlibCurveWrappersTest, CurveOnSurfaceEvaluatesTheSurfaceAlongTheCurve) {
    Helix helix;
    const CvNlibCurveOnSurface& c = helix.lifted;
    EXPECT_EQ(c.GetMinorType(), CvNlibCurveMinorOnSurface);
    EXPECT_EQ(TypeString(c), "curve on surface: straight lifted onto cylinder");
    ASSERT_TRUE(c.CanEvaluate());
    ASSERT_TRUE(c.CanEvaluateDeriv());
    EXPECT_FALSE(c.NurbsParameterizationCorrect());
    point p{};
    ASSERT_EQ(c.Evaluate(0.3, p), 1000);
    ExpectPointNear(p, Helix::At(0.3), 1e-12);
    point d{};
    ASSERT_EQ(c.EvaluateDeriv(0.3, d), 1000);
    const double h = 1e-6;
    const point ahead = Helix::At(0.3 + h);
    const point behind = Helix::At(0.3 - h);
    ExpectPointNear(d,
                    P((ahead.x - behind.x) / (2 * h), (ahead.y - behind.y) / (2 * h),
                      (ahead.z - behind.z) / (2 * h)),
                    1e-6);
    point start{}, end{};
    ASSERT_EQ(c.GetEndPoints(start, end), 1000);
    ExpectPointNear(start, Helix::At(0.0), 1e-12);
    ExpectPointNear(end, Helix::At(1.0), 1e-12);
}

TEST_F(NlibCurveWrappersTest, CurveOnSurfaceNurbsFormApproximatesTheLiftedCurve) {
    Helix helix;
    CvNlibStack ws;
    curve* nurbs = nullptr;
    ASSERT_EQ(helix.lifted.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-5, nurbs), 1000);
    for (double share : {0.0, 0.17, 0.5, 0.83, 1.0}) {
        const point p = AtShare(nurbs, share);
        const point q = Helix::At(share);
        EXPECT_LT(Distance(p, q), 1e-5) << share;
    }
    CvStdVector<curve*> pieces;
    EXPECT_EQ(helix.lifted.MakeNurbs(ws(), CvNlibCurveNurbsNonRational, 1e-5, pieces), 1001);
    EXPECT_EQ(helix.lifted.MakeNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-5, pieces), 1001);
    EXPECT_EQ(pieces.size(), 0u);
    EXPECT_EQ(helix.lifted.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.0, 0.5, 1e-5, nurbs),
              1001);

    // The box holds the samples of the helix, one per cent wider.
    minmaxbox box{};
    ASSERT_EQ(helix.lifted.GetMinMaxBox(box), 1000);
    EXPECT_LT(box.xmin, 0.0);
    EXPECT_GT(box.xmax, 2.0);
    EXPECT_GT(box.zmax, 1.0);
    EXPECT_LT(box.zmax, 1.1);
}

TEST_F(NlibCurveWrappersTest, CurveOnNurbsSurfaceIsClampedIntoItsRectangle) {
    CvNlibStack ws;
    curve* low = nullptr;
    curve* high = nullptr;
    surface* sheet = nullptr;
    ASSERT_EQ(MakeRawCurve(ws(), low), 1000);
    ASSERT_EQ(MakeRawCurve(ws(), high), 1000);
    ASSERT_EQ(MakeRawSurface(ws(), sheet), 1000);
    ASSERT_EQ(N_igs110(0, 0, 0, 1, 0, 0, low, ws()), 0);
    ASSERT_EQ(N_igs110(0, 1, 0, 1, 1, 0, high, ws()), 0);
    ASSERT_EQ(N_cmsrls(low, high, 2, sheet, ws(), ws()), 0);
    CvNlibSURFACE square(sheet, ws());
    CvNlibStraight uv(P(-0.05, 0.5), P(1.05, 0.5));
    CvNlibCurveOnSurface c;
    ASSERT_EQ(c.SetCurveAndSurface(&uv, &square), 1000);
    point p{};
    ASSERT_EQ(c.Evaluate(0.0, p), 1000);
    ExpectPointNear(p, P(0.0, 0.5), 1e-12);
    ASSERT_EQ(c.Evaluate(1.0, p), 1000);
    ExpectPointNear(p, P(1.0, 0.5), 1e-12);
}

TEST_F(NlibCurveWrappersTest, CurveOnSurfaceMovesItsSurfaceAndCopiesWithoutAttributes) {
    Helix helix;
    int deletions = 0;
    helix.lifted.AddAttribute(new CountedAttribute(deletions, 1));
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(helix.lifted.MakeReversedCopy(reversed), 1000);
    EXPECT_EQ(reversed->GetFirstAttribute(), nullptr);
    point start{}, end{};
    ASSERT_EQ(reversed->GetEndPoints(start, end), 1000);
    ExpectPointNear(start, Helix::At(1.0), 1e-12);
    ExpectPointNear(end, Helix::At(0.0), 1e-12);
    delete reversed;

    CvNlibStack ws;
    ASSERT_EQ(helix.lifted.Transform(MakeTranslation(ws(), 0, 0, 3)), 1000);
    point p{};
    ASSERT_EQ(helix.lifted.Evaluate(0.5, p), 1000);
    const point expected = Helix::At(0.5);
    ExpectPointNear(p, P(expected.x, expected.y, expected.z + 3.0), 1e-12);
    double a = 0, b = 0;
    ASSERT_EQ(helix.lifted.GetParameterRange(a, b), 1000);
    EXPECT_EQ(b, 1.0);

    sx::test::AllocationFailure::FailNth(1);
    CvNlibCurve* copy = nullptr;
    EXPECT_EQ(helix.lifted.MakeCopy(copy), 1002);
    sx::test::AllocationFailure::Disarm();
    EXPECT_EQ(copy, nullptr);
}

TEST_F(NlibCurveWrappersTest, CurveOnSurfaceThatCannotEvaluateFallsBack) {
    CvNlibCurveOnSurface c;
    c.AssumeCurveAndSurface(new CvNlibStraight(P(0), P(1, 1)), new OpaqueSurface);
    EXPECT_FALSE(c.CanEvaluate());
    point p{};
    EXPECT_EQ(c.Evaluate(0.5, p), 1001);
    EXPECT_EQ(c.GetEndPoints(p, p), 1001);
    minmaxbox box{};
    ASSERT_EQ(c.GetMinMaxBox(box), 1000);
    ExpectBox(box, {0, 1, 0, 2, 0, 3});
    CvNlibStack ws;
    CvStdVector<curve*> pieces;
    EXPECT_EQ(c.MakeNurbs(ws(), CvNlibCurveNurbsExact, 1e-5, pieces), 1001);

    CvNlibCurveOnSurface empty;
    EXPECT_EQ(empty.GetMinMaxBox(box), 1001);
    EXPECT_EQ(empty.SetCurveAndSurface(nullptr, nullptr), 1001);
}

// ---- 3D trimmed curves

// The unit circle about the origin, starting on the x axis.
struct FullCircle : CvNlibCircle {
    FullCircle() { SetCircle(StandardGlobalSystem(), 1.0, 0.0, 2.0 * std::numbers::pi); }
};

TEST_F(NlibCurveWrappersTest, TrimAtTheBaseEndsIsTheBaseNurbs) {
    CvNlibStraight line(P(0), P(10));
    CvNlib3DTrimmedCurve trim;
    ASSERT_EQ(trim.SetBaseCurve(&line, P(1e-8), P(10)), 1000);
    EXPECT_EQ(trim.GetMinorType(), CvNlibCurveMinor3DTrimmed);
    EXPECT_EQ(TypeString(trim), "3D trimmed straight");
    CvNlibStack ws;
    curve* trimmed = nullptr;
    curve* base = nullptr;
    ASSERT_EQ(trim.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-6, trimmed), 1000);
    ASSERT_EQ(line.MakeSingleNurbs(ws(), CvNlibCurveNurbsArcLength, 1e-6, base), 1000);
    double a = 0, b = 0, c = 0, d = 0;
    NurbsRange(trimmed, a, b);
    NurbsRange(base, c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    double t0 = 0, t1 = 0;
    EXPECT_EQ(trim.GetParameterRange(t0, t1), 1001);
}

TEST_F(NlibCurveWrappersTest, TrimOfAnOpenBaseRunsFromStartToEnd) {
    CvNlibStraight line(P(0), P(10));
    CvNlibStack ws;
    struct Case {
        point start, end;
    };
    for (const Case& k : {Case{P(2), P(7)}, Case{P(7), P(2)}}) {
        CvNlib3DTrimmedCurve trim;
        ASSERT_EQ(trim.SetBaseCurve(&line, k.start, k.end), 1000);
        curve* out = nullptr;
        ASSERT_EQ(trim.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
        ExpectPointNear(AtShare(out, 0.0), k.start, 1e-9);
        ExpectPointNear(AtShare(out, 1.0), k.end, 1e-9);
    }
    // Both points at one place of an open base have no trim.
    CvNlib3DTrimmedCurve single;
    ASSERT_EQ(single.SetBaseCurve(&line, P(4), P(4)), 1000);
    curve* out = nullptr;
    EXPECT_EQ(single.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1001);
    // A point farther from the NURBS form than the base's own end keeps the whole form.
    CvNlib3DTrimmedCurve far;
    ASSERT_EQ(far.SetBaseCurve(&line, P(0, 5), P(6)), 1000);
    ASSERT_EQ(far.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
    ExpectPointNear(AtShare(out, 0.0), P(0), 1e-12);
    ExpectPointNear(AtShare(out, 1.0), P(10), 1e-12);
}

TEST_F(NlibCurveWrappersTest, TrimOfAClosedBaseGoesAcrossTheSeam) {
    const FullCircle circle;
    CvNlibStack ws;
    // The whole circle starting and ending away from the seam.
    CvNlib3DTrimmedCurve round;
    ASSERT_EQ(round.SetBaseCurve(&circle, OnUnitCircle(90), OnUnitCircle(90)), 1000);
    curve* out = nullptr;
    ASSERT_EQ(round.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
    EXPECT_NE(U_iscurc(out), 0);
    ExpectPointNear(AtShare(out, 0.0), OnUnitCircle(90), 1e-9);
    ExpectPointNear(AtShare(out, 1.0), OnUnitCircle(90), 1e-9);
    ExpectPointNear(AtShare(out, 0.5), OnUnitCircle(270), 1e-6);

    // From 300 degrees over the seam to 60 degrees.
    CvNlib3DTrimmedCurve arc;
    ASSERT_EQ(arc.SetBaseCurve(&circle, OnUnitCircle(300), OnUnitCircle(60)), 1000);
    ASSERT_EQ(arc.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
    ExpectPointNear(AtShare(out, 0.0), OnUnitCircle(300), 1e-9);
    ExpectPointNear(AtShare(out, 1.0), OnUnitCircle(60), 1e-9);
    ExpectPointNear(AtShare(out, 0.5), OnUnitCircle(0), 1e-6);

    // An end point at the base's end: cut from the start point up to the seam.
    CvNlib3DTrimmedCurve toSeam;
    ASSERT_EQ(toSeam.SetBaseCurve(&circle, OnUnitCircle(180), OnUnitCircle(0)), 1000);
    ASSERT_EQ(toSeam.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
    ExpectPointNear(AtShare(out, 0.0), OnUnitCircle(180), 1e-9);
    ExpectPointNear(AtShare(out, 1.0), OnUnitCircle(0), 1e-9);
    ExpectPointNear(AtShare(out, 0.5), OnUnitCircle(270), 1e-6);
}

// The outline through corners, one straight Bezier piece of degree between each two, the pieces
// meeting with C0 joints, as some senders write their loops.
curve* Outline(CvNlibStack& ws, const std::vector<point>& corners, short degree) {
    std::vector<point> points;
    std::vector<double> knots(degree + 1, 0.0);
    for (std::size_t side = 0; side + 1 < corners.size(); ++side) {
        const point& a = corners[side];
        const point& b = corners[side + 1];
        for (int i = side == 0 ? 0 : 1; i <= degree; ++i) {
            const double f = 1.0 * i / degree;
            points.push_back(
                P(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)));
        }
        knots.insert(knots.end(), side + 2 < corners.size() ? degree : degree + 1, side + 1.0);
    }
    const std::vector<double> weights(points.size(), 1.0);
    const double range[] = {0, corners.size() - 1.0};
    curve* outline = nullptr;
    EXPECT_EQ(MakeRawCurve(ws(), outline), 1000);
    EXPECT_EQ(N_igs126(static_cast<long>(points.size()) - 1, degree, knots.data(), weights.data(),
                       points.data(), range, outline, ws()),
              0);
    return outline;
}

// Outlines whose last corner misses their first, as closed curves of files do, and an arc short
// of a whole turn, trimmed from a point back to it at the resolution of their file (the
// tolerance). Missing by less than the tolerance the form is closed, and a trim round from another
// corner goes across its seam. From the form's first or last point it is the whole form when the
// ends meet to a few of the file's resolutions (a sender's loop of 7 by 3 whose ends miss by
// 0.0047 in a file of resolution 0.001); from an end of an open form back to it it is a point and
// has no trim, however near its ends lie next to its size: either end of a line, an arc of 359
// degrees (ends 0.6 % of its box's diagonal apart), a hairpin (0.5 %).
TEST_F(NlibCurveWrappersTest, TrimFromAPointBackToItGoesRoundOnlyALoop) {
    const std::vector<point> line = {P(0), P(10)};
    struct Case {
        const char* what;
        // The outline's corners, or none for the arc of the unit circle from 0 to 359 degrees.
        std::vector<point> corners;
        short degree;
        double tolerance;
        point from;
        long status;
        point halfway;
    };
    const std::vector<point> cornerLoop = {P(0), P(7), P(7, 3), P(0, 3), P(0, 0.0047)};
    const auto squareMissing = [](double miss) {
        return std::vector<point>{P(0), P(10), P(10, 10), P(0, 10), P(0, miss)};
    };
    const Case cases[] = {
        {"square closed within the tolerance", squareMissing(2e-7), 1, 1e-6, P(10), 1000, P(0, 10)},
        {"square missing by 5 tolerances", squareMissing(5e-6), 1, 1e-6, P(0), 1000, P(10, 10)},
        {"square missing by 9.5 tolerances", squareMissing(9.5e-6), 1, 1e-6, P(0), 1000, P(10, 10)},
        {"square missing by 10.5 tolerances", squareMissing(10.5e-6), 1, 1e-6, P(0), 1001, P(0)},
        {"loop of corners, from its start", cornerLoop, 5, 0.001, P(0), 1000, P(7, 3)},
        {"loop of corners, from its end", cornerLoop, 5, 0.001, P(0, 0.0047), 1000, P(7, 3)},
        {"outline open by a tenth",
         {P(0), P(7), P(7, 3), P(0, 3), P(0, 0.1)},
         5,
         0.001,
         P(0),
         1001,
         P(0)},
        {"hairpin", {P(0), P(10), P(10, 0.05), P(0, 0.05)}, 1, 0.001, P(0), 1001, P(0)},
        {"arc of 359 degrees", {}, 0, 0.001, OnUnitCircle(0), 1001, P(0)},
        {"line, from its start", line, 1, 1e-6, P(0), 1001, P(0)},
        {"line, from its far end", line, 1, 1e-6, P(10), 1001, P(0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CvNlibStack ws;
        std::unique_ptr<CvNlibCurve> base;
        if (k.corners.empty()) {
            auto* arc = new CvNlibCircle;
            base.reset(arc);
            ASSERT_EQ(
                arc->SetCircle(StandardGlobalSystem(), 1.0, 0.0, 359.0 * std::numbers::pi / 180.0),
                1000);
        } else {
            base.reset(new CvNlibCURVE(Outline(ws, k.corners, k.degree), ws()));
        }
        CvNlib3DTrimmedCurve round;
        ASSERT_EQ(round.SetBaseCurve(base.get(), k.from, k.from), 1000);
        curve* out = nullptr;
        const long status = round.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, k.tolerance, out);
        EXPECT_EQ(status, k.status);
        if (status != 1000 || k.status != 1000)
            continue;
        const double miss = Distance(k.corners.front(), k.corners.back());
        ExpectPointNear(AtShare(out, 0.0), k.from, miss + 1e-9);
        ExpectPointNear(AtShare(out, 0.5), k.halfway, 1e-6);
        ExpectPointNear(AtShare(out, 1.0), k.from, miss + 1e-9);
    }
}

TEST_F(NlibCurveWrappersTest, TrimmedCurveBoxMovesAndCopies) {
    CvNlibStraight line(P(0), P(10));
    CvNlib3DTrimmedCurve trim;
    ASSERT_EQ(trim.SetBaseCurve(&line, P(2), P(7)), 1000);
    minmaxbox box{};
    ASSERT_EQ(trim.GetMinMaxBox(box), 1000);
    // P0, the samples between the nearest segments and P1, one per cent wider.
    EXPECT_NEAR(box.xmin, 1.95, 1e-9);
    EXPECT_NEAR(box.xmax, 7.05, 1e-9);

    const FullCircle circle;
    CvNlib3DTrimmedCurve round;
    ASSERT_EQ(round.SetBaseCurve(&circle, OnUnitCircle(90), OnUnitCircle(90)), 1000);
    ASSERT_EQ(round.GetMinMaxBox(box), 1000);
    EXPECT_LT(box.xmin, -0.99);
    EXPECT_LT(box.ymin, -0.99);

    int deletions = 0;
    trim.AddAttribute(new CountedAttribute(deletions));
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(trim.MakeReversedCopy(reversed), 1000);
    EXPECT_EQ(reversed->GetFirstAttribute(), nullptr);
    point start{}, end{};
    ASSERT_EQ(reversed->GetEndPoints(start, end), 1000);
    ExpectPointNear(start, P(7));
    ExpectPointNear(end, P(2));
    CvNlibStack ws;
    curve* out = nullptr;
    ASSERT_EQ(reversed->MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, out), 1000);
    ExpectPointNear(AtShare(out, 0.0), P(7), 1e-9);
    ExpectPointNear(AtShare(out, 1.0), P(2), 1e-9);
    delete reversed;

    ASSERT_EQ(trim.Transform(MakeTranslation(ws(), 0, 1, 0)), 1000);
    ASSERT_EQ(trim.GetEndPoints(start, end), 1000);
    ExpectPointNear(start, P(2, 1));
    ExpectPointNear(end, P(7, 1));
    point p{};
    ASSERT_EQ(trim.Evaluate(0.5, p), 1000);
    ExpectPointNear(p, P(5, 1));

    CvNlib3DTrimmedCurve empty;
    EXPECT_EQ(empty.MakeCopy(reversed), 1001);
    EXPECT_EQ(empty.GetEndPoints(start, end), 1001);
    EXPECT_EQ(empty.SetBaseCurve(nullptr, start, end), 1001);
}

TEST_F(NlibCurveWrappersTest, ParameterOfAPointIsFoundAndSnapped) {
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(MakeRawCurve(ws(), c), 1000);
    ASSERT_EQ(N_igs110(0, 0, 0, 10, 0, 0, c, ws()), 0);
    point found{};
    double t = 0;
    ASSERT_EQ(FindNurbsParameterOfPoint(c, 1e-3, P(4, 2e-3), found, t), 1000);
    EXPECT_NEAR(t, 0.4, 1e-12);
    ExpectPointNear(found, P(4), 1e-12);
    // Outside the search radius the nearest point is still found; one at the end snaps onto it.
    ASSERT_EQ(FindNurbsParameterOfPoint(c, 1e-3, P(10 + 1e-12, 3), found, t), 1000);
    EXPECT_EQ(t, 1.0);
    curve empty{};
    ASSERT_EQ(U_inicur(&empty), 0);
    EXPECT_EQ(FindNurbsParameterOfPoint(&empty, 1e-3, P(0), found, t), 1001);
}

} // namespace

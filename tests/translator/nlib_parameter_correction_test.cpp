#include "../platform/nlib/nurbs_builders.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "test_point.h"
#include "trim_loop_samples.h"

#include "CvNlibCollectionParameterCorrection.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"

#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"

#include <algorithm>
#include <memory>

namespace {

using NlibParameterCorrectionTest = CvTest;

// A surface whose NURBS parameters are (u^2, v + u / 2) of its own, its points those of its NURBS
// form there times scale; it counts the mappings and can be told to fail them.
class WarpedSurface : public CvNlibSURFACE {
public:
    using CvNlibSURFACE::CvNlibSURFACE;

    bool NurbsParameterizationCorrect() const override { return false; }
    bool CanCorrectForNurbsParameterization() const override { return true; }
    long CorrectForNurbsParameterization(double u, double v, double& nu,
                                         double& nv) const override {
        ++calls;
        if (failing)
            return 1003;
        nu = u * u;
        nv = v + u / 2;
        return 1000;
    }

    long Evaluate(double u, double v, point& p) const override {
        const point mapped = Map(P(u, v));
        return EvaluateForm(mapped.x, mapped.y, p);
    }
    // The point at (nu, nv) of the NURBS form, scaled.
    long EvaluateForm(double nu, double nv, point& p) const {
        const long status = CvNlibSURFACE::Evaluate(nu, nv, p);
        p = P(p.x * scale, p.y * scale, p.z * scale);
        return status;
    }

    static point Map(const point& uv) { return P(uv.x * uv.x, uv.y + uv.x / 2); }

    double scale = 1.0;
    mutable int calls = 0;
    bool failing = false;
};

struct Fixture {
    CvNlibStack ws;
    std::unique_ptr<WarpedSurface> warped;

    Fixture() {
        surface* plane = nullptr;
        EXPECT_EQ(MakeRawSurface(ws(), plane), 1000);
        const minmaxbox box{0, 1, 0, 1, 0, 0};
        EXPECT_EQ(N_igs108(0, 0, 1, 0, &box, plane, ws()), 0);
        warped = std::make_unique<WarpedSurface>(plane, ws());
    }

    curve* Line(const point& a, const point& b) {
        curve* c = nullptr;
        EXPECT_EQ(MakeRawCurve(ws(), c), 1000);
        EXPECT_EQ(N_igs110(a.x, a.y, a.z, b.x, b.y, b.z, c, ws()), 0);
        return c;
    }
};

TEST_F(NlibParameterCorrectionTest, IsoLineBecomesTheLineBetweenItsMappedEnds) {
    Fixture f;
    curve* corrected = nullptr;
    ASSERT_EQ(CorrectForNurbsParameterization(f.warped.get(), f.Line(P(0.5, 0.2), P(0.5, 0.9)),
                                              1e-4, f.ws(), corrected),
              1000);
    EXPECT_EQ(f.warped->calls, 2);
    short degree = 0;
    ASSERT_EQ(U_curdeg(corrected, &degree), 0);
    EXPECT_EQ(degree, 1);
    ExpectPointNear(nlib_test::pointAt(corrected, 0), P(0.25, 0.45));
    ExpectPointNear(nlib_test::pointAt(corrected, 1), P(0.25, 1.15));
}

TEST_F(NlibParameterCorrectionTest, OtherCurvesAreApproximatedWithinTheTolerance) {
    Fixture f;
    const curve* uv = f.Line(P(0.1, 0.1), P(0.9, 0.7));
    const double tolerance = 1e-5;
    curve* corrected = nullptr;
    ASSERT_EQ(CorrectForNurbsParameterization(f.warped.get(), uv, tolerance, f.ws(), corrected),
              1000);
    EXPECT_GT(f.warped->calls, 2);
    for (int i = 0; i <= 20; ++i) {
        const point p = nlib_test::pointAt(corrected, i / 20.0);
        EXPECT_LE(Distance(p, WarpedSurface::Map(nlib_test::pointAt(uv, i / 20.0))), tolerance)
            << i;
        EXPECT_EQ(p.z, 0.0);
    }
}

TEST_F(NlibParameterCorrectionTest, CompositeGivesOneCorrectedPiecePerPieceInOrder) {
    Fixture f;
    CvNlibCompositeCurve uv;
    ASSERT_EQ(uv.AddCurve(new CvNlibStraight(P(0, 0), P(1, 0))), 1000);
    ASSERT_EQ(uv.AddCurve(new CvNlibCURVE(f.Line(P(1, 0), P(0.5, 0.8)), f.ws())), 1000);
    ASSERT_EQ(uv.AddCurve(new CvNlibStraight(P(0.5, 0.8), P(0, 0))), 1000);
    CvNlibCurve* made = nullptr;
    ASSERT_EQ(CorrectForNurbsParameterization(f.warped.get(), &uv, 1e-6, f.ws(), made), 1000);
    std::unique_ptr<CvNlibCurve> corrected(made);
    const auto pieces = MemberEnds(corrected.get());
    const auto given = MemberEnds(&uv);
    ASSERT_EQ(pieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ExpectPointNear(pieces[i].first, WarpedSurface::Map(given[i].first), 1e-6);
        ExpectPointNear(pieces[i].second, WarpedSurface::Map(given[i].second), 1e-6);
    }
    const auto* chain = static_cast<const CvNlibCompositeCurve*>(corrected.get());
    for (CvNlibCurve* const* m = chain->Begin(); m != chain->End(); ++m)
        EXPECT_EQ((*m)->GetMinorType(), CvNlibCurveMinorNurbs);
}

// A curve that keeps its direction through a knot repeated degree times but changes its speed
// there cannot be fitted across that knot within a small tolerance; it is corrected stretch by
// stretch, and the stretches are joined again into one curve, as the piece was given. Cases: such
// a knot of a quadratic and of a cubic composite member.
TEST_F(NlibParameterCorrectionTest, CurveIsCorrectedApartAtKnotsWhereItsSpeedChanges) {
    Fixture f;
    const double tolerance = 1e-6;
    const auto joined = [&f](short degree) {
        const std::vector<hpoint> line =
            degree == 2
                ? std::vector<hpoint>{{0.1, 0.1, 0, 1},
                                      {0.2, 0.15, 0, 1},
                                      {0.3, 0.2, 0, 1},
                                      {0.6, 0.35, 0, 1},
                                      {0.9, 0.5, 0, 1}}
                : std::vector<hpoint>{{0.1, 0.1, 0, 1}, {0.15, 0.125, 0, 1}, {0.25, 0.175, 0, 1},
                                      {0.3, 0.2, 0, 1}, {0.5, 0.3, 0, 1},    {0.7, 0.4, 0, 1},
                                      {0.9, 0.5, 0, 1}};
        const std::vector<double> knots =
            degree == 2 ? std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1}
                        : std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
        return nlib_test::makeCurve(f.ws(), degree, line, knots);
    };
    for (const short degree : {2, 3}) {
        curve* uv = joined(degree);
        ASSERT_NE(uv, nullptr) << degree;
        CvNlibCompositeCurve composite;
        ASSERT_EQ(composite.AddCurve(new CvNlibCURVE(uv, f.ws())), 1000);
        CvNlibCurve* made = nullptr;
        ASSERT_EQ(
            CorrectForNurbsParameterization(f.warped.get(), &composite, tolerance, f.ws(), made),
            1000)
            << degree;
        std::unique_ptr<CvNlibCurve> corrected(made);
        const auto pieces = MemberEnds(corrected.get());
        ASSERT_EQ(pieces.size(), 1u) << degree;
        ExpectPointNear(pieces[0].first, WarpedSurface::Map(P(0.1, 0.1)), tolerance);
        ExpectPointNear(pieces[0].second, WarpedSurface::Map(P(0.9, 0.5)), tolerance);
        // The joined curve lies on the mapped curve throughout, through the joint at the knot.
        const CvNlibCurve* joinedPiece =
            *static_cast<const CvNlibCompositeCurve*>(corrected.get())->Begin();
        double t0 = 0.0;
        double t1 = 0.0;
        ASSERT_EQ(joinedPiece->GetParameterRange(t0, t1), 1000);
        for (int i = 0; i <= 20; ++i) {
            point p{};
            ASSERT_EQ(joinedPiece->Evaluate(t0 + (t1 - t0) * i / 20.0, p), 1000);
            const point expected = WarpedSurface::Map(nlib_test::pointAt(uv, 0.05 * i));
            EXPECT_LE(Distance(p, expected), 10 * tolerance) << degree << " " << i;
        }
    }
}

// Given a tolerance in model space, the fit in the parameters follows how fast the surface runs
// in them: on a surface a hundred times as large as its parameters, or a hundredth, the image of
// the carried curve stays within the tolerance of the image of the given one.
TEST_F(NlibParameterCorrectionTest, ModelToleranceHoldsTheImageOnTheSurface) {
    const double tolerance = 1e-3;
    for (const double scale : {100.0, 0.01}) {
        SCOPED_TRACE(scale);
        Fixture f;
        f.warped->scale = scale;
        // Its mapped points stay inside the NURBS form's unit square.
        const std::vector<hpoint> wave = {
            {0.1, 0.1, 0, 1}, {0.9, 0.1, 0, 1}, {0.1, 0.5, 0, 1}, {0.9, 0.5, 0, 1}};
        curve* given = nlib_test::makeCurve(f.ws(), 3, wave, {0, 0, 0, 0, 1, 1, 1, 1});
        ASSERT_NE(given, nullptr);
        CvNlibCompositeCurve uv;
        ASSERT_EQ(uv.AddCurve(new CvNlibCURVE(given, f.ws())), 1000);
        CvNlibCurve* made = nullptr;
        ASSERT_EQ(CorrectForNurbsParameterizationWithinModelTolerance(f.warped.get(), &uv,
                                                                      tolerance, f.ws(), made),
                  1000);
        std::unique_ptr<CvNlibCurve> corrected(made);
        const CvNlibCurve* piece = *static_cast<const CvNlibCompositeCurve*>(made)->Begin();
        double t0 = 0.0;
        double t1 = 0.0;
        ASSERT_EQ(piece->GetParameterRange(t0, t1), 1000);
        double farthest = 0.0;
        for (int i = 0; i <= 200; ++i) {
            point inParameters{};
            point image{};
            point expected{};
            const point own = nlib_test::pointAt(given, i / 200.0);
            ASSERT_EQ(piece->Evaluate(t0 + (t1 - t0) * i / 200.0, inParameters), 1000);
            ASSERT_EQ(f.warped->EvaluateForm(inParameters.x, inParameters.y, image), 1000);
            ASSERT_EQ(f.warped->Evaluate(own.x, own.y, expected), 1000);
            farthest = std::max(farthest, Distance(image, expected));
        }
        EXPECT_LE(farthest, tolerance);
    }
}

TEST_F(NlibParameterCorrectionTest, FailuresGiveNoCurve) {
    Fixture f;
    const CvNlibSURFACE plain(const_cast<surface*>(f.warped->GetSurface()), f.ws());
    const CvNlibStraight straight(P(0, 0), P(1, 1));
    curve* corrected = nullptr;
    CvNlibCurve* made = nullptr;
    EXPECT_EQ(
        CorrectForNurbsParameterization(&plain, f.Line(P(0, 0), P(1, 1)), 1e-4, f.ws(), corrected),
        1005);
    EXPECT_EQ(CorrectForNurbsParameterization(&plain, &straight, 1e-4, f.ws(), made), 1005);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 2u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);

    // A mapping that fails fails the line, the approximation and the composite around them.
    f.warped->failing = true;
    EXPECT_EQ(CorrectForNurbsParameterization(f.warped.get(), f.Line(P(0.5, 0), P(0.5, 1)), 1e-4,
                                              f.ws(), corrected),
              1003);
    EXPECT_EQ(CorrectForNurbsParameterization(f.warped.get(), f.Line(P(0, 0), P(1, 1)), 1e-4,
                                              f.ws(), corrected),
              1001);
    EXPECT_EQ(CorrectForNurbsParameterization(f.warped.get(), &straight, 1e-4, f.ws(), made), 1001);
    EXPECT_EQ(made, nullptr);
}

} // namespace

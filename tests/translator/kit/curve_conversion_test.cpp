/*
 * Converts object-model curves into kit curves and compares the results with the originals by
 * position, dimension, type, attributes and NURBS record. Most tests go through Convert, which
 * hides the three output forms (a list of B-splines, one joined B-spline, or a rich list that may
 * hold analytic curves) behind one vector of owned curves. The fixture sets both tolerances before
 * each test; the zero-tolerance test then takes the UV one away. Where object counts are compared,
 * the baseline is taken once the sample curves exist, and the converted curves must be gone before
 * the final count.
 */
#include "curve_agreement.h"
#include "curve_samples.h"
#include "kit_test.h"
#include "nlib_record_expect.h"
#include "recording_logger.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvTSLibAttributes.h"

#include "IwEllipse.h"
#include "IwLine.h"
#include "IwVector3dAttribute.h"
#include "nlib/access.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

using sx::test::P;

namespace {

// The 3D tolerance of the converter and also the bound on how far a converted curve may stray from
// its original, so changing it moves both.
constexpr double kCurveTolerance = 1e-3;

// The forms a curve can be converted in.
enum class Form { List, Single, Rich };

class CurveConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        converter.Set3DTolerance(kCurveTolerance);
        converter.SetUVTolerance(1e-6);
    }

    // Converts curve in form; the kit curves made go to made, which the test then owns.
    long Convert(Form form, unsigned dim, const CvNlibCurve* curve,
                 std::vector<std::unique_ptr<IwCurve>>& made) {
        // Ownership passes to made even when the conversion fails, so callers can check the status
        // first without leaking curves.
        long status = 1000;
        if (form == Form::Single) {
            IwBSplineCurve* single = nullptr;
            status = converter.ConvertCurve(dim, curve, single);
            // A refused conversion leaves the pointer null, and made must then stay empty: the
            // zero-tolerance test checks just that.
            if (single)
                made.emplace_back(single);
            return status;
        }
        if (form == Form::List) {
            CvStdVector<IwBSplineCurve*> list;
            status = converter.ConvertCurve(dim, curve, list);
            EXPECT_EQ(list.IsOkay(), 1000);
            for (IwBSplineCurve* c : list)
                made.emplace_back(c);
            return status;
        }
        CvStdVector<IwCurve*> list;
        status = converter.ConvertCurveRichly(dim, curve, list);
        EXPECT_EQ(list.IsOkay(), 1000);
        for (IwCurve* c : list)
            made.emplace_back(c);
        return status;
    }

    // The view borrows its pointers, so it must not outlive made.
    static std::vector<const IwCurve*> View(const std::vector<std::unique_ptr<IwCurve>>& made) {
        std::vector<const IwCurve*> view;
        for (const auto& c : made)
            view.push_back(c.get());
        return view;
    }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter{context, logger};
};

TEST_F(CurveConversionTest, EveryKindInEveryFormFollowsTheCurve) {
    const sx::test::CurveKinds kinds(context);
    const unsigned long alive = context.GetObjectCount();
    for (const auto& kind : kinds.All()) {
        for (const Form form : {Form::List, Form::Single, Form::Rich}) {
            SCOPED_TRACE(kind.name + " in form " + std::to_string(static_cast<int>(form)));
            std::vector<std::unique_ptr<IwCurve>> made;
            ASSERT_EQ(Convert(form, 3, kind.curve.get(), made), 1000);
            // The single form must give one curve even for a composite, whose pieces the list form
            // may keep apart.
            if (form == Form::Single) {
                EXPECT_EQ(made.size(), 1u);
            }
            for (const auto& c : made)
                EXPECT_EQ(c->GetDim(), 3u);
            sx::test::ExpectCurvesFollow(*kind.curve, View(made), kCurveTolerance);
        }
    }
    // Each round's curves died with their vector, so anything above the baseline was left behind
    // by the converter.
    EXPECT_EQ(context.GetObjectCount(), alive);
}

TEST_F(CurveConversionTest, DimensionsAreSwitchedAsAsked) {
    // A parameter-space straight in the plane, a model-space arc and NURBS curve out of it.
    const CvNlibStraight flat(P(0.1, 0.2), P(0.7, 0.4));
    const auto arc = sx::test::TiltedArc();
    const std::unique_ptr<IwBSplineCurve> spline(
        sx::test::Spline(context, 2, {{0, 0, 2}, {1, 0, 0}, {1, 1, 0}}));
    CvNlibStack workspace;
    const CvNlibCURVE nurbs(spline->GetGwNurbPointer(), workspace());
    struct Case {
        const CvNlibCurve* curve;
        unsigned dim;
    };
    for (const Case& c :
         {Case{&flat, 3}, Case{&flat, 2}, Case{arc.get(), 2}, Case{&nurbs, 2}, Case{&nurbs, 3}}) {
        for (const Form form : {Form::List, Form::Single}) {
            std::vector<std::unique_ptr<IwCurve>> made;
            ASSERT_EQ(Convert(form, c.dim, c.curve, made), 1000);
            ASSERT_EQ(made.size(), 1u);
            // The list and single forms make B-splines only, which is what allows this downcast;
            // rich curves would not.
            const auto* record = static_cast<IwBSplineCurve*>(made[0].get())->GetGwNurbPointer();
            EXPECT_EQ(made[0]->GetDim(), c.dim);
            // The dimension is kept both in the kit object and in its NURBS record, and the two
            // have to agree.
            EXPECT_EQ(U_iscur3(record) != 0, c.dim == 3);
            IwVector3d start = sx::test::EndOf(*made[0], true);
            point expected{};
            point end{};
            ASSERT_EQ(c.curve->GetEndPoints(expected, end), 1000);
            // Going down to two dimensions drops z and leaves x and y alone: the spline's start
            // (0, 0, 2) becomes (0, 0, 0).
            if (c.dim == 2)
                expected.z = 0;
            EXPECT_LT(start.DistanceBetween(CvConvertPoint(expected)), 1e-12);
        }
    }
    // The kit curves have records of their own: the object's stays as it was.
    EXPECT_EQ(U_iscur3(nurbs.GetCurve()), 1);
    // The first control point still has the z of 2 that the two-dimensional conversions dropped
    // from their own copies.
    EXPECT_EQ(nurbs.GetCurve()->points[0].z, 2.0);
}

TEST_F(CurveConversionTest, AReversedConversionIsTheConversionOfAReversedCopy) {
    const sx::test::CurveKinds kinds(context);
    // The NURBS curve carries an attribute, which its reversed copy does not.
    kinds.All()[0].curve->AddAttribute(new CvNlibColor(100, 0, 50));
    const unsigned long alive = context.GetObjectCount();
    for (const auto& kind : kinds.All()) {
        for (const unsigned dim : {2u, 3u}) {
            SCOPED_TRACE(kind.name + " in dimension " + std::to_string(dim));
            CvNlibCurve* copy = nullptr;
            ASSERT_EQ(kind.curve->MakeReversedCopy(copy), 1000);
            const std::unique_ptr<CvNlibCurve> reversedCopy(copy);
            std::vector<std::unique_ptr<IwCurve>> expected;
            // The status is compared rather than required to be 1000: where the reversed copy
            // cannot be converted in this dimension, the direct reversed conversion has to fail in
            // the same way.
            const long status = Convert(Form::Single, dim, reversedCopy.get(), expected);
            IwBSplineCurve* made = nullptr;
            ASSERT_EQ(converter.ConvertReversedCurve(dim, kind.curve.get(), made), status);
            const std::unique_ptr<IwBSplineCurve> reversed(made);
            // After a matching failure there is no curve on either side to compare, and
            // expected[0] may not exist.
            if (status != 1000)
                continue;
            ASSERT_NE(reversed, nullptr);
            sx::test::ExpectSameCurveRecord(
                *reversed->GetGwNurbPointer(),
                *static_cast<IwBSplineCurve*>(expected[0].get())->GetGwNurbPointer());
            // The reversed copy has lost the colour, so equal counts mean that the reversed
            // conversion must not carry it over either.
            EXPECT_EQ(reversed->GetAttributes().GetSize(), expected[0]->GetAttributes().GetSize());
        }
    }
    EXPECT_EQ(context.GetObjectCount(), alive);
}

TEST_F(CurveConversionTest, ThePiecesOfAKinkedCurveStayApartInTheListOnly) {
    // A degree 1 curve through four points that turns at both inner ones, so it splits into three
    // straight pieces.
    const std::unique_ptr<IwBSplineCurve> polyline(
        sx::test::Spline(context, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}}));
    CvNlibStack workspace;
    const CvNlibCURVE kinked(polyline->GetGwNurbPointer(), workspace());
    for (const auto& [form, count] : {std::pair{Form::List, 3u}, std::pair{Form::Single, 1u}}) {
        std::vector<std::unique_ptr<IwCurve>> made;
        ASSERT_EQ(Convert(form, 3, &kinked, made), 1000);
        EXPECT_EQ(made.size(), count);
        // The pieces are exact, so the bound is rounding error and not the converter's tolerance.
        // The check also wants the first piece to start and the last to end where the curve does,
        // which fixes their order.
        sx::test::ExpectCurvesFollow(kinked, View(made), 1e-12);
    }
}

TEST_F(CurveConversionTest, AZeroToleranceRefusesTheConversionsThatNeedIt) {
    // Conversions into dimension 2 depend on the UV tolerance. The 3D tolerance stays at its value
    // from SetUp, so the refusals below come from the UV one alone.
    converter.SetUVTolerance(0.0);
    const sx::test::CurveKinds kinds(context);
    const unsigned long alive = context.GetObjectCount();
    for (const auto& kind : kinds.All()) {
        SCOPED_TRACE(kind.name);
        for (const Form form : {Form::List, Form::Single}) {
            // Cleared for each conversion, so that a report left by an earlier one cannot satisfy
            // the check below.
            nmtlib::ClearErrorReports();
            std::vector<std::unique_ptr<IwCurve>> made;
            EXPECT_EQ(Convert(form, 2, kind.curve.get(), made), 1005);
            EXPECT_TRUE(made.empty());
            EXPECT_TRUE(Reported(1005));
        }
    }
    // The casts below rely on the order of the sample curves: 6 is the composite, 9 the curve on
    // surface and 10 the trimmed curve. Only the composite's type is checked here, so keep the
    // indices in step when adding a kind.
    const CvNlibCurve* composite = kinds.All()[6].curve.get();
    ASSERT_EQ(composite->GetMinorType(), CvNlibCurveMinorComposite);
    CvStdVector<IwBSplineCurve*> list;
    // The conversions for particular kinds are also called directly, since each has to refuse a
    // zero tolerance itself and not lean on ConvertCurve to do it.
    EXPECT_EQ(converter.ConvertCompositeCurve(
                  2, static_cast<const CvNlibCompositeCurve*>(composite), list),
              1005);
    EXPECT_EQ(converter.ConvertCurveOnSurface(
                  2, static_cast<const CvNlibCurveOnSurface*>(kinds.All()[9].curve.get()), list),
              1005);
    EXPECT_EQ(converter.ConvertTrimmedCurve(
                  2, static_cast<const CvNlib3DTrimmedCurve*>(kinds.All()[10].curve.get()), list),
              1005);
    EXPECT_EQ(converter.ConvertTrimmedCurveOnBlend(
                  2, static_cast<const CvNlib3DTrimmedCurve*>(kinds.All()[10].curve.get()), list),
              1005);
    // One list went through all four calls, so it is empty only if none of them added a curve
    // before refusing.
    ASSERT_EQ(list.IsOkay(), 1000);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(context.GetObjectCount(), alive);

    // Straights and circles go analytic without a tolerance.
    std::vector<std::unique_ptr<IwCurve>> made;
    EXPECT_EQ(Convert(Form::Rich, 2, kinds.All()[2].curve.get(), made), 1000);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetType(), IW_ELLIPSE_TYPE);
}

TEST_F(CurveConversionTest, StraightAndArcGoAnalyticRichlyAndCarryTheCompositesAttributes) {
    // The name sits on the composite and the colour on its first member only, which lets the
    // checks tell inherited attributes from a member's own.
    auto composite = sx::test::StraightThenArc();
    auto* name = new CvNlibNameProperty;
    ASSERT_EQ(name->SetName("rail"), 1000);
    composite->AddAttribute(name);
    (*composite->Begin())->AddAttribute(new CvNlibColor(100, 0, 50));

    std::vector<std::unique_ptr<IwCurve>> rich;
    ASSERT_EQ(Convert(Form::Rich, 3, composite.get(), rich), 1000);
    ASSERT_EQ(rich.size(), 2u);
    EXPECT_EQ(rich[0]->GetType(), IW_LINE_TYPE);
    EXPECT_EQ(rich[1]->GetType(), IW_ELLIPSE_TYPE);
    EXPECT_TRUE(static_cast<IwEllipse*>(rich[1].get())->IsCircle());
    // Analytic curves reproduce the straight and the arc exactly, hence a bound at rounding level.
    sx::test::ExpectCurvesFollow(*composite, View(rich), 1e-12);
    EXPECT_NE(rich[0]->FindAttribute(100), nullptr);

    std::vector<std::unique_ptr<IwCurve>> list;
    ASSERT_EQ(Convert(Form::List, 3, composite.get(), list), 1000);
    ASSERT_EQ(list.size(), 2u);
    for (const auto& c : list) {
        // The list form turns the same straight and arc into B-splines, where the rich form kept a
        // line and an ellipse.
        EXPECT_EQ(c->GetType(), IW_BSPLINE_CURVE_TYPE);
        const auto* carried = static_cast<const CvTSLibStringAttribute*>(c->FindAttribute(9501));
        ASSERT_NE(carried, nullptr);
        EXPECT_STREQ(carried->GetValue().c_str(), "rail");
    }
    const auto* colour = static_cast<const IwVector3dAttribute*>(list[0]->FindAttribute(100));
    ASSERT_NE(colour, nullptr);
    // Colour components go from percentages to fractions: 100, 0, 50 becomes 1.0, 0.0, 0.5.
    EXPECT_EQ(colour->GetValue(), IwVector3d(1.0, 0.0, 0.5));
    // A member's own attribute stays with its curve, while the composite's name reached both.
    EXPECT_EQ(list[1]->FindAttribute(100), nullptr);
    // The members keep their own chains.
    EXPECT_EQ((*composite->Begin())->GetFirstAttribute()->GetNextAttribute(), nullptr);
}

TEST_F(CurveConversionTest, CircleAndLineDataComeFromTheCurvesOwnGeometry) {
    CvNlibCircle circle;
    // The arc runs from pi/2 to pi in the plane of the y and z axes. At pi/2 the direction from
    // the centre is the second axis, (0, 0, 1), and the direction of travel is the first axis
    // reversed, (0, -1, 0). The sweep is the difference of the angles, pi/2.
    ASSERT_EQ(circle.SetCircle(P(1, 1, 1), P(0, 1, 0), P(0, 0, 1), 2.0, M_PI / 2, M_PI), 1000);
    IwVector3d centre;
    IwVector3d startDir;
    IwVector3d perpDir;
    double radius = 0;
    double sweep = 0;
    ASSERT_EQ(CvNlibObjectToTSLib::ConvertCircle(&circle, centre, startDir, perpDir, radius, sweep),
              1000);
    EXPECT_EQ(centre, IwVector3d(1, 1, 1));
    // The cosine of pi/2 is not exactly zero in floating point, so the directions get a small
    // allowance while the centre and radius must match exactly.
    EXPECT_LT(startDir.DistanceBetween(IwVector3d(0, 0, 1)), 1e-15);
    EXPECT_LT(perpDir.DistanceBetween(IwVector3d(0, -1, 0)), 1e-15);
    EXPECT_EQ(radius, 2.0);
    EXPECT_DOUBLE_EQ(sweep, M_PI / 2);

    const CvNlibStraight straight(P(1, 2, 3), P(4, 5, 6));
    IwVector3d start;
    IwVector3d end;
    ASSERT_EQ(CvNlibObjectToTSLib::ConvertLine(&straight, start, end), 1000);
    EXPECT_EQ(start, IwVector3d(1, 2, 3));
    EXPECT_EQ(end, IwVector3d(4, 5, 6));
    EXPECT_TRUE(CvNlibObjectToTSLib::IsCurveLine(&straight));
    EXPECT_FALSE(CvNlibObjectToTSLib::IsCurveCircle(&straight));
    // Each of the two refuses the other's kind of curve with 1001, so a caller need not test the
    // kind beforehand.
    EXPECT_EQ(CvNlibObjectToTSLib::ConvertLine(&circle, start, end), 1001);
    EXPECT_EQ(
        CvNlibObjectToTSLib::ConvertCircle(&straight, centre, startDir, perpDir, radius, sweep),
        1001);
}

} // namespace

#include "curve_agreement.h"
#include "curve_samples.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceDerived.h"
#include "CvTSLibAttributes.h"

#include <cmath>
#include <memory>
#include <vector>

using sx::test::P;

namespace {

constexpr double kTolerance = 1e-3;
constexpr double kPi = M_PI;

class TrimmedCurveConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        converter.Set3DTolerance(kTolerance);
        converter.SetUVTolerance(1e-6);
    }

    // Converts in the list form; the curves made go to made, which the test then owns.
    long Convert(const CvNlibCurve* curve, std::vector<std::unique_ptr<IwBSplineCurve>>& made) {
        CvStdVector<IwBSplineCurve*> list;
        const long status = converter.ConvertCurve(3, curve, list);
        EXPECT_EQ(list.IsOkay(), 1000);
        for (IwBSplineCurve* c : list)
            made.emplace_back(c);
        return status;
    }

    // The part of base from the point at parameter t0 to the one at t1.
    static std::unique_ptr<CvNlib3DTrimmedCurve> Trim(const CvNlibCurve& base, double t0,
                                                      double t1) {
        point from{};
        point to{};
        EXPECT_EQ(base.Evaluate(t0, from), 1000);
        EXPECT_EQ(base.Evaluate(t1, to), 1000);
        return Trim(base, from, to);
    }
    static std::unique_ptr<CvNlib3DTrimmedCurve> Trim(const CvNlibCurve& base, const point& from,
                                                      const point& to) {
        auto trimmed = std::make_unique<CvNlib3DTrimmedCurve>();
        EXPECT_EQ(trimmed->SetBaseCurve(&base, from, to), 1000);
        auto* name = new CvNlibNameProperty;
        EXPECT_EQ(name->SetName("trim"), 1000);
        trimmed->AddAttribute(name);
        return trimmed;
    }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter{context, logger};
};

TEST_F(TrimmedCurveConversionTest, TrimsGiveOneCurveOverTheirPartOfTheBase) {
    CvNlibCircle full;
    ASSERT_EQ(full.SetCircle(P(0), P(1, 0, 0), P(0, 1, 0), 2.0, 0.0, 2 * kPi), 1000);
    const auto arc = sx::test::EllipticArc();
    const CvNlibStraight straight(P(0), P(4));
    struct Case {
        const char* name;
        std::unique_ptr<CvNlib3DTrimmedCurve> trimmed;
        // The length the result must have.
        double length;
    };
    Case cases[] = {
        {"across the seam of a full circle", Trim(full, 5.5, 0.8), 2.0 * (2 * kPi - 5.5 + 0.8)},
        {"a full circle from a point off its seam", Trim(full, 1.0, 1.0), 4 * kPi},
        {"reversed on an open base", Trim(*arc, 2.0, 0.7), 0.0},
        {"ends on one point of an open base, close apart",
         Trim(straight, P(2, kTolerance), P(2, -kTolerance)), 2 * kTolerance},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long alive = context.GetObjectCount();
        {
            std::vector<std::unique_ptr<IwBSplineCurve>> made;
            ASSERT_EQ(Convert(c.trimmed.get(), made), 1000);
            ASSERT_EQ(made.size(), 1u);
            point from{};
            point to{};
            ASSERT_EQ(c.trimmed->GetEndPoints(from, to), 1000);
            EXPECT_LT(sx::test::EndOf(*made[0], true).DistanceBetween(CvConvertPoint(from)),
                      kTolerance);
            EXPECT_LT(sx::test::EndOf(*made[0], false).DistanceBetween(CvConvertPoint(to)),
                      kTolerance);
            if (c.length > 0) {
                double length = 0;
                ASSERT_EQ(made[0]->ApproximateLength(made[0]->GetNaturalInterval(), 20, length),
                          IW_SUCCESS);
                EXPECT_NEAR(length, c.length, 1e-6);
            } else {
                sx::test::ExpectCurvesFollow(*c.trimmed, {made[0].get()}, kTolerance);
            }
            const auto* name =
                static_cast<const CvTSLibStringAttribute*>(made[0]->FindAttribute(9501));
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name->GetValue().c_str(), "trim");
        }
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

TEST_F(TrimmedCurveConversionTest, ATrimOverTheWholeBaseConvertsLikeTheBase) {
    const auto arc = sx::test::EllipticArc();
    const auto whole = Trim(*arc, 0.2, 2.8);
    std::vector<std::unique_ptr<IwBSplineCurve>> fromTrim;
    std::vector<std::unique_ptr<IwBSplineCurve>> fromBase;
    ASSERT_EQ(Convert(whole.get(), fromTrim), 1000);
    ASSERT_EQ(Convert(arc.get(), fromBase), 1000);
    ASSERT_EQ(fromTrim.size(), fromBase.size());
    for (std::size_t i = 0; i < fromTrim.size(); ++i) {
        unsigned dim = 0;
        unsigned long degree = 0;
        IwTA<IwVector3d> points[2];
        IwTA<double> knots[2];
        IwTA<unsigned long> multiplicities;
        ASSERT_EQ(
            fromTrim[i]->GetCanonical(dim, degree, points[0], knots[0], multiplicities, nullptr),
            IW_SUCCESS);
        ASSERT_EQ(
            fromBase[i]->GetCanonical(dim, degree, points[1], knots[1], multiplicities, nullptr),
            IW_SUCCESS);
        ASSERT_EQ(points[0].GetSize(), points[1].GetSize());
        for (unsigned long k = 0; k < points[0].GetSize(); ++k)
            EXPECT_EQ(points[0][k], points[1][k]);
    }
}

TEST_F(TrimmedCurveConversionTest, TrimsThatCannotBeMadeAreRefused) {
    const CvNlibStraight straight(P(0), P(4));
    CvNlibBlendSurface blend;
    CvNlibCurveOnSurface onBlend;
    const CvNlibStraight uv(P(0), P(1));
    ASSERT_EQ(onBlend.SetCurveAndSurface(&uv, &blend), 1000);
    struct Case {
        const char* name;
        std::unique_ptr<CvNlib3DTrimmedCurve> trimmed;
    };
    Case cases[] = {
        {"ends on one point of an open base, far apart",
         Trim(straight, P(2, 10 * kTolerance), P(2, -10 * kTolerance))},
        {"ends on one point of an open base, coincident", Trim(straight, P(2), P(2))},
        {"base on a blend", Trim(onBlend, P(0), P(1))},
    };
    const unsigned long alive = context.GetObjectCount();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<IwBSplineCurve>> made;
        EXPECT_EQ(Convert(c.trimmed.get(), made), 1001);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

} // namespace

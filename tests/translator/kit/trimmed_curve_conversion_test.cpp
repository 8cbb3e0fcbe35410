/*
 * Converts trimmed curves with CvNlibObjectToTSLib and compares the kit curves that come out with
 * the trims they came from. The Trim helpers build a named trim from two points on a base, Convert
 * runs it through ConvertCurve and takes over the results, and the tests then look at ends,
 * length, shape, name or control points. Two tests also compare the context's object count around
 * a conversion, which is meaningful once the made curves have been destroyed. The last test calls
 * ConvertTrimmedCurveOnBlend directly and watches the vertex list the converter exposes.
 */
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
#include <numbers>
#include <vector>

using sx::test::P;

namespace {

// The trim points below are placed at multiples of this value (1 and 10 times), so a change here
// moves the cases along with the limits they test.
constexpr double kTrimmedCurveTolerance = 1e-3;

class TrimmedCurveConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        converter.Set3DTolerance(kTrimmedCurveTolerance);
        converter.SetUVTolerance(1e-6);
    }

    // Converts in the list form; the curves made go to made, which the test then owns.
    long Convert(const CvNlibCurve* curve, std::vector<std::unique_ptr<IwBSplineCurve>>& made) {
        CvStdVector<IwBSplineCurve*> list;
        // The checks in the helpers are EXPECT because a function that returns a value cannot use
        // ASSERT; a failure is recorded and the test goes on.
        const long status = converter.ConvertCurve(3, curve, list);
        EXPECT_EQ(list.IsOkay(), 1000);
        for (IwBSplineCurve* c : list)
            made.emplace_back(c);
        return status;
    }

    // The part of base from the point at parameter t0 to the one at t1.
    static std::unique_ptr<CvNlib3DTrimmedCurve> Trim(const CvNlibCurve& base, double t0,
                                                      double t1) {
        // The parameters serve just to find the two points. The trim itself is defined by points,
        // so on a closed base their order decides which part is meant.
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
        // The name is what the first test looks for on the kit curve, to see that attributes come
        // across with the geometry.
        auto* name = new CvNlibNameProperty;
        EXPECT_EQ(name->SetName("trim"), 1000);
        trimmed->AddAttribute(name);
        return trimmed;
    }

    // Must stay above converter: members are constructed in order of declaration, and converter is
    // given this logger.
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter{context, logger};
};

TEST_F(TrimmedCurveConversionTest, TrimsGiveOneCurveOverTheirPartOfTheBase) {
    CvNlibCircle full;
    ASSERT_EQ(full.SetCircle(P(0), P(1, 0, 0), P(0, 1, 0), 2.0, 0.0, 2 * std::numbers::pi), 1000);
    const auto arc = sx::test::EllipticArc();
    const CvNlibStraight straight(P(0), P(4));
    struct Case {
        const char* name;
        std::unique_ptr<CvNlib3DTrimmedCurve> trimmed;
        // The length the result must have.
        double length;
    };
    // The circle's parameter is its angle and its radius is 2, so from 5.5 over the seam to 0.8
    // the length is 2 * (6.283 - 5.5 + 0.8) = 3.166. Equal points on the closed circle mean one
    // full turn, 4 pi. A length of 0 marks a case that is compared with the trim point by point
    // instead. In the last case both points project to x = 2 and lie 0.002 apart, and a curve of
    // just that length is expected.
    Case cases[] = {
        {"across the seam of a full circle", Trim(full, 5.5, 0.8),
         2.0 * (2 * std::numbers::pi - 5.5 + 0.8)},
        {"a full circle from a point off its seam", Trim(full, 1.0, 1.0), 4 * std::numbers::pi},
        {"reversed on an open base", Trim(*arc, 2.0, 0.7), 0.0},
        {"ends on one point of an open base, close apart",
         Trim(straight, P(2, kTrimmedCurveTolerance), P(2, -kTrimmedCurveTolerance)),
         2 * kTrimmedCurveTolerance},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long alive = context.GetObjectCount();
        {
            // The inner block destroys the made curves before the object count is compared, so
            // anything still counted afterwards was left by the conversion.
            std::vector<std::unique_ptr<IwBSplineCurve>> made;
            ASSERT_EQ(Convert(c.trimmed.get(), made), 1000);
            ASSERT_EQ(made.size(), 1u);
            point from{};
            point to{};
            // The ends are compared in order, start with start, so a reversed trim (2.0 back to
            // 0.7) has to give a curve that runs backwards too.
            ASSERT_EQ(c.trimmed->GetEndPoints(from, to), 1000);
            EXPECT_LT(sx::test::EndOf(*made[0], true).DistanceBetween(CvConvertPoint(from)),
                      kTrimmedCurveTolerance);
            EXPECT_LT(sx::test::EndOf(*made[0], false).DistanceBetween(CvConvertPoint(to)),
                      kTrimmedCurveTolerance);
            if (c.length > 0) {
                double length = 0;
                ASSERT_EQ(made[0]->ApproximateLength(made[0]->GetNaturalInterval(), 20, length),
                          IW_SUCCESS);
                EXPECT_NEAR(length, c.length, 1e-6);
            } else {
                sx::test::ExpectCurvesFollow(*c.trimmed, {made[0].get()}, kTrimmedCurveTolerance);
            }
            // The cast is applied before the null check, which is fine because a static_cast of a
            // null pointer stays null.
            const auto* name =
                static_cast<const CvTSLibStringAttribute*>(made[0]->FindAttribute(9501));
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name->GetValue().c_str(), "trim");
        }
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

// A trim point that lies beyond an end of the base, farther off than the tolerance (as a vertex
// lies off its curve's end within its own tolerance), keeps that end, and the other end is still
// cut at its point; beyond both ends the base is taken whole. Where one end was kept, the other
// was once left uncut too.
TEST_F(TrimmedCurveConversionTest, TrimPointBeyondAnEndKeepsThatEndAndTheOtherIsCut) {
    const CvNlibStraight straight(P(0), P(4));
    // 0.01, far above the 1e-9 allowed on the ends below, so a base extended to x = -0.01 or 4.01
    // would not pass as one kept at 0 or 4.
    const double off = 10 * kTrimmedCurveTolerance;
    struct Case {
        const char* name;
        std::unique_ptr<CvNlib3DTrimmedCurve> trimmed;
        // Where the result starts and ends along the base.
        double from;
        double to;
    };
    // In the third case the trim runs back from 3 to -0.01: the start is cut at 3 and the end
    // stays at the base's start, giving 3 to 0.
    Case cases[] = {
        {"before the start", Trim(straight, P(-off), P(3)), 0, 3},
        {"past the end", Trim(straight, P(1), P(4 + off)), 1, 4},
        {"before the start, running back", Trim(straight, P(3), P(-off)), 3, 0},
        {"beyond both ends", Trim(straight, P(-off), P(4 + off)), 0, 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<IwBSplineCurve>> made;
        ASSERT_EQ(Convert(c.trimmed.get(), made), 1000);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_LT(sx::test::EndOf(*made[0], true).DistanceBetween(IwVector3d(c.from, 0, 0)), 1e-9);
        EXPECT_LT(sx::test::EndOf(*made[0], false).DistanceBetween(IwVector3d(c.to, 0, 0)), 1e-9);
    }
}

TEST_F(TrimmedCurveConversionTest, ATrimOverTheWholeBaseConvertsLikeTheBase) {
    const auto arc = sx::test::EllipticArc();
    // The comparison holds as long as 0.2 and 2.8 are the sample arc's own end parameters; a
    // sample with another range needs other numbers here.
    const auto whole = Trim(*arc, 0.2, 2.8);
    std::vector<std::unique_ptr<IwBSplineCurve>> fromTrim;
    std::vector<std::unique_ptr<IwBSplineCurve>> fromBase;
    ASSERT_EQ(Convert(whole.get(), fromTrim), 1000);
    ASSERT_EQ(Convert(arc.get(), fromBase), 1000);
    ASSERT_EQ(fromTrim.size(), fromBase.size());
    for (std::size_t i = 0; i < fromTrim.size(); ++i) {
        unsigned dim = 0;
        unsigned long degree = 0;
        // Index 0 holds the data of the trim and index 1 that of the base.
        IwTA<IwVector3d> points[2];
        IwTA<double> knots[2];
        IwTA<unsigned long> multiplicities;
        ASSERT_EQ(
            fromTrim[i]->GetCanonical(dim, degree, points[0], knots[0], multiplicities, nullptr),
            IW_SUCCESS);
        ASSERT_EQ(
            fromBase[i]->GetCanonical(dim, degree, points[1], knots[1], multiplicities, nullptr),
            IW_SUCCESS);
        // Equal sizes are required first, since the loop indexes both arrays by the count of one.
        // The points are then compared with ==, not within a tolerance.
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
    // Create is not called on this blend, unlike in the fillet test below.
    ASSERT_EQ(onBlend.SetCurveAndSurface(&uv, &blend), 1000);
    struct Case {
        const char* name;
        std::unique_ptr<CvNlib3DTrimmedCurve> trimmed;
    };
    // The first case is the short trim of the first test with the points 0.02 apart instead of
    // 0.002. The second shows that equal points mean a full turn on a closed base but nothing at
    // all on an open one.
    Case cases[] = {
        {"ends on one point of an open base, far apart",
         Trim(straight, P(2, 10 * kTrimmedCurveTolerance), P(2, -10 * kTrimmedCurveTolerance))},
        {"ends on one point of an open base, coincident", Trim(straight, P(2), P(2))},
        {"base on a blend", Trim(onBlend, P(0), P(1))},
    };
    // Taken after the cases are built; a refused conversion must bring the count back to this
    // number each time.
    const unsigned long alive = context.GetObjectCount();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<IwBSplineCurve>> made;
        EXPECT_EQ(Convert(c.trimmed.get(), made), 1001);
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

TEST_F(TrimmedCurveConversionTest, ATrimOnABlendRunsAlongItsFillet) {
    // The floor y = 0 and the wall x = 0 over [0, 10] along z, blended with offsets 2: the
    // fillet is the quarter cylinder of radius 2 about the line x = y = 2.
    CvNlibPlane floor;
    CvNlibPlane wall;
    // The axis directions are ordered so that their cross products point into the corner: z x x =
    // +y for the floor and y x z = +x for the wall, the side on which the line x = y = 2 lies.
    ASSERT_EQ(floor.SetPlane(P(0), P(0, 0, 1), P(1), 0, 10, 0, 10), 1000);
    ASSERT_EQ(wall.SetPlane(P(0), P(0, 1), P(0, 0, 1), 0, 10, 0, 10), 1000);
    CvNlibBlendSurface blend;
    ASSERT_EQ(blend.Create(&floor, nullptr, &wall, nullptr, 2, 2), 1000);
    CvNlibCurveOnSurface onBlend;
    const CvNlibStraight iso(P(0, 0.5), P(1, 0.5));
    ASSERT_EQ(onBlend.SetCurveAndSurface(&iso, &blend), 1000);
    // The middle of the quarter arc: d = 0.586 is 1.414 from 2 in both x and y, and hypot(1.414,
    // 1.414) = 2, the radius. The iso-line at v = 0.5 runs through it along z.
    const double d = 2 - std::sqrt(2.0);
    const point from = P(d, d, 3);
    const point to = P(d, d, 7);
    const std::unique_ptr<CvNlib3DTrimmedCurve> trimmed = Trim(onBlend, from, to);
    CvStdVector<IwVector3d>& vertices = converter.GetCurrentVerticesReference();
    // A marker entry in the converter's vertex list. The conversion may use that list for its own
    // work but has to put this entry back, which the end of the test verifies.
    vertices.push_back(IwVector3d(9, 9, 9));
    ASSERT_EQ(vertices.IsOkay(), 1000);

    CvStdVector<IwBSplineCurve*> list;
    ASSERT_EQ(converter.ConvertTrimmedCurveOnBlend(3, trimmed.get(), list), 1000);
    ASSERT_EQ(list.IsOkay(), 1000);
    ASSERT_EQ(list.size(), 1u);
    // This call bypasses the Convert helper, so the curve is taken into ownership here, once the
    // list is known to hold exactly one.
    const std::unique_ptr<IwBSplineCurve> made(list[0]);
    const IwExtent1d interval = made->GetNaturalInterval();
    for (const double share : {0.0, 0.5, 1.0}) {
        IwVector3d p;
        ASSERT_EQ(made->EvaluatePoint(interval.Evaluate(share), p), 1000);
        // The first check keeps the curve on the cylinder, the second makes it run evenly from z =
        // 3 to 7, with z = 5 at the middle share.
        EXPECT_NEAR(std::hypot(p.x - 2, p.y - 2), 2, kTrimmedCurveTolerance) << share;
        EXPECT_NEAR(p.z, 3 + 4 * share, 10 * kTrimmedCurveTolerance) << share;
    }
    ASSERT_EQ(vertices.IsOkay(), 1000);
    ASSERT_EQ(vertices.size(), 1u) << "the face's vertices come back";
    EXPECT_EQ(vertices[0], IwVector3d(9, 9, 9));
}

} // namespace

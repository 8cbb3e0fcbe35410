#include "cv_test.h"
#include "geometry_comparison.h"
#include "iges_entity_builder.h"
#include "recording_logger.h"

#include "CvIgesReader.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibStack.h"

#include "nlib/nlib.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using sx::test::IgesFileBuilder;
using sx::test::IgesValue;
using sx::test::RecordingLogger;
using ::testing::Contains;
using ::testing::Not;

namespace {

class IgesCurveEntitiesTest : public CvTest {
protected:
    void SetUp() override {
        CvTest::SetUp();
        builder.file.GetGlobalSection().minResolution = 1e-7;
    }

    CvNlibIges& Context() {
        if (!m_context)
            m_context = std::make_unique<CvNlibIges>(builder.file, workspace(), nullptr, logger,
                                                     false, nullptr);
        return *m_context;
    }
    // One processing attempt of de, with its raw status.
    long Process(unsigned de) { return Context().ProcessInternal(de); }
    // Processes de and gives its object, of kind T; fails the test when there is none.
    template <class T> T* Made(unsigned de) {
        EXPECT_EQ(Process(de), 1000);
        CvNlibObject* object = nullptr;
        EXPECT_EQ(Context().GetObjectNoProcess(de, object), 1000);
        return dynamic_cast<T*>(object);
    }
    // The NURBS form of a curve in the test's workspace.
    curve* Nurbs(const CvNlibCurve& c) {
        curve* out = nullptr;
        EXPECT_EQ(c.MakeSingleNurbs(workspace(), CvNlibCurveNurbsExact, 1e-7, out), 1000);
        return out;
    }
    point At(const CvNlibCurve& c, double t) {
        point p{};
        EXPECT_EQ(c.Evaluate(t, p), 1000);
        return p;
    }

    CvNlibStack workspace;
    IgesFileBuilder builder;
    RecordingLogger logger;

private:
    std::unique_ptr<CvNlibIges> m_context;
};

TEST_F(IgesCurveEntitiesTest, LinePointArcAndConicAreMade) {
    builder.Entity(1, 110, {1.0, 2.0, 3.0, 4.0, 6.0, 3.0});
    // X, Y, Z followed by a zero display pointer read as empty associated data.
    builder.Entity(3, 116, {1.5, -2.0, 7.0, 0, 0});
    builder.Entity(5, 100, {2.0, 1.0, 1.0, 3.0, 1.0, 1.0, 2.0});
    builder.Entity(7, 104, {0.25, 0.0, 1.0, 0.0, 0.0, -1.0, 5.0, 2.0, 0.0, 0.0, -1.0});

    point start{}, end{};
    auto* line = Made<CvNlibStraight>(1);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetEndPoints(start, end), 1000);
    ExpectNear(start, {1, 2, 3});
    ExpectNear(end, {4, 6, 3});

    auto* made = Made<CvNlibPoint>(3);
    ASSERT_NE(made, nullptr);
    ExpectNear(made->GetPoint(), {1.5, -2, 7});

    auto* arc = Made<CvNlibCircle>(5);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->GetRadius(), 2.0);
    ExpectNear(arc->GetCenter(), {1, 1, 2});
    ASSERT_EQ(arc->GetEndPoints(start, end), 1000);
    ExpectNear(start, {3, 1, 2}, 1e-9);
    ExpectNear(end, {1, 3, 2}, 1e-9);

    auto* conic = Made<CvNlibConic>(7);
    ASSERT_NE(conic, nullptr);
    EXPECT_EQ(conic->GetConicType(), CvNlibConicEllipse);
}

TEST_F(IgesCurveEntitiesTest, ValuesOfTheWrongKindGive2021AndStoreNothing) {
    // Each record has a string where a number is wanted.
    const std::vector<std::pair<int, std::vector<IgesValue>>> cases = {
        {100, {1.0, "x", 0.0, 1.0, 0.0, 1.0, 0.0}},
        {102, {1, "x"}},
        {104, {1.0, 0.0, 1.0, 0.0, 0.0, "x"}},
        {106, {2, "x", 0.0, 0.0, 0.0}},
        {110, {0.0, 0.0, "x", 1.0, 1.0, 1.0}},
        {112, {3, 1, 3, 1, "x"}},
        {116, {"x", 0.0, 0.0}},
        {124, {1.0, 0.0, 0.0, 0.0, 0.0, "x"}},
        {126, {1, 1, 0, 0, 0, 0, 0.0, "x"}},
        {130, {0, "x"}},
        // A negative count.
        {106, {2, -1}},
    };
    unsigned de = 1;
    for (const auto& [type, values] : cases) {
        CvFreeFormattedData data;
        builder.DirectoryOnly(de, type, type == 106 ? 12 : 0);
        ASSERT_EQ(data.AddInteger(type), 1000);
        for (const IgesValue& value : values) {
            if (value.kind == IgesValue::kString)
                ASSERT_EQ(data.AddString("x"), 1000);
            else if (value.kind == IgesValue::kReal)
                ASSERT_EQ(data.AddReal(value.real), 1000);
            else
                ASSERT_EQ(data.AddInteger(value.integer), 1000);
        }
        // Enough values after it for the counts of every case.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(data.AddReal(0.0), 1000);
        ASSERT_EQ(builder.file.SetParameterData(de, data), 1000);
        de += 2;
    }
    de = 1;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(Process(de), 2021);
        EXPECT_FALSE(Context().IsObjectPresent(de));
        de += 2;
    }
}

TEST_F(IgesCurveEntitiesTest, CompositeHoldsCopiesOfItsCurvesInChainOrder) {
    builder.Entity(1, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
    // Runs backwards: the composite reverses its copy and says so.
    builder.Entity(3, 110, {1.0, 1.0, 0.0, 1.0, 0.0, 0.0});
    builder.Entity(5, 116, {9.0, 9.0, 9.0});
    builder.Entity(7, 102, {3, 1, 5, 3});
    auto* composite = Made<CvNlibCompositeCurve>(7);
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->End() - composite->Begin(), 2);
    point start{}, end{};
    ASSERT_EQ(composite->GetEndPoints(start, end), 1000);
    ExpectNear(start, {0, 0, 0});
    ExpectNear(end, {1, 1, 0});
    EXPECT_THAT(logger.calls, Contains("4 Had to reverse segments in composite curve"));
    // The members keep their own objects, unchanged.
    CvNlibObject* member = nullptr;
    ASSERT_EQ(Context().GetObjectNoProcess(3, member), 1000);
    EXPECT_NE(member, composite->Begin()[1]);
    ASSERT_EQ(static_cast<CvNlibCurve*>(member)->GetEndPoints(start, end), 1000);
    ExpectNear(start, {1, 1, 0});
}

TEST_F(IgesCurveEntitiesTest, CompositeWithoutCurvesOrWithBadMembersFails) {
    builder.Entity(1, 116, {0.0, 0.0, 0.0});
    builder.Entity(3, 102, {1, 1});
    // More members than the record holds.
    builder.Entity(5, 102, {1000000000, 1});
    // A member that cannot be made.
    builder.Entity(7, 110, {"x"});
    builder.Entity(9, 102, {1, 7});
    // A member that does not exist.
    builder.Entity(11, 102, {1, 99});
    for (unsigned de : {3u, 5u, 9u, 11u}) {
        SCOPED_TRACE(de);
        EXPECT_EQ(Process(de), 1001);
        EXPECT_FALSE(Context().IsObjectPresent(de));
    }
}

TEST_F(IgesCurveEntitiesTest, CopiousDataPointForms) {
    // Form 1: common Z, then pairs; form 3: sextuples whose vectors are skipped.
    builder.Entity(1, 106, {1, 2, 5.0, 1.0, 2.0, 3.0, 4.0}, 1);
    builder.Entity(3, 106, {3, 2, 1.0, 2.0, 3.0, 9.0, 9.0, 9.0, 4.0, 5.0, 6.0, 9.0, 9.0, 9.0}, 3);
    const std::vector<std::pair<unsigned, std::vector<point>>> expected = {
        {1, {{1, 2, 5}, {3, 4, 5}}},
        {3, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const auto& [de, points] : expected) {
        SCOPED_TRACE(de);
        auto* collection = Made<CvNlibIgesCollection>(de);
        ASSERT_NE(collection, nullptr);
        ASSERT_EQ(collection->End() - collection->Begin(), static_cast<long>(points.size()));
        for (unsigned i = 0; i < points.size(); ++i) {
            CvNlibObject* member = nullptr;
            ASSERT_EQ(collection->GetObject(i, member), 1000);
            ExpectNear(static_cast<CvNlibPoint*>(member)->GetPoint(), points[i]);
        }
    }
}

TEST_F(IgesCurveEntitiesTest, CopiousDataCurveFormsAndOtherForms) {
    builder.Entity(1, 106, {2, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 2.0, 0.0}, 12);
    builder.Entity(3, 106, {2, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 2.0, 0.0}, 20);
    builder.Entity(5, 106, {4, 1, 0.0, 0.0, 0.0}, 12);
    builder.Entity(11, 106, {-1, 1, 0.0, 0.0, 0.0}, 1);
    builder.Entity(7, 106, {2, 100000000, 0.0}, 12);
    builder.Entity(9, 106, {2, 1, 0.0, 0.0, 0.0}, 12);
    auto* polyline = Made<CvNlibCURVE>(1);
    ASSERT_NE(polyline, nullptr);
    curve* c = Nurbs(*polyline);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->degree, 1);
    EXPECT_EQ(c->maxPoint, 2);
    ExpectNear(At(*polyline, 1.5), {1, 1, 0});
    // Other forms make nothing and succeed.
    EXPECT_EQ(Process(3), 1000);
    EXPECT_FALSE(Context().IsObjectPresent(3));
    EXPECT_EQ(Process(5), 2101);
    EXPECT_EQ(Process(11), 2101);
    EXPECT_EQ(Process(7), 1001);
    // One point makes no curve.
    EXPECT_EQ(Process(9), 1001);
}

// Records of a parametric spline of two segments over [0, 1] and [1, 2]: x = t and y = t^3 (one
// cubic written in two pieces).
std::initializer_list<IgesValue> CubicInTwoSegments() {
    static const std::initializer_list<IgesValue> values = {
        3, 1, 3, 2, 0.0, 1.0, 2.0,
        // Segment 1: x, y, z as A, B, C, D.
        0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0,
        // Segment 2, in s = t - 1.
        1.0, 1.0, 0.0, 0.0, 1.0, 3.0, 3.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    return values;
}

TEST_F(IgesCurveEntitiesTest, ParametricSplineIsReworkedUnlessInParameterSpace) {
    builder.Entity(1, 112, CubicInTwoSegments());
    builder.Entity(3, 112, CubicInTwoSegments()).entityUseFlag = 5;
    const std::vector<std::pair<unsigned, long>> cases = {{1, 3}, {3, 6}};
    for (const auto& [de, maxPoint] : cases) {
        SCOPED_TRACE(de);
        auto* spline = Made<CvNlibCURVE>(de);
        ASSERT_NE(spline, nullptr);
        curve* c = Nurbs(*spline);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->maxPoint, maxPoint);
        ExpectNear(At(*spline, 1.5), {1.5, 3.375, 0}, 1e-7);
    }
}

TEST_F(IgesCurveEntitiesTest, ParametricSplineWithBadCountsFails) {
    builder.Entity(1, 112, {3, 1, 3, 0, 0.0});
    builder.Entity(3, 112, {3, 1, 3, 2000000000, 0.0, 1.0});
    // Breakpoints that do not increase.
    builder.Entity(5, 112, {3, 1, 3, 1, 1.0, 1.0});
    for (unsigned de : {1u, 3u, 5u}) {
        SCOPED_TRACE(de);
        EXPECT_EQ(Process(de), 1001);
    }
}

// The values of a 124 that turns a quarter about Z and moves by (tx, 0, 0).
std::initializer_list<IgesValue> QuarterTurn() {
    static const std::initializer_list<IgesValue> values = {0.0, -1.0, 0.0, 10.0, 1.0, 0.0,
                                                            0.0, 0.0,  0.0, 0.0,  1.0, 0.0};
    return values;
}

TEST_F(IgesCurveEntitiesTest, TransformationMatricesComposeAndMoveGeometry) {
    builder.Entity(1, 124, QuarterTurn()).entityLabel = "TRANSFOR";
    // A matrix given relative to the first.
    builder.Entity(3, 124, QuarterTurn()).transformationMatrix = 1;
    builder.Entity(5, 116, {1.0, 0.0, 0.0}).transformationMatrix = 3;
    auto* moved = Made<CvNlibPoint>(5);
    ASSERT_NE(moved, nullptr);
    // (1, 0, 0) -> (10, 1, 0) -> (9, 10, 0).
    ExpectNear(moved->GetPoint(), {9, 10, 0});
    for (unsigned de : {1u, 3u}) {
        rmatrix* matrix = nullptr;
        EXPECT_EQ(Context().GetTransform(de, matrix), 1000);
        EXPECT_FALSE(Context().IsObjectPresent(de));
    }
}

TEST_F(IgesCurveEntitiesTest, LabelledIndependentMatrixIsAlsoACoordinateSystem) {
    builder.Entity(1, 124, QuarterTurn()).entityLabel = "FRAME1";
    builder.Entity(3, 124, QuarterTurn()).entityLabel = "        ";
    builder.Entity(5, 124, QuarterTurn()).entityLabel = "";
    auto& dependent = builder.Entity(7, 124, QuarterTurn());
    dependent.entityLabel = "FRAME2";
    dependent.subordinateEntitySwitch = 1;
    auto* system = Made<CvNlibCoordinateSystem>(1);
    ASSERT_NE(system, nullptr);
    ExpectNear(system->GetOrigin(), {10, 0, 0});
    ExpectNear(system->GetXAxis(), {0, 1, 0});
    for (unsigned de : {3u, 5u, 7u}) {
        SCOPED_TRACE(de);
        EXPECT_EQ(Process(de), 1000);
        EXPECT_FALSE(Context().IsObjectPresent(de));
    }
}

// A quarter of the unit circle as a rational B-spline over [0, 1]; the polynomial flag and the
// range are given. A first knot below 0 leaves the curve as it is.
void AddQuarterCircle(IgesFileBuilder& builder, unsigned de, int polynomial, double v0, double v1,
                      double middleWeight = std::sqrt(0.5), double firstKnot = 0.0) {
    builder.Entity(de, 126, {2,   2,   0,   0,   polynomial,   0,   firstKnot, 0.0, 0.0,
                             1.0, 1.0, 1.0, 1.0, middleWeight, 1.0, 1.0,       0.0, 0.0,
                             1.0, 1.0, 0.0, 0.0, 1.0,          0.0, v0,        v1,  0.0,
                             0.0, 1.0});
}

TEST_F(IgesCurveEntitiesTest, RationalBSplineWeightsAndRange) {
    AddQuarterCircle(builder, 1, 0, 0.0, 1.0);
    AddQuarterCircle(builder, 3, 1, 0.0, 1.0);
    AddQuarterCircle(builder, 5, 0, 0.25, 0.75);
    // An end below knot M, and an empty or inverted range, give the whole range; the last two
    // and the inverted range at 7 are reported.
    AddQuarterCircle(builder, 7, 0, 0.5, -0.5, std::sqrt(0.5), -1.0);
    AddQuarterCircle(builder, 9, 0, 0.5, 0.5);
    AddQuarterCircle(builder, 11, 0, 0.5, 0.0);
    struct Case {
        unsigned de;
        double start, end;
        bool onCircle;
    };
    for (const Case& c : {Case{1, 0, 1, true}, Case{3, 0, 1, false}, Case{5, 0.25, 0.75, true},
                          Case{7, 0, 1, true}, Case{9, 0, 1, true}, Case{11, 0, 1, true}}) {
        SCOPED_TRACE(c.de);
        auto* spline = Made<CvNlibCURVE>(c.de);
        ASSERT_NE(spline, nullptr);
        double start = 0, end = 0;
        ASSERT_EQ(spline->GetParameterRange(start, end), 1000);
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(end, c.end);
        point p{};
        ASSERT_EQ(spline->Evaluate(0.5, p), 1000);
        EXPECT_EQ(std::fabs(std::hypot(p.x, p.y) - 1) < 1e-12, c.onCircle);
    }
    const std::string emptyRange =
        "4 Rational B-spline curve with an empty parameter range: its knot range is used";
    EXPECT_EQ(std::count(logger.calls.begin(), logger.calls.end(), emptyRange), 3);
}

TEST_F(IgesCurveEntitiesTest, RationalBSplineWithBadDataFails) {
    // Weights too far apart to rescale, a negative weight, degree 0, more control points than the
    // record holds, decreasing knots: each refusal says why.
    AddQuarterCircle(builder, 1, 0, 0.0, 1.0, 2000.0);
    AddQuarterCircle(builder, 3, 0, 0.0, 1.0, -1.0);
    builder.Entity(5, 126, {1, 0, 0, 0, 0, 0, 0.0, 1.0, 1.0, 1.0});
    builder.Entity(7, 126, {2000000000, 3, 0, 0, 0, 0, 0.0});
    builder.Entity(9, 126, {1,   1,   0,   0,   1,   0,   1.0, 0.0, 1.0, 1.0,
                            1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0});
    for (unsigned de : {1u, 3u, 5u, 7u, 9u}) {
        SCOPED_TRACE(de);
        logger.calls.clear();
        EXPECT_EQ(Process(de), 1001);
        EXPECT_FALSE(Context().IsObjectPresent(de));
        EXPECT_THAT(logger.calls,
                    Contains(::testing::StartsWith("5 Rational B-spline curve refused: ")));
    }
}

// Writers that round give nearly clamped knot vectors: here 0, 1E-13, 1, 1 for a line of degree 1
// over 1E-13 to 1, whose first knot lies within rounding of the start of the range.
TEST_F(IgesCurveEntitiesTest, NearlyClampedRationalBSplineFromAFile) {
    const CvStdString path(
        (std::string(SX_FIXTURES_DIR) + "/iges_nearly_clamped_spline.igs").c_str());
    CvIgesFileReader reader(builder.file, path, logger, nullptr);
    ASSERT_EQ(reader.Read(), 1000);
    auto* spline = Made<CvNlibCURVE>(1);
    ASSERT_NE(spline, nullptr);
    double start = 0, end = 0;
    ASSERT_EQ(spline->GetParameterRange(start, end), 1000);
    EXPECT_EQ(start, 1e-13);
    EXPECT_EQ(end, 1.0);
    ExpectNear(At(*spline, start), {0, 0, 0});
    ExpectNear(At(*spline, 0.5), {5, 2.5, 0}, 1e-11);
    ExpectNear(At(*spline, end), {10, 5, 0});
}

TEST_F(IgesCurveEntitiesTest, OffsetCurveOfABaseCurve) {
    builder.Entity(1, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
    builder.Entity(3, 116, {0.0, 0.0, 0.0});
    const auto offset = [&](unsigned de, int base, int flag, int function) {
        builder.Entity(de, 130,
                       {base, flag, function, 0, 0, 0.5, 0.0, 0.5, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0});
    };
    // Constant distance; a function curve named with it is fetched but not used.
    offset(5, 1, 1, 1);
    // A point as base; a function distance without a function curve.
    offset(7, 3, 1, 0);
    offset(9, 1, 3, 0);
    auto* made = Made<CvNlibOffsetCurve>(5);
    ASSERT_NE(made, nullptr);
    curve* c = Nurbs(*made);
    ASSERT_NE(c, nullptr);
    // The offset of the x axis towards +y (z x x').
    for (long i = 0; i <= c->maxPoint; ++i)
        EXPECT_NEAR(c->points[i].y / c->points[i].w, 0.5, 1e-6);
    for (unsigned de : {7u, 9u}) {
        SCOPED_TRACE(de);
        EXPECT_EQ(Process(de), 1001);
    }
}

// Records of the curve types with random counts, pointers and values: each entity ends with a
// status and a failed one leaves nothing behind.
TEST_F(IgesCurveEntitiesTest, RandomRecordsEndWithAStatus) {
    constexpr int kTypes[] = {100, 102, 104, 106, 110, 112, 116, 124, 126, 130};
    constexpr int kForms[] = {0, 1, 2, 3, 11, 12, 63};
    constexpr unsigned kEntities = 10;
    std::mt19937 random(113);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        CvIgesFile file;
        for (unsigned i = 0; i < kEntities; ++i) {
            CvIgesDirectoryEntry entry;
            entry.entityType = kTypes[pick(0, 9)];
            entry.formNumber = kForms[pick(0, 6)];
            entry.transformationMatrix = pick(0, 4) == 0 ? 2 * pick(0, kEntities) + 1 : 0;
            entry.entityUseFlag = pick(0, 5);
            ASSERT_EQ(file.SetDirectoryData(2 * i + 1, entry), 1000);
            CvFreeFormattedData data;
            ASSERT_EQ(data.AddInteger(entry.entityType), 1000);
            for (int v = pick(0, 40); v > 0; --v) {
                switch (pick(0, 5)) {
                case 0:
                    ASSERT_EQ(data.AddReal(std::uniform_real_distribution<double>(-3, 3)(random)),
                              1000);
                    break;
                case 1:
                    ASSERT_EQ(data.AddInteger(pick(-3, 2000000000)), 1000);
                    break;
                case 2:
                    ASSERT_EQ(data.AddString("x"), 1000);
                    break;
                default:
                    ASSERT_EQ(data.AddInteger(pick(-1, 2 * kEntities + 1)), 1000);
                }
            }
            ASSERT_EQ(file.SetParameterData(2 * i + 1, data), 1000);
        }
        CvNlibStack ws;
        RecordingLogger log;
        CvNlibIges context(file, ws(), nullptr, log, round % 2 == 0, nullptr);
        ASSERT_EQ(context.ProcessAll(), 1000);
        for (unsigned de = 1; de < 2 * kEntities; de += 2) {
            const CvNlibIges::State state = context.GetState(de);
            EXPECT_TRUE(state == CvNlibIges::kDone || state == CvNlibIges::kFailed);
            if (state == CvNlibIges::kFailed) {
                EXPECT_FALSE(context.IsObjectPresent(de));
            }
        }
    }
}

} // namespace

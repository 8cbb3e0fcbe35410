// B-spline curves over the kit's own NLib records: evaluation as NLib evaluates, canonical data,
// edits that leave the curve in place, end-point edits, joins, continuity and closedness, and the
// refusal of bad input.
#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"
#include "nlib_record_expect.h"

#include "IwAxis2Placement.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using bsplinetest::CurvePtr;
using bsplinetest::ExpectNear;
using nlib_test::weighted;

// A rational cubic with interior knots over [0, 2].
std::vector<hpoint> WavyPoints() {
    // weighted takes the plain point and then its weight: the canonical data below give the second
    // one back as (1, 2, 0) with weight 2.
    return {weighted(0, 0, 0, 1),   weighted(1, 2, 0, 2), weighted(2, -1, 1, 0.5),
            weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(7, 1, 0, 1)};
}
// Six points of degree 3 need 6 + 3 + 1 = 10 knots. The fourfold ends make the curve start and end
// on its outer points, and the single knots 0.3 and 0.7 leave two continuous derivatives there.
const std::vector<double> kWavyKnots = {0, 0, 0, 0, 0.3, 0.7, 2, 2, 2, 2};

// The source records live in m_ws and the curves in m_context, so a test can change or compare a
// record apart from the curve made from it.
class BSplineCurveTest : public KitTest {
protected:
    // A kit curve over a record of the given data.
    CurvePtr Make(short degree, const std::vector<hpoint>& points, const std::vector<double>& knots,
                  unsigned dim = 3) {
        // The constructor copies from this record, so the curve does not depend on what later
        // happens to it.
        const curve* record = nlib_test::makeCurve(m_ws(), degree, points, knots);
        return CurvePtr(new (m_context) IwBSplineCurve(dim, record));
    }
    CurvePtr Wavy() { return Make(3, WavyPoints(), kWavyKnots); }

    nlib_test::Workspace m_ws;
};

// Gives the point reached from below, except at the start of the interval, where nothing lies
// below. For a curve over [0, 2] that means t = 0 from above and t = 0.3 from below. A failed
// evaluation is reported but does not stop the caller.
IwVector3d LeftPointAt(const IwCurve& c, double t) {
    IwVector3d p;
    EXPECT_EQ(c.Evaluate(t, 0, t > c.GetNaturalInterval().GetMin(), &p), IW_SUCCESS);
    return p;
}

// Points of the curve at parameters spread over [a, b], compared with the reference's at the
// parameters map(t).
void ExpectSamePoints(const IwCurve& curve, const IwCurve& reference, double a, double b,
                      const std::function<double(double)>& map, double tolerance) {
    // 41 samples with both ends among them; over [0, 2] they are 0.05 apart.
    for (int i = 0; i <= 40; ++i) {
        const double t = a + (b - a) * i / 40.0;
        ExpectNear(LeftPointAt(curve, t), LeftPointAt(reference, map(t)), tolerance);
    }
}

// The map for edits that keep the parameter of each point.
double Same(double t) {
    return t;
}

} // namespace

TEST_F(BSplineCurveTest, EvaluationAndDerivativesAreNLibs) {
    // Kept at hand so that NLib can evaluate the very record from which the curve was made.
    const curve* record = nlib_test::makeCurve(m_ws(), 3, WavyPoints(), kWavyKnots);
    CurvePtr c(new (m_context) IwBSplineCurve(3, record));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsKindOf(IW_BSPLINE_CURVE_TYPE));
    EXPECT_TRUE(c->IsKindOf(IW_CURVE_TYPE));
    EXPECT_EQ(c->GetType(), IW_BSPLINE_CURVE_TYPE);
    EXPECT_EQ(c->GetDegree(), 3u);
    EXPECT_TRUE(c->IsRational());
    EXPECT_EQ(c->GetNumberControlPoints(), 6u);
    EXPECT_EQ(c->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(c->GetNaturalInterval().GetMax(), 2.0);
    // At the knots from either side, and between them.
    for (double t : {0.0, 0.1, 0.3, 0.5, 0.7, 1.4, 2.0}) {
        // The side matters at 0.3 and 0.7, where the third derivative of a cubic may jump. At 0
        // from below and 2 from above there is no curve on that side, and the kit still has to
        // answer as NLib does.
        for (int fromBelow : {0, 1}) {
            point expected[4];
            // N_curder takes 1 for the side below and 2 for the side above, while Evaluate takes 1
            // and 0.
            ASSERT_EQ(N_curder(record, t, fromBelow ? 1 : 2, 3, expected), NLIB_OK);
            IwVector3d out[4];
            ASSERT_EQ(c->Evaluate(t, 3, fromBelow, out), IW_SUCCESS);
            // The allowed difference grows with the length of the expected vector, as higher
            // derivatives over short spans become large.
            for (int k = 0; k <= 3; ++k)
                ExpectNear(out[k], IwVector3d(expected[k].x, expected[k].y, expected[k].z),
                           1e-12 * (1 + std::hypot(expected[k].x, expected[k].y, expected[k].z)));
        }
    }
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    ASSERT_EQ(c->GetKnots(knots, &multiplicities), IW_SUCCESS);
    ASSERT_EQ(knots.GetSize(), 4u);
    // Equal knots are gathered into one value with a count, and the counts add up to the stored
    // ten: 4 + 1 + 1 + 4.
    const double values[4] = {0, 0.3, 0.7, 2};
    const unsigned long counts[4] = {4, 1, 1, 4};
    for (unsigned long i = 0; i < 4; ++i) {
        EXPECT_EQ(knots[i], values[i]);
        EXPECT_EQ(multiplicities[i], counts[i]);
    }
}

TEST_F(BSplineCurveTest, TheKitOwnsItsRecord) {
    curve* record = nlib_test::makeCurve(m_ws(), 3, WavyPoints(), kWavyKnots);
    CurvePtr c(new (m_context) IwBSplineCurve(3, record));
    const IwVector3d before = LeftPointAt(*c, 0.5);
    // Point 2 of this cubic acts between knots 2 and 6, that is from 0 to 2. If the curve shared
    // the record, its point at 0.5 would move.
    record->points[2].x += 10;
    ExpectNear(LeftPointAt(*c, 0.5), before, 0.0);
    EXPECT_NE(c->GetGwNurbPointer(), record);

    // The record handed out is the curve: NLib routines work on it in place, and accept it.
    curve* own = c->GetGwNurbPointer();
    // Moves the knots from [0, 2] to [1, 3] in the curve's own record, so what was at 0.5 is now
    // at 1.5.
    ASSERT_EQ(U_curkts(own, 1, 3), NLIB_OK);
    EXPECT_EQ(c->GetNaturalInterval().GetMin(), 1.0);
    ExpectNear(LeftPointAt(*c, 1.5), before, 1e-12);

    // A copy in another context is independent and dies with it.
    IwCurve* copy = nullptr;
    {
        IwContext other(1000, 200, 200, 200);
        ASSERT_EQ(c->Copy(other, copy), IW_SUCCESS);
        // Trimming the copy must not reach c, whose interval still starts at 1.
        ASSERT_EQ(static_cast<IwBSplineCurve*>(copy)->Trim(IwExtent1d(1.5, 2)), IW_SUCCESS);
        EXPECT_EQ(c->GetNaturalInterval().GetMin(), 1.0);
        EXPECT_EQ(other.GetObjectCount(), 1u);
    }
}

TEST_F(BSplineCurveTest, ACurveTakesOverTheWorkAreaOfItsRecord) {
    // The same data taken in by copying, as the yardstick for the curve that takes over the
    // storage.
    CurvePtr copied = Make(3, WavyPoints(), kWavyKnots, 2);
    CurvePtr taken;
    {
        nmtlib::NlibArea area;
        curve* record = nlib_test::makeCurve(area.get(), 3, WavyPoints(), kWavyKnots);
        // The area is moved in along with a record that lies in it. The unchanged points address
        // shows that nothing was copied, and the null head that the old area no longer holds the
        // storage.
        taken.reset(new (m_context) IwBSplineCurve(2, std::move(area), *record));
        EXPECT_EQ(taken->GetGwNurbPointer()->points, record->points);
        EXPECT_EQ(area.get()->head, nullptr);
    }
    // The storage lives on with the curve once the emptied area is gone.
    EXPECT_EQ(taken->GetDim(), 2u);
    ExpectSamePoints(*taken, *copied, 0, 2, Same, 0.0);

    // Records a copy would refuse, or take and then refuse, give an empty curve.
    const std::function<void(curve&)> faults[] = {
        [](curve& c) { c.knots[5] = NAN; },
        [](curve& c) { c.points = nullptr; },
        [](curve& c) { c.dimension = 4; },
    };
    for (const auto& spoil : faults) {
        // A new area for each fault, since the constructor empties the one it is given.
        nmtlib::NlibArea area;
        // A copy of the struct only; its arrays are still those in the area. Clearing points
        // therefore changes this copy alone, while the bad knot is written into the shared array.
        curve record = *nlib_test::makeCurve(area.get(), 3, WavyPoints(), kWavyKnots);
        spoil(record);
        CurvePtr c(new (m_context) IwBSplineCurve(3, std::move(area), record));
        // The constructor has no status, so an empty interval and a count of no points are how the
        // refusal shows.
        EXPECT_TRUE(c->GetNaturalInterval().IsEmpty());
        EXPECT_EQ(c->GetNumberControlPoints(), 0u);
    }
}

TEST_F(BSplineCurveTest, KnotsChangedThroughTheHandedOutRecordAreCheckedAgain) {
    CurvePtr c = Wavy();
    IwVector3d out[2];
    // The knots have passed their check once here. What follows shows that this result is not
    // relied on after they change.
    ASSERT_EQ(c->Evaluate(0.5, 1, 0, out), IW_SUCCESS);
    curve* own = c->GetGwNurbPointer();
    const double kept = own->knots[4];
    // Raises the knot 0.3 to 0.7 + 1 = 1.7, above the one after it, so the knots no longer rise.
    own->knots[4] = own->knots[5] + 1;
    IwTA<double> knots;
    EXPECT_EQ(c->Evaluate(0.5, 1, 0, out), IW_ERR_GENERAL);
    EXPECT_TRUE(c->GetNaturalInterval().IsEmpty());
    EXPECT_EQ(c->GetKnots(knots, nullptr), IW_ERR_GENERAL);
    EXPECT_EQ(c->GetNumberControlPoints(), 0u);
    // With the old value back the curve works again, so the failure was not remembered either.
    c->GetGwNurbPointer()->knots[4] = kept;
    EXPECT_EQ(c->Evaluate(0.5, 1, 0, out), IW_SUCCESS);
    EXPECT_FALSE(c->GetNaturalInterval().IsEmpty());
    EXPECT_EQ(c->GetKnots(knots, nullptr), IW_SUCCESS);
}

TEST_F(BSplineCurveTest, ParameterSpaceCurvesDropZ) {
    CurvePtr c = Make(3, WavyPoints(), kWavyKnots, 2);
    EXPECT_EQ(c->GetDim(), 2u);
    EXPECT_EQ(U_iscur3(c->GetGwNurbPointer()), 0);
    EXPECT_EQ(LeftPointAt(*c, 0.9).z, 0.0);

    CurvePtr model = Wavy();
    // At 0.9 the model-space curve does have a height, so the zero after ConvertTo2D is the work
    // of the conversion.
    EXPECT_NE(LeftPointAt(*model, 0.9).z, 0.0);
    ASSERT_EQ(model->ConvertTo2D(), IW_SUCCESS);
    EXPECT_EQ(model->GetDim(), 2u);
    EXPECT_EQ(LeftPointAt(*model, 0.9).z, 0.0);

    // Loaded back as a model-space curve.
    ASSERT_EQ(model->SetFromGwNurb(3, nlib_test::makeCurve(m_ws(), 3, WavyPoints(), kWavyKnots)),
              IW_SUCCESS);
    // The first argument of SetFromGwNurb sets the dimension anew; the 2 from the conversion does
    // not linger.
    EXPECT_EQ(model->GetDim(), 3u);
    EXPECT_EQ(U_iscur3(model->GetGwNurbPointer()), 1);
    EXPECT_NE(LeftPointAt(*model, 0.9).z, 0.0);
}

TEST_F(BSplineCurveTest, CanonicalDataHoldPlainPointsWithWeightsAndKnotsApart) {
    CurvePtr c = Wavy();
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;
    ASSERT_EQ(c->GetCanonical(dim, degree, points, knots, multiplicities, &weights), IW_SUCCESS);
    EXPECT_EQ(dim, 3u);
    EXPECT_EQ(degree, 3u);
    ASSERT_EQ(points.GetSize(), 6u);
    ASSERT_EQ(weights.GetSize(), 6u);
    // The point comes back divided by its weight, which is given separately.
    ExpectNear(points[1], IwVector3d(1, 2, 0), 1e-15);
    EXPECT_EQ(weights[1], 2.0);
    EXPECT_EQ(knots.GetSize(), 4u);
    EXPECT_EQ(multiplicities[0], 4u);

    // Written back into another curve, the same curve.
    CurvePtr other = Make(1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1)}, {0, 0, 1, 1});
    // The receiving curve starts as a straight segment, so degree, knots, points and weights all
    // have to be replaced for the two to agree.
    ASSERT_EQ(other->SetCanonical(dim, degree, points, knots, multiplicities, &weights),
              IW_SUCCESS);
    ExpectSamePoints(*other, *c, 0, 2, Same, 1e-12);

    // Without weights the curve is not rational, and gives no weights.
    ASSERT_EQ(other->SetCanonical(2, degree, points, knots, multiplicities, nullptr), IW_SUCCESS);
    EXPECT_FALSE(other->IsRational());
    EXPECT_EQ(other->GetDim(), 2u);
    ASSERT_EQ(other->GetCanonical(dim, degree, points, knots, multiplicities, &weights),
              IW_SUCCESS);
    EXPECT_EQ(dim, 2u);
    // weights still held six values from the first call, so GetCanonical has to clear the array
    // and not merely leave it alone.
    EXPECT_TRUE(weights.IsEmpty());
}

TEST_F(BSplineCurveTest, CanonicalPolylinesAndSegments) {
    // The two-dimensional polyline of degree 1, knots 0, 1, 2, ... with multiplicity 2 at the
    // ends, as the trim loops build it.
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    const IwVector3d corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 0}};
    for (int i = 0; i < 4; ++i) {
        points.Add(corners[i]);
        knots.Add(i);
        // The counts are 2, 1, 1, 2, six knots in all, which is what four points of degree 1 need:
        // 4 + 1 + 1.
        multiplicities.Add(i == 0 || i == 3 ? 2 : 1);
    }
    IwBSplineCurve* polyline = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 2, 1, points, knots, multiplicities,
                                              nullptr, polyline),
              IW_SUCCESS);
    // Owned from here on, so the curve is freed even if a later ASSERT ends the test.
    CurvePtr owned(polyline);
    for (int i = 0; i < 4; ++i)
        ExpectNear(LeftPointAt(*polyline, i), corners[i], 0.0);
    // Halfway between the corners at knots 1 and 2, (1, 0, 0) and (1, 2, 0).
    ExpectNear(LeftPointAt(*polyline, 1.5), IwVector3d(1, 1, 0), 1e-15);

    IwBSplineCurve* segment = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateLineSegment(m_context, 3, IwVector3d(1, 2, 3),
                                                IwVector3d(4, 6, 3), segment),
              IW_SUCCESS);
    CurvePtr ownedSegment(segment);
    EXPECT_EQ(segment->GetDegree(), 1u);
    IwVector3d start, end;
    // Set to -1 so that the expected 0 cannot be a value that was there before the call.
    double t0 = -1, t1 = -1;
    ASSERT_EQ(segment->GetEnds(start, t0, end, t1), IW_SUCCESS);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);
    ExpectNear(start, IwVector3d(1, 2, 3), 0.0);
    ExpectNear(end, IwVector3d(4, 6, 3), 0.0);
}

TEST_F(BSplineCurveTest, EndsAreTheCurvesEvaluationThereToTheLastBit) {
    // Straight curves whose ends are read from their control points, and curves evaluated
    // there: a span whose length does not round back through its reciprocal (49), negative
    // zeros, an interior weight, an open knot vector, a weighted end, a cubic.
    struct Case {
        const char* name;
        short degree;
        std::vector<hpoint> points;
        std::vector<double> knots;
    };
    const Case cases[] = {
        {"unit", 1, {weighted(1, 2, 3, 1), weighted(4, 6, 3, 1)}, {0, 0, 1, 1}},
        {"span 49", 1, {weighted(0.1, -7, 5, 1), weighted(1e8 / 7, 2, -1, 1)}, {0, 0, 49, 49}},
        {"negative zeros",
         1,
         {weighted(-0.0, -0.0, 1, 1), weighted(2, -0.0, -0.0, 1)},
         {0, 0, 3, 3}},
        {"polyline",
         1,
         {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(-0.0, 5, 1, 1)},
         {0, 0, 0.3, 49, 49}},
        {"open knots", 1, {weighted(0, 1, 0, 1), weighted(3, 1, 0, 1)}, {-1, 0.25, 1.5, 2}},
        {"weighted end", 1, {weighted(0, 0, 0, 1), weighted(1, 3, 0, 3)}, {0, 0, 0.7, 0.7}},
        {"cubic", 3, WavyPoints(), kWavyKnots},
    };
    // Compares the bytes, because == holds 0.0 and -0.0 to be equal and would miss a lost sign.
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases) {
        for (const unsigned dim : {2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + (dim == 2 ? " in the plane" : " in space"));
            const curve* record = nlib_test::makeCurve(m_ws(), c.degree, c.points, c.knots);
            ASSERT_NE(record, nullptr);
            CurvePtr made(new (m_context) IwBSplineCurve(dim, record));
            IwVector3d start;
            IwVector3d end;
            double t0 = 0.0;
            double t1 = 0.0;
            ASSERT_EQ(made->GetEnds(start, t0, end, t1), IW_SUCCESS);
            EXPECT_EQ(t0, made->GetNaturalInterval().GetMin());
            EXPECT_EQ(t1, made->GetNaturalInterval().GetMax());
            point expected[2];
            // The start is evaluated from above and the end from below, the sides on which the
            // curve lies. At the ends of an open knot vector these need not be the outer control
            // points.
            ASSERT_EQ(N_curder(made->GetGwNurbPointer(), t0, 2, 0, &expected[0]), NLIB_OK);
            ASSERT_EQ(N_curder(made->GetGwNurbPointer(), t1, 1, 0, &expected[1]), NLIB_OK);
            for (int k = 0; k < 2; ++k) {
                const IwVector3d& got = k == 0 ? start : end;
                // In the plane the height must be a positive zero, even where the source point had
                // a z or a negative zero.
                const double z = dim == 2 ? 0.0 : expected[k].z;
                EXPECT_TRUE(sameBits(got.x, expected[k].x) && sameBits(got.y, expected[k].y) &&
                            sameBits(got.z, z))
                    << (k == 0 ? "start" : "end") << " (" << got.x << ", " << got.y << ", " << got.z
                    << ") against (" << expected[k].x << ", " << expected[k].y << ", " << z << ")";
            }
        }
    }
}

TEST_F(BSplineCurveTest, ASegmentOverAnIntervalIsItsCanonicalCurveToTheLastBit) {
    // Ends and an interval whose values do not round trip through simple arithmetic; z is
    // dropped in the parameter plane.
    const IwVector3d start(0.1 / 3, -7.0 / 9, 5);
    const IwVector3d end(1e8 / 7, 2.0 / 3, -1);
    const IwExtent1d interval(0.3, 17.0 / 11);
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    points.Add(start);
    points.Add(end);
    // Both ends of the interval are double knots, giving the four that two points of degree 1
    // need: 2 + 1 + 1.
    for (const double t : {interval.GetMin(), interval.GetMax()}) {
        knots.Add(t);
        multiplicities.Add(2);
    }
    for (const unsigned dim : {2u, 3u}) {
        IwBSplineCurve* canonical = nullptr;
        ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, dim, 1, points, knots, multiplicities,
                                                  nullptr, canonical),
                  IW_SUCCESS);
        CurvePtr ownedCanonical(canonical);
        IwBSplineCurve* segment = nullptr;
        ASSERT_EQ(IwBSplineCurve::CreateSegmentOver(m_context, dim, start, end, interval, segment),
                  IW_SUCCESS);
        CurvePtr ownedSegment(segment);
        EXPECT_EQ(segment->GetDim(), dim);
        SCOPED_TRACE(dim);
        // Compares the records themselves, which is stricter than comparing points evaluated from
        // them.
        sx::test::ExpectSameCurveRecord(*segment->GetGwNurbPointer(),
                                        *canonical->GetGwNurbPointer());
    }

    // Refused data make nothing; so does a refused allocation, or an injected status.
    IwBSplineCurve* segment = nullptr;
    // Each case replaces the end point or the interval and keeps the start, so one bad value at a
    // time causes the refusal.
    const struct Case {
        const char* what;
        IwVector3d end;
        IwExtent1d interval;
        long status;
    } cases[] = {
        {"end not finite", IwVector3d(0, NAN, 0), interval, IW_ERR_GENERAL},
        {"empty interval", end, IwExtent1d(1, 1), IW_ERR_GENERAL},
        {"interval not finite", end, IwExtent1d(0, INFINITY), IW_ERR_GENERAL},
    };
    for (const Case& k : cases)
        EXPECT_EQ(
            IwBSplineCurve::CreateSegmentOver(m_context, 2, start, k.end, k.interval, segment),
            k.status)
            << k.what;
    // The second allocation is the one refused, so the call has already obtained memory once when
    // it has to give up.
    sx::test::AllocationFailure::FailNth(2);
    EXPECT_EQ(IwBSplineCurve::CreateSegmentOver(m_context, 2, start, end, interval, segment),
              IW_ERR_OUT_OF_MEMORY);
    sx::test::AllocationFailure::Disarm();
    nmtlib::FailCall("IwBSplineCurve::CreateSegmentOver", 1, 4321);
    EXPECT_EQ(IwBSplineCurve::CreateSegmentOver(m_context, 2, start, end, interval, segment), 4321);
    // segment was null before the refused calls and none of them may set it. The curves of the
    // loop above went with their owners, so any object counted next would be one that a refused
    // call left behind.
    EXPECT_EQ(segment, nullptr);
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
}

TEST_F(BSplineCurveTest, BadCanonicalDataAreRefusedAndChangeNothing) {
    CurvePtr c = Wavy();
    const IwVector3d before = LeftPointAt(*c, 0.5);
    struct Data {
        // The defaults are good data: three points of degree 1 need 3 + 1 + 1 = 5 knots, and the
        // counts 2, 1, 2 supply them. Each case then spoils one part.
        unsigned dim = 3;
        unsigned long degree = 1;
        std::vector<IwVector3d> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        std::vector<double> knots{0, 1, 2};
        std::vector<unsigned long> multiplicities{2, 1, 2};
        std::vector<double> weights;
    };
    struct Case {
        const char* what;
        std::function<void(Data&)> spoil;
    } cases[] = {
        {"dimension 4", [](Data& d) { d.dim = 4; }},
        {"degree 0", [](Data& d) { d.degree = 0; }},
        {"point count", [](Data& d) { d.points.pop_back(); }},
        {"knots not increasing",
         [](Data& d) {
             // A repeated knot belongs in the multiplicities, so the values themselves must rise
             // strictly.
             d.knots = {0, 1, 1};
         }},
        {"knot not finite", [](Data& d) { d.knots[1] = NAN; }},
        {"multiplicity above degree + 1",
         [](Data& d) {
             // The sum is still 5, so it is not a wrong knot count that gets this refused but the
             // single counts: 3 is above degree + 1 = 2, and 0 is no knot at all.
             d.multiplicities = {3, 0, 2};
         }},
        {"fewer multiplicities than knots", [](Data& d) { d.multiplicities.pop_back(); }},
        {"point not finite", [](Data& d) { d.points[1].y = INFINITY; }},
        {"weight count",
         [](Data& d) {
             d.weights = {1, 1};
         }},
        {"weight not positive",
         [](Data& d) {
             // Zero is refused as well as negative weights, since a plain point is found by
             // dividing by the weight.
             d.weights = {1, 0, 1};
         }},
    };
    for (const Case& k : cases) {
        Data d;
        k.spoil(d);
        IwTA<IwVector3d> points;
        IwTA<double> knots;
        IwTA<unsigned long> multiplicities;
        IwTA<double> weights;
        for (const IwVector3d& p : d.points)
            points.Add(p);
        for (double u : d.knots)
            knots.Add(u);
        for (unsigned long m : d.multiplicities)
            multiplicities.Add(m);
        for (double w : d.weights)
            weights.Add(w);
        // A null pointer asks for a curve without weights, so it is passed when the case gives
        // none.
        const IwTA<double>* given = d.weights.empty() ? nullptr : &weights;
        EXPECT_EQ(c->SetCanonical(d.dim, d.degree, points, knots, multiplicities, given),
                  IW_ERR_GENERAL)
            << k.what;
        IwBSplineCurve* made = nullptr;
        EXPECT_EQ(IwBSplineCurve::CreateCanonical(m_context, d.dim, d.degree, points, knots,
                                                  multiplicities, given, made),
                  IW_ERR_GENERAL)
            << k.what;
        EXPECT_EQ(made, nullptr) << k.what;
    }
    ExpectNear(LeftPointAt(*c, 0.5), before, 0.0);
    // The one object is c. More would mean that a refused CreateCanonical had left its curve
    // behind.
    EXPECT_EQ(m_context.GetObjectCount(), 1u);
}

TEST_F(BSplineCurveTest, RefiningEditsLeaveTheCurveInPlace) {
    const CurvePtr reference = Wavy();
    struct Case {
        const char* what;
        std::function<long(IwBSplineCurve&)> edit;
        // Takes a parameter of the edited curve, not of the reference, to the place where the
        // reference has the same point.
        std::function<double(double)> map; // parameter of the edited curve to the reference's
        double a, b;                       // the edited curve's interval
    } cases[] = {
        {"insert knots",
         [](IwBSplineCurve& c) {
             // 0.3 becomes a double knot and 1.0 comes in as a new double one. Each inserted knot
             // adds one control point: 6 + 3 = 9.
             IwTA<double> values;
             values.Add(0.3);
             values.Add(1.0);
             values.Add(1.0);
             const long status = c.InsertKnots(values);
             EXPECT_EQ(c.GetNumberControlPoints(), 9u);
             return status;
         },
         Same, 0, 2},
        {"raise to degree 5",
         [](IwBSplineCurve& c) {
             // The argument is the degree to reach, not the number of steps to raise it by.
             const long status = c.DegreeElevate(5);
             EXPECT_EQ(c.GetDegree(), 5u);
             return status;
         },
         Same, 0, 2},
        {"trim", [](IwBSplineCurve& c) { return c.Trim(IwExtent1d(0.2, 1.1)); }, Same, 0.2, 1.1},
        {"reverse over the natural interval",
         [](IwBSplineCurve& c) {
             IwExtent1d output;
             const long status = c.ReverseParameterization(c.GetNaturalInterval(), output);
             EXPECT_EQ(output.GetMin(), 0.0);
             EXPECT_EQ(output.GetMax(), 2.0);
             return status;
         },
         [](double t) { return 2.0 - t; }, 0, 2},
        {"reverse over another interval",
         [](IwBSplineCurve& c) {
             IwExtent1d output;
             // The curve is turned about the interval given, not about its own: t goes to 1 + 4 -
             // t, which takes [0, 2] to [3, 5].
             const long status = c.ReverseParameterization(IwExtent1d(1, 4), output);
             EXPECT_EQ(output.GetMin(), 3.0);
             EXPECT_EQ(output.GetMax(), 5.0);
             return status;
         },
         [](double t) { return 5.0 - t; }, 3, 5},
        {"reparameterise",
         [](IwBSplineCurve& c) { return c.EditParameterization(IwExtent1d(10, 14)); },
         [](double t) { return (t - 10) / 2; }, 10, 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new curve for each case, so that one edit does not build on another.
        CurvePtr c = Wavy();
        ASSERT_EQ(k.edit(*c), IW_SUCCESS);
        EXPECT_EQ(c->GetNaturalInterval().GetMin(), k.a);
        EXPECT_EQ(c->GetNaturalInterval().GetMax(), k.b);
        // For the reversed curves the two points are approached from opposite sides. That does no
        // harm here because the curve has no break in position.
        ExpectSamePoints(*c, *reference, k.a, k.b, k.map, 1e-12);
    }
}

TEST_F(BSplineCurveTest, TransformCarriesEveryPoint) {
    const CurvePtr reference = Wavy();
    CurvePtr c = Wavy();
    IwAxis2Placement placement;
    ASSERT_EQ(
        placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 1)),
        IW_SUCCESS);
    // Three different factors, so that a scale applied to the wrong axis would show.
    const IwVector3d scale(2, 1, 0.5);
    ASSERT_EQ(c->Transform(placement, &scale), IW_SUCCESS);
    for (int i = 0; i <= 20; ++i) {
        const IwVector3d p = LeftPointAt(*reference, i / 10.0);
        IwVector3d expected;
        // The scale is applied first and the placement after it. The expected point comes from
        // moving the evaluated point, so the test does not depend on how the control points are
        // changed.
        placement.TransformPoint(IwVector3d(2 * p.x, p.y, 0.5 * p.z), expected);
        ExpectNear(LeftPointAt(*c, i / 10.0), expected, 1e-12 * (1 + expected.Length()));
    }
    const IwVector3d bad(1, NAN, 1);
    EXPECT_EQ(c->Transform(placement, &bad), IW_ERR_GENERAL);
}

TEST_F(BSplineCurveTest, JoinAppendsTheSecondCurveAfterTheFirst) {
    const CurvePtr reference = Wavy();
    // The two pieces of the curve on either side of 0.9, joined again.
    CurvePtr first = Wavy();
    CurvePtr second = Wavy();
    ASSERT_EQ(first->Trim(IwExtent1d(0, 0.9)), IW_SUCCESS);
    ASSERT_EQ(second->Trim(IwExtent1d(0.9, 2)), IW_SUCCESS);
    // The numbers name the ends that meet: 1 is the end of this curve and 0 the start of the
    // other.
    ASSERT_EQ(first->JoinWith(1, second.get(), 0), IW_SUCCESS);
    EXPECT_EQ(first->GetNaturalInterval().GetMax(), 2.0);
    ExpectSamePoints(*first, *reference, 0, 2, Same, 1e-12);
    // The second curve is only read, so it keeps its own interval.
    EXPECT_EQ(second->GetNaturalInterval().GetMin(), 0.9);

    // A straight segment appended to the cubic: the degree is the higher one, the segment's
    // interval length follows the cubic's end.
    IwBSplineCurve* segment = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateLineSegment(m_context, 3, LeftPointAt(*reference, 2),
                                                IwVector3d(9, 9, 9), segment),
              IW_SUCCESS);
    CurvePtr ownedSegment(segment);
    CurvePtr c = Wavy();
    ASSERT_EQ(c->JoinWith(1, segment, 0), IW_SUCCESS);
    EXPECT_EQ(c->GetDegree(), 3u);
    // The segment's interval has length 1, so the joined curve ends at 2 + 1, and its part over
    // [2, 3] is the segment at t - 2.
    EXPECT_EQ(c->GetNaturalInterval().GetMax(), 3.0);
    ExpectSamePoints(*c, *reference, 0, 2, Same, 1e-12);
    ExpectSamePoints(
        *c, *segment, 2, 3, [](double t) { return t - 2; }, 1e-12);

    // Ends apart meet at their middle.
    CurvePtr gap = Make(1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1)}, {0, 0, 1, 1});
    CurvePtr after = Make(1, {weighted(1, 0.2, 0, 1), weighted(2, 0, 0, 1)}, {0, 0, 1, 1});
    ASSERT_EQ(gap->JoinWith(1, after.get(), 0), IW_SUCCESS);
    // The ends (1, 0, 0) and (1, 0.2, 0) are 0.2 apart, so each moves by 0.1.
    ExpectNear(LeftPointAt(*gap, 1), IwVector3d(1, 0.1, 0), 1e-15);
}

TEST_F(BSplineCurveTest, AnEndPointEditMovesThatEndOnly) {
    const CurvePtr reference = Make(
        3,
        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1), weighted(3, 1, 0, 1),
         weighted(4, 0, 0, 1), weighted(5, 1, 0, 1), weighted(6, 0, 0, 1)},
        {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4});
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart);
        CurvePtr c = Make(3,
                          {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1),
                           weighted(3, 1, 0, 1), weighted(4, 0, 0, 1), weighted(5, 1, 0, 1),
                           weighted(6, 0, 0, 1)},
                          {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4});
        // The move is small but has a part in y and one in z, so it leaves the plane in which the
        // curve lies.
        const IwVector3d target =
            LeftPointAt(*reference, atStart ? 0 : 4) + IwVector3d(0, 0.05, 0.02);
        ASSERT_EQ(c->EditEndPoint(atStart, target), IW_SUCCESS);
        IwVector3d start, end;
        double t0 = 0, t1 = 0;
        ASSERT_EQ(c->GetEnds(start, t0, end, t1), IW_SUCCESS);
        ExpectNear(atStart ? start : end, target, 1e-15);
        // The other end must match exactly, not just within a tolerance.
        ExpectNear(atStart ? end : start, LeftPointAt(*reference, atStart ? 4 : 0), 0.0);
        // The far half of the curve is untouched.
        const double far0 = atStart ? 2.5 : 0.0;
        // Compares [2.5, 4] after an edit at the start and [0, 1.5] after one at the end. With
        // these knots point 0 acts up to 1, point 1 up to 2 and point 2 up to 3, so an edit at the
        // start may change the first two points but not the third.
        ExpectSamePoints(*c, *reference, far0, far0 + 1.5, Same, 1e-15);
    }
    // A degree-1 segment moves its end only.
    CurvePtr line = Make(1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1)}, {0, 0, 1, 1});
    // Here the neighbour of the moved point is the other end itself, so nothing else may move with
    // it.
    ASSERT_EQ(line->EditEndPoint(false, IwVector3d(1, 1, 0)), IW_SUCCESS);
    ExpectNear(LeftPointAt(*line, 0), IwVector3d(0, 0, 0), 0.0);
    ExpectNear(LeftPointAt(*line, 1), IwVector3d(1, 1, 0), 0.0);
}

TEST_F(BSplineCurveTest, PolygonsOverTheWholeCurveAndOverAPart) {
    CurvePtr c = Wavy();
    IwTA<IwVector3d> polygon;
    // Over the whole interval the polygon is the curve's own six control points, given without
    // their weights.
    ASSERT_EQ(c->GetPolygon(c->GetNaturalInterval(), polygon), IW_SUCCESS);
    ASSERT_EQ(polygon.GetSize(), 6u);
    ExpectNear(polygon[1], IwVector3d(1, 2, 0), 1e-15);
    ASSERT_EQ(c->GetPolygon(IwExtent1d(0.5, 1.5), polygon), IW_SUCCESS);
    // Over a part, the polygon must start and end on the curve, which the control points of the
    // whole curve do not do at 0.5 and 1.5.
    ExpectNear(polygon[0], LeftPointAt(*c, 0.5), 1e-12);
    ExpectNear(polygon[polygon.GetSize() - 1], LeftPointAt(*c, 1.5), 1e-12);
}

TEST_F(BSplineCurveTest, ContinuityAndClosedness) {
    // A knot repeated m times in a curve of degree p still guarantees p - m continuous
    // derivatives. That gives 3 - 1 = 2 for the cubic and 2 - 2 = 0 for the kinked quadratic. The
    // break has 1 - 2 = -1, and there the curve jumps from (1, 0, 0) to (1, 1, 0).
    struct Case {
        const char* what;
        short degree;
        std::vector<hpoint> points;
        std::vector<double> knots;
        IwContinuityType continuity;
        // The value expected from IsClosed: 0 for an open curve, 1 for the circle, which also runs
        // smoothly through its closing point, and 2 for the square, which has a corner there.
        int closed;
    } cases[] = {
        {"kinked quadratic",
         2,
         {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 0, 0, 1), weighted(2, 1, 0, 1),
          weighted(2, 2, 0, 1)},
         {0, 0, 0, 1, 1, 2, 2, 2},
         IW_CONT_C0,
         0},
        {"positional break",
         1,
         {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 1, 0, 1)},
         {0, 0, 1, 1, 2, 2},
         IW_CONT_BROKEN,
         0},
        {"smooth cubic", 3, WavyPoints(), kWavyKnots, IW_CONT_C2, 0},
        {"full circle", 2, nlib_test::unitCircle(), nlib_test::circleKnots(), IW_CONT_C1, 1},
        {"closed square",
         1,
         {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(1, 1, 0, 1), weighted(0, 1, 0, 1),
          weighted(0, 0, 0, 1)},
         {0, 0, 1, 2, 3, 4, 4},
         IW_CONT_C0,
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CurvePtr c = Make(k.degree, k.points, k.knots);
        // Starts at the highest value the cases expect, so a result that was never written would
        // fail in the cases that expect less.
        IwContinuityType continuity = IW_CONT_C2;
        ASSERT_EQ(c->CalculateContinuities(continuity), IW_SUCCESS);
        EXPECT_EQ(continuity, k.continuity);
        EXPECT_EQ(c->IsClosed(c->GetNaturalInterval(), 1e-9), k.closed);
    }
}

TEST_F(BSplineCurveTest, MalformedRecordsGiveAnEmptyCurveThatRefusesEverything) {
    struct Fault {
        const char* what;
        std::function<void(curve&)> spoil;
    } faults[] = {
        {"decreasing knots", [](curve& c) { c.knots[4] = 0.1, c.knots[5] = 0.05; }},
        {"knot not finite", [](curve& c) { c.knots[5] = NAN; }},
        {"degree above the points", [](curve& c) { c.degree = 9; }},
        {"no points", [](curve& c) { c.points = nullptr; }},
        {"empty", [](curve& c) { U_inicur(&c); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Built afresh for each fault, because spoil changes the record in place.
        curve* record = nlib_test::makeCurve(m_ws(), 3, WavyPoints(), kWavyKnots);
        fault.spoil(*record);
        // Construction itself reports nothing, so each call below has to refuse by itself.
        CurvePtr c(new (m_context) IwBSplineCurve(3, record));
        IwVector3d out[2];
        IwTA<double> knots;
        IwTA<IwVector3d> points;
        IwTA<unsigned long> multiplicities;
        IwExtent1d output;
        unsigned dim = 0;
        unsigned long degree = 0;
        double t0 = 0, t1 = 0;
        EXPECT_TRUE(c->GetNaturalInterval().IsEmpty());
        EXPECT_EQ(c->Evaluate(0.5, 1, 0, out), IW_ERR_GENERAL);
        EXPECT_EQ(c->GetKnots(knots, nullptr), IW_ERR_GENERAL);
        EXPECT_EQ(c->GetCanonical(dim, degree, points, knots, multiplicities, nullptr),
                  IW_ERR_GENERAL);
        EXPECT_EQ(c->GetEnds(out[0], t0, out[1], t1), IW_ERR_GENERAL);
        EXPECT_EQ(c->GetPolygon(IwExtent1d(0, 1), points), IW_ERR_GENERAL);
        EXPECT_EQ(c->Trim(IwExtent1d(0, 1)), IW_ERR_GENERAL);
        EXPECT_EQ(c->ReverseParameterization(IwExtent1d(0, 1), output), IW_ERR_GENERAL);
        EXPECT_EQ(c->EditParameterization(IwExtent1d(0, 1)), IW_ERR_GENERAL);
        EXPECT_EQ(c->DegreeElevate(4), IW_ERR_GENERAL);
        EXPECT_EQ(c->InsertKnots(IwTA<double>()), IW_ERR_GENERAL);
        EXPECT_EQ(c->EditEndPoint(true, IwVector3d()), IW_ERR_GENERAL);
        EXPECT_EQ(c->GetNumberControlPoints(), 0u);
        // The same fault is now offered to a sound curve, once as a curve to join and once as a
        // record to load. Both are refused, and the curve stays exactly as it was.
        CurvePtr good = Wavy();
        EXPECT_EQ(good->JoinWith(1, c.get(), 0), IW_ERR_GENERAL);
        EXPECT_EQ(good->SetFromGwNurb(3, record), IW_ERR_GENERAL);
        ExpectSamePoints(*good, *Wavy(), 0, 2, Same, 0.0);
    }
}

TEST_F(BSplineCurveTest, BadArgumentsAreRefusedAndChangeNothing) {
    const CurvePtr reference = Wavy();
    CurvePtr c = Wavy();
    IwExtent1d output;
    IwTA<IwVector3d> polygon;
    IwTA<double> outside;
    // 0.5 alone could be inserted, but 2.5 lies beyond the end at 2. The whole list is refused, so
    // the first value must not have gone in either.
    outside.Add(0.5);
    outside.Add(2.5);
    IwTA<double> tooOften;
    // The curve already has 0.3 once. Three more would make four, above the degree 3.
    tooOften.Add(0.3);
    tooOften.Add(0.3);
    tooOften.Add(0.3);
    IwBSplineCurve* segment = nullptr;
    const struct Case {
        const char* what;
        std::function<long()> call;
    } cases[] = {
        {"reversed trim", [&] { return c->Trim(IwExtent1d(1.5, 0.5)); }},
        {"trim beyond the end", [&] { return c->Trim(IwExtent1d(0.5, 3)); }},
        {"empty reversal interval",
         [&] { return c->ReverseParameterization(IwExtent1d(), output); }},
        {"reversed reparameterisation", [&] { return c->EditParameterization(IwExtent1d(2, 1)); }},
        {"empty reparameterisation", [&] { return c->EditParameterization(IwExtent1d(1, 1)); }},
        {"reversed polygon interval", [&] { return c->GetPolygon(IwExtent1d(1, 0), polygon); }},
        {"knot outside", [&] { return c->InsertKnots(outside); }},
        {"knot beyond the degree", [&] { return c->InsertKnots(tooOften); }},
        {"lower degree", [&] { return c->DegreeElevate(2); }},
        {"absurd degree", [&] { return c->DegreeElevate(1000); }},
        {"end point not finite", [&] { return c->EditEndPoint(false, IwVector3d(NAN, 0, 0)); }},
        {"join nothing", [&] { return c->JoinWith(1, nullptr, 0); }},
        {"join start to start", [&] { return c->JoinWith(0, reference.get(), 0); }},
        {"null record", [&] { return c->SetFromGwNurb(3, nullptr); }},
        {"record in dimension 1",
         [&] { return c->SetFromGwNurb(1, reference->GetGwNurbPointer()); }},
        {"segment end not finite",
         [&] {
             return IwBSplineCurve::CreateLineSegment(m_context, 3, IwVector3d(),
                                                      IwVector3d(0, INFINITY, 0), segment);
         }},
    };
    // All the cases share c, so a refused call that changed it would show in the comparison after
    // the loop.
    for (const Case& k : cases)
        EXPECT_EQ(k.call(), IW_ERR_GENERAL) << k.what;
    EXPECT_EQ(segment, nullptr);
    EXPECT_EQ(c->GetNumberControlPoints(), 6u);
    ExpectSamePoints(*c, *reference, 0, 2, Same, 0.0);
}

TEST_F(BSplineCurveTest, FailuresSurfaceAsTheirStatusAndLeaveTheCurve) {
    const CurvePtr reference = Wavy();
    CurvePtr c = Wavy();
    IwTA<double> values;
    // A value that InsertKnots accepts on this curve, so the failure below can only come from the
    // refused allocation.
    values.Add(1.0);
    // A refused allocation: 1002, the curve unchanged.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(c->InsertKnots(values), IW_ERR_OUT_OF_MEMORY);
    // Armed anew, so that the copy meets a refusal at its own first allocation.
    sx::test::AllocationFailure::FailNth(1);
    IwCurve* copy = nullptr;
    EXPECT_EQ(c->Copy(m_context, copy), IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(copy, nullptr);
    // Disarmed before going on, so that no refusal is left waiting for the calls below.
    sx::test::AllocationFailure::Disarm();
    EXPECT_EQ(c->GetNumberControlPoints(), 6u);
    // An injected status.
    nmtlib::FailCall("IwBSplineCurve::JoinWith", 1, 4321);
    EXPECT_EQ(c->JoinWith(1, reference.get(), 0), 4321);
    // The name to inject under is IwCurve's although c is an IwBSplineCurve, so it has to match
    // the name the call uses and not the type of the object.
    nmtlib::FailCall("IwCurve::Trim", 1, 1001);
    EXPECT_EQ(c->Trim(IwExtent1d(0.5, 1)), 1001);
    // Comparing over the full [0, 2] also shows that the failed Trim did not shorten the curve.
    ExpectSamePoints(*c, *reference, 0, 2, Same, 0.0);
}

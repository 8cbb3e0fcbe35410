/*
 * Intersects curves with each other and with themselves, and projects a curve onto a plane. Most
 * cases are tables of control points that Make turns into B-splines, whose solutions
 * ExpectSolutions compares in order with hand-computed parameter pairs. Circle supplies a curve
 * that is no B-spline, and the straight pairs are run both as splines and as lines, so that the
 * closed form and the search must give the same answers. The closing tests cover refused
 * arguments, injected failures and the projection.
 */
#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwBSplineCurve.h"
#include "IwLine.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using bsplinetest::CurvePtr;

namespace {

class CurveIntersectTest : public KitTest {
protected:
    // Gives a curve over [0, 1] with evenly spaced knots. At degree 1 each of n sides takes 1 / n
    // of the parameter range, which the expected values below rely on.
    CurvePtr Make(unsigned dim, unsigned long degree, const std::vector<IwVector3d>& points) {
        return bsplinetest::ClampedUniform(m_context, dim, degree, points);
    }
};

// The unit circle round the origin over [0, 2 pi].
class Circle : public IwCurve {
public:
    // Each derivative of (cos t, sin t) is the one before turned by a quarter turn, so one formula
    // serves all orders. The side argument is ignored because the circle is smooth everywhere. The
    // caller provides room for derivatives + 1 vectors.
    long Evaluate(double t, unsigned long derivatives, int, IwVector3d* out) const override {
        for (unsigned long k = 0; k <= derivatives; ++k)
            out[k] = kittest::TurnedCosSin(t, k);
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override { return {0.0, 2 * std::numbers::pi}; }
    unsigned long GetDegree() const override { return 3; }
    long Copy(const IwContext& context, IwCurve*& copy) const override {
        // Allocates from the given context; a null result is reported as running out of memory.
        copy = new (context) Circle(*this);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }
};

// One solution as a pair of parameters at its start and at its end, index 0 on the first curve and
// 1 on the second. A single meeting has equal start and end. In a stretch the second curve may run
// backwards, and then start[1] is greater than end[1].
struct Expected {
    IwSolutionType type;
    double start[2];
    double end[2];
};

// Order matters: the k-th solution is compared with the k-th expected one. The size is asserted
// first because the loop indexes both lists; a failed ASSERT leaves this helper but not the test
// that called it.
void ExpectSolutions(const IwTA<IwCurveCurveSolution>& solutions,
                     const std::vector<Expected>& expected) {
    ASSERT_EQ(solutions.GetSize(), expected.size());
    for (unsigned long k = 0; k < solutions.GetSize(); ++k) {
        EXPECT_EQ(solutions[k].type, expected[k].type);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(solutions[k].start[i], expected[k].start[i], 1e-6);
            EXPECT_NEAR(solutions[k].end[i], expected[k].end[i], 1e-6);
        }
    }
}

// Two degree 1 curves through the given points, with the solutions they must give at this
// tolerance.
struct PairCase {
    const char* name;
    std::vector<IwVector3d> first;
    std::vector<IwVector3d> second;
    double tolerance;
    std::vector<Expected> expected;
};

// The parameters follow from the share of each curve's length. In the coincident stretch the
// curves cover x from 0 to 2 and from 1 to 3 and share 1 to 2, which is 0.5 to 1 on the first and
// 0 to 0.5 on the second. The polyline meets y = 1 at x = 0.5 and 1.5, a quarter and three
// quarters along both curves.
TEST_F(CurveIntersectTest, PairsOfCurvesMeetAtCrossingsTouchesAndCoincidentStretches) {
    const std::vector<PairCase> cases = {
        {"crossing",
         {{0, 0, 0}, {2, 2, 0}},
         {{0, 2, 0}, {2, 0, 0}},
         1e-6,
         {{IW_ST_SINGLE_VALUE, {0.5, 0.5}, {0.5, 0.5}}}},
        {"apart", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, 1e-3, {}},
        {"touching within tolerance",
         {{0, 0, 0}, {1, 0, 0}},
         {{0.5, 0.0005, 0}, {0.5, 1, 0}},
         1e-3,
         {{IW_ST_SINGLE_VALUE, {0.5, 0.0}, {0.5, 0.0}}}},
        {"coincident stretch",
         {{0, 0, 0}, {2, 0, 0}},
         {{1, 0, 0}, {3, 0, 0}},
         1e-6,
         {{IW_ST_RANGE_OF_VALUES, {0.5, 0.0}, {1.0, 0.5}}}},
        {"coincident running back",
         {{0, 0, 0}, {2, 0, 0}},
         {{3, 0, 0}, {1, 0, 0}},
         1e-6,
         {{IW_ST_RANGE_OF_VALUES, {0.5, 1.0}, {1.0, 0.5}}}},
        {"skew lines within tolerance",
         {{0, 0, 0}, {2, 0, 0}},
         {{1, -1, 5e-4}, {1, 1, 5e-4}},
         1e-3,
         {{IW_ST_SINGLE_VALUE, {0.5, 0.5}, {0.5, 0.5}}}},
        {"skew lines apart", {{0, 0, 0}, {2, 0, 0}}, {{1, -1, 0.01}, {1, 1, 0.01}}, 1e-3, {}},
        {"polyline crossing twice",
         {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}},
         {{0, 1, 0}, {2, 1, 0}},
         1e-6,
         {{IW_ST_SINGLE_VALUE, {0.25, 0.25}, {0.25, 0.25}},
          {IW_ST_SINGLE_VALUE, {0.75, 0.75}, {0.75, 0.75}}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the first point of each curve is read, so a new case in space needs a nonzero z
        // there; otherwise its curves are made two-dimensional.
        const unsigned dim = c.first[0].z == 0 && c.second[0].z == 0 ? 2 : 3;
        const CurvePtr a = Make(dim, 1, c.first);
        const CurvePtr b = Make(dim, 1, c.second);
        IwTA<IwCurveCurveSolution> solutions;
        ASSERT_EQ(a->GlobalCurveIntersect(a->GetNaturalInterval(), *b, b->GetNaturalInterval(),
                                          c.tolerance, solutions),
                  IW_SUCCESS);
        ExpectSolutions(solutions, c.expected);
    }
}

TEST_F(CurveIntersectTest, StraightCurvesSharingAnEndMeetThereOnly) {
    struct JointCase {
        const char* name;
        unsigned long firstDegree;
        std::vector<IwVector3d> first;
        // The part of the first curve to intersect. Solutions are still given in the parameters of
        // the whole curve, so the end of the piece over [0, 0.5] is reported as 0.5 and not as 1.
        IwExtent1d firstInterval;
        std::vector<IwVector3d> second;
        std::vector<Expected> expected;
    };
    // In the cubic that runs back, x(t) = -8t^3 + 12t^2 - 3t, which is zero at 0 and at (3 - sqrt
    // 3) / 4, about 0.317; the third root, about 1.18, lies past the interval. In the folded case
    // the curves share x from 1 to 2, and the second runs through it the other way.
    const std::vector<JointCase> cases = {
        {"right angle, end to start",
         1,
         {{0, 0, 0}, {1, 0, 0}},
         {0, 1},
         {{1, 0, 0}, {1, 1, 0}},
         {{IW_ST_SINGLE_VALUE, {1.0, 0.0}, {1.0, 0.0}}}},
        {"uneven cubic, start to start",
         3,
         {{0, 0, 0}, {0.2, 0, 0}, {0.7, 0, 0}, {1, 0, 0}},
         {0, 1},
         {{0, 0, 0}, {0, 1, 0}},
         {{IW_ST_SINGLE_VALUE, {0.0, 0.0}, {0.0, 0.0}}}},
        {"obtuse, end to end",
         1,
         {{0, 0, 0}, {1, 0, 0}},
         {0, 1},
         {{2, 1, 0}, {1, 0, 0}},
         {{IW_ST_SINGLE_VALUE, {1.0, 1.0}, {1.0, 1.0}}}},
        {"end of a piece within the curve",
         1,
         {{0, 0, 0}, {2, 0, 0}},
         {0, 0.5},
         {{1, 0, 0}, {1, 1, 0}},
         {{IW_ST_SINGLE_VALUE, {0.5, 0.0}, {0.5, 0.0}}}},
        // Collinear control points that run back: the cubic leaves the joint backwards and
        // passes through it again at t = (3 - sqrt 3) / 4.
        {"cubic running back through the joint",
         3,
         {{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {1, 0, 0}},
         {0, 1},
         {{0, 0, 0}, {0, 1, 0}},
         {{IW_ST_SINGLE_VALUE, {0.0, 0.0}, {0.0, 0.0}},
          {IW_ST_SINGLE_VALUE, {(3 - std::sqrt(3.0)) / 4, 0.0}, {(3 - std::sqrt(3.0)) / 4, 0.0}}}},
        {"folded back over each other",
         1,
         {{0, 0, 0}, {2, 0, 0}},
         {0, 1},
         {{2, 0, 0}, {1, 0, 0}},
         {{IW_ST_RANGE_OF_VALUES, {0.5, 1.0}, {1.0, 0.0}}}},
    };
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePtr a = Make(2, c.firstDegree, c.first);
        const CurvePtr b = Make(2, 1, c.second);
        IwTA<IwCurveCurveSolution> solutions;
        ASSERT_EQ(
            a->GlobalCurveIntersect(c.firstInterval, *b, b->GetNaturalInterval(), 1e-6, solutions),
            IW_SUCCESS);
        ExpectSolutions(solutions, c.expected);
    }
}

// Straight pieces meet once wherever they cross or share an end, at any angle; only pieces
// running along each other meet over a stretch. Each pair is met as B-splines (solved in
// closed form) and as lines (searched).
TEST_F(CurveIntersectTest, StraightPairsMeetOnceUnlessTheyRunAlongEachOther) {
    struct StraightCase {
        std::string name;
        IwVector3d start;
        IwVector3d end;
        std::vector<Expected> expected; // against the segment (0, 0) to (1, 0)
    };
    const double tolerance = 1e-6;
    std::vector<StraightCase> cases;
    // Small angles are the hard ones: at 1 degree the pieces stay within 1e-6 of each other for
    // about 6e-5 past the joint, yet they must be reported as one meeting and not as a short
    // stretch.
    for (const double degrees : {1.0, 5.0, 10.0, 20.0, 30.0, 45.0, 60.0, 90.0}) {
        const double angle = degrees * std::numbers::pi / 180;
        // A unit vector, so each turned piece has length 1 and its parameter equals the distance
        // from its start.
        const IwVector3d turned(std::cos(angle), std::sin(angle), 0);
        const std::string at = std::to_string(static_cast<int>(degrees)) + " degrees";
        cases.push_back({"folding back from the end at " + at,
                         {1, 0, 0},
                         IwVector3d(1, 0, 0) - turned,
                         {{IW_ST_SINGLE_VALUE, {1.0, 0.0}, {1.0, 0.0}}}});
        cases.push_back({"leaving the start at " + at,
                         {0, 0, 0},
                         turned,
                         {{IW_ST_SINGLE_VALUE, {0.0, 0.0}, {0.0, 0.0}}}});
        // Centred on (0.5, 0), so both curves are halfway along where they cross.
        cases.push_back({"crossing the middle at " + at,
                         IwVector3d(0.5, 0, 0) - turned * 0.5,
                         IwVector3d(0.5, 0, 0) + turned * 0.5,
                         {{IW_ST_SINGLE_VALUE, {0.5, 0.5}, {0.5, 0.5}}}});
    }
    // The stretch on the first segment begins a tolerance before x = 0.5, because points up to
    // that far from the other piece's end still count as meeting it. At the far end both stop at x
    // = 1, the end of the first segment.
    cases.push_back({"overlapping the second half",
                     {0.5, 0, 0},
                     {1.5, 0, 0},
                     {{IW_ST_RANGE_OF_VALUES, {0.5 - tolerance, 0.0}, {1.0, 0.5}}}});
    // The second piece runs against the first, so its parameter falls from 0.5 at x = 0 to 0 at x
    // = 0.5, and the tolerance is now added at the end of the stretch.
    cases.push_back({"running back over the first half",
                     {0.5, 0, 0},
                     {-0.5, 0, 0},
                     {{IW_ST_RANGE_OF_VALUES, {0.0, 0.5}, {0.5 + tolerance, 0.0}}}});
    // The gap grows from 2e-7 to 3e-7 over the shared half, below the tolerance throughout, so the
    // slight angle does not reduce the stretch to a point.
    cases.push_back({"nearly parallel within tolerance",
                     {0.5, 2e-7, 0},
                     {1.5, 4e-7, 0},
                     {{IW_ST_RANGE_OF_VALUES, {0.5 - tolerance, 0.0}, {1.0, 0.5}}}});
    // The gap is ten times the tolerance along the whole length.
    cases.push_back({"parallel beyond tolerance", {0, 1e-5, 0}, {1, 1e-5, 0}, {}});
    cases.push_back({"in line beyond the end", {1.1, 0, 0}, {2, 0, 0}, {}});
    const IwLine first(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 2);
    const CurvePtr firstSpline = Make(2, 1, {{0, 0, 0}, {1, 0, 0}});
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction is the full difference of the ends, so over [0, 1] the line has the same
        // parameters as the spline and one set of expected values serves both.
        const IwLine second(c.start, c.end - c.start, IwExtent1d(0, 1), 1.0, 2);
        const CurvePtr secondSpline = Make(2, 1, {c.start, c.end});
        for (const auto& [a, b] :
             {std::pair<const IwCurve*, const IwCurve*>{firstSpline.get(), secondSpline.get()},
              {&first, &second}}) {
            IwTA<IwCurveCurveSolution> solutions;
            ASSERT_EQ(a->GlobalCurveIntersect({0, 1}, *b, {0, 1}, tolerance, solutions),
                      IW_SUCCESS);
            ExpectSolutions(solutions, c.expected);
        }
    }
}

TEST_F(CurveIntersectTest, CurvedCurvesAreSolvedToTheirOwnPoints) {
    const Circle circle;
    const CurvePtr line = Make(2, 1, {{-2, 0.5, 0}, {2, 0.5, 0}});
    IwTA<IwCurveCurveSolution> solutions;
    ASSERT_EQ(circle.GlobalCurveIntersect(circle.GetNaturalInterval(), *line,
                                          line->GetNaturalInterval(), 1e-9, solutions),
              IW_SUCCESS);
    // The line y = 0.5 cuts the circle at 30 and 150 degrees, where x is sqrt 0.75 and -sqrt 0.75.
    // On the line x = 4t - 2, so t = (x + 2) / 4, about 0.717 and 0.283. The solutions come in the
    // order of the first curve, the circle.
    ASSERT_EQ(solutions.GetSize(), 2u);
    EXPECT_NEAR(solutions[0].start[0], std::numbers::pi / 6, 1e-9);
    EXPECT_NEAR(solutions[1].start[0], 5 * std::numbers::pi / 6, 1e-9);
    EXPECT_NEAR(solutions[0].start[1], (2 + std::sqrt(0.75)) / 4, 1e-9);
    EXPECT_NEAR(solutions[1].start[1], (2 - std::sqrt(0.75)) / 4, 1e-9);

    // An arc touching the circle from outside at (-1, 0) runs within the tolerance of it for a
    // while: one coincident stretch round the touching point, ending where they part by the
    // tolerance. The circle runs the other way there.
    const CurvePtr arc = Make(2, 2, {{-2, -1, 0}, {0, 0, 0}, {-2, 1, 0}});
    ASSERT_EQ(arc->GlobalCurveIntersect(arc->GetNaturalInterval(), circle,
                                        circle.GetNaturalInterval(), 1e-6, solutions),
              IW_SUCCESS);
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_EQ(solutions[0].type, IW_ST_RANGE_OF_VALUES);
    EXPECT_LT(solutions[0].start[0], 0.5);
    EXPECT_GT(solutions[0].end[0], 0.5);
    // The arc climbs through (-1, 0) while the circle descends, so the stretch starts below the x
    // axis, where the circle's parameter is past pi.
    EXPECT_GT(solutions[0].start[1], std::numbers::pi);
    EXPECT_LT(solutions[0].end[1], std::numbers::pi);
    // The stretch must end where the curves are a tolerance apart, not merely somewhere within it.
    for (const double* pair : {solutions[0].start, solutions[0].end}) {
        IwVector3d onArc, onCircle;
        ASSERT_EQ(arc->EvaluatePoint(pair[0], onArc), IW_SUCCESS);
        ASSERT_EQ(circle.EvaluatePoint(pair[1], onCircle), IW_SUCCESS);
        EXPECT_NEAR(onArc.DistanceBetween(onCircle), 1e-6, 1e-8);
    }
}

TEST_F(CurveIntersectTest, SelfIntersectionsAreWhereTheCurveComesBack) {
    struct SelfCase {
        const char* name;
        std::vector<IwVector3d> points;
        std::vector<double> crossings; // each as its pair of parameters
    };
    // Each side has an equal share of [0, 1]. In the figure eight (1, 1) is half a side from the
    // start, 0.5 / 4 = 0.125, and again at 2.5 / 4 = 0.625. The hook's last side meets its first
    // at (1.5, 0), at 0.75 / 3 = 0.25 and 2.5 / 3. Joining ends, as in the square, are no
    // crossing.
    const std::vector<SelfCase> cases = {
        // The bowtie crosses itself at (1, 1), halfway along its second and fourth sides.
        {"figure eight", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}}, {0.125, 0.625}},
        {"closed square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, {}},
        {"open hook", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, -1, 0}}, {0.25, 5.0 / 6}},
    };
    for (const SelfCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePtr curve = Make(2, 1, c.points);
        IwTA<IwCurveCurveSolution> solutions;
        ASSERT_EQ(curve->GlobalCurveSelfIntersect(curve->GetNaturalInterval(), 1e-6, solutions),
                  IW_SUCCESS);
        // Each solution accounts for two numbers in the list, the earlier parameter first.
        ASSERT_EQ(solutions.GetSize() * 2, c.crossings.size());
        for (unsigned long k = 0; k < solutions.GetSize(); ++k) {
            EXPECT_EQ(solutions[k].type, IW_ST_SINGLE_VALUE);
            EXPECT_NEAR(solutions[k].start[0], c.crossings[2 * k], 1e-9);
            EXPECT_NEAR(solutions[k].start[1], c.crossings[2 * k + 1], 1e-9);
        }
    }
    const Circle circle;
    IwTA<IwCurveCurveSolution> solutions;
    ASSERT_EQ(circle.GlobalCurveSelfIntersect(circle.GetNaturalInterval(), 1e-6, solutions),
              IW_SUCCESS);
    // The circle's ends meet at (1, 0), which closes the curve and is not reported.
    EXPECT_EQ(solutions.GetSize(), 0u);
}

TEST_F(CurveIntersectTest, BadArgumentsAndInjectedFailures) {
    const CurvePtr a = Make(2, 1, {{0, 0, 0}, {1, 0, 0}});
    IwTA<IwCurveCurveSolution> solutions;
    // Refused in turn: a negative tolerance, an interval reaching past the curve's own [0, 1], a
    // reversed interval, and one starting before 0.
    EXPECT_EQ(a->GlobalCurveIntersect({0, 1}, *a, {0, 1}, -1.0, solutions), IW_ERR_GENERAL);
    EXPECT_EQ(a->GlobalCurveIntersect({0, 2}, *a, {0, 1}, 1e-6, solutions), IW_ERR_GENERAL);
    EXPECT_EQ(a->GlobalCurveIntersect({0, 1}, *a, {1, 0}, 1e-6, solutions), IW_ERR_GENERAL);
    EXPECT_EQ(a->GlobalCurveSelfIntersect({-1, 1}, 1e-6, solutions), IW_ERR_GENERAL);
    nmtlib::FailCall("IwCurve::GlobalCurveSelfIntersect", 1, 1234);
    EXPECT_EQ(a->GlobalCurveSelfIntersect({0, 1}, 1e-6, solutions), 1234);
    // Straight pieces are solved without tessellating: a bent one is searched.
    const CurvePtr bent = Make(2, 2, {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}});
    // Fails the second tessellation rather than the first, so the error must also be passed on
    // once the search is under way.
    nmtlib::FailCall("IwCurve::Tessellate", 2, 1235);
    EXPECT_EQ(a->GlobalCurveIntersect({0, 1}, *bent, {0, 1}, 1e-6, solutions), 1235);
}

TEST_F(CurveIntersectTest, PlaneProjectionMovesTheCurveAlongTheDirectionOntoThePlane) {
    const CurvePtr curve = Make(3, 3, {{0, 0, 1}, {1, 2, 3}, {2, -1, 2}, {3, 0, -1}});
    const IwVector3d origin(0, 0, 0.5);
    struct Case {
        IwVector3d direction;
        // Equals the direction divided by its component along the plane's normal. With direction
        // (1, 0, 1) the curve's start (0, 0, 1) has h = 0.5 and goes to (-0.5, 0, 0.5).
        IwVector3d shift; // where a point at height h above the plane goes: p - h * shift
    };
    // Direction and normal are given here with lengths other than 1, which must not change where
    // points land.
    for (const Case& c : {Case{{0, 0, 2}, {0, 0, 1}}, Case{{1, 0, 1}, {1, 0, 1}}}) {
        IwCurve* projected = nullptr;
        ASSERT_EQ(
            curve->CreatePlaneProjection(m_context, 0, origin, {0, 0, 2}, c.direction, projected),
            IW_SUCCESS);
        const CurvePtr owned(static_cast<IwBSplineCurve*>(projected));
        ASSERT_TRUE(projected->IsKindOf(IW_BSPLINE_CURVE_TYPE));
        EXPECT_EQ(projected->GetDim(), 3u);
        // Steps of 0.125 are exact in binary, so the loop reaches t = 1 and tests the end point
        // too.
        for (double t = 0; t <= 1.0; t += 0.125) {
            IwVector3d p, q;
            ASSERT_EQ(curve->EvaluatePoint(t, p), IW_SUCCESS);
            ASSERT_EQ(projected->EvaluatePoint(t, q), IW_SUCCESS);
            bsplinetest::ExpectNear(q, p - c.shift * (p.z - 0.5), 1e-12);
        }
    }
    IwCurve* projected = nullptr;
    // Refused in turn: another algorithm, a direction parallel to the plane, along which points
    // would never reach it, and a zero normal, which defines no plane.
    EXPECT_EQ(curve->CreatePlaneProjection(m_context, 1, origin, {0, 0, 1}, {0, 0, 1}, projected),
              IW_ERR_GENERAL);
    EXPECT_EQ(curve->CreatePlaneProjection(m_context, 0, origin, {0, 0, 1}, {1, 0, 0}, projected),
              IW_ERR_GENERAL);
    EXPECT_EQ(curve->CreatePlaneProjection(m_context, 0, origin, {0, 0, 0}, {0, 0, 1}, projected),
              IW_ERR_GENERAL);
    // A refused projection must leave the output pointer null, so there is nothing for the caller
    // to free.
    EXPECT_EQ(projected, nullptr);
}

} // namespace

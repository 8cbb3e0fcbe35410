/*
 * Checks the operations that IwCurve offers for a general curve: length, box, tessellation,
 * nearest points, shape tests and continuity. The inputs are lines, ellipses and polylines simple
 * enough that the expected values follow from plain geometry, mostly an arc of radius 2 and a
 * right-angled kink. PointOnCurve is held against DropPoint, so the quick search and the full one
 * must agree on the same points. The last test makes each operation fail once and expects the
 * injected code back unchanged.
 */
#include "kit_test.h"
#include "src/curve_point.h"

#include "IwEllipse.h"
#include "IwLine.h"
#include "test_geometry.h"

#include <cmath>
#include <numbers>

namespace {

using CurveGenericTest = KitTest;
using kittest::PiecewiseLinear;

// An arc of radius 2 round the origin in the xy plane, running from the x axis towards the y axis.
// The parameter is the angle in radians, so the point at t is (2 cos t, 2 sin t, 0).
IwEllipse Circle(double from, double to) {
    return IwEllipse(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(from, to),
                     2, 2, 3);
}

// Two straight pieces meeting at (1, 0, 0) with a right-angled kink.
PiecewiseLinear Kinked() {
    // Each piece takes one unit of parameter, so the curve runs over [0, 2] with its kink at t =
    // 1; t = 1.6 is (1, 0.6, 0).
    return PiecewiseLinear(
        {{IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)}, {IwVector3d(1, 0, 0), IwVector3d(1, 1, 0)}});
}

// The half circle gives curved input with known answers, the polyline an interior corner that the
// operations must not cut across.
TEST_F(CurveGenericTest, LengthBoxAndTessellationFollowTheCurve) {
    const IwEllipse half = Circle(0, std::numbers::pi);
    double length = 0;
    ASSERT_EQ(half.ApproximateLength(half.GetNaturalInterval(), 17, length), IW_SUCCESS);
    EXPECT_NEAR(length, 2 * std::numbers::pi, 1e-12);
    const PiecewiseLinear kinked = Kinked();
    // Half of each unit piece, 0.5 + 0.5 = 1. A single chord from (0.5, 0, 0) to (1, 0.5, 0) would
    // measure about 0.707, so the sum has to break at the kink even with a count of 2.
    ASSERT_EQ(kinked.ApproximateLength(IwExtent1d(0.5, 1.5), 2, length), IW_SUCCESS);
    EXPECT_NEAR(length, 1.0, 1e-15);

    IwExtent3d box;
    // With 0.1 cut off both ends, the largest y lies inside the interval at pi / 2, where no end
    // shows it, while the smallest x and y come from the ends: y is 2 sin 0.1, about 0.2.
    ASSERT_EQ(half.CalculateBoundingBox(IwExtent1d(0.1, std::numbers::pi - 0.1), box), IW_SUCCESS);
    EXPECT_NEAR(box.GetMax().y, 2.0, 1e-12);
    EXPECT_NEAR(box.GetMin().x, 2 * std::cos(std::numbers::pi - 0.1), 1e-12);
    EXPECT_NEAR(box.GetMin().y, 2 * std::sin(0.1), 1e-12);

    IwTA<IwVector3d> points;
    IwTA<double> parameters;
    // A chord tolerance of 0 leaves the 10 degree limit in charge. Half a turn is 180 degrees, so
    // it needs at least 18 steps and 19 points.
    ASSERT_EQ(half.Tessellate(half.GetNaturalInterval(), 0.0, 10.0, 0, &parameters, points),
              IW_SUCCESS);
    EXPECT_GE(points.GetSize(), 19u);
    EXPECT_EQ(points.GetSize(), parameters.GetSize());
    // The ends are compared exactly: they must be the interval's own bounds and not sums of steps.
    EXPECT_EQ(parameters[0], 0.0);
    EXPECT_EQ(parameters[parameters.GetSize() - 1], std::numbers::pi);
    // Written as i + 1 < size because the size is unsigned and size - 1 would wrap round for an
    // empty array.
    for (unsigned long i = 0; i + 1 < parameters.GetSize(); ++i)
        EXPECT_LE(parameters[i + 1] - parameters[i], 10.0 * std::numbers::pi / 180 + 1e-15);
    // Now the angle limit is 0 and the chord tolerance rules. The parameters are optional, so a
    // null pointer is passed for them.
    ASSERT_EQ(half.Tessellate(half.GetNaturalInterval(), 0.01, 0.0, 0, nullptr, points),
              IW_SUCCESS);
    // The circle is centred on the origin, so the length of a chord's midpoint is its distance
    // from the centre, and the radius less that is the sagitta. A limit of 0.01 on radius 2 allows
    // steps of about 0.2 radians.
    for (unsigned long i = 0; i + 1 < points.GetSize(); ++i) // sagitta of each chord
        EXPECT_LE(2.0 - (points[i] + points[i + 1]).Length() / 2, 0.01);
    // The kink is kept and a straight piece needs no inner point.
    ASSERT_EQ(kinked.Tessellate(kinked.GetNaturalInterval(), 0.0, 10.0, 0, nullptr, points),
              IW_SUCCESS);
    // The two ends and the corner at (1, 0, 0).
    EXPECT_EQ(points.GetSize(), 3u);
    EXPECT_EQ(half.Tessellate(half.GetNaturalInterval(), -1.0, 10.0, 0, nullptr, points),
              IW_ERR_GENERAL);
}

// Checks which perpendicular feet are returned, in what order, and how the interval's ends are
// treated.
TEST_F(CurveGenericTest, PointSolveGivesFeetInTheIntervalNearestFirst) {
    const IwLine line(IwVector3d(), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    const IwEllipse ellipse(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                            IwExtent1d(0, 2 * std::numbers::pi), 3, 1, 3);
    struct Case {
        const char* name;
        const IwCurve& curve;
        IwVector3d point;
        IwSolutionRequest request;
        // The expected parameters in the order the solutions must come. From the ellipse's centre
        // the ends of the major axis are perpendicular too, but there the distance is largest, and
        // they are not expected.
        std::vector<double> feet;
    } cases[] = {
        {"above the line", line, IwVector3d(0.25, 2, 0), IW_SR_ALL, {0.25}},
        {"beyond its end", line, IwVector3d(1.1, 1, 0), IW_SR_ALL, {}},
        {"beyond within tolerance, clamped", line, IwVector3d(1 + 1e-4, 1, 0), IW_SR_ALL, {1.0}},
        {"ellipse centre: both ends of the minor axis",
         ellipse,
         IwVector3d(0, 0, 0.5),
         IW_SR_ALL,
         {std::numbers::pi / 2, 3 * std::numbers::pi / 2}},
        {"only the nearest", ellipse, IwVector3d(0, 0.1, 0), IW_SR_NEAREST, {std::numbers::pi / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwTA<IwCurveSolution> solutions;
        // The tolerance of 1e-3 bounds how far a foot may overrun the interval, not how far the
        // point may lie from the curve. A foot at 1.0001 is pulled back to 1, one at 1.1 is
        // dropped, and a point 2 above the line still has its foot.
        ASSERT_EQ(c.curve.GlobalPointSolve(c.curve.GetNaturalInterval(), IW_SO_PERPENDICULAR_FEET,
                                           c.point, 1e-3, c.request, solutions),
                  IW_SUCCESS);
        ASSERT_EQ(solutions.GetSize(), c.feet.size());
        for (unsigned long i = 0; i < solutions.GetSize(); ++i) {
            EXPECT_NEAR(solutions[i].t, c.feet[i], 1e-9);
            EXPECT_NEAR(solutions[i].distance, solutions[i].point.DistanceBetween(c.point), 1e-15);
        }
    }
    IwTA<IwCurveSolution> solutions;
    // An interval whose start lies after its end is refused, and so is an operation other than
    // perpendicular feet.
    EXPECT_EQ(line.GlobalPointSolve(IwExtent1d(1, 0), IW_SO_PERPENDICULAR_FEET, IwVector3d(), 0.1,
                                    IW_SR_ALL, solutions),
              IW_ERR_GENERAL);
    EXPECT_EQ(line.GlobalPointSolve(line.GetNaturalInterval(), IwSolverOperationType(2),
                                    IwVector3d(), 0.1, IW_SR_ALL, solutions),
              IW_ERR_GENERAL);
}

// The quick point on a curve is the full search's nearest point for points within the
// tolerance, and the full search answers the others: points on the curve, just off it either
// side of the tolerance, past the interval's ends and far away.
TEST_F(CurveGenericTest, PointOnCurveAgreesWithTheNearestPoint) {
    const IwEllipse arc = Circle(0, 1.5 * std::numbers::pi);
    const PiecewiseLinear kinked = Kinked();
    const double tolerance = 1e-4;
    struct Case {
        const char* what;
        const IwCurve& curve;
        IwExtent1d interval;
        double at;  // the parameter the point is taken at
        // A signed length along the unit vector offset. On the arc offset points outwards, so a
        // negative value moves towards the centre, and -2 reaches it.
        double off; // how far off the curve it lies, along offset
        IwVector3d offset;
        // Whether the nearest point within interval, not on the whole curve, lies within the
        // tolerance.
        bool on;
    } cases[] = {
        {"on the arc", arc, arc.GetNaturalInterval(), 2.0, 0, IwVector3d(), true},
        {"just outside the arc", arc, arc.GetNaturalInterval(), 2.0, 0.9e-4,
         IwVector3d(std::cos(2.0), std::sin(2.0), 0), true},
        {"beyond the tolerance outside", arc, arc.GetNaturalInterval(), 2.0, 1.1e-4,
         IwVector3d(std::cos(2.0), std::sin(2.0), 0), false},
        {"beyond the tolerance inside", arc, arc.GetNaturalInterval(), 0.3, -1.1e-4,
         IwVector3d(std::cos(0.3), std::sin(0.3), 0), false},
        {"on the arc past the interval", arc, IwExtent1d(0.5, 2.5), 3.0, 0, IwVector3d(), false},
        {"on the arc at the interval's end", arc, IwExtent1d(0.5, 2.5), 2.5, 0, IwVector3d(), true},
        {"the centre", arc, arc.GetNaturalInterval(), 1.0, -2.0,
         IwVector3d(std::cos(1.0), std::sin(1.0), 0), false},
        {"beside the kink", kinked, kinked.GetNaturalInterval(), 1.0, 0.9e-4,
         IwVector3d(1, -1, 0) * (1 / std::sqrt(2.0)), true},
        {"off the second piece", kinked, kinked.GetNaturalInterval(), 1.6, 3e-4,
         IwVector3d(-1, 0, 0), false},
        {"on the second piece", kinked, IwExtent1d(0.2, 1.9), 1.6, 0, IwVector3d(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IwVector3d point;
        // The point comes from the whole curve, so it may lie outside c.interval. At 3.0 against
        // [0.5, 2.5] the nearest allowed point is the end at 2.5, about 0.99 away.
        ASSERT_EQ(c.curve.EvaluatePoint(c.at, point), IW_SUCCESS);
        point = point + c.offset * c.off;
        double t = 0;
        double distance = 0;
        ASSERT_EQ(nmtlib::PointOnCurve(c.curve, c.interval, point, tolerance, t, distance),
                  IW_SUCCESS);
        EXPECT_EQ(distance <= tolerance, c.on);
        bool found = false;
        double nearestT = 0;
        double nearest = 0;
        ASSERT_EQ(c.curve.DropPoint(c.interval, point, tolerance, found, nearestT, nearest),
                  IW_SUCCESS);
        EXPECT_EQ(nearest <= tolerance, c.on);
        // The parameter must stay inside the interval even when the point is off the curve.
        EXPECT_TRUE(c.interval.Contains(t, 0.0));
        // Parameters are compared just for points on the curve. Off it, several may be equally
        // near, as from the arc's centre, where each point is 2 away, so there the distances must
        // agree instead.
        if (c.on)
            EXPECT_NEAR(t, nearestT, 1e-6);
        else
            EXPECT_DOUBLE_EQ(distance, nearest);
    }
}

TEST_F(CurveGenericTest, DropPointFindsTheNearestPointAndSaysWhetherItIsAFoot) {
    const IwEllipse quarter = Circle(0, std::numbers::pi / 2);
    bool found = false;
    double t = 0;
    double distance = 0;
    // (3, 3, 0) lies at 45 degrees, 3 sqrt 2 from the centre, so its foot is at pi / 4 and the
    // distance is 3 sqrt 2 - 2, about 2.24.
    ASSERT_EQ(quarter.DropPoint(quarter.GetNaturalInterval(), IwVector3d(3, 3, 0), 1e-6, found, t,
                                distance),
              IW_SUCCESS);
    EXPECT_TRUE(found);
    EXPECT_NEAR(t, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(distance, 3 * std::sqrt(2.0) - 2, 1e-12);
    // Past the start of the arc the nearest point is its start, which is no foot.
    ASSERT_EQ(quarter.DropPoint(quarter.GetNaturalInterval(), IwVector3d(2, -1, 0), 1e-6, found, t,
                                distance),
              IW_SUCCESS);
    // At the start (2, 0, 0) the arc heads along +y while the point lies along -y, so the distance
    // grows from there on without the curve being perpendicular to the point.
    EXPECT_FALSE(found);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(distance, 1.0, 1e-15);
    // The kink of a polyline is the nearest point of one outside its corner.
    const PiecewiseLinear kinked = Kinked();
    ASSERT_EQ(kinked.DropPoint(kinked.GetNaturalInterval(), IwVector3d(2, -1, 0), 1e-6, found, t,
                               distance),
              IW_SUCCESS);
    // Neither piece is perpendicular to the point at the corner, yet the distance falls up to it
    // and rises after it, and that counts as found, unlike the end of an interval.
    EXPECT_TRUE(found);
    EXPECT_NEAR(t, 1.0, 1e-12);
    // Points on either side of the kink are found where they are, not at the kink.
    for (const double at : {0.975, 1.025}) {
        // Both points lie 0.025 from the corner, so a search that settled on the kink would report
        // that distance instead of almost none.
        IwVector3d p;
        ASSERT_EQ(kinked.EvaluatePoint(at, p), IW_SUCCESS);
        ASSERT_EQ(kinked.DropPoint(kinked.GetNaturalInterval(), p, 1e-9, found, t, distance),
                  IW_SUCCESS);
        EXPECT_TRUE(found);
        EXPECT_NEAR(t, at, 1e-12);
        EXPECT_LT(distance, 1e-12);
    }
}

TEST_F(CurveGenericTest, ShapeTests) {
    const IwLine line(IwVector3d(1, 1, 1), IwVector3d(1, 2, 3), IwExtent1d(0, 1), 1.0, 3);
    // A zero direction makes a single point for the whole interval.
    const IwLine point(IwVector3d(1, 1, 1), IwVector3d(), IwExtent1d(0, 1), 1.0, 3);
    // The points are collinear, but the curve turns round at x = 2 and retraces its way to x = 1,
    // which must not pass for a line.
    const PiecewiseLinear backAndForth(
        {{IwVector3d(0, 0, 0), IwVector3d(2, 0, 0)}, {IwVector3d(2, 0, 0), IwVector3d(1, 0, 0)}});
    EXPECT_TRUE(line.IsLine(17, 1e-8));
    // Even this short arc bows about 0.0025 from its chord, far more than 1e-8.
    EXPECT_FALSE(Circle(0, 0.1).IsLine(17, 1e-8));
    EXPECT_FALSE(backAndForth.IsLine(17, 1e-8));
    EXPECT_FALSE(point.IsLine(17, 1e-8));
    EXPECT_TRUE(point.IsDegenerate(1e-12));
    EXPECT_FALSE(line.IsDegenerate(1e-12));

    const PiecewiseLinear teardrop({{IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)},
                                    {IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)},
                                    {IwVector3d(0, 1, 0), IwVector3d(0, 0, 0)}});
    // IsClosed gives 1 when the ends meet with the same tangent, 2 when they meet at an angle and
    // 0 when they stay apart.
    EXPECT_EQ(Circle(0, 2 * std::numbers::pi).IsClosed(IwExtent1d(0, 2 * std::numbers::pi), 0.0),
              1);
    EXPECT_EQ(teardrop.IsClosed(teardrop.GetNaturalInterval(), 0.0), 2);
    EXPECT_EQ(Circle(0, 6).IsClosed(IwExtent1d(0, 6), 1e-3), 0);
    // The ends at 0 and 6 radians are about 0.56 apart: open at a tolerance of 1e-3, closed at
    // 1.0. Their tangents differ by about 0.28 radians, hence 2 and not 1.
    EXPECT_EQ(Circle(0, 6).IsClosed(IwExtent1d(0, 6), 1.0), 2);
}

TEST_F(CurveGenericTest, ContinuityIsTheWorstOverTheInteriorKnots) {
    const PiecewiseLinear straight(
        {{IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)}, {IwVector3d(1, 0, 0), IwVector3d(2, 0, 0)}});
    // The second piece covers length 2 in one unit of parameter where the first covers 1. The
    // direction holds while the speed doubles, which is G1.
    const PiecewiseLinear faster(
        {{IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)}, {IwVector3d(1, 0, 0), IwVector3d(3, 0, 0)}});
    // The second piece starts 1e-3 away from the end of the first, so position itself jumps at the
    // knot.
    const PiecewiseLinear broken({{IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)},
                                  {IwVector3d(1, 1e-3, 0), IwVector3d(2, 0, 0)}});
    const PiecewiseLinear kinked = Kinked();
    const IwEllipse arc = Circle(0, 1);
    struct Case {
        const char* name;
        const IwCurve& curve;
        IwContinuityType expected;
    } cases[] = {{"kinked", kinked, IW_CONT_C0},
                 {"straight, even speed", straight, IW_CONT_C2},
                 {"straight, speed jumps", faster, IW_CONT_G1},
                 {"apart", broken, IW_CONT_BROKEN},
                 {"no interior knot", arc, IW_CONT_C2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwContinuityType continuity = IW_CONT_C2;
        ASSERT_EQ(c.curve.CalculateContinuities(continuity), IW_SUCCESS);
        EXPECT_EQ(continuity, c.expected);
    }
}

TEST_F(CurveGenericTest, GenericOperationsPassInjectedFailuresOn) {
    const IwEllipse arc = Circle(0, 1);
    const IwExtent1d interval = arc.GetNaturalInterval();
    double length = 0;
    IwExtent3d box;
    IwTA<IwVector3d> points;
    IwTA<IwCurveSolution> solutions;
    bool found = false;
    double t = 0;
    IwContinuityType continuity = IW_CONT_C2;
    // Pairs the name of the call to fail with an operation that reaches it. The lambdas write
    // their results into the locals above, which must outlive the loop below.
    const std::pair<const char*, std::function<long()>> operations[] = {
        {"IwCurve::ApproximateLength", [&] { return arc.ApproximateLength(interval, 3, length); }},
        {"IwCurve::CalculateBoundingBox", [&] { return arc.CalculateBoundingBox(interval, box); }},
        {"IwCurve::Tessellate",
         [&] { return arc.Tessellate(interval, 0, 10, 0, nullptr, points); }},
        {"IwCurve::DropPoint",
         [&] { return arc.DropPoint(interval, IwVector3d(), 0.1, found, t, length); }},
        {"IwCurve::GlobalPointSolve",
         [&] {
             return arc.GlobalPointSolve(interval, IW_SO_PERPENDICULAR_FEET, IwVector3d(), 0.1,
                                         IW_SR_ALL, solutions);
         }},
        {"IwCurve::CalculateContinuities", [&] { return arc.CalculateContinuities(continuity); }},
        // Evaluation fails the operations built on it.
        {"IwCurve::Evaluate", [&] { return arc.ApproximateLength(interval, 3, length); }},
    };
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        // The failure is set for the first call alone. The second call must succeed, which shows
        // that the failure was used up and left nothing behind in the curve.
        nmtlib::FailCall(name, 1, 2331);
        EXPECT_EQ(call(), 2331);
        EXPECT_EQ(call(), IW_SUCCESS);
    }
}

} // namespace

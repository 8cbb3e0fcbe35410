/*
 * Checks the kernel's crossings of lines, circles, segments, rays and arcs, common tangents, and a
 * few point constructions. The routines write into an array supplied by the caller and return a
 * short code, which is not simply a number of points: 3, for instance, marks a touch or certain
 * single crossings. Callers depend on the order of the points too, so the tables fix both.
 * ExpectPoints compares a code and its points in one step, and most tables feed it through a
 * parameterised test.
 */
#include "geo_constants.h"
#include "intersection_kernel.h"
#include "kernel_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Height of the crossing of two unit circles whose centres lie 1 apart, and the sine of 60
// degrees.
const double kRoot3Half = std::sqrt(3.0) / 2;
const double kRoot2Half = std::sqrt(2.0) / 2;

struct Expected {
    // The code returned, compared as it stands. It can differ from the length of the list: a touch
    // may be 3 with one point, and an inner touch is 1 with the same point in both slots.
    short count;
    std::vector<G_POINT> points; // the points the count covers, in the routine's order
};

// The routine call in the first argument has finished before this body runs, so out is already
// filled. A wrong count ends the helper before it reads slots that may not have been written.
// Slots beyond the expected list are not checked.
void ExpectPoints(short count, const G_POINT* out, const Expected& e, double tol = 1e-9) {
    ASSERT_EQ(count, e.count);
    for (size_t i = 0; i < e.points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(out[i], e.points[i].x, e.points[i].y, tol);
    }
}

// ------------------------------------------------------------------ circles and lines

struct CirclesCase {
    const char* name;
    CIRCLE c0;
    CIRCLE c1;
    Expected expected;
};

// GoogleTest calls this to print a parameter, so a failure shows the name of the case instead of
// raw bytes.
void PrintTo(const CirclesCase& c, std::ostream* os) {
    *os << c.name;
}

// KernelTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class IntersectCirclesTable : public KernelTest,
                              public ::testing::WithParamInterface<CirclesCase> {};

TEST_P(IntersectCirclesTable, WritesCandidatesInOrder) {
    const CirclesCase& c = GetParam();
    G_POINT out[2];
    ExpectPoints(IntersectCircles(c.c0, c.c1, out), out, c.expected);
}

// For level unit circles 1 apart the crossings lie at x = 0.5 and y = √(1 - 0.25), above and
// below. In the case just apart the middle is 2.005 / 2 = 1.0025, and 1 - 1.0025² is about -0.005,
// so a root taken without care would be undefined. An inner touch gives 1 when the second circle
// is the smaller and 2 when it is the larger, with equal points in both.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectCirclesTable,
    ::testing::Values(CirclesCase{"second touches the first from inside",
                                  {{0, 0}, 2},
                                  {{1, 0}, 1},
                                  {1, {{2, 0}, {2, 0}}}},
                      // The same pair the other way round goes through the two-point case.
                      CirclesCase{"first touches the second from inside",
                                  {{1, 0}, 1},
                                  {{0, 0}, 2},
                                  {2, {{2, 0}, {2, 0}}}},
                      CirclesCase{"level centres: upper point first",
                                  {{0, 0}, 1},
                                  {{1, 0}, 1},
                                  {2, {{0.5, kRoot3Half}, {0.5, -kRoot3Half}}}},
                      CirclesCase{"stacked centres: larger x first",
                                  {{0, 0}, 1},
                                  {{0, 1}, 1},
                                  {2, {{kRoot3Half, 0.5}, {-kRoot3Half, 0.5}}}},
                      CirclesCase{
                          "diagonal centres", {{0, 0}, 1}, {{1, 1}, 1}, {2, {{1, 0}, {0, 1}}}},
                      // Touching from outside within GeoSnap: the square root is taken as 0.
                      CirclesCase{"touching from outside, just apart",
                                  {{0, 0}, 1},
                                  {{2.005, 0}, 1},
                                  {2, {{1.0025, 0}, {1.0025, 0}}}},
                      CirclesCase{"apart", {{0, 0}, 1}, {{3, 0}, 1}, {0, {}}},
                      CirclesCase{"one inside the other", {{0, 0}, 3}, {{0.5, 0}, 1}, {0, {}}},
                      CirclesCase{"concentric and equal", {{1, 1}, 1}, {{1, 1}, 1}, {0, {}}},
                      // Centres closer than GeoSnap still touch from inside where the radii say so.
                      CirclesCase{"nearly concentric, touching inside",
                                  {{0, 0}, 1},
                                  {{0.005, 0}, 0.995},
                                  {1, {{1, 0}, {1, 0}}}}));

TEST_F(KernelTest, TouchingFromOutsideNeverGivesAnUndefinedPoint) {
    G_POINT out[2];
    // The circles miss each other by 1e-9, which leaves a slightly negative number under the root;
    // the answer must still be two real points.
    ASSERT_EQ(IntersectCircles({{0, 0}, 1}, {{2.0 + 1e-9, 0}, 1}, out), 2);
    EXPECT_FALSE(std::isnan(out[0].y));
    ExpectPoint(out[0], 1, 0, 1e-6);
}

// Holds no circle, because the test applies each line to the unit circle about the origin.
struct LineCircleCase {
    const char* name;
    LINE l;
    Expected expected;
};

void PrintTo(const LineCircleCase& c, std::ostream* os) {
    *os << c.name;
}

class IntersectLineCircleTable : public KernelTest,
                                 public ::testing::WithParamInterface<LineCircleCase> {};

TEST_P(IntersectLineCircleTable, UnitCircle) {
    const LineCircleCase& c = GetParam();
    G_POINT out[2];
    ExpectPoints(IntersectLineCircle(CIRCLE{{0, 0}, 1}, c.l, out), out, c.expected);
}

// The order depends on the direction of the line: upper point first when vertical, left first when
// level, larger x first when sloped. The level tangent at -1.005 misses the circle by 0.005 and
// still counts, with its point on the line rather than on the circle. The line y = x + √2 lies √2
// / √2 = 1 from the centre, so it touches at the foot of the perpendicular.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectLineCircleTable,
    ::testing::Values(
        LineCircleCase{"vertical tangent", {kVerticalSlope, 1}, {1, {{1, 0}}}},
        LineCircleCase{"vertical: upper first",
                       {kVerticalSlope, 0.5},
                       {2, {{0.5, kRoot3Half}, {0.5, -kRoot3Half}}}},
        LineCircleCase{"vertical beside", {kVerticalSlope, 1.5}, {0, {}}},
        // A slope below GeoDif is taken as level: the left crossing comes first.
        LineCircleCase{"nearly level", {0.0005, 0.5}, {2, {{-kRoot3Half, 0.5}, {kRoot3Half, 0.5}}}},
        LineCircleCase{"level tangent", {0, -1.005}, {1, {{0, -1.005}}}},
        LineCircleCase{"level beside", {0, 1.5}, {0, {}}},
        LineCircleCase{"sloped: larger x first",
                       {1, 0},
                       {2, {{kRoot2Half, kRoot2Half}, {-kRoot2Half, -kRoot2Half}}}},
        LineCircleCase{
            "sloped tangent: the foot", {1, std::sqrt(2.0)}, {1, {{-kRoot2Half, kRoot2Half}}}},
        LineCircleCase{"sloped beside", {1, 2}, {0, {}}}));

TEST_F(KernelTest, LineCircleAwayFromTheOrigin) {
    G_POINT out[2];
    // y = 4x/3 through the circle of radius 5 about (3, 4): crossings (6, 8) and (0, 0).
    ExpectPoints(IntersectLineCircle(CIRCLE{{3, 4}, 5}, LINE{4.0 / 3, 0}, out), out,
                 {2, {{6, 8}, {0, 0}}});
}

TEST_F(KernelTest, TangentPointsFromAPoint) {
    G_POINT out[2];
    const CIRCLE unit{{0, 0}, 1};
    // From distance 2 the cosine of the angle at the centre is 1 / 2, so the touching points lie
    // 60 degrees to either side, at x = 0.5.
    ExpectPoints(TangentPoints(unit, G_POINT{2, 0}, out), out,
                 {2, {{0.5, -kRoot3Half}, {0.5, kRoot3Half}}});
    // A point 0.005 outside counts as lying on the circle and is itself returned as the only
    // touching point; a point inside has none.
    ExpectPoints(TangentPoints(unit, G_POINT{0, -1.005}, out), out, {1, {{0, -1.005}}});
    EXPECT_EQ(TangentPoints(unit, G_POINT{0.5, 0}, out), 0);
    // Seen from above the left touching point is the clockwise one.
    ExpectPoints(TangentPoints(CIRCLE{{1, 1}, 1}, G_POINT{1, 3}, out), out,
                 {2, {{1 + kRoot3Half, 1.5}, {1 - kRoot3Half, 1.5}}});
}

// ------------------------------------------------------------------ common tangents

// Each pair (p on c1, q on c2) lies on a line that is perpendicular to both radii.
void ExpectTangentPair(const CIRCLE& c1, const CIRCLE& c2, const G_POINT& p, const G_POINT& q) {
    EXPECT_NEAR(std::hypot(p.x - c1.center.x, p.y - c1.center.y), c1.radius, 1e-9);
    EXPECT_NEAR(std::hypot(q.x - c2.center.x, q.y - c2.center.y), c2.radius, 1e-9);
    // The dot products below are zero when the line from p to q is square to both radii. If p and
    // q coincided they would be zero for any circles, so a lone touching point must not be passed
    // as a pair.
    double tx = q.x - p.x;
    double ty = q.y - p.y;
    EXPECT_NEAR((p.x - c1.center.x) * tx + (p.y - c1.center.y) * ty, 0, 1e-9);
    EXPECT_NEAR((q.x - c2.center.x) * tx + (q.y - c2.center.y) * ty, 0, 1e-9);
}

TEST_F(KernelTest, CommonTangentsOfEqualCirclesApart) {
    const CIRCLE c1{{0, 0}, 1};
    const CIRCLE c2{{4, 0}, 1};
    // Room for four tangents with two points each, the largest result: the outer tangents fill
    // slots 0 to 3 and the inner ones slots 4 to 7.
    G_POINT out[8];
    ASSERT_EQ(CommonTangents(c1, c2, out), 8);
    ExpectPoint(out[0], 0, 1);
    ExpectPoint(out[1], 4, 1);
    ExpectPoint(out[2], 0, -1);
    ExpectPoint(out[3], 4, -1);
    // The inner tangents cross at the midpoint, first the one touching c1 at -60 degrees.
    ExpectPoint(out[4], 0.5, -kRoot3Half);
    ExpectPoint(out[5], 3.5, kRoot3Half);
    ExpectPoint(out[6], 0.5, kRoot3Half);
    ExpectPoint(out[7], 3.5, -kRoot3Half);
}

struct TangentsCase {
    const char* name;
    CIRCLE c1;
    CIRCLE c2;
    // The code expected from CommonTangents, which describes the arrangement: 8 apart, 5 touching
    // outside, 4 overlapping, 1 touching inside, 0 for no tangent.
    char config;
};

void PrintTo(const TangentsCase& c, std::ostream* os) {
    *os << c.name;
}

class CommonTangentsTable : public KernelTest,
                            public ::testing::WithParamInterface<TangentsCase> {};

// Whatever the arrangement, every pair written is a common tangent, first on c1, then on c2.
TEST_P(CommonTangentsTable, PairsTouchBothCircles) {
    const TangentsCase& c = GetParam();
    G_POINT out[8];
    ASSERT_EQ(CommonTangents(c.c1, c.c2, out), c.config);
    // For circles touching outside slot 0 holds the touching point, so the two outer pairs start
    // at slot 1 and end at slot 4.
    int first_pair = c.config == 5 ? 1 : 0;
    // Codes 1 and 0 bring no pairs, so for them the code alone is checked.
    int pairs = c.config == 8 ? 4 : c.config == 4 || c.config == 5 ? 2 : 0;
    for (int i = 0; i < pairs; ++i) {
        SCOPED_TRACE(i);
        ExpectTangentPair(c.c1, c.c2, out[first_pair + 2 * i], out[first_pair + 2 * i + 1]);
    }
}

// The arrangement follows from the centre distance d and the radii. In the first case d = √26,
// about 5.1, which is more than 2 + 1. The overlapping pair has d = 2, between 1.5 - 1 and 1.5 +
// 1. The touching cases have d = 3 = 1 + 2 and d = 1 = 2 - 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonTangentsTable,
    ::testing::Values(TangentsCase{"apart, first bigger", {{0, 0}, 2}, {{5, 1}, 1}, 8},
                      TangentsCase{"apart, second bigger", {{0, 0}, 1}, {{-3, 4}, 2}, 8},
                      TangentsCase{"overlapping", {{0, 0}, 1.5}, {{2, 0}, 1}, 4},
                      TangentsCase{"overlapping, second bigger", {{0, 0}, 1}, {{1, 1}, 2}, 4},
                      TangentsCase{"touching outside", {{0, 0}, 1}, {{0, 3}, 2}, 5},
                      TangentsCase{"touching inside", {{0, 0}, 2}, {{1, 0}, 1}, 1},
                      TangentsCase{"one inside the other", {{0, 0}, 3}, {{0.5, 0}, 1}, 0},
                      TangentsCase{"concentric", {{1, 1}, 1}, {{1, 1}, 1}, 0}));

TEST_F(KernelTest, CommonTangentsPutTheTouchingPointFirst) {
    G_POINT out[8];
    ASSERT_EQ(CommonTangents(CIRCLE{{0, 0}, 1}, CIRCLE{{3, 0}, 2}, out), 5);
    ExpectPoint(out[0], 1, 0);
    // The smaller circle comes first here and the code is still 1, unlike IntersectCircles, whose
    // code for an inner touch depends on the order.
    ASSERT_EQ(CommonTangents(CIRCLE{{1, 0}, 1}, CIRCLE{{0, 0}, 2}, out), 1);
    ExpectPoint(out[0], 2, 0);
}

TEST_F(KernelTest, RadicalAxisPoint) {
    G_POINT out;
    // The routine fills out and also returns the point, so the call can stand directly inside the
    // check. Equal radii put the point halfway between the centres.
    ExpectPoint(RadicalAxisPoint(out, CIRCLE{{0, 0}, 1}, CIRCLE{{1, 0}, 1}), 0.5, 0);
    // ((4 - 1) / 4 + 4) / 2 along the line of centres.
    ExpectPoint(RadicalAxisPoint(out, CIRCLE{{1, 1}, 2}, CIRCLE{{1, 5}, 1}), 1, 1 + 2.375);
    // Centres 0.005 apart count as one. The formula would divide 3 by 0.005 and land about 300
    // away, so the first centre is the answer instead.
    ExpectPoint(RadicalAxisPoint(out, CIRCLE{{2, 3}, 2}, CIRCLE{{2, 3.005}, 1}), 2, 3);
}

// ------------------------------------------------------------------ segments

TEST_F(KernelTest, SegmentsCrossInside) {
    G_POINT out;
    EXPECT_EQ(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
    ExpectPoint(out, 1, 1);
    // The lines would meet at (1, 1), but the first segment stops at (0.5, 0.5). The pair after it
    // is parallel.
    EXPECT_EQ(IntersectSegments({0, 0}, {0.5, 0.5}, {0, 2}, {2, 0}, out), 0);
    EXPECT_EQ(IntersectSegments({0, 0}, {2, 0}, {0, 1}, {2, 1}, out), 0);
}

TEST_F(KernelTest, SegmentsFollowTheEndPointRule) {
    G_POINT out{9, 9};
    EXPECT_EQ(IntersectSegments({0, 0}, {1, 1}, {1, 1}, {2, 0}, out), 1);
    ExpectPoint(out, 1, 1);
    // An end on the other segment's inside: t or u is 0.
    EXPECT_EQ(IntersectSegments({0, 0}, {2, 0}, {1, 0}, {1, 1}, out), 1);
    ExpectPoint(out, 1, 0);

    // Makes ends stop counting for the remaining calls of this test.
    GeoInclusiveEnds() = 0;
    // Clears the earlier result, because the next check shows that the point is written even
    // though the answer is 0. A caller must go by the return value, not by a changed point.
    out = G_POINT{9, 9};
    EXPECT_EQ(IntersectSegments({0, 0}, {1, 1}, {1, 1}, {2, 0}, out), 0);
    ExpectPoint(out, 1, 1);
    EXPECT_EQ(IntersectSegments({0, 0}, {2, 0}, {1, 0}, {1, 1}, out), 0);
    // A crossing inside both segments does not depend on the setting.
    EXPECT_EQ(IntersectSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
}

// ------------------------------------------------------------------ bounded crossings

const CIRCLE kUnit{{0, 0}, 1};

TEST_F(KernelTest, SegmentCircleKeepsCrossingsWithinTheSegment) {
    G_POINT out[2];
    // The line meets the circle at x = -1 and x = 1, and the segment from the centre reaches only
    // the second; it is written to slot 0.
    ExpectPoints(IntersectSegmentCircle({0, 0}, {2, 0}, kUnit, out), out, {1, {{1, 0}}});
    ExpectPoints(IntersectSegmentCircle({-2, 0}, {2, 0}, kUnit, out), out, {2, {{-1, 0}, {1, 0}}});
    ExpectPoints(IntersectSegmentCircle({-1, 1}, {1, 1}, kUnit, out), out, {3, {{0, 1}}});
    // The line y = 1 touches the circle at (0, 1), outside this segment, so the touch is dropped.
    EXPECT_EQ(IntersectSegmentCircle({2, 1}, {3, 1}, kUnit, out), 0);
    // A segment only 0.001 long gives nothing, although it starts on the circle.
    EXPECT_EQ(IntersectSegmentCircle({1, 0}, {1.001, 0}, kUnit, out), 0);
}

struct RayCase {
    const char* name;
    G_POINT origin;
    // Angle of the ray in radians, measured anticlockwise from the x axis; it need not lie within
    // one turn.
    double direction;
    Expected expected;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayCircleTable : public KernelTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCircleTable, KeepsCrossingsAheadOfTheOrigin) {
    const RayCase& c = GetParam();
    G_POINT out[2];
    ExpectPoints(IntersectRayCircle(c.origin, c.direction, kUnit, out), out, c.expected);
}

// Points keep the order of the line routine, not the order along the ray: the upward ray lists the
// upper crossing first although it reaches the lower one earlier. The code tells which crossing is
// left. From the centre along 45 degrees the first one, with the larger x, lies ahead and gives 3;
// backwards the second is left and gives 1. A touch gives 3 as well, so 3 alone does not prove a
// touch. A ray that starts on the circle does not count its own origin.
INSTANTIATE_TEST_SUITE_P(
    Table, RayCircleTable,
    ::testing::Values(
        // Rays along 0 and pi are judged by their direction, not by the sign of the angle.
        RayCase{"along 0 through", {-2, 0}, 0, {2, {{-1, 0}, {1, 0}}}},
        RayCase{"along 0 from the centre: second alone", {0, 0}, 0, {1, {{1, 0}}}},
        RayCase{"along 0 beyond", {2, 0}, 0, {0, {}}},
        RayCase{"along pi through", {2, 0}, std::numbers::pi, {2, {{-1, 0}, {1, 0}}}},
        RayCase{"upwards",
                {0.5, -2},
                std::numbers::pi / 2,
                {2, {{0.5, kRoot3Half}, {0.5, -kRoot3Half}}}},
        RayCase{"tangent", {-2, 1}, 0, {3, {{0, 1}}}},
        RayCase{"from the centre: first alone",
                {0, 0},
                std::numbers::pi / 4,
                {3, {{kRoot2Half, kRoot2Half}}}},
        RayCase{"from the centre backwards",
                {0, 0},
                -3 * std::numbers::pi / 4,
                {1, {{-kRoot2Half, -kRoot2Half}}}},
        // An unwrapped direction: the crossing ahead is kept, the one behind is not.
        RayCase{"unwrapped direction",
                {0, 0},
                std::numbers::pi / 4 + 2 * std::numbers::pi,
                {3, {{kRoot2Half, kRoot2Half}}}},
        RayCase{"origin on the circle", {1, 0}, std::numbers::pi, {3, {{-1, 0}}}}));

// Runs anticlockwise from (1, 0) over the top to (-1, 0).
const ARC kUpperHalf{{{0, 0}, 1}, 0, std::numbers::pi};

TEST_F(KernelTest, SegmentArcKeepsCrossingsInTheRange) {
    G_POINT out[2];
    ExpectPoints(IntersectSegmentArc(kUpperHalf, {-2, 0.5}, {2, 0.5}, out), out,
                 {2, {{-kRoot3Half, 0.5}, {kRoot3Half, 0.5}}});
    // The line crosses the circle twice at y = -0.5, but both points lie below the arc.
    EXPECT_EQ(IntersectSegmentArc(kUpperHalf, {-2, -0.5}, {2, -0.5}, out), 0);
    ExpectPoints(IntersectSegmentArc(kUpperHalf, {-1, 1}, {1, 1}, out), out, {3, {{0, 1}}});
    // One end inside the circle: a single crossing, not a touching point.
    ExpectPoints(IntersectSegmentArc(kUpperHalf, {0, 0}, {0, 2}, out), out, {1, {{0, 1}}});
    // The full circle is crossed at (0, -1) and (0, 1), and the arc holds only the upper point.
    ExpectPoints(IntersectSegmentArc(kUpperHalf, {0, -2}, {0, 2}, out), out, {1, {{0, 1}}});
    EXPECT_EQ(IntersectSegmentArc(kUpperHalf, {0, 0}, {0, 0.005}, out), 0);
}

TEST_F(KernelTest, RayArcKeepsCrossingsAheadAndInTheRange) {
    G_POINT out[2];
    // The line meets the arc once (its other crossing is outside the range): kept, that is 3.
    ExpectPoints(IntersectRayArc({0, -2}, std::numbers::pi / 2, kUpperHalf, out), out,
                 {3, {{0, 1}}});
    ExpectPoints(IntersectRayArc({-2, 1}, 0, kUpperHalf, out), out, {3, {{0, 1}}});
    // The ray starts above the arc and heads away, so the crossing behind it is dropped.
    EXPECT_EQ(IntersectRayArc({0, 2}, std::numbers::pi / 2, kUpperHalf, out), 0);
    // The right crossing comes first here, whereas the segment routine lists the left one first
    // for the same line.
    ExpectPoints(IntersectRayArc({-2, 0.5}, 0, kUpperHalf, out), out,
                 {2, {{kRoot3Half, 0.5}, {-kRoot3Half, 0.5}}});
    // The line meets the arc twice and one crossing lies ahead, which gives 1; the code 3 above
    // belongs to a line that meets the arc a single time.
    ExpectPoints(IntersectRayArc({0, 0.5}, 0, kUpperHalf, out), out, {1, {{kRoot3Half, 0.5}}});
}

TEST_F(KernelTest, ArcCircleAndArcs) {
    G_POINT out[2];
    const CIRCLE right{{1, 0}, 1};
    // The circles cross at (0.5, 0.866) and (0.5, -0.866), and the upper half keeps the first. The
    // full turn after it keeps both.
    ExpectPoints(IntersectArcCircle(kUpperHalf, right, out), out, {1, {{0.5, kRoot3Half}}});
    ExpectPoints(
        IntersectArcCircle(ARC{{{0, 0}, 1}, -std::numbers::pi, std::numbers::pi}, right, out), out,
        {2, {{0.5, kRoot3Half}, {0.5, -kRoot3Half}}});
    EXPECT_EQ(IntersectArcCircle(ARC{{{0, 0}, 1}, std::numbers::pi, 3 * std::numbers::pi / 2},
                                 right, out),
              0);

    // The end angle is smaller than the start, so the arc passes through angle pi and covers the
    // left side. Seen from (1, 0) the upper crossing lies at 120 degrees, inside this arc and
    // outside right_half.
    const ARC left_half{{{1, 0}, 1}, std::numbers::pi / 2, -std::numbers::pi / 2};
    const ARC right_half{{{1, 0}, 1}, -std::numbers::pi / 2, std::numbers::pi / 2};
    ExpectPoints(IntersectArcs(kUpperHalf, left_half, out), out, {1, {{0.5, kRoot3Half}}});
    EXPECT_EQ(IntersectArcs(kUpperHalf, right_half, out), 0);
    // Touching arcs write the touching point once.
    ExpectPoints(IntersectArcs(ARC{{{0, 0}, 2}, -1, 1}, ARC{{{1, 0}, 1}, -1, 1}, out), out,
                 {1, {{2, 0}}});
}

// ------------------------------------------------------------------ point constructions

TEST_F(KernelTest, CircumcentreAndItsFallbacks) {
    G_POINT out;
    // For a right angle the centre is the middle of the longest side, here from (2, 0) to (0, 2).
    ExpectPoint(Circumcentre(out, {0, 0}, {2, 0}, {0, 2}), 1, 1);
    ExpectPoint(Circumcentre(out, {3, 1}, {-1, 1}, {1, 3}), 1, 1);
    // Collinear points: the centre of their bounding box.
    ExpectPoint(Circumcentre(out, {0, 0}, {2, 0}, {4, 0}), 2, 0);
    // The points are not in order along their line. The box from 0 to 4 gives 2, while their
    // average would be 5 / 3.
    ExpectPoint(Circumcentre(out, {4, 4}, {0, 0}, {1, 1}), 2, 2);
    // Coinciding points: the midpoint of the other two.
    ExpectPoint(Circumcentre(out, {0, 0}, {0.001, 0}, {2, 2}), 1.0005, 1);
    // Here the first and third points coincide, so the pair that counts is found wherever it
    // stands in the arguments.
    ExpectPoint(Circumcentre(out, {0, 0}, {2, 2}, {0, 0.001}), 1, 1);
}

TEST_F(KernelTest, LineOffsetPointMeasuresAlongTheFirstLine) {
    const LINE rising{1, 0};
    const LINE falling{-1, 4};
    G_POINT out;
    // Level measuring line below the crossing (2, 2): the point of y = x two units left of the
    // falling line, on the measuring line's side.
    ExpectPoint(LineOffsetPoint(out, LINE{0, 0}, rising, falling, 2), 1, 1);
    // The measuring line now lies above the crossing, so the point moves to the upper side: at y =
    // 3 the lines stand at x = 3 and x = 1, which is 2 apart.
    ExpectPoint(LineOffsetPoint(out, LINE{0, 5}, rising, falling, 2), 3, 3);
    // Vertical measuring line left of the crossing: measured up and down.
    ExpectPoint(LineOffsetPoint(out, LINE{kVerticalSlope, 0}, rising, falling, 2), 1, 1);
    // A vertical second line: its own case, scaled by the third line's slope.
    ExpectPoint(LineOffsetPoint(out, LINE{0, 0}, LINE{kVerticalSlope, 2}, falling, 2), 2,
                2 - std::sqrt(2.0));
    // The same line twice has no single crossing to measure from, and the expected answer is the
    // origin.
    ExpectPoint(LineOffsetPoint(out, LINE{0, 0}, rising, rising, 2), 0, 0);
}

} // namespace

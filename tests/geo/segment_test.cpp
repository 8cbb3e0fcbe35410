/*
 * Checks a segment on its own: how it is built, copied and compared, the points along it, hit
 * tests, nearest points and the transforms that change it in place. The vertical and horizontal
 * flags are stored with the ends and judged by GeoSnap when the ends are set, so tests that change
 * the ends check both together. GeoSnap and GeoError are shared by the whole library; the fixture
 * puts them back after each test so that one test cannot affect the next.
 */
#include "shape_expect.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Adds to the base fixture, which clears GeoError, the restoring of GeoSnap, since a test here
// lowers it.
class Segment : public GeoShapeTest {
protected:
    void TearDown() override {
        // The cast matters: the library's start value is 0.01 in single precision, about
        // 0.00999999978, and a plain 0.01 would be a slightly different tolerance.
        GeoSnap() = static_cast<double>(0.01f);
        GeoShapeTest::TearDown();
    }
};

struct FlagCase {
    G_POINT p;
    G_POINT q;
    int vertical;
    int horizontal;
};

// A flag is 1 when the ends differ by less than GeoSnap on the other axis: an x difference of
// 0.005 makes a segment vertical, while 0.02 does not.
class SegmentFlags : public Segment, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SegmentFlags, DescribeTheEndsWithinGeoSnap) {
    const FlagCase& c = GetParam();
    segment s(g_point(c.p), g_point(c.q));
    ExpectEnds(s, c.p.x, c.p.y, c.q.x, c.q.y);
    ExpectFlags(s, c.vertical, c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(Segment, SegmentFlags,
                         ::testing::Values(FlagCase{{0, 0}, {0.005, 5}, 1, 0},
                                           FlagCase{{0, 0}, {5, -0.005}, 0, 1},
                                           FlagCase{{0, 0}, {3, 4}, 0, 0},
                                           FlagCase{{1, 1}, {1.02, 1}, 0, 1}));

TEST_F(Segment, CoincidingEndsAreAnErrorButTheSegmentIsBuilt) {
    // The default segment has both ends at the origin and both flags set, but unlike the two-point
    // constructor below it reports no error.
    segment zero;
    ExpectEnds(zero, 0, 0, 0, 0);
    ExpectFlags(zero, 1, 1);
    EXPECT_EQ(GeoError(), 0);

    // Both coordinates differ by 0.005, less than GeoSnap, so the ends count as one point. The
    // error is only a report: the ends are kept as given and not merged.
    segment s(g_point(2, 3), g_point(2.005, 3.005));
    EXPECT_EQ(GeoError(), 1);
    ExpectEnds(s, 2, 3, 2.005, 3.005);
    ExpectFlags(s, 1, 1);
}

// The copy takes the flags as they are; with a finer GeoSnap a fresh computation would differ.
TEST_F(Segment, CopiesTakeTheFlagsWithThePoints) {
    segment s(g_point(0, 0), g_point(0.005, 5));
    // At 0.001 the x difference of 0.005 would no longer count as vertical, so a flag of 1 in the
    // copies can only have come from the source.
    GeoSnap() = 0.001;
    segment copy(s);
    ExpectFlags(copy, 1, 0);
    segment assigned;
    assigned = s;
    ExpectEnds(assigned, 0, 0, 0.005, 5);
    ExpectFlags(assigned, 1, 0);
}

TEST_F(Segment, MoveSetsBothEndsAndTheFlags) {
    segment s(g_point(0, 0), g_point(0, 5));
    g_point p(0, 0);
    g_point q(5, 0);
    // The call returns the segment itself, and the flags must follow the new ends: vertical
    // before, horizontal after.
    EXPECT_EQ(s.move(p, q), &s);
    ExpectEnds(s, 0, 0, 5, 0);
    ExpectFlags(s, 0, 1);
}

TEST_F(Segment, ChordOfAnArc) {
    g_point c(1, 1);
    g_point p(3, 1);
    g_point q(1, 3);
    // Centre (1, 1) and radius 2, from angle 0 to a quarter turn; the chord runs from the arc's
    // start to its end.
    arc quarter(c, p, q);
    segment chord(quarter);
    ExpectEnds(chord, 3, 1, 1, 3);
    ExpectFlags(chord, 0, 0);
}

TEST_F(Segment, PointsAlongTheSegment) {
    segment s(g_point(1, 2), g_point(5, 10));
    g_point a = s.start();
    g_point b = s.end();
    EXPECT_EQ(a.x(), 1);
    EXPECT_EQ(b.y(), 10);
    // The parameter is the fraction of the way from start to end: x = 1 + 0.25 * 4 = 2 and y = 2 +
    // 0.25 * 8 = 4.
    g_point quarter = s(0.25);
    EXPECT_DOUBLE_EQ(quarter.x(), 2);
    EXPECT_DOUBLE_EQ(quarter.y(), 4);
    // The parameter is not clamped.
    g_point beyond = s(1.5);
    EXPECT_DOUBLE_EQ(beyond.x(), 7);
    EXPECT_DOUBLE_EQ(beyond.y(), 14);
    // Both calls give the midpoint, (3, 6); one coordinate of each is checked.
    g_point mid = s.middle();
    g_point centre = s.center();
    EXPECT_DOUBLE_EQ(mid.x(), 3);
    EXPECT_DOUBLE_EQ(centre.y(), 6);
    EXPECT_DOUBLE_EQ(s.length(), std::sqrt(80.0));
}

TEST_F(Segment, EqualityComparesStartWithStartAndEndWithEnd) {
    segment s(g_point(0, 0), g_point(1, 1));
    // Each end may be off by less than GeoSnap per coordinate: 0.005 passes here, while the 0.02
    // in apart does not. Swapping the ends makes a different segment, even though it covers the
    // same points.
    segment near(g_point(0.005, 0), g_point(1, 0.995));
    segment reversed(g_point(1, 1), g_point(0, 0));
    segment apart(g_point(0, 0), g_point(1, 1.02));
    EXPECT_TRUE(s == near);
    EXPECT_FALSE(s != near);
    EXPECT_FALSE(s == reversed);
    EXPECT_TRUE(s != reversed);
    EXPECT_FALSE(s == apart);
    EXPECT_TRUE(s != apart);
}

TEST_F(Segment, PointLiesOnTheSegment) {
    segment s(g_point(0, 0), g_point(10, 0));
    // Being near the line is not enough: 0.005 beside the segment counts as on it, but (11, 0),
    // exactly on the line and past the end, does not.
    g_point inside(4, 0.005);
    g_point off(4, 0.5);
    g_point beyond(11, 0);
    EXPECT_TRUE(s == inside);
    EXPECT_FALSE(s == off);
    EXPECT_FALSE(s == beyond);
}

struct HitCase {
    const char* name;
    G_POINT a;
    G_POINT b;
    G_POINT p;
    float tol;
    bool hit;
};

// The tolerance is the full width of the band around the segment, so 0.5 reaches 0.25 to each
// side: a point 0.2 away is hit, one 0.3 away is not.
class SegmentHit : public Segment, public ::testing::WithParamInterface<HitCase> {};

TEST_P(SegmentHit, WithinHalfTheToleranceOfTheSegment) {
    const HitCase& c = GetParam();
    segment s(g_point(c.a), g_point(c.b));
    g_point p(c.p);
    EXPECT_EQ(s.IsHit(p, c.tol) != 0, c.hit);
}

// For the slanted cases the distance is taken square to the segment: (5, 5.2) is 0.2 / sqrt(2),
// about 0.14, from the diagonal and is hit, while (5, 5.6) is about 0.42 away and is not.
INSTANTIATE_TEST_SUITE_P(
    Segment, SegmentHit,
    ::testing::Values(HitCase{"beside", {0, 0}, {10, 0}, {5, 0.2}, 0.5f, true},
                      HitCase{"tooFarBeside", {0, 0}, {10, 0}, {5, 0.3}, 0.5f, false},
                      HitCase{"pastTheEnd", {0, 0}, {10, 0}, {10.2, 0}, 0.5f, true},
                      HitCase{"tooFarPastTheEnd", {0, 0}, {10, 0}, {10.3, 0}, 0.5f, false},
                      HitCase{"besideVertical", {2, 0}, {2, 10}, {2.2, 5}, 0.5f, true},
                      HitCase{"belowVertical", {2, 0}, {2, 10}, {2, -0.3}, 0.5f, false},
                      // A tolerance of 0 takes a half-side of 1 across the segment but does not
                      // widen its range.
                      HitCase{"zeroTolAcross", {0, 0}, {10, 0}, {5, 0.9}, 0.0f, true},
                      HitCase{"zeroTolTooFar", {0, 0}, {10, 0}, {5, 1.1}, 0.0f, false},
                      HitCase{"zeroTolPastTheEnd", {0, 0}, {10, 0}, {10.1, 0}, 0.0f, false},
                      HitCase{"nearTheDiagonal", {0, 0}, {10, 10}, {5, 5.2}, 0.5f, true},
                      HitCase{"offTheDiagonal", {0, 0}, {10, 10}, {5, 5.6}, 0.5f, false},
                      HitCase{"pastTheDiagonalEnd", {0, 0}, {10, 10}, {10.3, 10.3}, 0.5f, false},
                      // Small figures: the areas are not rounded to whole numbers.
                      HitCase{"smallFigure", {0, 0}, {1, 1}, {0.9, 0.1}, 0.01f, false},
                      HitCase{"fineTolerance", {0, 0}, {4, 2}, {2, 1.2}, 1e-6f, false},
                      HitCase{"onAFineTolerance", {0, 0}, {4, 2}, {2, 1}, 1e-6f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Segment, HitReportsDistanceAndNearestPoint) {
    segment s(g_point(0, 0), g_point(10, 0));
    // No distance is negative, so a value left unwritten would show.
    double dist = -1;
    g_point nearest;
    g_point on(5, 0.2);
    EXPECT_EQ(s.IsHit(on, 0.5f, dist, nearest), 1);
    // On a hit the distance given is half the tolerance, 0.5 / 2, and not the true 0.2, and the
    // nearest point is the tested point itself. Callers must not take these for a measured
    // distance and foot.
    EXPECT_DOUBLE_EQ(dist, 0.25);
    EXPECT_EQ(nearest.x(), 5);
    EXPECT_EQ(nearest.y(), 0.2);

    g_point beside(5, 1);
    // On a miss both results are measured: the distance to the line and the foot of the
    // perpendicular.
    EXPECT_EQ(s.IsHit(beside, 0.5f, dist, nearest), 0);
    EXPECT_DOUBLE_EQ(dist, 1);
    EXPECT_DOUBLE_EQ(nearest.x(), 5);
    EXPECT_DOUBLE_EQ(nearest.y(), 0);

    // Beyond an end the distance is measured to the segment's line, and the nearest point is
    // the foot on it.
    g_point beyond(15, 1);
    EXPECT_EQ(s.IsHit(beyond, 0.5f, dist, nearest), 0);
    EXPECT_DOUBLE_EQ(dist, 1);
    EXPECT_DOUBLE_EQ(nearest.x(), 15);
    EXPECT_DOUBLE_EQ(nearest.y(), 0);

    g_point slanted(-4, 7);
    segment diagonal(g_point(0, 0), g_point(1, 1));
    EXPECT_EQ(diagonal.IsHit(slanted, 0.5f, dist, nearest), 0);
    // The distance from (-4, 7) to the line y = x is |-4 - 7| / sqrt(2). The foot has both
    // coordinates at (-4 + 7) / 2 = 1.5, which is past the segment's end at (1, 1).
    EXPECT_NEAR(dist, 11 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(nearest.x(), 1.5, 1e-9);
    EXPECT_NEAR(nearest.y(), 1.5, 1e-9);

    // A segment whose ends coincide has no line: its point is the nearest.
    segment dot(g_point(1, 1), g_point(1, 1));
    EXPECT_EQ(dot.IsHit(beyond, 0.5f, dist, nearest), 0);
    // From (15, 1) to (1, 1) is 14.
    EXPECT_DOUBLE_EQ(dist, 14);
    EXPECT_DOUBLE_EQ(nearest.x(), 1);
    EXPECT_DOUBLE_EQ(nearest.y(), 1);
}

TEST_F(Segment, ClosestPointIsClampedToTheSegment) {
    segment diagonal(g_point(0, 0), g_point(10, 10));
    G_POINT p{10, 0};
    // The foot of (10, 0) on the line y = x is (5, 5), inside the segment.
    G_POINT q = diagonal.GetClosestPoint(p);
    EXPECT_DOUBLE_EQ(q.x, 5);
    EXPECT_DOUBLE_EQ(q.y, 5);
    p = G_POINT{20, 0};
    // Here the foot falls exactly on the end, (10, 10).
    q = diagonal.GetClosestPoint(p);
    EXPECT_DOUBLE_EQ(q.x, 10);
    EXPECT_DOUBLE_EQ(q.y, 10);

    // An axis-parallel segment keeps its start's x (or y).
    segment vertical(g_point(0, 0), g_point(0.005, 5));
    p = G_POINT{3, 7};
    // The ends differ by 0.005 in x, so the segment counts as vertical: x is the start's 0 and not
    // a value in between, and y = 7 is cut back to 5.
    q = vertical.GetClosestPoint(p);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 5);
    // This one runs from high x to low x, so the limits must be put in order before x = -3 is cut
    // back to 0.
    segment horizontal(g_point(4, 1), g_point(0, 1.005));
    p = G_POINT{-3, 8};
    q = horizontal.GetClosestPoint(p);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 1);

    // Through the virtual table the base answer stays.
    geobject& base = diagonal;
    // The same point gives (5, 5) when asked of the segment directly, so the answer depends on the
    // static type: code that holds only a geobject gets (0, 0).
    G_POINT origin = base.GetClosestPoint(G_POINT{10, 0});
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

TEST_F(Segment, SumIsTheDiagonalOfTheCommonBox) {
    segment s(g_point(10, 0), g_point(0, 0));
    segment t(g_point(2, 5), g_point(3, 6));
    // The boxes 0..10 by 0..0 and 2..3 by 5..6 join to 0..10 by 0..6. The result runs from the low
    // corner to the high one, so the direction of s, which pointed towards the origin, is lost.
    s += t;
    ExpectEnds(s, 0, 0, 10, 6);
    ExpectFlags(s, 0, 0);
}

// One transform with the ends and flags it must leave. The call is wrapped in a function because
// the overloads take different arguments.
struct TransformCase {
    const char* name;
    std::function<geobject*(segment&)> apply;
    G_POINT from;
    G_POINT to;
    int vertical;
    int horizontal;
};

class SegmentTransform : public Segment, public ::testing::WithParamInterface<TransformCase> {};

// Every transform starts from (1, 0)-(3, 0), moves both ends and recomputes the flags.
TEST_P(SegmentTransform, MovesBothEnds) {
    const TransformCase& c = GetParam();
    segment s(g_point(1, 0), g_point(3, 0));
    // A transform changes the segment in place and returns it, not a new object.
    EXPECT_EQ(c.apply(s), &s);
    // The looser tolerance leaves room for rounding in the rotations and mirrorings.
    ExpectEnds(s, c.from.x, c.from.y, c.to.x, c.to.y, 1e-9);
    ExpectFlags(s, c.vertical, c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Segment, SegmentTransform,
    ::testing::Values(
        TransformCase{
            "offsetToTheRight", [](segment& s) { return s.offset(2); }, {1, -2}, {3, -2}, 0, 1},
        TransformCase{
            "scaleEachAxis", [](segment& s) { return s.scale(2, 3); }, {2, 0}, {6, 0}, 0, 1},
        TransformCase{"scale", [](segment& s) { return s.scale(-1); }, {-1, 0}, {-3, 0}, 0, 1},
        TransformCase{"moveBy", [](segment& s) { return s.move(1.0, 2.0); }, {2, 2}, {4, 2}, 0, 1},
        TransformCase{"moveOriginTo",
                      [](segment& s) {
                          // The given point becomes the new origin, so its coordinates are
                          // subtracted: (1, 0) - (1, 1) = (0, -1).
                          g_point p(1, 1);
                          return s.move(p);
                      },
                      {0, -1},
                      {2, -1},
                      0,
                      1},
        // 3 pi / 2 is wrapped to -pi / 2 first (by the library's rounded full turn).
        TransformCase{"rotateAboutCentre",
                      [](segment& s) { return s.rotate(origin, 3 * std::numbers::pi / 2); },
                      {0, -1},
                      {0, -3},
                      1,
                      0},
        TransformCase{"rotateByAngleFirst",
                      [](segment& s) { return s.rotate(std::numbers::pi / 2, origin); },
                      {0, 1},
                      {0, 3},
                      1,
                      0},
        TransformCase{"mirrorInLine",
                      [](segment& s) {
                          // Slope 1 and intercept 0 give the line y = x, which swaps x and y.
                          line diagonal(1, 0);
                          return s.mirror(diagonal);
                      },
                      {0, 1},
                      {0, 3},
                      1,
                      0},
        TransformCase{"mirrorInTwoPoints",
                      [](segment& s) {
                          // The two points span the y axis, so x changes sign.
                          g_point q(0, 1);
                          return s.mirror(origin, q);
                      },
                      {-1, 0},
                      {-3, 0},
                      0,
                      1},
        TransformCase{"mirrorInCoincidingPoints",
                      [](segment& s) {
                          // Points 0.001 apart are closer than GeoSnap and fix no line, so the
                          // segment stays as it was.
                          g_point q(0.001, 0);
                          return s.mirror(origin, q);
                      },
                      {1, 0},
                      {3, 0},
                      0,
                      1},
        TransformCase{"mirrorInPoint",
                      [](segment& s) {
                          // Each end goes to twice the centre minus itself: (3, 0) becomes (2 - 3,
                          // 2 - 0) = (-1, 2).
                          g_point c(1, 1);
                          return s.mirror(c);
                      },
                      {1, 2},
                      {-1, 2},
                      0,
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Segment, OffsetOfCoincidingEndsChangesNothing) {
    segment s;
    // Coinciding ends give no direction to move square to, so the offset must leave the ends
    // finite and in place.
    s.offset(3);
    ExpectEnds(s, 0, 0, 0, 0);
}

} // namespace

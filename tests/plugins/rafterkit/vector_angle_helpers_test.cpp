// The vector and angle helpers: direction angles by their own steps, frames,
// point tests, intersections (through the host where it answers), planes,
// areas and the seeded random range.
#include "RafterKitFixture.h"

#include "SeededRandom.h"
#include "VectorAngleHelpers.h"

#include <cmath>
#include <numbers>

namespace {

class VectorAngleHelpersTest : public RafterKitTest {};

TEST_F(VectorAngleHelpersTest, DirectionAnglesFollowTheirSteps) {
    struct Case {
        Vector3D v;
        double angle;
    };
    // A vector of no length, or nearly none, gives -90 and not 0, the same as one pointing
    // straight down. Callers cannot tell the two apart by the angle.
    const Case cases[] = {
        {{0, 0, 0}, -90},  {{0, 5, 0}, 90},      {{0, -3, 0}, -90}, {{-1, 0, 0}, 180},
        {{1, -1, 0}, -45}, {{1, 1, 0}, 45},      {{-1, 1, 0}, 135}, {{-1, -1, 0}, -135},
        {{1, 0, 0}, 0},    {{1e-14, 0, 0}, -90}, // nearly zero length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y);
        EXPECT_NEAR(VectorAngle(c.v), c.angle, 1e-9);
        EXPECT_NEAR(VectorAngle2D({c.v.x, c.v.y}), c.angle, 1e-9);
        // The z of 7 here and of -2 below must have no influence: the flat versions look at the
        // plan only.
        EXPECT_NEAR(VectorAngleFlat({c.v.x, c.v.y, 7}), c.angle, 1e-9);
        // The full-circle versions add one turn to a negative angle, so -45 becomes 315 and the
        // zero vector's -90 becomes 270.
        const double full = c.angle < 0 ? c.angle + 360 : c.angle;
        EXPECT_NEAR(VectorAngle360({c.v.x, c.v.y}), full, 1e-9);
        EXPECT_NEAR(VectorAngle360Flat({c.v.x, c.v.y, -2}), full, 1e-9);
    }
    EXPECT_NEAR(LineAngle2D({0, 0}, {1, 1}), 45, 1e-9);
    EXPECT_NEAR(LineAngle2D({0, 0}, {1, 0}), 0, 1e-9);
    // Runs the other way from the 2D version: the angle is that of the direction from the second
    // point to the first, here (-1, 1). The difference in z plays no part.
    EXPECT_NEAR(LineAngle3D({0, 0, 5}, {1, -1, 0}), 135, 1e-9);
}

TEST_F(VectorAngleHelpersTest, TurnsAndAnglesBetweenVectors) {
    // The arms lie at -135 and 135 degrees. Their plain difference of 270 is brought into the
    // range from -180 to 180, which gives -90.
    EXPECT_NEAR(TurnAngle2D({-1, -1}, {0, 0}, {-1, 1}), -90, 1e-9);
    // The second arm is 0.0001 off the straight line, about 0.0057 degrees. The sign of the turn
    // flips between this line and the next as the point passes from one side to the other.
    EXPECT_NEAR(TurnAngle2D({1, 0}, {0, 0}, {-1, 1e-4}), 180 - 0.0057295779, 1e-6);
    EXPECT_NEAR(TurnAngle2D({1, 0}, {0, 0}, {-1, -1e-4}), -180 + 0.0057295779, 1e-6);
    const double p1[2] = {2, 1}, vertex[2] = {1, 1}, p2[2] = {1, 2};
    EXPECT_NEAR(TurnAngleXY(p1, vertex, p2), 90, 1e-9);
    EXPECT_NEAR(AngleBetween2D({1, 0}, {0, 1}), 90, 1e-9);
    EXPECT_EQ(AngleBetween2D({0, 0}, {0, 1}), 0);
    // Rounding can push the cosine of parallel vectors slightly above 1, where acos has no value.
    // Near 1 a tiny error in the cosine also becomes a much larger one in the angle, hence the
    // wider tolerance.
    EXPECT_NEAR(AngleBetween2D({0.1, 0.7}, {0.3, 2.1}), 0, 1e-5) << "parallel vectors give no NaN";
    // Counted clockwise from the first vector to the second, so a quarter turn to the left reads
    // as 270.
    EXPECT_NEAR(FullAngleBetween2D({1, 0}, {0, -1}), 90, 1e-9);
    EXPECT_NEAR(FullAngleBetween2D({1, 0}, {0, 1}), 270, 1e-9);
    EXPECT_NEAR(AngleToLine({0, 0}, {10, 0}, {0, 0}, {1, 1}), 45, 1e-9);
    EXPECT_EQ(AngleToLine({0, 0}, {10, 0}, {3, 3}, {3, 3}), 0);
    EXPECT_EQ(AngleToLine({0, 0}, {10, 0}, {0, 2}, {5, 2}), 0);
}

TEST_F(VectorAngleHelpersTest, SmallFunctions) {
    // The two zeros compare equal, and only the sign bit shows which argument came back.
    EXPECT_TRUE(std::signbit(MinOf(-0.0, 0.0))) << "a tie gives a";
    EXPECT_FALSE(std::signbit(MaxOf(0.0, -0.0)));
    EXPECT_EQ(SqrtAbs(-16), 4);
    EXPECT_TRUE(NearlyEqualAbs(1, 1.05, 0.1));
    EXPECT_FALSE(NearlyEqualAbs(1, 1.1, 0.1)) << "strict";
    struct Between {
        double a, b, c;
        bool between;
    };
    // The bounds may come in either order and belong to the range. A value outside by only 1e-14
    // still counts as inside.
    for (const Between& t :
         {Between{5, 10, 0, true}, Between{10, 10, 0, true}, Between{0, 0, 10, true},
          Between{-1e-14, 0, 10, true}, Between{11, 0, 10, false}, Between{-1, 0, 10, false}}) {
        EXPECT_EQ(IsBetween(t.a, t.b, t.c), t.between) << t.a << " " << t.b << " " << t.c;
    }
    EXPECT_TRUE(RelativelyEqual(100, 101, 2));
    EXPECT_FALSE(RelativelyEqual(100, 103, 2));
    EXPECT_TRUE(RelativelyEqual(0, 0, 0));
    // The sign gives the direction of the corners: 4 * 3 / 2 = 6 counter-clockwise, and -6 with
    // two corners exchanged.
    EXPECT_EQ(TriangleArea2D({0, 0}, {4, 0}, {0, 3}), 6);
    EXPECT_EQ(TriangleArea2D({0, 0}, {0, 3}, {4, 0}), -6);
    EXPECT_EQ(LineXAtY(7, {3, 0}, {3, 10}), 3) << "vertical";
    EXPECT_EQ(LineXAtY(2, {0, 0}, {2, 4}), 1);
    EXPECT_EQ(LineXAtY(2, {5, 1}, {9, 1}), 5) << "horizontal: no single x";
    ExpectNear(PlanVector2D(90, 2), {0, 2});
    EXPECT_NEAR(PlanVector3D(180, 3).x, -3, 1e-12);
    // A quarter turn clockwise with the length kept.
    ExpectNear(Perpendicular2D({1, 2}), {2, -1});
    EXPECT_EQ(MirrorToVector3D({1, 2}).y, -2);
}

TEST_F(VectorAngleHelpersTest, RandomInRangeDrawsFromTheSeededGenerator) {
    SeedRandom(1);
    EXPECT_EQ(RandomInRange(5, 5), 5);
    // 41 is the first number after seed 1, so getting it here proves that the call before left the
    // generator alone.
    EXPECT_EQ(NextRandom(), 41) << "an empty range draws nothing";
    SeedRandom(1);
    // The bounds may be given in either order. The first draw of 41 out of 32767 gives 1 + 82 /
    // 32767, about 1.0025.
    EXPECT_DOUBLE_EQ(RandomInRange(3, 1), 1 + 41 * (1.0 / 32767) * 2);
    for (int i = 0; i < 1000; ++i) {
        // Both bounds are allowed results, since the largest draw gives the upper one exactly.
        const double r = RandomInRange(3, 1);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
    }
}

TEST_F(VectorAngleHelpersTest, LocalFramesAndProjections) {
    // The first coordinate runs along the line and the second is positive on its left. For a line
    // along +y, the point (0, 5) therefore becomes (5, 0).
    ExpectNear(LocalCoordinates2D({1, 1}, {0, 0}, {2, 0}), {1, 1});
    ExpectNear(LocalCoordinates2D({1, -1}, {0, 0}, {2, 0}), {1, -1});
    ExpectNear(LocalCoordinates2D({0, 5}, {0, 0}, {0, 10}), {5, 0});
    const Vector3D local = LocalCoordinates3D({3, 4, 0}, {0, 0, 0}, {10, 0, 0});
    EXPECT_NEAR(local.x, 3, 1e-9);
    EXPECT_NEAR(local.y, 4, 1e-9);
    ExpectNear(ProjectPointOnLine2D({1, 5}, {0, 0}, {10, 0}), {1, 0});
    ExpectNear(ProjectPointOnLine2D({4, 0}, {0, 0}, {2, 2}), {2, 2});
    const Point3D foot = ProjectPointOnLine3D({3, 4, 0}, {0, 0, 0}, {10, 0, 0});
    EXPECT_NEAR(foot.x, 3, 1e-9);
    EXPECT_NEAR(foot.y, 0, 1e-9);
    // Starts from the second point and goes the given distance towards the first.
    ExpectNear(PointTowards2D({10, 10}, {0, 0}, std::sqrt(2.0)), {1, 1});
    // The distance counts in plan and z stays that of the starting point. A distance of 2 measured
    // in space would give y of about 1.64.
    const Point3D towards = PointTowards3D({0, 10, 0}, {0, 0, 7}, 2);
    EXPECT_NEAR(towards.y, 2, 1e-9);
    EXPECT_EQ(towards.z, 7);
    struct NormalForm {
        Vector2D a, b;
        double angle, distance;
    };
    // The distance carries the sign of the coordinate the line keeps constant: y for the
    // horizontal lines, x for the vertical ones.
    for (const NormalForm& t :
         {NormalForm{{0, 5}, {10, 5}, 0, 5}, NormalForm{{0, -5}, {10, -5}, 0, -5},
          NormalForm{{-3, 0}, {-3, 10}, 90, -3}, NormalForm{{4, 0}, {4, 10}, 90, 4}}) {
        double angle = 0, distance = 0;
        LineNormalForm(t.a, t.b, angle, distance);
        EXPECT_NEAR(angle, t.angle, 1e-9);
        EXPECT_NEAR(distance, t.distance, 1e-9);
    }
}

TEST_F(VectorAngleHelpersTest, PointsOnSegmentsAndArcs) {
    struct OnSegment {
        Vector2D p;
        bool on;
    };
    // The ends belong to the segment, and a point 0.0005 beside it passes because the tolerance is
    // 0.001.
    for (const OnSegment& t :
         {OnSegment{{5, 0}, true}, OnSegment{{10, 0}, true}, OnSegment{{0, 0}, true},
          OnSegment{{11, 0}, false}, OnSegment{{5, 0.01}, false}, OnSegment{{5, 0.0005}, true}}) {
        EXPECT_EQ(PointOnSegment2D(t.p, {0, 0}, {10, 0}, 0.001), t.on) << t.p.x << "," << t.p.y;
    }
    EXPECT_TRUE(PointOnSegment3D({5, 5, 5}, {0, 0, 0}, {10, 10, 10}, 0.001));
    EXPECT_FALSE(PointOnSegment3D({5, 5, 6}, {0, 0, 0}, {10, 10, 10}, 0.001));
    EXPECT_TRUE(AnyPointBetweenOthers({10, 0}, {5, 0}, {0, 0}, 0.001));
    EXPECT_FALSE(AnyPointBetweenOthers({10, 0}, {5, 1}, {0, 0}, 0.001));

    struct OnArc {
        Vector2D p;
        double start, sweep;
        bool on;
    };
    const double c = 10 / std::sqrt(2.0);
    // Each case holds a start angle and a sweep, not an end angle. A sweep of -90 from 90 runs
    // clockwise down to 0 and so contains 45. A start of 990 is brought back to 270, where the
    // sweep reaches 360 and contains the point at 315.
    for (const OnArc& t : {
             OnArc{{0, 10}, 0, 90, true}, // the end point, though the range is strict there
             OnArc{{10, 0}, 0, 90, true},
             OnArc{{c, c}, 0, 90, true},
             OnArc{{-10, 0}, 0, 90, false},
             OnArc{{0, 11}, 0, 90, false},
             OnArc{{c, c}, 90, -90, true},
             OnArc{{0, -10}, 90, -90, false},
             OnArc{{c, -c}, 720 + 270, 90, true},
             OnArc{{c, -c}, -90, 90, true},
         }) {
        EXPECT_EQ(PointOnArc2D(t.p, {0, 0}, 10, t.start, t.sweep, 0.001), t.on)
            << t.p.x << "," << t.p.y << " " << t.start << "/" << t.sweep;
    }
    // Huge and infinite angles end without turning round and round.
    PointOnArc2D({c, c}, {0, 0}, 10, 1e300, 90, 0.001);
    EXPECT_FALSE(PointOnArc2D({c, c}, {0, 0}, 10, INFINITY, 90, 0.001));
}

TEST_F(VectorAngleHelpersTest, LinesAndSegmentsCrossThroughTheHost) {
    Vector2D at;
    EXPECT_FALSE(LinesIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}, &at));
    EXPECT_TRUE(LinesIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, &at));
    ExpectNear(at, {1, 1});
    // A caller that needs only the answer may pass null. The lines meet at (5, 5), which neither
    // pair of points reaches, so the segments below do not cross.
    EXPECT_TRUE(LinesIntersect({0, 0}, {1, 1}, {10, 0}, {9, 1}, nullptr)) << "beyond the ends";
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 1}, {10, 0}, {9, 1}, &at));
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, &at));
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 0}, {0, 0}, {2, 0}, &at)) << "collinear";
    ExpectNear(CircleCentreThrough3Points({0, 0}, {2, 0}, {0, 2}), {1, 1});
    // Collinear points: the host gives no crossing, the preset stays.
    ExpectNear(CircleCentreThrough3Points({0, 0}, {1, 0}, {2, 0}), {0, 0});
    // Comes after the other checks because they need this routine. The segments are the ones that
    // crossed above, so only the missing routine changes the answer.
    host_.Routines().Remove(212);
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}, &at)) << "no host routine";
}

TEST_F(VectorAngleHelpersTest, CirclesAndArcsIntersect) {
    Vector2D h1, h2;
    // The first result is the crossing farther along from the first point to the second, so
    // reversing the line would exchange the two.
    EXPECT_TRUE(IntersectLineCircle({-10, 0}, {10, 0}, {0, 0}, 5, h1, h2));
    ExpectNear(h1, {5, 0});
    ExpectNear(h2, {-5, 0});
    EXPECT_TRUE(IntersectLineCircle({3, -9}, {3, 9}, {0, 0}, 5, h1, h2));
    ExpectNear(h1, {3, 4});
    ExpectNear(h2, {3, -4});
    EXPECT_FALSE(IntersectLineCircle({6, -9}, {6, 9}, {0, 0}, 5, h1, h2));
    EXPECT_FALSE(IntersectLineCircle({-9, 6}, {9, 6}, {0, 0}, 5, h1, h2));
    EXPECT_TRUE(IntersectLineCircle({-9, 5}, {9, 5}, {0, 0}, 5, h1, h2)) << "tangent";
    // Looser than the other checks: at a tangent the root is taken of a value near 0, which
    // enlarges rounding errors.
    ExpectNear(h1, {0, 5}, 1e-6);

    EXPECT_FALSE(IntersectCircles({0, 0}, {0, 0}, 5, 3, 0.001, h1, h2)) << "concentric";
    EXPECT_FALSE(IntersectCircles({0, 0}, {20, 0}, 5, 5, 0.001, h1, h2));
    EXPECT_TRUE(IntersectCircles({0, 0}, {10, 0}, 5, 5, 0.001, h1, h2)) << "touching";
    ExpectNear(h1, {5, 0});
    ExpectNear(h2, {5, 0});
    // Centres 6 apart put the crossings at x = 3, and the root of 25 - 9 puts them 4 to each side.
    // Seen from the first centre towards the second, the right-hand one comes first.
    EXPECT_TRUE(IntersectCircles({0, 0}, {6, 0}, 5, 5, 0.001, h1, h2));
    ExpectNear(h1, {3, -4});
    ExpectNear(h2, {3, 4});

    // In the results z is a flag, 1 when the point lies on both shapes and 0 when not. Starting at
    // 7 shows that both flags are written.
    Vector3D a1{0, 0, 7}, a2{0, 0, 7};
    IntersectSegmentArc({0, 0}, {10, 0}, {0, 0}, 5, 0, 90, a1, a2);
    // The point at x = -5 is still returned with its coordinates although it fails the test, so
    // callers must look at z before using a result.
    EXPECT_EQ(std::tuple(a1.x, a1.z, a2.x, a2.z), std::tuple(5.0, 1.0, -5.0, 0.0));
    IntersectLineArc({0, 0}, {10, 0}, {0, 0}, 5, 90, 180, a1, a2);
    EXPECT_EQ(std::tuple(a1.z, a2.z), std::tuple(0.0, 1.0));
    IntersectSegmentArc({0, 0}, {10, 0}, {0, 0}, 5, 90, 180, a1, a2);
    EXPECT_EQ(a2.z, 0.0) << "on the arc but off the segment";
    a1.z = a2.z = 7;
    IntersectLineArc({6, -9}, {6, 9}, {0, 0}, 5, 0, 360, a1, a2);
    EXPECT_EQ(std::tuple(a1.z, a2.z), std::tuple(0.0, 0.0)) << "flags start at 0";
    // The point (3, 4) is at about 53 degrees from the first centre and 127 from the second,
    // inside both arcs. The other crossing, (3, -4), misses the first arc.
    IntersectArcs({0, 0}, {6, 0}, 5, 5, 0, 90, 90, 180, 0.001, a1, a2);
    EXPECT_EQ(std::tuple(a1.z, a2.z), std::tuple(0.0, 1.0)) << "(3, 4) lies on both arcs";
}

TEST_F(VectorAngleHelpersTest, PlanesAndAreas) {
    Vector3D normal;
    Point3D planePoint;
    PlaneNormal({0, 0, 0}, {1, 0, 1}, {0, 1, 0}, normal, planePoint);
    // The z of 1 matches the second of the three points, the only one not at height 0.
    EXPECT_EQ(planePoint.z, 1);
    double t = -1;
    EXPECT_TRUE(LinePlaneParameter({2, 3, 0}, {0, 0, 1}, planePoint, normal, t));
    EXPECT_NEAR(t, 2, 1e-12) << "the plane z = x above (2, 3)";
    t = -1;
    EXPECT_FALSE(LinePlaneParameter({2, 3, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, t));
    EXPECT_EQ(t, -1) << "a direction in the plane has no parameter";

    int sign = 0;
    const double quarter = CircularSegmentArea({5, 0}, {0, 5}, {0, 0}, 5, {0, 5}, sign);
    // A quarter of the disc, 19.63, less the triangle's 12.5 leaves about 7.13.
    EXPECT_NEAR(quarter, 25 * std::numbers::pi / 4 - 12.5, 1e-9);
    EXPECT_EQ(sign, -1);
    // Moving the last point to the other side of the chord changes only the sign argument.
    CircularSegmentArea({5, 0}, {0, 5}, {0, 0}, 5, {0, -5}, sign);
    EXPECT_EQ(sign, 1);
    // Cases without a proper triangle give an area of 0: here the centre falls on the first end,
    // and below the last point does.
    EXPECT_EQ(CircularSegmentArea({5, 0}, {0, 5}, {5, 0}, 5, {0, 5}, sign), 0);
    EXPECT_EQ(CircularSegmentArea({5, 0}, {0, 5}, {0, 0}, 5, {5, 0}, sign), 0);
    // The ends are almost opposite, so the triangle takes away next to nothing and the half disc
    // of about 39.27 remains.
    const double half = CircularSegmentArea({5, 0}, {-5, 1e-12}, {0, 0}, 5, {-5, 0}, sign);
    EXPECT_NEAR(half, 25 * std::numbers::pi / 2, 1e-6) << "a flat triangle gives no NaN";
}

} // namespace

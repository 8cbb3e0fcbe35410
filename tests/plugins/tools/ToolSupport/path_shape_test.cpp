// The tools' path geometry on polygons and polylines made in the simulated
// host: wrapped indices, miters, segment regions, signed and unsigned
// distances, duplicate removal and self-crossings, against values computed
// by hand.
#include "LineShape.h"
#include "PathGeometry.h"
#include "PathShape.h"
#include "RectShape.h"

#include "simhost/SimHost.h"

#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

// Path builds a polygon in the host and loads it into a shape, so the tests exercise the same
// loading as the tools. The shape refers to an object of this fixture's host and must not outlive
// it.
class PathShapeTest : public ::testing::Test {
protected:
    PathShape Path(Points points, bool closed) {
        const intptr_t polygon = HostCreatePolygon(cb);
        for (const auto& [x, y] : points) {
            Vector2D p(x, y);
            HostAddPolygonVertex(cb, polygon, reinterpret_cast<intptr_t>(&p), 0, 0.0, 0);
        }
        // The closed flag and the vertices are set before Load, so that the shape reads the
        // finished polygon.
        HostSetPolygonClosed(cb, polygon, closed);
        PathShape shape;
        shape.Load(cb, polygon);
        return shape;
    }

    simhost::SimHost host;
    // cb is taken from host and so has to be declared after it.
    HostCallbackProc cb = host.Callback();
};

void ExpectNear(const Vector2D& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
}

TEST(PathGeometryTest, UnitVectorsAnglesAndFeet) {
    ExpectNear(UnitVector({0, 0}), 0, 0);
    // A vector this short comes back unscaled, not stretched to length 1, so rounding noise does
    // not turn into a direction.
    ExpectNear(UnitVector({1e-14, 0}), 1e-14, 0);
    ExpectNear(UnitVector({3, 4}), 0.6, 0.8);
    // The first argument is the y part: y = -1 with x = 1 gives -pi/4. The results differ from
    // atan2 on the left and straight down, where (-1, 0) gives 3 pi/2 instead of -pi/2.
    EXPECT_NEAR(AngleOfVector2D(-1, 1), -kPi / 4, 1e-15);
    EXPECT_NEAR(AngleOfVector2D(-1, -1), 5 * kPi / 4, 1e-15);
    EXPECT_NEAR(AngleOfVector2D(-1, 0), 3 * kPi / 2, 1e-15);
    EXPECT_EQ(AngleOfVector2D(0, 0), 0.0);
    Vector2D foot;
    EXPECT_NEAR(ProjectPointOnLine2D({2, 3}, {0, 0}, {4, 0}, foot), 3.0, 1e-15);
    ExpectNear(foot, 2, 0);
    // The two line points are equal, so there is no direction to project on. The point itself
    // becomes the foot, at the distance sqrt(1 + 4).
    EXPECT_NEAR(ProjectPointOnLine2D({2, 3}, {1, 1}, {1, 1}, foot), std::sqrt(5.0), 1e-15);
    ExpectNear(foot, 1, 1);
    // The ends have a small tolerance: 1e-6 past the end still counts as within, 0.1 does not.
    EXPECT_TRUE(FootWithinSegment2D({4 + 1e-6, 0}, {0, 0}, {4, 0}));
    EXPECT_FALSE(FootWithinSegment2D({4.1, 0}, {0, 0}, {4, 0}));
    EXPECT_TRUE(IsNotLeftOf2D({1, 0}, {1, -1}));
    EXPECT_FALSE(IsNotLeftOf2D({1, 0}, {1, 1}));
    // A zero direction has no left side, so the answer is true, as it is for points straight
    // ahead.
    EXPECT_TRUE(IsNotLeftOf2D({0, 0}, {1, 1}));
}

TEST_F(PathShapeTest, LineDirectionNormalAndSignedDistance) {
    Vector2D a(1, 1), b(4, 5), same(2, 2);
    LineShape line, degenerate;
    line.Load(cb,
              HostCreateLine(cb, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&b)));
    degenerate.Load(cb, HostCreateLine(cb, reinterpret_cast<intptr_t>(&same),
                                       reinterpret_cast<intptr_t>(&same)));
    // The line's vector is (3, 4) with length 5. The normal is the direction turned left, which
    // makes distances on the left positive.
    ExpectNear(line.Direction(), 0.6, 0.8);
    ExpectNear(line.Normal(), -0.8, 0.6);
    // From the start (1, 1) the point is (-1, 1) away, and its product with the normal is 0.8 +
    // 0.6 = 1.4.
    EXPECT_NEAR(line.SignedDistance({0, 2}), 1.4, 1e-12);
    EXPECT_NEAR(line.SignedDistance({2, 0}), -1.4, 1e-12);
    // The argument is a vector, not a point: 3 * 0.6 + 4 * 0.8 = 5, without taking off the line's
    // start.
    EXPECT_NEAR(line.ProjectAlong({3, 4}), 5, 1e-12);
    // A line of length 0 has the zero vector as direction, so distances and projections come out
    // as 0 and not as a division by zero.
    ExpectNear(degenerate.Direction(), 0, 0);
    EXPECT_EQ(degenerate.SignedDistance({5, 5}), 0.0);
    EXPECT_EQ(degenerate.ProjectAlong({5, 5}), 0.0);
}

TEST_F(PathShapeTest, RectangleSignedDistances) {
    // The sides are left 0, top 4, right 6 and bottom 0. (5, 3.5) is 1 from the right and 0.5 from
    // the top, so it gives -0.5. (-1, -3) is off by 1 and 3 and gives 3, not the straight distance
    // to the corner.
    Rect2D bounds(0, 4, 6, 0);
    RectShape rect;
    rect.Load(cb, HostCreateRectangle(cb, reinterpret_cast<intptr_t>(&bounds)));
    ASSERT_FALSE(rect.GetBounds().IsEmpty());
    // Inside, on a side, facing a side, and beyond corners (the larger offset).
    for (const auto& [p, expected] : {std::pair{Vector2D(1, 2), -1.0},
                                      {Vector2D(5, 3.5), -0.5},
                                      {Vector2D(6, 2), 0.0},
                                      {Vector2D(3, 7), 3.0},
                                      {Vector2D(-2, 1), 2.0},
                                      {Vector2D(8, 5), 2.0},
                                      {Vector2D(-1, -3), 3.0}})
        EXPECT_NEAR(rect.SignedDistance(p), expected, 1e-12) << p.x << ", " << p.y;
}

TEST_F(PathShapeTest, ObjectsOtherThanPathsLeaveTheShapeNotLoaded) {
    Vector2D a(0, 0), b(1, 1);
    const intptr_t line =
        HostCreateLine(cb, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&b));
    // Both a zero handle and an object of another type are tried; callers can rely on the same
    // answers for the two.
    for (const intptr_t object : {intptr_t{0}, line}) {
        PathShape shape;
        shape.Load(cb, object);
        EXPECT_EQ(shape.Handle(), 0);
        // -1 means that nothing is loaded, as opposed to 0 for a path that has no vertices yet.
        EXPECT_EQ(shape.Count(), -1);
        EXPECT_EQ(shape.WrapIndex(5), 0);
        ExpectNear(shape.Vertex(1), 0, 0);
        ExpectNear(shape.VectorFromVertex(1, {3, 4}), 0, 0);
        EXPECT_EQ(shape.SignedDistance({1, 1}), kNoDistance);
        EXPECT_EQ(shape.DistanceToPoint({1, 1}), kNoDistance);
        int32_t segment = 0;
        Vector2D crossing;
        EXPECT_FALSE(shape.FindSelfCrossing(segment, crossing));
    }
}

TEST_F(PathShapeTest, PathWithoutVerticesNeverDividesByZero) {
    PathShape shape = Path({}, true);
    ASSERT_NE(shape.Handle(), 0);
    EXPECT_EQ(shape.Count(), 0);
    // Wrapping takes a remainder by the count, so a count of 0 needs its own answer. 0 is outside
    // the valid range, which starts at 1.
    EXPECT_EQ(shape.WrapIndex(0), 0);
    ExpectNear(shape.MiterVector(1, 1.0), 0, 0);
    EXPECT_EQ(shape.SignedDistance({1, 1}), kNoDistance);
    shape.RemoveDuplicateVertices();
    EXPECT_EQ(shape.Count(), 0);
}

TEST_F(PathShapeTest, IndicesWrapIntoOneToCount) {
    const PathShape shape = Path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    // Indices start at 1. 0 means the last vertex and 5 the first again, and negative values count
    // on backwards: -1 is 3 and -4 is 4.
    for (const auto& [index, wrapped] :
         {std::pair{0, 4}, {1, 1}, {4, 4}, {5, 1}, {-1, 3}, {-4, 4}, {9, 1}})
        EXPECT_EQ(shape.WrapIndex(index), wrapped) << index;
    ExpectNear(shape.Vertex(0), 0, 1);
    // Segment 4 is the closing one, from (0, 1) back to (0, 0).
    ExpectNear(shape.SegmentVector(4), 0, -1);
}

TEST_F(PathShapeTest, MiterVectors) {
    // Left turn at (1, 0), right turn at (1, 0) of the second path, straight run at (1, 0) of the
    // third.
    const PathShape left = Path({{0, 0}, {1, 0}, {1, 1}}, false);
    const PathShape right = Path({{0, 0}, {1, 0}, {1, -1}}, false);
    const PathShape straight = Path({{0, 0}, {1, 0}, {2, 0}}, false);
    // The miter keeps the given distance from both segments. Their left normals are (0, 1) and
    // (-1, 0), so at a right angle with distance 1 it is their sum, (-1, 1).
    ExpectNear(left.MiterVector(2, 1.0), -1, 1);
    EXPECT_TRUE(left.TurnsLeftAt(2));
    ExpectNear(right.MiterVector(2, 1.0), 1, 1);
    EXPECT_FALSE(right.TurnsLeftAt(2));
    ExpectNear(straight.MiterVector(2, 2.0), 0, 2);
    // Open ends take the end segment's normal; a closed square's corners take the miter.
    ExpectNear(left.MiterVector(1, 1.0), 0, 1);
    ExpectNear(left.MiterVector(3, 1.0), -1, 0);
    const PathShape square = Path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    ExpectNear(square.MiterVector(1, 1.0), 1, 1);
    // At (1, 1) the miter for distance 1 is (-1, -1), into the square. With -0.5 it becomes (0.5,
    // 0.5), and the vertex moves out to (1.5, 1.5).
    ExpectNear(square.OffsetVertex(3, -0.5), 1.5, 1.5);
}

TEST_F(PathShapeTest, SignedDistancesAndNearestFeet) {
    // Counter-clockwise square: inside is on the left, so positive.
    const PathShape square = Path({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    // The same vertices without the closing segment, so points near x = 0 have no segment beside
    // them.
    const PathShape open = Path({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    struct Case {
        const PathShape* shape;
        Vector2D p;
        double signedDistance;
        // The segment that SignedDistance reports, or 0 when none claims the point. The next field
        // is for DistanceToPoint, which needs a foot within a segment. The two can disagree: (-1,
        // 2) beside the open path has no signed distance, yet is 5 from segment 2.
        int32_t segment;
        double distance;
    };
    const Case cases[] = {
        {&square, {2, 1}, 1, 1, 1},
        {&square, {3, 2}, 1, 2, 1},
        {&square, {2, -3}, -3, 1, 3},
        {&square, {-1, 2}, -1, 4, 1},
        // On the inner miter ray at (0, 0), which on the left side belongs to
        // the segment ending there.
        {&square, {1, 1}, 1, 4, 1},
        {&open, {-1, 2}, kNoDistance, 0, 5},
        // Equally near segments 1 and 3: the first wins.
        {&open, {1, 2}, 2, 1, 2},
        // On the outer miter ray at (4, 4), which on the right side belongs
        // to the segment starting there; no foot falls within a segment.
        {&open, {5, 5}, -1, 3, kNoDistance},
    };
    for (const Case& c : cases) {
        // -1 is not expected in any case, so a call that leaves the segment unset fails even where
        // 0 is right.
        int32_t segment = -1;
        EXPECT_NEAR(c.shape->SignedDistance(c.p, &segment), c.signedDistance, 1e-12)
            << c.p.x << ", " << c.p.y;
        EXPECT_EQ(segment, c.segment) << c.p.x << ", " << c.p.y;
        EXPECT_NEAR(c.shape->DistanceToPoint(c.p), c.distance, 1e-12) << c.p.x << ", " << c.p.y;
    }
}

TEST_F(PathShapeTest, MiterRaysBelongToExactlyOneSegment) {
    const PathShape square = Path({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    // Points on the miter rays at the corners, inside and outside.
    for (const Vector2D p : {Vector2D(1, 1), Vector2D(3, 1), Vector2D(3, 3), Vector2D(5, 5),
                             Vector2D(-1, -1), Vector2D(5, -1)}) {
        int claims = 0;
        // The four regions are tried in turn. A sum of 0 would be a gap between neighbours and 2
        // an overlap, and either would make the signed distance near a corner depend on chance.
        for (int32_t i = 1; i <= 4; ++i)
            claims += square.InSegmentRegion(i, p) ? 1 : 0;
        EXPECT_EQ(claims, 1) << p.x << ", " << p.y;
    }
}

TEST_F(PathShapeTest, RemoveDuplicateVertices) {
    // The middle vertex comes three times in a row, so removing a single neighbour would not be
    // enough.
    PathShape ring = Path({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}}, true);
    ring.RemoveDuplicateVertices();
    ASSERT_EQ(ring.Count(), 3);
    ExpectNear(ring.Vertex(1), 0, 0);
    ExpectNear(ring.Vertex(2), 1, 0);
    ExpectNear(ring.Vertex(3), 0, 1);
    PathShape closingRepeat = Path({{0, 0}, {1, 0}, {0, 1}, {0, 0}}, true);
    closingRepeat.RemoveDuplicateVertices();
    ASSERT_EQ(closingRepeat.Count(), 3);
    // Of the two equal ends the last is kept and the first dropped, so the numbering shifts:
    // vertex 1 is now (1, 0).
    ExpectNear(closingRepeat.Vertex(1), 1, 0);
}

TEST_F(PathShapeTest, SelfCrossingOfTheLastSegment) {
    int32_t segment = 0;
    Vector2D crossing;
    // The last segment from (2, 2) to (2, -1) crosses segment 1.
    EXPECT_TRUE(
        Path({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, -1}}, false).FindSelfCrossing(segment, crossing));
    EXPECT_EQ(segment, 1);
    ExpectNear(crossing, 2, 0);
    // It crosses segments 1 and 3 of a spiral; the search backwards finds 3 first.
    EXPECT_TRUE(Path({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 6}, {3, 6}, {3, -1}}, false)
                    .FindSelfCrossing(segment, crossing));
    // The last segment runs down x = 3 and meets segment 3 at y = 4 and segment 1 at y = 0. It
    // also starts at the end of segment 5, which does not count as a crossing.
    EXPECT_EQ(segment, 3);
    ExpectNear(crossing, 3, 4);
    // Here the last segment meets its predecessor in their common vertex and crosses nothing else.
    // The next path has just two segments, so there is no earlier one to cross.
    EXPECT_FALSE(Path({{0, 0}, {4, 0}, {4, 2}, {2, 2}}, false).FindSelfCrossing(segment, crossing));
    EXPECT_FALSE(Path({{0, 0}, {4, 0}, {2, 2}}, false).FindSelfCrossing(segment, crossing));
}

} // namespace

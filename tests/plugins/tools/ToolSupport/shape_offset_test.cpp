// The offsets of lines, rectangles, rounded rectangles, arcs and paths, and
// the walks along paths, on shapes made in the simulated host.
#include "ArcShape.h"
#include "LineShape.h"
#include "PathGeometry.h"
#include "PathShape.h"
#include "RectShape.h"
#include "RoundRectShape.h"

#include "simhost/SimHost.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

// Each test gets its own simulated host. The shapes are built through the host routines, and the
// results are read back either straight from the simulated document or by loading the made object
// into a second shape.
class ShapeOffsetTest : public ::testing::Test {
protected:
    // The vertices are appended in the order given, so the list fixes the walking direction and
    // with it which side counts as left. A closed polygon needs no repeated first vertex; the flag
    // alone adds the closing segment.
    intptr_t Polygon(Points points, bool closed) {
        const intptr_t polygon = HostCreatePolygon(cb);
        for (const auto& [x, y] : points) {
            const Vector2D p(x, y);
            HostAddPolygonVertex(cb, polygon, HostAddress(p), 0, 0.0, 0);
        }
        HostSetPolygonClosed(cb, polygon, closed);
        return polygon;
    }

    PathShape Path(Points points, bool closed) {
        PathShape shape;
        shape.Load(cb, Polygon(points, closed));
        return shape;
    }

    // Rounding to nine decimals lets computed corners and crossing points be compared exactly.
    // Adding 0.0 turns a negative zero into a plain one, so failures print cleanly. The handle
    // must name an object in the document, because the result of Find is dereferenced directly.
    std::vector<std::pair<double, double>> Vertices(intptr_t polygon) {
        std::vector<std::pair<double, double>> out;
        auto round = [](double x) { return std::round(x * 1e9) / 1e9 + 0.0; };
        for (const simhost::PolygonVertex& v : host.Doc().Find(polygon)->shape.vertices)
            out.emplace_back(round(v.point.x), round(v.point.y));
        return out;
    }

    // The same precondition holds here: a routine that made nothing returns 0, so the tests that
    // may get 0 assert on the handle first.
    const simhost::HostObject& Object(intptr_t object) { return *host.Doc().Find(object); }

    // The host must stay declared before cb, since members are initialised in declaration order
    // and cb is taken from it.
    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
};

// The line runs along +x, so its left normal is +y and a distance of -2 lands at y = -2. The
// weight of 35 is set on the source alone and has to reappear on the made line.
TEST_F(ShapeOffsetTest, LineMovesAlongItsLeftNormalWithTheSourceAttributes) {
    const Vector2D a(0, 0), b(10, 0);
    const intptr_t source = HostCreateLine(cb, HostAddress(a), HostAddress(b));
    HostSetLineWeight(cb, source, 35);
    LineShape line;
    line.Load(cb, source);
    const intptr_t made = line.Offset(cb, source, -2);
    ASSERT_NE(made, 0);
    EXPECT_EQ(Object(made).shape.start, (simhost::XYZ{0, -2, 0}));
    EXPECT_EQ(Object(made).shape.end, (simhost::XYZ{10, -2, 0}));
    EXPECT_EQ(Object(made).attributes.lineWeight, 35);
}

// A side changes by twice the distance: for -2 the width goes 10 - 4 = 6, while the height would
// go 2 - 4 = -2 and is therefore left alone. Width and height are decided separately.
TEST_F(ShapeOffsetTest, RectanglesKeepADimensionThatWouldCollapse) {
    // The bounds (left, top, right, bottom) of a 10 x 2 rectangle offset by d.
    struct Case {
        double d;
        Rect2D expected;
    };
    const Case cases[] = {
        {-2, Rect2D(2, 2, 8, 0)},   // 6 x 2: the height keeps its size
        {3, Rect2D(-3, 5, 13, -3)}, // grows on every side
        {-6, Rect2D(0, 2, 10, 0)},  // both would shrink by half or more: both keep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const Rect2D bounds(0, 2, 10, 0);
        RectShape rect;
        rect.Load(cb, HostCreateRectangle(cb, HostAddress(bounds)));
        const intptr_t made = rect.Offset(c.d);
        ASSERT_NE(made, 0);
        const simhost::Bounds& b = Object(made).bounds;
        // Comparing the four sides as one vector makes a failure print all of them.
        EXPECT_EQ((std::vector<double>{b.left, b.top, b.right, b.bottom}),
                  (std::vector<double>{c.expected.left, c.expected.top, c.expected.right,
                                       c.expected.bottom}));
    }
}

// Unlike a plain rectangle, a side that would turn negative becomes zero here: for -1.5 the height
// 2 - 3 = -1 collapses to y = 1. The corner diameters follow the same rule, 4 - 3 = 1 and 1 - 3
// giving 0, and for 3 they grow by 6 to 10 and 7.
TEST_F(ShapeOffsetTest, RoundedRectanglesCollapseToTheCentreLine) {
    struct Case {
        double d;
        std::vector<double> bounds; // left, top, right, bottom
        double diameterX, diameterY;
    };
    const Case cases[] = {
        {-1.5, {1.5, 1, 8.5, 1}, 1, 0}, // 7 wide, height 0 at its centre line
        {3, {-3, 5, 13, -3}, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const Rect2D bounds(0, 2, 10, 0);
        RoundRectShape rect;
        rect.Load(cb, HostCreateRoundedRect(cb, HostAddress(bounds), 4.0, 1.0));
        const intptr_t made = rect.Offset(c.d);
        ASSERT_NE(made, 0);
        RoundRectShape result;
        result.Load(cb, made);
        const Rect2D b = result.GetBounds();
        EXPECT_EQ((std::vector<double>{b.left, b.top, b.right, b.bottom}), c.bounds);
        EXPECT_EQ(result.DiameterX(), c.diameterX);
        EXPECT_EQ(result.DiameterY(), c.diameterY);
    }
}

// An offset that brings the radius to exactly zero already yields no arc. The last two calls also
// show that making an offset leaves the loaded arc alone: measured from the radius 7 of the first
// result, -5 would still leave 2.
TEST_F(ShapeOffsetTest, ArcsGrowAboutTheirCentreWhileTheRadiusStaysPositive) {
    const Rect2D ellipse(-5, 5, 5, -5);
    ArcShape arc;
    arc.Load(cb, HostCreateArc(cb, HostAddress(ellipse), 30.0, 90.0));
    const intptr_t made = arc.Offset(2);
    ASSERT_NE(made, 0);
    ArcShape result;
    result.Load(cb, made);
    EXPECT_EQ(result.RadiusX(), 7);
    EXPECT_EQ(result.RadiusY(), 7);
    EXPECT_EQ(result.StartAngle(), 30);
    EXPECT_EQ(result.SweepAngle(), 90);
    EXPECT_EQ(arc.Offset(-5), 0);
    EXPECT_EQ(arc.Offset(-7), 0);
}

TEST_F(ShapeOffsetTest, PathOffsetsThroughMitersAndCutsLoopsOut) {
    // A closed square offset outwards (its right side) by 1.
    PathShape square = Path({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}}, true);
    // A positive distance goes to the left of the walking direction. The first side runs up from
    // the origin, so its left is x = -1, outside the square, and the neighbouring offset sides
    // meet in the mitred corner (-1, 5).
    const intptr_t grown = square.Offset(1, true);
    EXPECT_EQ(square.Count(), 4); // the repeated first vertex went
    EXPECT_EQ(Vertices(grown),
              (std::vector<std::pair<double, double>>{{-1, -1}, {-1, 5}, {5, 5}, {5, -1}}));
    EXPECT_TRUE(Object(grown).shape.closed);
    EXPECT_EQ(square.Offset(0, true), 0);
    // A spiral whose inner offset crosses itself: with trimming the loop
    // that its last segment closes is cut out at the crossing point.
    PathShape spiral = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}}, false);
    // Without trimming, every source vertex keeps its counterpart, even though the last segment,
    // down x = 3 from 7 to 2, crosses the first one at y = 3.
    EXPECT_EQ(Vertices(spiral.Offset(3, false)),
              (std::vector<std::pair<double, double>>{{0, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 2}}));
    // The crossing (3, 3) replaces the three vertices of the loop, (7, 3), (7, 7) and (3, 7), and
    // the tail to (3, 2) stays.
    EXPECT_EQ(Vertices(spiral.Offset(3, true)),
              (std::vector<std::pair<double, double>>{{0, 3}, {3, 3}, {3, 2}}));
}

TEST_F(ShapeOffsetTest, ArtifactsNearTheSourceOrCrossingItAreRemoved) {
    const PathShape source = Path({{0, 0}, {10, 0}}, false);
    // Vertex (5, 0.5) lies within 0.8 of the source; the segment from
    // (8, 1) to (9, -1) crosses it, so its end goes.
    const intptr_t result = Polygon({{0, 1}, {5, 0.5}, {8, 1}, {9, -1}, {10, 1}}, false);
    // The result polygon is edited in place. Vertex (9, -1) is a full 1 away from the source, so
    // nearness alone would not remove it; once it is gone, the segment from (8, 1) to (10, 1)
    // stays clear of the source.
    source.RemoveOffsetArtifacts(result, 1);
    EXPECT_EQ(Vertices(result), (std::vector<std::pair<double, double>>{{0, 1}, {8, 1}, {10, 1}}));
}

TEST_F(ShapeOffsetTest, WalkingAlongPaths) {
    const PathShape open = Path({{0, 0}, {3, 0}, {3, 4}}, false);
    const PathShape closed = Path({{0, 0}, {3, 0}, {3, 4}}, true);
    // Segments count from 1, and the closed path has a third one of length 5, which makes 3 + 4 +
    // 5 = 12. Point (1, 2) is 2 away from both open segments, and the tie goes to the first; its
    // distance to the closing segment is |4 - 6| / 5 = 0.4.
    EXPECT_EQ(open.Length(), 7);
    EXPECT_EQ(closed.Length(), 12);
    double distance = 0;
    EXPECT_EQ(open.NearestSegment({2, 1}, &distance), 1);
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(open.NearestSegment({2.5, 2}, &distance), 2);
    // Nearest to the closing segment, which only the closed path has.
    EXPECT_EQ(open.NearestSegment({1, 2}, &distance), 1);
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(closed.NearestSegment({1, 2}, &distance), 3);
    EXPECT_NEAR(distance, 0.4, 1e-12);
    // No foot within a segment.
    EXPECT_EQ(open.NearestSegment({-1, -1}, &distance), 1);
    EXPECT_EQ(distance, kNoDistance);
    EXPECT_EQ(open.DistanceAlong({3, 2}), 5);
    // The start of a closed path is also its end, and the full length is reported there; on the
    // open path the same point gives 0.
    EXPECT_EQ(closed.DistanceAlong({0, 0}), 12);
    EXPECT_EQ(open.DistanceAlong({0, 0}), 0);
    EXPECT_EQ(open.ProjectOnSegment(2, {1, 2}), 2);
}

TEST_F(ShapeOffsetTest, RotateStartKeepsTheVertexOrderAndTheirKinds) {
    const intptr_t polygon = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    const Vector2D p(1, 0);
    // Vertex numbers start at 1, so this marks (1, 0) with a kind and radius of its own, to be
    // traced through the rotation.
    HostSetPolygonVertex(cb, polygon, 2, HostAddress(p), 3, 0.5, 0);
    PathShape path;
    path.Load(cb, polygon);
    path.RotateStart(1);
    EXPECT_EQ(Vertices(polygon).front(), (std::pair<double, double>{0, 0}));
    // With four vertices, 6 stands for 6 - 4 = 2. The host's polygon itself is rewritten, and the
    // marked vertex must arrive at the front with its kind and radius.
    path.RotateStart(6); // wraps to 2
    EXPECT_EQ(Vertices(polygon),
              (std::vector<std::pair<double, double>>{{1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Object(polygon).shape.vertices[0].type, 3);
    EXPECT_EQ(Object(polygon).shape.vertices[0].radius, 0.5);
}

} // namespace

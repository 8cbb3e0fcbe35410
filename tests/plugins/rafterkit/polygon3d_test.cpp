// The framer's polygon: bounds, the plan inside test with its boundary and
// level-vertex cases, crossings (never onto a path point), reshaping, and
// loading from and creating host objects.
#include "RafterKitFixture.h"

#include "Polygon3D.h"

#include "HostRoutines.h"
#include "Rect2D.h"
#include "SeededRandom.h"

#include <cmath>

using MathUtils::CPolygon3D;
using MathUtils::PolygonList;

namespace {

CPolygon3D PlanPolygon(std::initializer_list<Vector2D> points) {
    CPolygon3D polygon;
    for (const Vector2D& p : points)
        polygon.AddPlanPoint(p);
    return polygon;
}

// Vertices run counterclockwise from the lower left corner. The tests depend on this for the sign
// of the area and for what each vertex index means.
CPolygon3D Square(double left, double bottom, double size) {
    return PlanPolygon({{left, bottom},
                        {left + size, bottom},
                        {left + size, bottom + size},
                        {left, bottom + size}});
}

// The list holds its polygons through owning pointers, so it gets a copy on the heap and the
// caller's polygon stays usable.
std::unique_ptr<CPolygon3D> Owned(const CPolygon3D& polygon) {
    return std::make_unique<CPolygon3D>(polygon);
}

class Polygon3DTest : public RafterKitTest {};

TEST_F(Polygon3DTest, BoundsFollowTheVertices) {
    CPolygon3D polygon;
    // A new polygon counts as closed, which is what makes the edge from the last vertex to the
    // first part of the shapes below.
    EXPECT_TRUE(polygon.IsClosed());
    polygon.AddPoint({1, 2, 3});
    polygon.AddPoint({-1, 5, 0});
    EXPECT_EQ(std::tuple(polygon.minX, polygon.maxX, polygon.minY, polygon.maxY, polygon.minZ,
                         polygon.maxZ),
              std::tuple(-1.0, 1.0, 2.0, 5.0, 0.0, 3.0));
    polygon.AddPlanPoint({7, -1});
    EXPECT_EQ(std::tuple(polygon.maxX, polygon.minY, polygon.minZ), std::tuple(7.0, -1.0, 0.0));
    // With bounds that began at zero, minX would be 0 here instead of 4.
    CPolygon3D flat;
    flat.AddPlanPoint({4, 4});
    EXPECT_EQ(std::tuple(flat.minX, flat.maxY), std::tuple(4.0, 4.0)) << "the first point sets";
    // The bounds must move along with the vertices: minX goes from -1 to 0 and maxZ from 3 to 4.
    polygon.Translate(1, 1, 1);
    EXPECT_EQ(std::tuple(polygon.minX, polygon.maxZ), std::tuple(0.0, 4.0));
    const CPolygon3D copy = polygon;
    EXPECT_EQ(copy.VertexCount(), 3u);
    EXPECT_EQ(copy.GetVertex(0).z, 4);
}

TEST_F(Polygon3DTest, ContainsPlanPointCountsBoundaryAndLevelVertices) {
    const CPolygon3D square = Square(0, 0, 10);
    const CPolygon3D diamond = PlanPolygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    struct Case {
        // A reference, so the polygons have to outlive the table; both are locals declared before
        // it.
        const CPolygon3D& polygon;
        Vector2D p;
        bool inside;
    };
    const Case cases[] = {
        {square, {5, 5}, true},
        {square, {10, 5}, true},
        {square, {5, 10}, true},
        {square, {0, 0}, true},
        {square, {15, 5}, false},
        {square, {-5, 5}, false},
        // The boundary test spans each edge's x range: near a vertical edge
        // only a point within that range is on it.
        {square, {5, 10.0005}, true},
        {square, {10.0005, 5}, false},
        // Level with the vertices (0, 5) and (10, 5): each counted once.
        {diamond, {2, 5}, true},
        {diamond, {-2, 5}, false},
        {diamond, {12, 5}, false},
        {diamond, {5, 9.9}, true},
        {diamond, {9, 9}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.polygon.ContainsPlanPoint(c.p, 0.001), c.inside) << c.p.x << "," << c.p.y;
    // Even the vertex itself is not inside a polygon of a single point.
    EXPECT_FALSE(PlanPolygon({{0, 0}}).ContainsPlanPoint({0, 0}, 0.001)) << "one vertex";
    // This edge joins the last vertex, (0, 10), to the first, (0, 0), and is not stored as a pair
    // of neighbouring vertices.
    EXPECT_TRUE(square.PointOnBoundary({0, 5}, 0.001)) << "the closing edge";
    EXPECT_FALSE(square.PointOnBoundary({5, 5}, 0.001));
}

TEST_F(Polygon3DTest, CrossingsWithSegmentsAndPolygons) {
    const CPolygon3D square = Square(0, 0, 10);
    Vector2D crossing;
    EXPECT_TRUE(square.IntersectsSegment({-5, 5}, {5, 5}, &crossing));
    ExpectNear(crossing, {0, 5});
    // Both ends lie inside and no edge is crossed, so the answer is false. The crossing output is
    // optional and may be null.
    EXPECT_FALSE(square.IntersectsSegment({2, 2}, {8, 8}, nullptr));
    EXPECT_FALSE(CPolygon3D().IntersectsSegment({-5, 5}, {5, 5}, nullptr));
    EXPECT_TRUE(square.IntersectsPolygon(Square(5, 5, 10)));
    // A square lying wholly inside another does not intersect it, because only crossing edges
    // count. Code that needs overlap must test containment as well.
    EXPECT_FALSE(square.IntersectsPolygon(Square(2, 2, 1)));

    PolygonList polygons;
    polygons.push_back(Owned(square));
    polygons.push_back(Owned(Square(20, 0, 10)));
    // The first leg crosses the left square at x 0 and 10, the second crosses the right one at 20
    // and 30. The new points must be inserted in the direction of travel, each within its own leg.
    std::vector<Vector2D> path = {{-5, 5}, {15, 5}, {35, 5}};
    MathUtils::InsertCrossingsWithPolygons(path, polygons);
    const std::vector<Vector2D> expected = {{-5, 5}, {0, 5},  {10, 5}, {15, 5},
                                            {20, 5}, {30, 5}, {35, 5}};
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i)
        ExpectNear(path[i], expected[i]);
    // Crossings that are path points already are not inserted again.
    std::vector<Vector2D> through = {{-5, 5}, {0, 5}, {10, 5}};
    MathUtils::InsertCrossingsWithPolygons(through, polygons);
    EXPECT_EQ(through.size(), 3u);
    // A path of one point has no segment to cross anything, although the point lies inside a
    // square.
    std::vector<Vector2D> single = {{5, 5}};
    MathUtils::InsertCrossingsWithPolygons(single, polygons);
    EXPECT_EQ(single.size(), 1u);
    EXPECT_TRUE(MathUtils::AnyPolygonContains({25, 5}, polygons, 0.001));
    EXPECT_FALSE(MathUtils::AnyPolygonContains({15, 5}, polygons, 0.001));
}

// Extending only lengthens a segment until it covers the vertices projected onto its line, whereas
// ProjectionSpan replaces both ends with the outermost projections.
TEST_F(Polygon3DTest, SegmentsExtendToTheVertices) {
    const CPolygon3D square = Square(0, 0, 10);
    Vector2D a(2, 5), b(8, 5);
    square.ExtendSegmentToVertices(a, b, 0.001);
    ExpectNear(a, {0, 5});
    ExpectNear(b, {10, 5});
    // Already reaches past the square at both ends, so it must not be shortened to 0 and 10.
    Vector2D c(-1, 5), d(11, 5);
    square.ExtendSegmentToVertices(c, d, 0.001);
    ExpectNear(c, {-1, 5});
    ExpectNear(d, {11, 5});
    // Here the ends do move inwards: -5 becomes 0 and 20 becomes 10, while y stays on the
    // segment's line.
    Vector2D near(-5, 3), far(20, 3);
    square.ProjectionSpan(near, far);
    ExpectNear(near, {0, 3});
    ExpectNear(far, {10, 3});
    // An empty polygon has no projections, so the given point is kept.
    Vector2D e(1, 1), f(2, 2);
    CPolygon3D().ProjectionSpan(e, f);
    ExpectNear(e, {1, 1});
}

TEST_F(Polygon3DTest, OrientationRotationAndReshaping) {
    CPolygon3D square = Square(0, 0, 10);
    // Counterclockwise order gives a positive area, and reversing the vertices changes only the
    // sign.
    EXPECT_EQ(square.SignedPlanArea(), 100);
    CPolygon3D clockwise = square;
    clockwise.Reverse();
    EXPECT_EQ(clockwise.SignedPlanArea(), -100);
    CPolygon3D other = Square(0, 0, 2);
    // The first argument is the one that may be reversed; the second serves as the model.
    MathUtils::MakeSameOrientation(other, clockwise);
    EXPECT_LT(other.SignedPlanArea(), 0);
    EXPECT_EQ(PlanPolygon({{0, 0}, {1, 1}}).SignedPlanArea(), 0);

    CPolygon3D turned = square;
    // The turn is counterclockwise about the middle of the square, (5, 5), not about the origin:
    // (0, 0) lies at (-5, -5) from it, turns to (5, -5) and so ends at (10, 0).
    turned.Rotate(90);
    ExpectNear(turned.GetPlanVertex(0), {10, 0});
    ExpectNear(turned.GetPlanVertex(1), {10, 10});

    CPolygon3D cut = square;
    // The part to the left of the segment's direction is kept. This one points up, so x from 0 to
    // 5 remains; with its ends exchanged, the other half would be the left side.
    EXPECT_TRUE(cut.CutBySegment({5, -1}, {5, 11}));
    const std::vector<Vector2D> kept = {{0, 0}, {5, 0}, {5, 10}, {0, 10}};
    ASSERT_EQ(cut.VertexCount(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ExpectNear(cut.GetPlanVertex(i), kept[i]);
    // The bounds must shrink with the cut, since maxX was 10 before.
    EXPECT_EQ(cut.maxX, 5);
    EXPECT_FALSE(CPolygon3D().CutBySegment({5, -1}, {5, 11}));

    CPolygon3D restarted;
    // The other square spans x 8 to 13 and y -1 to 4, so (10, 0) is the one vertex inside it and
    // becomes the first. The order is kept and wraps round, which puts the old first vertex at
    // index 3.
    EXPECT_TRUE(square.RestartInside(Square(8, -1, 5), restarted, 0.001));
    ExpectNear(restarted.GetPlanVertex(0), {10, 0});
    ExpectNear(restarted.GetPlanVertex(3), {0, 0});
    EXPECT_FALSE(square.RestartInside(Square(50, 50, 1), restarted, 0.001));
}

TEST_F(Polygon3DTest, SpreadPointsCollinearityStepsAndPlanes) {
    CPolygon3D line;
    for (const Point3D& p :
         {Point3D(0, 0, 0), Point3D(0, 0, 0), Point3D(5, 0, 0), Point3D(10, 0, 0)})
        line.AddPoint(p);
    Point3D a, b, c;
    // The repeated origin must be passed over, because it lies within 0.5 of the first point;
    // otherwise b would be 0 and not 5.
    EXPECT_TRUE(line.FindThreeSpreadPoints(a, b, c, 0.5));
    EXPECT_EQ(std::tuple(b.x, c.x), std::tuple(5.0, 10.0));
    EXPECT_TRUE(line.IsCollinearInPlan(0.5));
    EXPECT_FALSE(Square(0, 0, 10).IsCollinearInPlan(0.5));
    EXPECT_FALSE(PlanPolygon({{0, 0}, {0, 0.1}}).FindThreeSpreadPoints(a, b, c, 0.5));
    // The line visits three separate places, 0, 5 and 10, despite its repeated vertex. The polygon
    // in the next check also has four vertices but visits just two places.
    EXPECT_TRUE(line.HasThreeDistinctSteps(0.5));
    EXPECT_FALSE(PlanPolygon({{0, 0}, {0, 0}, {0, 0}, {1, 0}}).HasThreeDistinctSteps(0.5));

    // Height equals x on this plane, so the point (3, 4) lies at height 3. Its last vertex returns
    // to height 0, the height of the first.
    CPolygon3D tilted;
    for (const Point3D& p :
         {Point3D(0, 0, 0), Point3D(10, 0, 10), Point3D(10, 10, 10), Point3D(0, 10, 0)})
        tilted.AddPoint(p);
    EXPECT_NEAR(tilted.PlaneHeightAt({3, 4}), 3, 1e-9);
    EXPECT_FALSE(tilted.NoVertexAtFirstHeight(0.5));
    EXPECT_TRUE(PlanPolygon({}).PlaneHeightAt({1, 1}) == 0);
    CPolygon3D wall;
    for (const Point3D& p : {Point3D(0, 0, 0), Point3D(10, 0, 0), Point3D(10, 0, 5)})
        wall.AddPoint(p);
    EXPECT_EQ(wall.PlaneHeightAt({3, 4}), 0) << "a vertical plane has no height above a point";
    EXPECT_TRUE(wall.NoVertexAtFirstHeight(0.5) == false);
    // The later vertices lie 1 and 2 above the first, both more than the tolerance of 0.5.
    CPolygon3D rising;
    for (const Point3D& p : {Point3D(0, 0, 0), Point3D(1, 0, 1), Point3D(2, 0, 2)})
        rising.AddPoint(p);
    EXPECT_TRUE(rising.NoVertexAtFirstHeight(0.5));
    EXPECT_FALSE(CPolygon3D().NoVertexAtFirstHeight(0.5));
}

TEST_F(Polygon3DTest, RandomInteriorPointsRepeatWithASeedAndGiveUp) {
    const CPolygon3D triangle = PlanPolygon({{0, 0}, {10, 0}, {0, 10}});
    Vector2D first, second;
    SeedRandom(7);
    ASSERT_TRUE(triangle.RandomInteriorPoint(first, 0.001));
    EXPECT_TRUE(triangle.ContainsPlanPoint(first, 0.001));
    // The first draw has advanced the generator, so it must be seeded again for the second to give
    // the same point.
    SeedRandom(7);
    ASSERT_TRUE(triangle.RandomInteriorPoint(second, 0.001));
    EXPECT_EQ(std::tuple(first.x, first.y), std::tuple(second.x, second.y));
    // A failed search must leave the caller's point as it was, hence a start value that no success
    // could produce.
    Vector2D untouched(-1, -1);
    EXPECT_FALSE(PlanPolygon({{3, 3}}).RandomInteriorPoint(untouched, 0.001));
    EXPECT_EQ(untouched.x, -1);
}

TEST_F(Polygon3DTest, HostObjectsLoadWithTheirResolutionAndPolygonsAreCreated) {
    Rect2D bounds(0, 10, 10, 0);
    const intptr_t oval = HostCreateOval(gHostCallback, HostAddress(bounds));
    // The preference differs from the 16 requested below, so a count of 16 vertices proves that
    // the requested value was in force during the conversion.
    int16_t resolution = 64;
    HostSetPreference(gHostCallback, 55, HostAddress(resolution));
    CPolygon3D polygon;
    ASSERT_TRUE(polygon.LoadFromHostObject(oval, 16));
    EXPECT_EQ(polygon.VertexCount(), 16u);
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_NEAR(polygon.maxX, 10, 1e-9);
    int16_t after = 0;
    HostGetPreference(gHostCallback, 55, HostAddress(after));
    EXPECT_EQ(after, 64) << "preference 55 put back";
    const intptr_t layer = HostGetActiveLayer(gHostCallback);
    // Counts what is on the layer by walking the host's list; the oval itself is the one object
    // expected.
    int members = 0;
    for (intptr_t m = HostGetFirstMember(gHostCallback, layer); m != 0;
         m = HostGetNextObject(gHostCallback, m))
        ++members;
    EXPECT_EQ(members, 1) << "the conversion is deleted";

    // Passing false creates an open polygon, and loading it back must carry that over although a
    // new CPolygon3D starts closed.
    const intptr_t made = Square(0, 0, 10).CreateHostPolygon(false);
    EXPECT_EQ(HostGetVertexCount(gHostCallback, made), 4);
    EXPECT_FALSE(HostIsPolygonClosed(gHostCallback, made));
    CPolygon3D loaded;
    ASSERT_TRUE(loaded.LoadFromHostPolygon(made));
    EXPECT_FALSE(loaded.IsClosed());
    ExpectNear(loaded.GetPlanVertex(2), {10, 10});
    EXPECT_EQ(PlanPolygon({{0, 0}, {1, 1}}).CreateHostPolygon(), 0);

    // Three vertices are enough to create a polygon. Removing the third, by the host's numbering
    // from 1, leaves two, too few to load.
    const intptr_t line = PlanPolygon({{0, 0}, {1, 1}, {2, 2}}).CreateHostPolygon();
    HostDeletePolygonVertex(gHostCallback, line, 3);
    // The target still holds four vertices from the load above, so this also shows that a refused
    // load discards the old contents.
    EXPECT_FALSE(loaded.LoadFromHostPolygon(line));
    EXPECT_EQ(loaded.VertexCount(), 0u) << "refused and left empty";
    EXPECT_FALSE(loaded.LoadFromHostObject(0, 16));
}

} // namespace

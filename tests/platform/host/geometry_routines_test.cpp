// Geometry through the SDK stubs: line intersection and point in polygon,
// creating and reading shapes, polygons and 3D polygons, walls and roofs,
// texts, lights and curves, transforms and conversions.
#include "DrawingFixture.h"

#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <numbers>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

// Adds helpers that build shapes and read them back through the same SDK stubs, so that a test
// checks the round trip and not the stored fields. They work on the host and the callback that the
// base fixture provides.
class GeometryTest : public DrawingTest {
protected:
    intptr_t Line(double x1, double y1, double x2, double y2) {
        Vector2D a(x1, y1), b(x2, y2);
        return HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    }

    // Adds the points in order, so the first becomes vertex 1. A closed polygon does not repeat
    // its first point: closing is a flag, and three points give three vertices.
    intptr_t Polygon(std::initializer_list<std::pair<double, double>> points, bool closed = true) {
        const intptr_t polygon = HostCreatePolygon(cb);
        for (const auto& [x, y] : points) {
            Vector2D p(x, y);
            HostAddPolygonVertex(cb, polygon, AddressOf(&p), 0, 0.0, 0);
        }
        HostSetPolygonClosed(cb, polygon, closed);
        return polygon;
    }

    std::pair<Vector2D, Vector2D> Ends(intptr_t object) {
        Vector2D a, b;
        HostGetObjectEndPoints(cb, object, AddressOf(&a), AddressOf(&b));
        return {a, b};
    }

    // Takes a vertex number that counts from 1. The type and value are received but dropped, for
    // tests that need only the position.
    Vector2D Vertex(intptr_t polygon, int n) {
        Vector2D p;
        int16_t type = -1;
        double value = -1;
        HostGetPolygonVertex(cb, polygon, n, AddressOf(&p), AddressOf(&type), AddressOf(&value));
        return p;
    }

    // Starts at -1, which no length can be, so a call that writes nothing makes the comparison
    // fail.
    double Length(intptr_t object) {
        double length = -1;
        HostGetObjectLength(cb, object, AddressOf(&length));
        return length;
    }
};

// One row of the table below. For parallel lines the expected point is the (-7, -7) that the loop
// puts in beforehand, which means that the routine must leave the point alone.
struct IntersectionCase {
    const char* name;
    Vector2D a1, a2, b1, b2;
    bool parallel, onSegments;
    Vector2D point;
};

TEST_F(GeometryTest, LineIntersectionGivesPointAndFlags) {
    // The second row uses the same two lines as the first, but its first segment stops at (1, 1):
    // the point (5, 5) is still given and only the segment flag changes. A line whose ends
    // coincide has no direction and counts as parallel. In the last row the lines meet a third of
    // the way along both segments.
    const IntersectionCase cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, false, true, {5, 5}},
        {"beyond a segment", {0, 0}, {1, 1}, {0, 10}, {10, 0}, false, false, {5, 5}},
        {"touching at an end", {0, 0}, {4, 0}, {4, -3}, {4, 3}, false, true, {4, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, true, false, {-7, -7}},
        {"collinear", {0, 0}, {10, 0}, {5, 0}, {20, 0}, true, false, {-7, -7}},
        {"degenerate", {3, 3}, {3, 3}, {0, 0}, {1, 5}, true, false, {-7, -7}},
        {"exact thirds", {0, 0}, {3, 0}, {1, -1}, {1, 2}, false, true, {1, 0}},
    };
    for (const IntersectionCase& c : cases) {
        // Neither flag can rightly be 9, so one that the routine does not write fails the
        // comparison.
        uint8_t parallel = 9, on = 9;
        Vector2D point(-7, -7);
        HostIntersectLines(cb, AddressOf(&c.a1), AddressOf(&c.a2), AddressOf(&c.b1),
                           AddressOf(&c.b2), AddressOf(&parallel), AddressOf(&on),
                           AddressOf(&point));
        EXPECT_EQ(parallel, c.parallel) << c.name;
        EXPECT_EQ(on, c.onSegments) << c.name;
        // Allows the last few bits to differ, since the crossing point is the result of a
        // division.
        EXPECT_DOUBLE_EQ(point.x, c.point.x) << c.name;
        EXPECT_DOUBLE_EQ(point.y, c.point.y) << c.name;
    }
}

TEST_F(GeometryTest, PointInPolygonFollowsTheOutline) {
    // An L shape: its notch is outside.
    const intptr_t shape = Polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    // The points (8, 2) and (2, 9) lie in the two arms and (8, 8) in the notch. The points (10, 2)
    // and (4, 7) lie exactly on an edge, and the outline counts as inside.
    const std::pair<Vector2D, bool> cases[] = {
        {{2, 2}, true},  {{8, 2}, true},   {{8, 8}, false}, {{2, 9}, true},
        {{10, 2}, true}, {{-1, 5}, false}, {{4, 7}, true},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(HostIsPointInPolygon(cb, AddressOf(&point), shape), inside)
            << point.x << "," << point.y;
    // The point (8, 2) would be within this triangle if it were closed, so the false answer comes
    // from the open outline alone.
    const intptr_t open = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    Vector2D p(8, 2);
    EXPECT_FALSE(HostIsPointInPolygon(cb, AddressOf(&p), open));
    // The values are left, top, right and bottom, with y growing upwards: a square from 0 to 10
    // both ways. It contains the same point, and the routine takes it without a conversion to a
    // polygon.
    Rect2D r(0, 10, 10, 0);
    const intptr_t rectangle = HostCreateRectangle(cb, AddressOf(&r));
    EXPECT_TRUE(HostIsPointInPolygon(cb, AddressOf(&p), rectangle));
}

TEST_F(GeometryTest, PolygonVerticesAreEditedByOneBasedNumber) {
    const intptr_t polygon = Polygon({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(HostGetObjectType(cb, polygon), 5);
    EXPECT_EQ(HostGetParentObject(cb, polygon), HostGetActiveLayer(cb));
    EXPECT_TRUE(HostIsPolygonClosed(cb, polygon));
    Vector2D p(5, 5);
    // The new vertex takes number 2 and pushes the later ones up: (10, 0) becomes number 3 and
    // (10, 10) number 4.
    HostInsertPolygonVertex(cb, polygon, AddressOf(&p), 2, 0, 0.0, 0);
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 4);
    EXPECT_EQ(Vertex(polygon, 2), Vector2D(5, 5));
    EXPECT_EQ(Vertex(polygon, 3), Vector2D(10, 0));
    Vector2D q(0, 10);
    // Replaces the position, type and radius of the last vertex together, so (10, 10) is gone from
    // the outline.
    HostSetPolygonVertex(cb, polygon, 4, AddressOf(&q), 2, 3.5, 0);
    int16_t type = 0;
    double radius = 0;
    Vector2D got;
    HostGetPolygonVertex(cb, polygon, 4, AddressOf(&got), AddressOf(&type), AddressOf(&radius));
    EXPECT_EQ(got, q);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(radius, 3.5);
    // Deleting the first vertex leaves (5, 5), (10, 0) and (0, 10), now numbered 1 to 3.
    HostDeletePolygonVertex(cb, polygon, 1);
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 3);
    // Numbers outside the polygon change nothing.
    HostDeletePolygonVertex(cb, polygon, 0);
    HostDeletePolygonVertex(cb, polygon, 4);
    // With three vertices, 5 is beyond even the place right after the last one.
    HostInsertPolygonVertex(cb, polygon, AddressOf(&p), 5, 0, 0.0, 0);
    // A marker value: reading vertex 9 must leave the caller's point as it was.
    Vector2D untouched(-1, -1);
    HostGetPolygonVertex(cb, polygon, 9, AddressOf(&untouched), 0, 0);
    EXPECT_EQ(untouched, Vector2D(-1, -1));
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 3);
    Bounds bounds;
    HostGetObjectBounds(cb, polygon, AddressOf(&bounds));
    // Bounds lists top, left, bottom and right, unlike Rect2D, which starts with left. The three
    // remaining vertices span 0 to 10 both ways.
    EXPECT_EQ(bounds, (Bounds{10, 0, 0, 10}));
    // The slab is of type 3, not a polygon, and counts no vertices.
    EXPECT_EQ(HostGetVertexCount(cb, Named("Slab")), 0);
}

TEST_F(GeometryTest, Poly3DVerticesAndTheirVisit) {
    const intptr_t polygon = HostCreatePoly3D(cb);
    // Each point has its own z, so the visit below can be checked for order by z alone.
    for (const Point3D& p : {Point3D(0, 0, 1), Point3D(5, 0, 2), Point3D(5, 5, 3)})
        HostAddPoly3DVertex(cb, polygon, AddressOf(&p), 0);
    HostSetPolygonClosed(cb, polygon, 1);
    EXPECT_TRUE(HostIsPolygonClosed(cb, polygon));
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 3);
    Point3D second;
    HostGetPoly3DVertex(cb, polygon, 2, AddressOf(&second));
    EXPECT_EQ(second.z, 2);
    std::array<double, 6> box{};
    HostGetObjectBounds3D(cb, polygon, AddressOf(&box));
    // The box gives the three largest coordinates first, then the three smallest.
    EXPECT_EQ(box, (std::array<double, 6>{5, 5, 3, 0, 0, 1}));

    struct Visit {
        std::vector<double> zs;
        // Larger than the number of vertices, so the first visit runs to the end.
        size_t stopAfter = 99;
    } visit;
    // A lambda without captures converts to a plain function pointer, which is what the host can
    // call. Its state therefore has to come in through the environment argument.
    const HostVertex3DProc function = [](double, double, double z, intptr_t environment) {
        auto& v = *reinterpret_cast<Visit*>(environment);
        v.zs.push_back(z);
        // Returning true ends the visit early, false asks for the next vertex.
        return v.zs.size() >= v.stopAfter;
    };
    HostForEachVertex3D(cb, polygon, reinterpret_cast<intptr_t>(function), AddressOf(&visit));
    EXPECT_THAT(visit.zs, ::testing::ElementsAre(1, 2, 3));
    // Empties the list and sets the limit to 1 in one step, so the function returns true on its
    // first call and only one vertex is seen.
    visit = {{}, 1};
    HostForEachVertex3D(cb, polygon, reinterpret_cast<intptr_t>(function), AddressOf(&visit));
    EXPECT_EQ(visit.zs.size(), 1u);
}

TEST_F(GeometryTest, LinesArcsAndRoundedRectanglesKeepTheirGeometry) {
    // A 3-4-5 triangle, whose length is exactly 5 and can be compared without a tolerance.
    const intptr_t line = Line(0, 0, 3, 4);
    EXPECT_EQ(Length(line), 5);
    Vector2D a(1, 1), b(1, 11);
    HostSetObjectEndPoints(cb, line, AddressOf(&a), AddressOf(&b));
    EXPECT_EQ(Ends(line).second, b);
    EXPECT_EQ(Length(line), 10);
    // The three markers and the second flag start at values other than those set below, so the
    // comparison shows that they were written.
    int16_t m1 = 7, m2 = 8, m3 = 9;
    uint8_t f1 = 1, f2 = 1;
    HostSetEndMarkers(cb, line, 3, 4, 5, 1, 0);
    HostGetEndMarkers(cb, line, AddressOf(&m1), AddressOf(&m2), AddressOf(&m3), AddressOf(&f1),
                      AddressOf(&f2));
    EXPECT_EQ(std::tuple(m1, m2, m3, f1, f2), std::tuple(3, 4, 5, 1, 0));

    Rect2D circle(-10, 10, 10, -10);
    // The box gives a radius of 10 around the origin. A quarter of the circle is 10 times pi / 2,
    // hence the length of 5 pi.
    const intptr_t arc = HostCreateArc(cb, AddressOf(&circle), 0.0, 90.0);
    EXPECT_NEAR(Length(arc), 5 * std::numbers::pi, 1e-12);
    double start = 0, sweep = 0, rx = 0, ry = 0;
    // Starts away from the origin, so that the expected zeros are known to come from the routine.
    Vector2D centre(9, 9);
    HostGetArcGeometry(cb, arc, AddressOf(&start), AddressOf(&sweep), AddressOf(&centre),
                       AddressOf(&rx), AddressOf(&ry));
    EXPECT_EQ(std::tuple(start, sweep, centre.x, centre.y, rx, ry),
              std::tuple(0.0, 90.0, 0.0, 0.0, 10.0, 10.0));
    // Starting at the top and sweeping 180 degrees leaves the left half of the circle, so x runs
    // from -10 to 0. The bounds follow the arc drawn, not the box it was made from.
    HostSetArcAngles(cb, arc, 90.0, 180.0);
    Bounds bounds;
    HostGetObjectBounds(cb, arc, AddressOf(&bounds));
    EXPECT_NEAR(bounds.left, -10, 1e-12);
    EXPECT_NEAR(bounds.right, 0, 1e-12);

    Rect2D box(0, 20, 40, 0);
    const intptr_t rounded = HostCreateRoundedRect(cb, AddressOf(&box), 6.0, 4.0);
    double dx = 0, dy = 0;
    HostGetRoundRectDiameters(cb, rounded, AddressOf(&dx), AddressOf(&dy));
    EXPECT_EQ(std::pair(dx, dy), std::pair(6.0, 4.0));
    HostGetObjectBounds(cb, rounded, AddressOf(&bounds));
    // Rounding the corners does not shrink the bounds: they are still those of the box.
    EXPECT_EQ(bounds, (Bounds{20, 0, 0, 40}));
}

TEST_F(GeometryTest, MovingRotatingAndScalingObjects) {
    const intptr_t line = Line(10, 0, 20, 0);
    // Moves the ends to (11, 2) and (21, 2), the values the following steps start from.
    HostMoveObject(cb, line, 1.0, 2.0);
    EXPECT_EQ(Ends(line).first, Vector2D(11, 2));
    Vector2D origin(0, 0);
    intptr_t handle = line;
    // The handle goes in by address, so the routine is able to put another one in its place. For a
    // line it stays the same. Angles are in degrees, anticlockwise: (11, 2) becomes (-2, 11).
    HostRotateObject(cb, AddressOf(&handle), AddressOf(&origin), 90.0);
    EXPECT_EQ(handle, line);
    EXPECT_NEAR(Ends(line).first.x, -2, 1e-12);
    EXPECT_NEAR(Ends(line).first.y, 11, 1e-12);
    // The turn took the second end from (21, 2) to (-2, 21). The factor 3 for y then makes 63 of
    // 21.
    HostScaleObject(cb, line, AddressOf(&origin), 2.0, 3.0);
    EXPECT_NEAR(Ends(line).second.y, 63, 1e-12);

    // A rectangle turned off its axes becomes a polygon with the same handle.
    Rect2D r(0, 10, 10, 0);
    intptr_t rectangle = HostCreateRectangle(cb, AddressOf(&r));
    HostRotateObject(cb, AddressOf(&rectangle), AddressOf(&origin), 45.0);
    EXPECT_EQ(HostGetObjectType(cb, rectangle), 5);
    // Vertex 3 comes from the corner (10, 0), which turns by 45 degrees to equal x and y. The
    // perimeter below stays 40, as a rotation changes no lengths.
    EXPECT_NEAR(Vertex(rectangle, 3).x, 10 / std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR(Vertex(rectangle, 3).y, 10 / std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR(Length(rectangle), 40, 1e-9);

    const Point3D corner(1, 2, 3);
    const intptr_t locus = HostCreateLocus3D(cb, AddressOf(&corner));
    HostMoveObject3D(cb, locus, 1.0, 1.0, 5.0);
    Point3D at;
    HostGetLocus3DPosition(cb, locus, AddressOf(&at));
    EXPECT_EQ(std::tuple(at.x, at.y, at.z), std::tuple(2.0, 3.0, 8.0));

    std::array<double, 12> matrix{};
    // The matrix gathers the changes made to the line so far. Its first three numbers are the x
    // axis: turned to (0, 1), then stretched by 3 in y.
    HostGetObjectMatrix(cb, line, AddressOf(&matrix));
    EXPECT_NEAR(matrix[0], 0, 1e-12); // the x axis turned to y, then scaled
    EXPECT_NEAR(matrix[1], 3, 1e-12);
    // Index 9 is the x offset. After the write the matrix must read back bit for bit, with no
    // tolerance.
    matrix[9] = 100;
    HostSetObjectMatrix(cb, line, AddressOf(&matrix));
    std::array<double, 12> again{};
    HostGetObjectMatrix(cb, line, AddressOf(&again));
    EXPECT_EQ(again, matrix);
}

TEST_F(GeometryTest, DuplicatesFollowTheOriginal) {
    const intptr_t line = Line(0, 0, 5, 0);
    const intptr_t copy = HostDuplicateObject(cb, line);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, line);
    // The copy is put directly behind its original in the same list, not at the end.
    EXPECT_EQ(HostGetNextObject(cb, line), copy);
    EXPECT_EQ(Ends(copy).second, Vector2D(5, 0));
    // The wall's record comes along; its name does not (names are unique).
    const intptr_t wall = Named("North Wall");
    const intptr_t wallCopy = HostDuplicateObject(cb, wall);
    // The first auxiliary object of the copied wall is again a record, type 48.
    EXPECT_EQ(HostGetObjectType(cb, HostGetFirstAuxObject(cb, wallCopy)), 48);
    PString name("x");
    HostGetObjectName(cb, wallCopy, name.Address());
    EXPECT_EQ(name.Text(), "");
    EXPECT_EQ(HostDuplicateObject(cb, 0), 0);
}

TEST_F(GeometryTest, ConversionsToPolygonsCurvesAnd3DPolygons) {
    Rect2D r(0, 10, 20, 0);
    const intptr_t rectangle = HostCreateRectangle(cb, AddressOf(&r));
    // The last argument decides what happens to the source. With 1 it stays a rectangle and a new
    // polygon is returned; with 0, further down, the same handle turns into the polygon.
    const intptr_t polygon = HostConvertToPolygon(cb, rectangle, 1);
    EXPECT_NE(polygon, rectangle);
    EXPECT_EQ(HostGetObjectType(cb, rectangle), 3);
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 4);
    EXPECT_TRUE(HostIsPolygonClosed(cb, polygon));
    EXPECT_EQ(HostConvertToPolygon(cb, rectangle, 0), rectangle);
    EXPECT_EQ(HostGetObjectType(cb, rectangle), 5);
    const intptr_t line = Line(0, 0, 1, 1);
    // A line comes back as itself even when the source is to be kept. Code that deletes the result
    // as if it were a copy would lose the line.
    EXPECT_EQ(HostConvertToPolygonEx(cb, line, 1, 512), line);
    Rect2D o(0, 10, 10, 0);
    const intptr_t oval = HostCreateOval(cb, AddressOf(&o));
    // Before the preference is set, the count comes from the default constant.
    EXPECT_EQ(HostGetVertexCount(cb, HostConvertToPolygonEx(cb, oval, 1, 512)), kSegmentsPerCircle);
    // Preference 55 sets the segments of a full circle in conversions.
    Rect2D a(0, 10, 10, 0);
    const intptr_t arc = HostCreateArc(cb, AddressOf(&a), 0.0, 90.0);
    for (const int16_t segments : {16, 8, 0}) {
        SCOPED_TRACE(segments);
        ASSERT_TRUE(HostSetPreference(cb, 55, AddressOf(&segments)));
        // The setting has a floor of 4, which the 0 in the list tests. The 90 degree arc gets a
        // quarter of the segments plus one point for its open end: 16 gives 5, 8 gives 3 and 0
        // gives 2.
        const int16_t used = std::max<int16_t>(segments, 4);
        EXPECT_EQ(HostGetVertexCount(cb, HostConvertToPolygon(cb, oval, 1)), used);
        // The count follows the preference here too, so the 512 does not set the number of
        // segments.
        EXPECT_EQ(HostGetVertexCount(cb, HostConvertToPolygonEx(cb, oval, 1, 512)), used);
        EXPECT_EQ(HostGetVertexCount(cb, HostConvertToPolygon(cb, arc, 1)), used / 4 + 1);
    }

    const intptr_t curve = HostConvertToCurve(cb, polygon, 1);
    EXPECT_EQ(HostGetObjectType(cb, curve), kCurveObject);
    EXPECT_EQ(HostGetCurvePieceCount(cb, curve), 1);
    // Pieces and their points are numbered from 0, whereas polygon vertices start at 1. Point 2
    // below is therefore the third corner, (20, 0).
    EXPECT_EQ(HostGetCurvePiecePointCount(cb, curve, 0), 4);
    Point3D p;
    EXPECT_TRUE(HostGetCurvePiecePoint(cb, curve, 0, 2, AddressOf(&p)));
    EXPECT_EQ(std::tuple(p.x, p.y, p.z), std::tuple(20.0, 0.0, 0.0));
    // Piece 1 and, in the next line, point 4 are each one past the end.
    EXPECT_FALSE(HostGetCurvePiecePoint(cb, curve, 1, 0, AddressOf(&p)));
    EXPECT_FALSE(HostGetCurvePiecePoint(cb, curve, 0, 4, AddressOf(&p)));

    // The square offset outwards by 1 (its points run clockwise, so left is out).
    const intptr_t square = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // Grows the square by 1 on all sides, from 0 to 10 up to -1 to 11. With the points in the
    // opposite order the same distance would go inwards, as it is measured to the left of the
    // direction of travel.
    const intptr_t bigger = HostOffsetObject(cb, square, 1.0);
    Bounds bounds;
    HostGetObjectBounds(cb, bigger, AddressOf(&bounds));
    EXPECT_EQ(bounds, (Bounds{11, -1, -1, 11}));

    // The second point is only 0.001 off the line between its neighbours, while (10, 0) is a real
    // corner. Of the four points three remain, and the result is read as a curve.
    const intptr_t zigzag = Polygon({{0, 0}, {5, 0.001}, {10, 0}, {10, 10}}, false);
    const intptr_t simple = HostConvertPolygonToPolyline(cb, zigzag, 0.01, 0.1, 2);
    EXPECT_EQ(HostGetCurvePiecePointCount(cb, simple, 0), 3);

    const intptr_t solid = HostCreateTaperedSolid(cb, square, 0.0, 30.0);
    // Asserted, because the steps below all read from the solid.
    ASSERT_NE(solid, 0);
    const intptr_t base = HostGetFirstMember(cb, solid);
    EXPECT_NE(base, square) << "the solid holds a copy of the profile";
    EXPECT_EQ(HostGetObjectType(cb, base), HostGetObjectType(cb, square));
    // The profile stays outside the solid, so it can still be used or deleted on its own.
    EXPECT_NE(HostGetParentObject(cb, square), solid);
    std::array<double, 6> box{};
    HostGetObjectBounds3D(cb, solid, AddressOf(&box));
    // Index 2 is the largest z, which equals the height given.
    EXPECT_EQ(box[2], 30);
    const intptr_t faces = HostConvertTo3DPolygons(cb, solid, 1);
    int count = 0;
    for (intptr_t face = HostGetFirstMember(cb, faces); face != 0;
         face = HostGetNextObject(cb, face)) {
        EXPECT_EQ(HostGetObjectType(cb, face), kPoly3DObject);
        ++count;
    }
    EXPECT_EQ(count, 6); // bottom, top and four sides
    // The group of faces is in no list of the drawing, so no walk would reach it. The test deletes
    // it through its handle.
    EXPECT_EQ(HostGetParentObject(cb, faces), 0);
    HostDeleteObject(cb, faces, 1);
    EXPECT_EQ(HostCreateTaperedSolid(cb, 0, 0.0, 30.0), 0);
}

// What one call of the item function was given. The bytes are copied, so they can be examined
// after the walk is over.
struct SeenItem {
    intptr_t wall;
    HostCallbackProc callback;
    intptr_t index;
    double offset;
    intptr_t kind;
    std::vector<uint8_t> data;
};

// Appends each item to the vector behind the environment argument, so the order of the vector is
// the order of the visit.
bool CollectItem(intptr_t wall, intptr_t index, double offset, intptr_t kind, intptr_t data,
                 HostCallbackProc callback, intptr_t environment) {
    // The data comes as a bare address without a length, so the size has to follow from the kind:
    // 20 bytes for a symbol record, 9 for a peak (a double and one flag byte), 16 otherwise.
    const size_t bytes = kind == 1 ? 20 : kind == 3 ? 9 : 16;
    const auto* from = reinterpret_cast<const uint8_t*>(data);
    reinterpret_cast<std::vector<SeenItem>*>(environment)
        ->push_back(
            {wall, callback, index, offset, kind, std::vector<uint8_t>(from, from + bytes)});
    // False lets the walk go on to the next item.
    return false;
}

TEST_F(GeometryTest, WallsKeepHeightsThicknessAndInsertedItems) {
    const intptr_t wall = Named("North Wall");
    std::array<double, 4> h{};
    HostGetWallHeights(cb, wall, AddressOf(&h[0]), AddressOf(&h[1]), AddressOf(&h[2]),
                       AddressOf(&h[3]));
    EXPECT_EQ(h, (std::array<double, 4>{2700, 0, 2700, 0}));
    // The order is top and bottom at the start of the wall, then top and bottom at its end, so the
    // wall now slopes at both edges.
    HostSetWallHeights(cb, wall, 3000.0, 100.0, 2500.0, 0.0);
    HostGetWallHeights(cb, wall, AddressOf(&h[0]), AddressOf(&h[1]), AddressOf(&h[2]),
                       AddressOf(&h[3]));
    EXPECT_EQ(h, (std::array<double, 4>{3000, 100, 2500, 0}));
    double thickness = 0;
    HostGetWallThickness(cb, wall, AddressOf(&thickness));
    EXPECT_EQ(thickness, 100);
    EXPECT_EQ(Ends(wall).second, Vector2D(8000, 5050));

    std::array<uint8_t, 20> record{};
    record[0] = 3; // the symbol's resource index
    const double peak = 3100;
    // The result is the number of the new item. The wall already has one, so this becomes number
    // 2. Numbers follow the order of adding, not the offset: item 1 sits at 3000 and item 2 at
    // 1000.
    EXPECT_EQ(HostAddWallItem(cb, wall, 1000.0, 1, AddressOf(&record)), 2);
    // Only the height is passed in. The flag byte that the walk hands out behind it, for top or
    // bottom, is worked out by the host.
    EXPECT_EQ(HostAddWallItem(cb, wall, 4000.0, 3, AddressOf(&peak)), 3);
    EXPECT_EQ(HostAddWallItem(cb, wall, 9000.0, 1, AddressOf(&record)), 0); // beyond the wall
    EXPECT_EQ(HostAddWallItem(cb, wall, 100.0, 7, AddressOf(&record)), 0);  // unknown kind
    // An object that is not a wall gives -1, which keeps it apart from the 0 for an item the wall
    // refuses.
    EXPECT_EQ(HostAddWallItem(cb, Named("Slab"), 100.0, 1, AddressOf(&record)), -1);

    std::vector<SeenItem> seen;
    const HostWallItemProc collect = &CollectItem;
    HostForEachWallItem(cb, wall, reinterpret_cast<intptr_t>(collect), AddressOf(&seen));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::tuple(seen[0].wall, seen[0].callback), std::tuple(wall, cb));
    EXPECT_EQ(std::tuple(seen[0].index, seen[0].offset, seen[0].kind), std::tuple(1, 3000.0, 4));
    EXPECT_EQ(std::tuple(seen[1].index, seen[1].offset, seen[1].data[0]), std::tuple(2, 1000.0, 3));
    double height = 0;
    // Copied out, because the bytes in the vector are not a double that could be read in place.
    std::memcpy(&height, seen[2].data.data(), 8);
    EXPECT_EQ(height, 3100);
    // At 4000, half of the 8000 long wall, the middle height is 1400, and 3100 is above it.
    EXPECT_EQ(seen[2].data[8], 1); // a peak of the top

    // The items after a deleted one move up like a list's.
    HostDeleteWallItem(cb, wall, 2);
    // Midway between the top (2750) and the bottom (50) at 4000 lies 1400:
    // a peak below it is a peak of the bottom.
    const double low = 300;
    // Two items were left after the deletion, so the new one is number 3 again.
    EXPECT_EQ(HostAddWallItem(cb, wall, 4000.0, 3, AddressOf(&low)), 3);
    seen.clear();
    HostForEachWallItem(cb, wall, reinterpret_cast<intptr_t>(&CollectItem), AddressOf(&seen));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::tuple(seen[0].index, seen[0].kind), std::tuple(1, 4));
    EXPECT_EQ(std::tuple(seen[1].index, seen[1].kind, seen[1].data[8]), std::tuple(2, 3, 1));
    // The height 300 lies below 1400, so the flag is 0, while the earlier peak, now item 2, keeps
    // its 1.
    EXPECT_EQ(std::tuple(seen[2].index, seen[2].kind, seen[2].data[8]), std::tuple(3, 3, 0));
    HostDeleteWallItem(cb, wall, 9);
    seen.clear();
    HostForEachWallItem(cb, wall, reinterpret_cast<intptr_t>(&CollectItem), AddressOf(&seen));
    EXPECT_EQ(seen.size(), 3u) << "no item 9";
}

TEST_F(GeometryTest, RoofsGiveTheirSettingsEdgesAndSymbols) {
    const intptr_t roof = Named("Main Roof");
    uint8_t flag = 0;
    double inset = -1, thickness = 0, doubleCut = 0;
    int16_t cut = 0;
    // The inset starts at -1, so the 0.0 expected for it has to be written by the routine.
    EXPECT_TRUE(HostGetRoofAttributes(cb, roof, AddressOf(&flag), AddressOf(&inset),
                                      AddressOf(&thickness), AddressOf(&cut),
                                      AddressOf(&doubleCut)));
    EXPECT_EQ(std::tuple(flag, inset, thickness, cut, doubleCut),
              std::tuple(1, 0.0, 200.0, 21, 50.0));
    Vector2D point;
    double slope = 0, eave = 0;
    int16_t mode = -1;
    // Edges count from 1, so with four edges both 5 and 0 are refused below.
    EXPECT_TRUE(HostGetRoofEdge(cb, roof, 3, AddressOf(&point), AddressOf(&slope), AddressOf(&eave),
                                AddressOf(&mode)));
    EXPECT_EQ(point, Vector2D(8000, 5100));
    EXPECT_EQ(slope, 30);
    EXPECT_FALSE(HostGetRoofEdge(cb, roof, 5, AddressOf(&point), 0, 0, 0));
    EXPECT_FALSE(HostGetRoofEdge(cb, roof, 0, AddressOf(&point), 0, 0, 0));
    EXPECT_EQ(HostGetVertexCount(cb, roof), 4) << "a roof counts its edges";
    EXPECT_EQ(HostCountRoofSymbols(cb, roof), 1);
    // A roof without symbols and an object that is no roof can be told apart: the latter gives -1.
    EXPECT_EQ(HostCountRoofSymbols(cb, Named("Slab")), -1);
    int32_t index = 0;
    double rotation = -1;
    uint8_t mirrored = 9;
    // Symbols count from 0, unlike the edges. The single one has index 0, and index 1 is already
    // refused.
    EXPECT_TRUE(HostGetRoofSymbol(cb, roof, 0, AddressOf(&point), AddressOf(&rotation),
                                  AddressOf(&mirrored), AddressOf(&index)));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(HostGetRoofSymbol(cb, roof, 1, AddressOf(&point), 0, 0, AddressOf(&index)));

    // The settings come back in the order in which they are passed here.
    const intptr_t made = HostCreateRoof(cb, 1, 10.0, 150.0, 32, 0.0);
    EXPECT_EQ(HostGetObjectType(cb, made), kRoofObject);
    EXPECT_TRUE(HostGetRoofAttributes(cb, made, AddressOf(&flag), AddressOf(&inset),
                                      AddressOf(&thickness), AddressOf(&cut),
                                      AddressOf(&doubleCut)));
    EXPECT_EQ(std::tuple(inset, thickness, cut), std::tuple(10.0, 150.0, 32));
}

TEST_F(GeometryTest, TextsLightsSymbolsAndLayers) {
    const intptr_t text = NewShape(host.Doc(), kTextObject);
    host.Doc().Find(text)->shape.text.characters = "Ridge\rBeam 2";
    host.Doc().Find(text)->shape.text.rotation = 30;
    // The carriage return counts as one character: 5 for the first line, 1 for the break and 6 for
    // the second line.
    EXPECT_EQ(HostGetTextLength(cb, text), 12);
    const intptr_t characters = HostGetTextCharacters(cb, text);
    ASSERT_NE(characters, 0);
    // The result is a handle in the old sense, an address that holds the address of the
    // characters, so it is followed twice. The length is given explicitly and no closing zero is
    // relied on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(*reinterpret_cast<void**>(characters)), 12),
              "Ridge\rBeam 2");
    double size = 0, angle = 0, width = 0;
    // Characters count from 0, so 11 is the last one. The size of 10 points comes back in
    // millimetres: 10 * 25.4 / 72 is about 3.53.
    HostGetCharSize(cb, text, 11, AddressOf(&size));
    EXPECT_DOUBLE_EQ(size, 10 * 25.4 / 72);
    // Index 12 is past the text, and the marker value must survive the call.
    size = -1;
    HostGetCharSize(cb, text, 12, AddressOf(&size));
    EXPECT_EQ(size, -1);
    int32_t flipped = 5;
    HostGetTextRotation(cb, text, AddressOf(&angle), AddressOf(&flipped));
    EXPECT_EQ(angle, 30);
    EXPECT_TRUE(HostGetTextWidth(cb, text, AddressOf(&width)));
    EXPECT_GT(width, 0);
    EXPECT_FALSE(HostGetTextWidth(cb, Named("Slab"), AddressOf(&width)));

    const Point3D position(100, 200, 2400);
    const std::array<double, 3> white{1, 1, 1};
    const intptr_t light =
        HostCreateLight(cb, AddressOf(&position), 0, 1, 0.75, AddressOf(&white), 1);
    EXPECT_EQ(HostGetObjectType(cb, light), kLightObject);
    EXPECT_EQ(host.Doc().Find(light)->shape.light.brightness, 0.75);
    // Without a position no light is made.
    EXPECT_EQ(HostCreateLight(cb, 0, 0, 1, 0.75, AddressOf(&white), 1), 0);

    const intptr_t definition = HostCreateSymbolDefinition(cb, PString("Post").Address());
    EXPECT_EQ(HostGetObjectType(cb, definition), kSymbolDefinition);
    // The name is taken by the definition just made, so the second call returns 0. The layer
    // further down behaves the same way.
    EXPECT_EQ(HostCreateSymbolDefinition(cb, PString("Post").Address()), 0);
    EXPECT_EQ(HostGetObjectType(cb, HostCreateSymbolFolder(cb, PString("Posts").Address())),
              kSymbolFolderObject);
    Vector2D at(50, 60);
    const intptr_t instance = HostPlaceSymbol(cb, Named("Door"), AddressOf(&at), 90.0);
    EXPECT_EQ(HostGetObjectDefinition(cb, instance), Named("Door"));
    std::array<double, 12> matrix{};
    HostGetObjectMatrix(cb, instance, AddressOf(&matrix));
    // The insertion point lands in the offset part of the matrix, after the nine numbers of the
    // axes.
    EXPECT_EQ(std::pair(matrix[9], matrix[10]), std::pair(50.0, 60.0));
    // Only a symbol definition can be placed; the slab is none.
    EXPECT_EQ(HostPlaceSymbol(cb, Named("Slab"), AddressOf(&at), 0.0), 0);

    const intptr_t layer = HostCreateLayer(cb, PString("Framing").Address(), 20.0);
    EXPECT_EQ(HostGetObjectType(cb, layer), kLayerObject);
    EXPECT_EQ(HostCreateLayer(cb, PString("Framing").Address(), 20.0), 0);
    EXPECT_EQ(HostCreateGroup(cb) != 0, true);
}

TEST_F(GeometryTest, GeometrySurvivesSaveAndLoadExactly) {
    // Values such as 1/3 have no finite decimal form, so the saved text needs enough digits to
    // bring back the very same double.
    Line(0.1, 0.2, 1.0 / 3, 2.0 / 7);
    Rect2D circle(-10, 10, 10, -10);
    // A negative sweep has to keep its sign through saving and loading.
    HostSetEndMarkers(cb, HostCreateArc(cb, AddressOf(&circle), 12.5, -200.0), 1, 2, 3, 1, 1);
    const intptr_t polygon = Polygon({{0, 0}, {10, 0}, {10, 10}});
    const intptr_t poly3D = HostCreatePoly3D(cb);
    const Point3D p(1, 2, 3);
    HostAddPoly3DVertex(cb, poly3D, AddressOf(&p), 0);
    HostConvertToCurve(cb, polygon, 1);
    std::array<uint8_t, 20> record{7};
    HostAddWallItem(cb, Named("South Wall"), 10.0, 1, AddressOf(&record));
    const std::array<double, 3> colour{0.5, 0.25, 1};
    HostCreateLight(cb, AddressOf(&p), 2, 0, 0.3, AddressOf(&colour), 1);
    const intptr_t text = NewShape(host.Doc(), kTextObject);
    host.Doc().Find(text)->shape.text.characters = "Wall A";
    // A text has bounds; one without gets its box's when loaded.
    host.Doc().Find(text)->bounds = {20, 10, 16, 25};
    // The result is not used. The call makes sure that a text whose characters have been handed
    // out is saved like any other.
    HostGetTextCharacters(cb, text);
    Vector2D at(5, 5);
    HostPlaceSymbol(cb, Named("Door"), AddressOf(&at), 30.0);
    Rect2D box(0, 1, 2, 0);
    HostCreateRoundedRect(cb, AddressOf(&box), 0.5, 0.25);

    const std::string saved = SaveDrawingJson(host);
    SimHost other;
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(other, saved, error)) << error;
    // Compares the two saved texts instead of the objects one by one. A field that saving leaves
    // out would not be noticed here.
    EXPECT_EQ(SaveDrawingJson(other), saved);
}

TEST_F(GeometryTest, DistancesToObjects) {
    const intptr_t line = Line(0, 0, 10, 0);
    Vector2D p(5, 3);
    double distance = 0;
    // The nearest point is (5, 0), within the segment, so the distance is the plain difference in
    // y.
    EXPECT_TRUE(HostGetDistanceToObject(cb, line, AddressOf(&p), AddressOf(&distance)));
    EXPECT_EQ(distance, 3);
    const intptr_t group = HostCreateGroup(cb);
    // An empty group has no geometry to measure to, which is reported as false and not as a
    // distance of zero.
    EXPECT_FALSE(HostGetDistanceToObject(cb, group, AddressOf(&p), AddressOf(&distance)));
}

} // namespace

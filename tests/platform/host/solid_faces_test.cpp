// The conversion to 3D polygons through the SDK stub: each kind of solid the
// host holds gives a group of closed 3D polygons, one per planar face.
#include "ShapeDrawing.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

// Builds small JSON drawings of solids, has the host convert each to 3D polygons and compares the
// result with a table. The helpers above the test make the objects; the test loads one per case
// under the name "S", finds it by that name, converts it and walks the resulting group. It checks
// the number of faces and the points of one chosen face. Because that face is picked by index and
// its points are compared in sequence, the table also fixes the order in which faces and points
// come out.
json Points(const std::vector<XYZ>& points) {
    json out = json::array();
    for (const XYZ& p : points)
        out.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}});
    return out;
}

// The object is taken by value, so naming it leaves the constant table entry as it was.
json Named(json object, const char* name) {
    object["name"] = name;
    return object;
}

json Square(double size) {
    return PolygonJson({{0, 0}, {size, 0}, {size, size}, {0, size}}, true);
}

json Extrude(double height) {
    return {{"type", 24}, {"shape", {{"height", height}}}, {"members", {Square(10)}}};
}

// The base is 40 wide to leave room for the inset: height 10 at 45 degrees moves each side by 10 x
// tan(45) = 10, so the top spans 10 to 30. At -45 it spans -10 to 50.
json Tapered(double height, double taper) {
    return {{"type", 113},
            {"shape", {{"height", height}, {"taper", taper}}},
            {"members", {Square(40)}}};
}

// Shares type 113 with the tapered solid but carries rings instead of a height and taper. Point i
// of one ring joins point i of the next. A closed four-point ring gives 4 sides and 2 ends; turned
// a quarter, its sides are no longer planar and split, giving 4 x 2 + 2 = 10.
json Swept(const std::vector<std::vector<XYZ>>& rings, bool closed) {
    json pieces = json::array();
    for (const auto& ring : rings)
        pieces.push_back(Points(ring));
    return {{"type", 113}, {"shape", {{"pieces", pieces}, {"closed", closed}}}};
}

json Curve(const std::vector<XYZ>& points, bool closed) {
    return {{"type", 111}, {"shape", {{"pieces", {Points(points)}}, {"closed", closed}}}};
}

// Heights run start top, start bottom, end top, end bottom. The thickness of 200 puts 100 on each
// side of the axis: from (0, 0) to (600, 800) the direction is (0.6, 0.8), so the corners at the
// start are (-80, 60) and (80, -60). A round wall gets radii 4900 and 5100 in the same way, and 16
// pieces x 4 faces + 2 ends = 66.
json Wall(int type, XY start, XY end, std::array<double, 4> heights, double radius = 0,
          double sweep = 360) {
    json wall = LineJson(start.x, start.y, end.x, end.y);
    wall["type"] = type;
    wall["shape"]["radiusX"] = radius;
    wall["shape"]["sweepAngle"] = sweep;
    wall["shape"]["wall"] = {{"heights", heights}, {"thickness", 200.0}};
    return wall;
}

const std::vector<XYZ> kSquareAt0 = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

TEST(SolidFacesTest, EachKindGivesItsPlanarFaces) {
    const struct {
        const char* name;
        // In the placement matrix the first nine numbers turn the point and the last three move
        // it: (10, 0, 30) turns to (0, 10, 30) and lands at (100, 10, 80).
        json object;
        size_t faces;
        size_t face; // the face whose points are checked
        std::vector<XYZ> points;
    } cases[] = {
        {"extrusion: bottom, top, four sides",
         Extrude(30),
         6,
         1,
         {{0, 0, 30}, {10, 0, 30}, {10, 10, 30}, {0, 10, 30}}},
        {"extrusion downwards: a side runs from 0 to the height",
         Extrude(-5),
         6,
         2,
         {{0, 0, 0}, {10, 0, 0}, {10, 0, -5}, {0, 0, -5}}},
        {"tapered solid: its top moved inwards by height x tan(taper)",
         Tapered(10, 45),
         6,
         1,
         {{10, 10, 10}, {30, 10, 10}, {30, 30, 10}, {10, 30, 10}}},
        {"tapered solid, negative taper: its top moved outwards",
         Tapered(10, -45),
         6,
         1,
         {{-10, -10, 10}, {50, -10, 10}, {50, 50, 10}, {-10, 50, 10}}},
        {"swept square: four sides and both ends",
         Swept({kSquareAt0, {{0, 0, 20}, {10, 0, 20}, {10, 10, 20}, {0, 10, 20}}}, true),
         6,
         0,
         {{0, 0, 0}, {10, 0, 0}, {10, 0, 20}, {0, 0, 20}}},
        {"swept square turned a quarter: each side split into two triangles",
         Swept({kSquareAt0, {{10, 0, 20}, {10, 10, 20}, {0, 10, 20}, {0, 0, 20}}}, true),
         10,
         0,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 20}}},
        {"swept open profile: its sides only",
         Swept({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}}}, false),
         2,
         1,
         {{10, 0, 0}, {10, 10, 0}, {10, 10, 5}, {10, 0, 5}}},
        {"closed curve: its piece in space",
         Curve({{0, 0, 5}, {10, 0, 5}, {10, 10, 8}}, true),
         1,
         0,
         {{0, 0, 5}, {10, 0, 5}, {10, 10, 8}}},
        {"open curve: no face", Curve({{0, 0, 5}, {10, 0, 5}, {10, 10, 8}}, false), 0, 0, {}},
        {"slanted straight wall: its sloped top across the thickness",
         Wall(68, {0, 0}, {600, 800}, {2500, 0, 3000, 100}),
         6,
         0,
         {{-80, 60, 2500}, {520, 860, 3000}, {680, 740, 3000}, {80, -60, 2500}}},
        {"slanted straight wall: its end face",
         Wall(68, {0, 0}, {600, 800}, {2500, 0, 3000, 100}),
         6,
         5,
         {{520, 860, 100}, {680, 740, 100}, {680, 740, 3000}, {520, 860, 3000}}},
        {"round wall: sixteen pieces along a quarter, each with top, bottom and sides, and "
         "two ends",
         Wall(89, {5000, 0}, {0, 5000}, {2500, 0, 2500, 0}, 5000, 90),
         66,
         65,
         {{0, 5100, 0}, {0, 4900, 0}, {0, 4900, 2500}, {0, 5100, 2500}}},
        {"plug-in contents: an extrusion put in place by the placement matrix",
         {{"type", 86},
          {"matrix", {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 50}},
          {"members", {Extrude(30)}}},
         6,
         1,
         {{100, 0, 80}, {100, 10, 80}, {90, 10, 80}, {90, 0, 80}}},
        {"group: the faces of its members in order",
         {{"type", 11},
          {"members", {Extrude(30), Curve({{0, 0, 5}, {10, 0, 5}, {10, 10, 8}}, true)}}},
         7,
         6,
         {{0, 0, 5}, {10, 0, 5}, {10, 10, 8}}},
        {"plane shape: its outline at height 0",
         Square(10),
         1,
         0,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the name "S" unique and the cases independent.
        SimHost host;
        LoadShapeDrawing(host, json::array({Named(c.object, "S")}));
        const HostCallbackProc cb = host.Callback();
        const intptr_t group = HostConvertTo3DPolygons(cb, host.Doc().FindByName("S"), 1);
        // The open curve must pass this too: having no faces gives an empty group, not a zero
        // handle.
        ASSERT_NE(group, 0);
        EXPECT_EQ(HostGetObjectType(cb, group), kGroupObject);
        std::vector<intptr_t> faces;
        for (intptr_t face = HostGetFirstMember(cb, group); face != 0;
             face = HostGetNextObject(cb, face)) {
            EXPECT_EQ(HostGetObjectType(cb, face), kPoly3DObject);
            EXPECT_TRUE(host.Doc().Find(face)->shape.closed);
            faces.push_back(face);
        }
        // This must stop the test on a mismatch, since the index into faces below relies on the
        // count.
        ASSERT_EQ(faces.size(), c.faces);
        // With no faces there is nothing at index 0 to look up.
        if (c.faces == 0)
            continue;
        const std::vector<XYZ>& got = host.Doc().Find(faces[c.face])->shape.points3D;
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // The tolerance absorbs rounding from the tangent of the taper and the points along
            // the arc.
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].z, c.points[i].z, 1e-9) << "point " << i;
        }
    }
}

} // namespace

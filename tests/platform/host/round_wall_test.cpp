// Round walls through the SDK stubs: the arc that follows from the ends, the
// radius and the signed sweep, and items placed along the arc's length.
#include "DrawingFixture.h"
#include "ShapeDrawing.h"

#include "HostRoutines.h"
#include "Vector2D.h"
#include "simhost/PluginDriver.h"
#include "simhost/ShapeGeometry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

json RoundWall(double x1, double y1, double x2, double y2, double radius, double sweep) {
    json wall = LineJson(x1, y1, x2, y2);
    wall["type"] = 89;
    wall["name"] = "Round";
    wall["shape"]["radiusX"] = radius;
    wall["shape"]["sweepAngle"] = sweep;
    wall["shape"]["wall"] = {{"heights", {2500.0, 0.0, 2500.0, 0.0}}, {"thickness", 200.0}};
    return wall;
}

TEST(RoundWallTest, ArcFollowsFromTheEndsRadiusAndSweep) {
    const struct {
        const char* name;
        json wall;
        double start, sweep;
        Vector2D centre;
    } cases[] = {
        {"quarter, counter-clockwise", RoundWall(5000, 0, 0, 5000, 5000, 90), 0, 90, {0, 0}},
        {"quarter, clockwise", RoundWall(0, 5000, 5000, 0, 5000, -90), 90, -90, {0, 0}},
        {"three quarters", RoundWall(5000, 0, 0, -5000, 5000, 270), 0, 270, {0, 0}},
        {"no radius", RoundWall(5000, 0, 0, 5000, 0, 90), -1, -1, {-1, -1}},
        {"ends too far apart", RoundWall(5000, 0, -5000, 1, 4000, 90), -1, -1, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimHost host;
        LoadShapeDrawing(host, json::array({c.wall}));
        double start = -1, sweep = -1, rx = -1, ry = -1;
        Vector2D centre(-1, -1);
        HostGetArcGeometry(host.Callback(), host.Doc().FindByName("Round"), AddressOf(&start),
                           AddressOf(&sweep), AddressOf(&centre), AddressOf(&rx), AddressOf(&ry));
        EXPECT_NEAR(start, c.start, 1e-9);
        EXPECT_NEAR(sweep, c.sweep, 1e-9);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
    }
}

// A quarter of radius 5000 is 7854 long along its arc, 7071 along its chord.
TEST(RoundWallTest, ItemsGoAlongTheArc) {
    SimHost host;
    LoadShapeDrawing(host, json::array({RoundWall(5000, 0, 0, 5000, 5000, 90)}));
    const intptr_t wall = host.Doc().FindByName("Round");
    const double height = 3000;
    EXPECT_GT(HostAddWallItem(host.Callback(), wall, 7500.0, 3, AddressOf(&height)), 0);
    EXPECT_EQ(HostAddWallItem(host.Callback(), wall, 7900.0, 3, AddressOf(&height)), 0);
}

// The plan view draws a round wall along its arc, its bounds take in the
// arc's bulge with the thickness, and a click on the arc picks it while one
// on the chord does not.
TEST(RoundWallTest, IsDrawnBoundedAndPickedAlongItsArc) {
    SimHost host;
    LoadShapeDrawing(host, json::array({RoundWall(5000, 0, 0, 5000, 5000, 90)}));
    const intptr_t wall = host.Doc().FindByName("Round");
    const Chain outline = Outline(host.Doc(), wall);
    ASSERT_GT(outline.points.size(), 2u);
    for (const XY& p : outline.points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 5000, 1e-6);
    UpdateBounds(host.Doc(), wall);
    const Bounds& b = host.Doc().Find(wall)->bounds;
    EXPECT_NEAR(b.top, 5100, 1e-6);
    EXPECT_NEAR(b.right, 5100, 1e-6);
    EXPECT_NEAR(b.left, 0, 1e-6);
    EXPECT_NEAR(b.bottom, 0, 1e-6);
    const double onArc = 5000 / std::sqrt(2.0);
    EXPECT_EQ(ObjectAtPoint(host, {onArc, onArc}, 10), wall);
    EXPECT_EQ(ObjectAtPoint(host, {2500, 2500}, 10), 0);
}

} // namespace

// What the host offers the drawing tools: the script routine "OffsetHandle"
// (a real offset of polygons, polylines and curves, away from the area they
// enclose for a positive distance), the recorded service 3477, a wall that
// refuses items when a test says so, and conversions to polygons recorded
// with their resolution.
#include "DrawingFixture.h"

#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "LibraryCallBlock.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

using Corners = std::vector<std::pair<double, double>>;

class ToolServicesTest : public DrawingTest {
protected:
    intptr_t Polygon(const Corners& points, bool closed) {
        const intptr_t polygon = HostCreatePolygon(cb);
        for (const auto& [x, y] : points) {
            Vector2D p(x, y);
            HostAddPolygonVertex(cb, polygon, AddressOf(&p), 0, 0.0, 0);
        }
        HostSetPolygonClosed(cb, polygon, closed);
        return polygon;
    }

    // The routine's answer for the object and distance: the new object, or
    // 0 when it reports failure.
    intptr_t Offset(intptr_t object, double distance) {
        LibraryCallBlock block{};
        block.slots[0].kind = 25;
        const auto handle = static_cast<uint32_t>(object);
        std::memcpy(block.slots[0].value, &handle, 4);
        std::memcpy(block.slots[1].value, &distance, 8);
        PString name("OffsetHandle");
        if (!HostCallScriptRoutine(cb, name.Address(), AddressOf(&block), 0))
            return 0;
        EXPECT_EQ(block.slots[0].kind, 25);
        uint32_t made = 0;
        std::memcpy(&made, block.slots[0].value, 4);
        return made;
    }

    Corners Vertices(intptr_t object) {
        Corners out;
        for (const XY& p : Outline(host.Doc(), object).points)
            out.emplace_back(p.x, p.y);
        return out;
    }
};

TEST_F(ToolServicesTest, OffsetHandleMovesAwayFromTheEnclosedArea) {
    const Corners anticlockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Corners clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Corners u = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
    const struct {
        const char* name;
        Corners points;
        bool closed;
        double distance;
        Corners expected;
    } cases[] = {
        {"anticlockwise, out", anticlockwise, true, 1, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        {"clockwise, out", clockwise, true, 1, {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}},
        {"clockwise, in", clockwise, true, -1, {{1, 1}, {1, 9}, {9, 9}, {9, 1}}},
        // An open path encloses the area that its chord closes.
        {"open, out", u, false, 1, {{-1, 10}, {-1, -1}, {11, -1}, {11, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const intptr_t source = Polygon(c.points, c.closed);
        const intptr_t made = Offset(source, c.distance);
        ASSERT_NE(made, 0);
        EXPECT_EQ(HostGetObjectType(cb, made), kPolygonObject);
        EXPECT_EQ(HostIsPolygonClosed(cb, made), c.closed);
        EXPECT_EQ(Vertices(made), c.expected);
    }
    // A curve gives a curve; other objects and unknown values fail.
    const intptr_t curve = HostConvertToCurve(cb, Polygon(anticlockwise, true), 0);
    ASSERT_EQ(HostGetObjectType(cb, curve), kCurveObject);
    EXPECT_EQ(HostGetObjectType(cb, Offset(curve, 1)), kCurveObject);
    Vector2D a(0, 0), b(10, 0);
    EXPECT_EQ(Offset(HostCreateLine(cb, AddressOf(&a), AddressOf(&b)), 1), 0);
    EXPECT_EQ(Offset(0x7FFFFFF0, 1), 0);
}

TEST_F(ToolServicesTest, SymbolItemServiceIsRecordedWithoutReadingItsBlocks) {
    // An address that no one may follow.
    EXPECT_TRUE(HostCallByCode(cb, 3477, 0x10, 0x10));
    EXPECT_EQ(host.Log().Texts(LogKind::Service), std::vector<std::string>{"3477 16 16"});
}

TEST_F(ToolServicesTest, WallsRefuseItemsWhenATestSaysSo) {
    const intptr_t wall = Named("South Wall");
    const uint8_t record[20] = {};
    EXPECT_EQ(HostAddWallItem(cb, wall, 1000.0, 1, AddressOf(&record)), 1);
    host.WallItemRefusal() = [](intptr_t, double offset) { return offset > 2000; };
    EXPECT_EQ(HostAddWallItem(cb, wall, 1500.0, 1, AddressOf(&record)), 2);
    EXPECT_EQ(HostAddWallItem(cb, wall, 2500.0, 1, AddressOf(&record)), 0);
    EXPECT_EQ(host.Doc().Find(wall)->shape.wall.items.size(), 2u);
}

TEST_F(ToolServicesTest, ConversionsToPolygonsRecordTheirResolution) {
    const Rect2D bounds(0, 10, 10, 0);
    const intptr_t oval = HostCreateOval(cb, AddressOf(&bounds));
    const int16_t resolution = 16;
    HostSetPreference(cb, 55, AddressOf(&resolution));
    const intptr_t polygon = HostConvertToPolygon(cb, oval, 1);
    EXPECT_EQ(HostGetVertexCount(cb, polygon), 16);
    EXPECT_EQ(host.Log().Texts(LogKind::Service),
              std::vector<std::string>{"polygon at preference 55 = 16"});
}

} // namespace

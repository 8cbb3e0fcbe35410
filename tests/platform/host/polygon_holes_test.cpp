// Polygons with holes: variable 652 tells an outer contour (clockwise) from a
// hole unless the polygon keeps a value of its own, and the holes, a
// polygon's auxiliary polygons, move and are drawn with it.
#include "DrawingFixture.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "TypedValue.h"
#include "Vector2D.h"

#include "simhost/DocumentSvg.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

class PolygonHolesTest : public DrawingTest {
protected:
    void SetUp() override { host.NewDocument(); }

    // The corners are listed counter-clockwise from (x, y), with y upwards; swapping the second
    // and the fourth turns the direction round and keeps the start. Square(0, 0, 10, true) thus
    // runs (0, 0), (0, 10), (10, 10), (10, 0).
    intptr_t Square(double x, double y, double side, bool clockwise) {
        const intptr_t polygon = HostCreatePolygon(cb);
        std::vector<Vector2D> corners = {
            {x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        if (clockwise)
            std::swap(corners[1], corners[3]);
        for (const Vector2D& p : corners)
            HostAddPolygonVertex(cb, polygon, AddressOf(&p), 0, 0.0, 1);
        HostSetPolygonClosed(cb, polygon, 1);
        return polygon;
    }

    // Empty when the host gives no value or one that is not a boolean, so that no answer stays
    // distinct from false.
    std::optional<bool> OuterContour(intptr_t object) {
        TypedValue value;
        bool outer = false;
        if (!HostGetObjectVariable(cb, object, 652, AddressOf(&value)) || !value.GetBoolean(outer))
            return std::nullopt;
        return outer;
    }
};

TEST_F(PolygonHolesTest, OuterContoursRunClockwiseUnlessThePolygonKeepsItsOwnValue) {
    const intptr_t outer = Square(0, 0, 10, true);
    const intptr_t hole = Square(2, 2, 4, false);
    EXPECT_EQ(OuterContour(outer), true);
    EXPECT_EQ(OuterContour(hole), false);
    const Rect2D box(0, 10, 10, 0);
    EXPECT_EQ(OuterContour(HostCreateRectangle(cb, AddressOf(&box))), std::nullopt);

    const TypedValue stored(true);
    EXPECT_TRUE(HostSetObjectVariable(cb, hole, 652, AddressOf(&stored)));
    // The hole still runs counter-clockwise, so true can come only from the stored value.
    EXPECT_EQ(OuterContour(hole), true);
}

TEST_F(PolygonHolesTest, HolesTurnWithTheirPolygonAndAreDrawnWithIt) {
    const intptr_t outer = Square(0, 0, 10, true);
    const intptr_t hole = Square(2, 2, 4, false);
    const intptr_t group = HostCreateGroup(cb);
    HostAddObjectToContainer(cb, outer, group);
    HostAttachAuxObject(cb, hole, outer);
    intptr_t turned = group;
    const Vector2D centre(0, 0);
    // Only the group is turned; the hole is reached through the outer polygon that it is attached
    // to.
    HostRotateObject(cb, AddressOf(&turned), AddressOf(&centre), 90.0);
    Vector2D first;
    int16_t type = 0;
    double radius = 0;
    HostGetPolygonVertex(cb, hole, 1, AddressOf(&first), AddressOf(&type), AddressOf(&radius));
    // Vertex 1 is Square's first corner, (2, 2); a quarter turn about the origin takes (x, y) to
    // (-y, x), hence (-2, 2).
    EXPECT_NEAR(first.x, -2, 1e-12);
    EXPECT_NEAR(first.y, 2, 1e-12);
    // One shape, the hole open in it.
    const std::string svg = DrawingSvg(host);
    // The pattern wants two closed contours in a single path. By the even-odd rule a point in the
    // hole lies inside both, and two is even, so it stays unfilled.
    EXPECT_TRUE(std::regex_search(
        svg, std::regex("<path d=\"M[^\"M]* Z M[^\"M]* Z\" fill-rule=\"evenodd\"")))
        << svg;
    EXPECT_EQ(svg.find("<polygon"), std::string::npos);
}

} // namespace

// Trimming shapes at a click through the SDK stub: the stretch between the
// crossings on either side of the click goes, the rest comes back as new
// pieces, and the shape itself stays for the caller to replace.
#include "DrawingFixture.h"
#include "ShapeDrawing.h"

#include "HostRoutines.h"
#include "Vector2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

// Runs HostTrimObject on small drawings and compares the pieces as short texts from DescribeShape.
// Draw puts the shape and its cutters into the host, the test finds the shape by name, and the
// call returns up to two handles through addresses. A handle of 0 means that there is no such
// piece, which is a valid answer and separate from the call's own success.
class TrimTest : public ::testing::Test {
protected:
    // Loads a drawing of the shape (named "Shape") and the cutters in one list.
    void Draw(json shape, const json& cutters) {
        // The tests look the shape up by this name. The parameter is a copy, so the caller's case
        // stays as it was.
        shape["name"] = "Shape";
        json members = json::array({shape});
        for (const json& cutter : cutters)
            members.push_back(cutter);
        LoadShapeDrawing(host, members);
    }

    // Must stay above cb, whose initializer uses it: members are initialised in the order of their
    // declaration.
    SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_F(TrimTest, TheStretchAroundTheClickGoesAndTheRestComesBackAsPieces) {
    // Runs from y = -5 to 15 at x = 5, so it passes right through a box from 0 to 10 and crosses
    // its sides at (5, 0) and (5, 10).
    const json across = LineJson(5, -5, 5, 15);
    // A free end bounds a stretch as a crossing does: a line from 0 to 30 cut at 10 and clicked at
    // 5 loses 0 to 10 and keeps one piece. The arc texts give start and sweep in degrees: the half
    // circle from 0 to 180, cut at 90 and clicked at 45, keeps "arc 90 90".
    const struct {
        const char* name;
        json shape;
        json cutters;
        Vector2D click;
        const char* first;
        const char* second;
    } cases[] = {
        {"line between two crossings",
         LineJson(0, 0, 30, 0),
         {LineJson(10, -5, 10, 5), LineJson(20, -5, 20, 5)},
         {15, 0},
         "line 0,0 10,0",
         "line 20,0 30,0"},
        {"line beside its only crossing",
         LineJson(0, 0, 30, 0),
         {LineJson(10, -5, 10, 5)},
         {5, 0},
         "line 10,0 30,0",
         "none"},
        // Corners run top left, top right, bottom right, bottom left.
        {"rectangle: its left half goes",
         BoxJson(3, 10, 0, 0, 10),
         {across},
         {2, 10},
         "polygon open 5,10 10,10 10,0 5,0",
         "none"},
        {"oval: its upper half goes",
         BoxJson(4, 10, -10, -10, 10),
         {LineJson(-20, 0, 20, 0)},
         {0, 10},
         "arc 180 180",
         "none"},
        {"arc: the stretch up to its end goes",
         ArcJson(10, 0, 180),
         {LineJson(0, -20, 0, 20)},
         {7.0710678, 7.0710678},
         "arc 90 90",
         "none"},
        {"open polygon keeps its untouched vertices",
         PolygonJson({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false),
         {LineJson(0, 5, 20, 5), LineJson(15, 0, 15, 20)},
         {10, 8},
         "polygon open 0,0 10,0 10,5",
         "polygon open 15,10 20,10"},
        {"closed polygon opens between its crossings",
         PolygonJson({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
         {across},
         {8, 0},
         "polygon open 5,10 0,10 0,0 5,0",
         "none"},
    };
    // For the closed polygon the click at (8, 0) lies between the crossings (5, 0) and (5, 10), so
    // the corners (10, 0) and (10, 10) go. The rest runs on from (5, 10) through (0, 10) and (0,
    // 0) to (5, 0), as one open piece.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.shape, c.cutters);
        const intptr_t shape = host.Doc().FindByName("Shape");
        // Neither a handle nor "no piece", so a result that the call left unwritten would be
        // noticed.
        intptr_t first = -1, second = -1;
        Vector2D click = c.click;
        EXPECT_TRUE(
            HostTrimObject(cb, shape, AddressOf(&click), AddressOf(&first), AddressOf(&second)));
        EXPECT_EQ(DescribeShape(host, first), c.first);
        EXPECT_EQ(DescribeShape(host, second), c.second);
        // The pieces follow the shape, which is still there.
        EXPECT_EQ(HostGetNextObject(cb, shape), first);
        EXPECT_EQ(host.Doc().FindByName("Shape"), shape);
    }
}

// A closed shape needs two crossings before a piece can remain, an open one needs a single
// crossing away from its ends. The oval's cutter starts at the centre and leaves at (10, 0), so it
// crosses once.
TEST_F(TrimTest, WithoutTwoCrossingsNothingRemains) {
    const struct {
        const char* name;
        json shape;
        json cutters;
        Vector2D click;
    } cases[] = {
        {"line crossed by nothing", LineJson(0, 0, 10, 0), json::array(), {5, 0}},
        // Touching an end cuts nothing.
        {"line touched at its end", LineJson(0, 0, 10, 0), {LineJson(10, -5, 10, 5)}, {5, 0}},
        {"oval crossed once", BoxJson(4, 10, -10, -10, 10), {LineJson(0, 0, 20, 0)}, {0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.shape, c.cutters);
        intptr_t first = -1, second = -1;
        Vector2D click = c.click;
        // Success with no pieces: a caller has to look at the handles to learn that the whole
        // shape goes.
        EXPECT_TRUE(HostTrimObject(cb, host.Doc().FindByName("Shape"), AddressOf(&click),
                                   AddressOf(&first), AddressOf(&second)));
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
    }
}

// The object named "Shape" is here a container with a line as its member; the member does not make
// the container trimmable.
TEST_F(TrimTest, OnlyShapesCanBeTrimmed) {
    Draw({{"type", 11}, {"members", json::array({LineJson(0, 0, 10, 0)})}}, json::array());
    intptr_t first = -1, second = -1;
    Vector2D click(5, 0);
    EXPECT_FALSE(HostTrimObject(cb, host.Doc().FindByName("Shape"), AddressOf(&click),
                                AddressOf(&first), AddressOf(&second)));
    EXPECT_FALSE(HostTrimObject(cb, 0, AddressOf(&click), AddressOf(&first), AddressOf(&second)));
    // Both started at -1, so the zeros show that a refused call still sets its results.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

} // namespace

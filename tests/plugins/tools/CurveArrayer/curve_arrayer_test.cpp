// The path copy tool: the layout of copies along lines and polygons (by
// interval and by count, forwards and backwards, the remainder carried over
// corners), and the tool in the simulated host picking a path or drawing
// one, with its dialog, its limits and its refusals.
#include "ToolSessionFixture.h"

#include "PathLayout.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using simhost::fixtures::BoxJson;
using simhost::fixtures::LineJson;
using simhost::fixtures::PolygonJson;
using simhost::fixtures::RoundedText;

namespace {

using Points = std::vector<std::pair<double, double>>;

// The placements that a layout previews, from the rectangles it draws
// around a source centred on its reference point.
class PathLayoutTest : public ::testing::Test {
protected:
    intptr_t Path(const Points& points, bool closed) {
        if (points.size() == 2 && !closed) {
            const Vector2D a(points[0].first, points[0].second);
            const Vector2D b(points[1].first, points[1].second);
            return HostCreateLine(cb, HostAddress(a), HostAddress(b));
        }
        const intptr_t polygon = HostCreatePolygon(cb);
        for (const auto& [x, y] : points) {
            const Vector2D p(x, y);
            HostAddPolygonVertex(cb, polygon, HostAddress(p), 0, 0.0, 0);
        }
        HostSetPolygonClosed(cb, polygon, closed);
        return polygon;
    }

    Points Placements(intptr_t path, double interval, int32_t count, double start) {
        host.Tool().feedback.clear();
        CopySourceSet sources;
        const CopyLayout layout{false, true, Rect2D(-10, 10, 10, -10), &sources, cb};
        LayoutAlongPath(path, interval, count, start, layout);
        Points out;
        for (const simhost::Feedback& f : host.Tool().feedback) {
            auto round = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
            out.emplace_back(round((f.from.x + f.to.x) / 2), round((f.from.y + f.to.y) / 2));
        }
        return out;
    }

    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_F(PathLayoutTest, CopiesFallWhereTheWalkPutsThem) {
    const Points line = {{0, 0}, {1000, 0}};
    const Points corner = {{0, 0}, {300, 0}, {300, 400}};
    const Points square = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    const struct {
        const char* name;
        Points path;
        bool closed;
        double interval;
        int32_t count;
        double start;
        Points expected;
    } cases[] = {
        // The last copy sits at the very end thanks to the pixel allowance.
        {"line", line, false, 250, 0, 0, {{0, 0}, {250, 0}, {500, 0}, {750, 0}, {1000, 0}}},
        {"line by count",
         line,
         false,
         1,
         5,
         200,
         {{200, 0}, {400, 0}, {600, 0}, {800, 0}, {1000, 0}}},
        {"line by a count of 1", line, false, 250, 1, 0, {}},
        {"line backwards", line, false, -250, 0, 900, {{900, 0}, {650, 0}, {400, 0}, {150, 0}}},
        {"corner", corner, false, 200, 0, 0, {{0, 0}, {200, 0}, {300, 100}, {300, 300}}},
        {"corner backwards from its end",
         corner,
         false,
         -200,
         0,
         700,
         {{300, 400}, {300, 200}, {300, 0}, {100, 0}}},
        {"closed square from an offset",
         square,
         true,
         300,
         0,
         100,
         {{100, 0}, {400, 0}, {400, 300}, {200, 400}, {0, 300}, {0, 0}}},
        {"closed square backwards",
         square,
         true,
         -300,
         0,
         100,
         {{100, 0}, {0, 200}, {100, 400}, {400, 400}, {400, 100}, {200, 0}}},
        {"zero interval", line, false, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Placements(Path(c.path, c.closed), c.interval, c.count, c.start), c.expected);
    }
}

json Selected(json object) {
    object["selected"] = true;
    return object;
}

json Click(double x, double y) {
    return {{"click", {x, y}}};
}

json Move(double x, double y) {
    return {{"move", {x, y}}};
}

class CurveArrayerTest : public ToolSessionFixture {
protected:
    CurveArrayerTest() : ToolSessionFixture(CURVE_ARRAYER_PLUGIN) {}

    // The centres of the bounds of the layer's objects from the index on (a
    // line loaded from a drawing keeps bounds at the origin).
    Points Centres(size_t from) {
        Points out;
        for (size_t i = from; i < LayerHandles().size(); ++i) {
            const simhost::Bounds& b = LayerObject(i).bounds;
            out.emplace_back(std::round((b.left + b.right) / 2 * 1e6) / 1e6 + 0.0,
                             std::round((b.top + b.bottom) / 2 * 1e6) / 1e6 + 0.0);
        }
        return out;
    }
};

// A 20 x 20 box at (-500, -500), selected, and a line along which it goes.
json BoxAndLine() {
    return {Selected(BoxJson(3, -490, -510, -510, -490)), LineJson(0, 0, 1000, 0)};
}

TEST_F(CurveArrayerTest, ThePickedPathTakesTheIntervalAndStartFromTheDrag) {
    const struct {
        const char* name;
        json tool;
        Points copies;
    } cases[] = {
        {"forwards",
         {Click(200, 0), Move(450, 0), Click(450, 0)},
         {{200, 0}, {450, 0}, {700, 0}, {950, 0}}},
        {"backwards",
         {Click(800, 0), Move(550, 0), Click(550, 0)},
         {{800, 0}, {550, 0}, {300, 0}, {50, 0}}},
        // Square to the line: no interval, no copies.
        {"square to the path", {Click(200, 0), Move(200, 300), Click(200, 300)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = Play(BoxAndLine(), {{"tool", c.tool}});
        // The copies go before the source; the source and the line follow.
        const size_t copies = LayerHandles().size() - 2;
        Points made = Centres(0);
        made.resize(copies);
        EXPECT_EQ(made, c.copies);
        for (size_t i = 0; i < copies; ++i)
            EXPECT_TRUE(LayerObject(i).selected);
        EXPECT_FALSE(LayerObject(copies).selected);
        EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
    }
}

TEST_F(CurveArrayerTest, TypedSettingsTurnTheCopiesWithTheirSegment) {
    // A 100 x 20 box copied every 500 from 100 along a vertical line,
    // turned a quarter turn with it. The settings went through the tool's
    // stored form between the dialog and the click.
    const json objects = {Selected(BoxJson(3, -490, -550, -510, -450)), LineJson(0, 0, 0, 1000)};
    const json dialog = {{{"hit", 8}},  {{"type", {10, "500"}}},
                         {{"hit", 14}}, {{"type", {16, "100"}}},
                         {{"hit", 17}}, "ok"};
    Play(objects, {{"dialogs", {dialog}},
                   {"tool", {{{"mode", {2, 1}}}, Click(0, 300), Move(0, 400), Click(0, 400)}}});
    ASSERT_EQ(LayerHandles().size(), 4u);
    EXPECT_EQ(Centres(0), (Points{{0, 100}, {0, 600}, {-500, -500}, {0, 500}}));
    for (size_t i = 0; i < 2; ++i) {
        const simhost::Bounds& b = LayerObject(i).bounds;
        EXPECT_EQ(RoundedText(b.right - b.left) + " x " + RoundedText(b.top - b.bottom),
                  "20 x 100");
    }
}

TEST_F(CurveArrayerTest, ACountOfOneCannotBeConfirmed) {
    const json dialog = {{{"hit", 7}}, {{"type", {12, "1"}}}, "ok", "ok"};
    Play(BoxAndLine(), {{"dialogs", {dialog}},
                        {"tool", {{{"mode", {2, 1}}}, Click(0, 0), Move(300, 0), Click(300, 0)}}});
    EXPECT_EQ(Alerts(), std::vector<std::string>{"11002/3"});
    EXPECT_EQ(Centres(0), (Points{{0, 0}, {1000, 0}, {-500, -500}, {500, 0}}));
}

TEST_F(CurveArrayerTest, OnlyTheFirst29SelectedObjectsAreCopied) {
    json objects = json::array();
    for (int i = 0; i < 30; ++i)
        objects.push_back(Selected(LineJson(-600, -100 - 10 * i, -500, -100 - 10 * i)));
    objects.push_back(LineJson(0, 0, 1000, 0));
    // One placement, at the start of the line.
    Play(objects, {{"tool", {Click(0, 0), Move(900, 0), Click(900, 0)}}});
    EXPECT_EQ(LayerHandles().size(), 31u + 29u * 2);
}

TEST_F(CurveArrayerTest, ADrawnPathIsGoneAfterTheGesture) {
    const json session = {{"dialogs", {{{{"type", {10, "250"}}}, "ok"}}},
                          {"tool",
                           {{{"mode", {1, 2}}},
                            Click(0, 0),
                            Move(500, 0),
                            Click(1000, 0),
                            Move(1000, 300),
                            Click(1000, 500),
                            Click(1000, 500)}}};
    const json log = Play(Selected(BoxJson(3, -490, -510, -510, -490)), session);
    EXPECT_EQ(Centres(0), (Points{{0, 0},
                                  {250, 0},
                                  {500, 0},
                                  {750, 0},
                                  {1000, 0},
                                  {1000, 250},
                                  {1000, 500},
                                  {-500, -500}}));
    for (const intptr_t object : LayerHandles())
        EXPECT_NE(host->Doc().TypeOf(object), 5) << "the drawn path";
    EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
    // The outlines followed the cursor while the path was drawn.
    EXPECT_FALSE(host->Tool().feedback.empty());

    // A path abandoned half drawn goes when the next gesture starts.
    const json again = {{"dialogs", {{{{"type", {10, "250"}}}, "ok"}}},
                        {"tool",
                         {{{"mode", {1, 2}}},
                          Click(0, 0),
                          Click(1000, 0),
                          "cancel",
                          Click(0, 100),
                          Click(500, 100),
                          Click(500, 100)}}};
    Play(Selected(BoxJson(3, -490, -510, -510, -490)), again);
    EXPECT_EQ(LayerHandles().size(), 4u) << "three copies and the source";
    for (const intptr_t object : LayerHandles())
        EXPECT_NE(host->Doc().TypeOf(object), 5) << "a drawn path";
}

TEST_F(CurveArrayerTest, APickedShapesPolygonIsGoneAfterTheGesture) {
    const json objects = {Selected(BoxJson(3, -490, -510, -510, -490)), BoxJson(3, 400, 0, 0, 400)};
    Play(objects, {{"tool", {Click(100, 0), Move(300, 0), Click(300, 0)}}});
    size_t copies = 0;
    for (const intptr_t object : LayerHandles()) {
        EXPECT_NE(host->Doc().TypeOf(object), 5) << "the rectangle's polygon";
        copies += host->Doc().Find(object)->selected;
    }
    // Every 200 round the 1600 of the rectangle's outline.
    EXPECT_GE(copies, 8u);
    EXPECT_EQ(simhost::fixtures::DescribeShape(*host, LayerHandles().back()),
              "rectangle 0,400 400,0");
}

TEST_F(CurveArrayerTest, Refusals) {
    const struct {
        const char* name;
        json objects;
        json session;
        std::vector<std::string> alerts;
        int32_t result;
    } cases[] = {
        {"nothing selected", LineJson(0, 0, 1000, 0), {{"tool", {Click(0, 0)}}}, {"11002/4"}, 2},
        {"no path under the click", BoxAndLine(), {{"tool", {Click(500, 500)}}}, {"11002/2"}, 0},
        // Mode 2 with no interval: the dialog opens, and a cancel leaves it 0.
        {"no interval to draw with",
         BoxAndLine(),
         {{"dialogs", {{"cancel"}}}, {"tool", {{{"mode", {1, 2}}}, Click(0, 0)}}},
         {"11002/1"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = Play(c.objects, c.session);
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(Results(log, 100), std::vector<int32_t>{c.result});
        EXPECT_EQ(simhost::SaveDrawingJson(*host), before);
    }
}

} // namespace

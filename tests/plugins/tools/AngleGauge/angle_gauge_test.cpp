// The angle measuring tool in the simulated host, driven by click sessions:
// angles between edges of lines, rectangles and polygons (mode 1) and at a
// clicked vertex (mode 2), the refused first click, and a drawing and undo
// history left as they were.
#include "PluginSession.h"
#include "ShapeDrawing.h"

#include "simhost/DocumentJson.h"
#include "win/Beep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace simhost;
using nlohmann::json;
using simhost::fixtures::BoxJson;
using simhost::fixtures::LineJson;
using simhost::fixtures::LoadShapeDrawing;
using simhost::fixtures::PolygonJson;

namespace {

class AngleGaugeTest : public ::testing::Test {
protected:
    // The session's log after the tool's life cycle on a drawing of the objects.
    json Play(const json& objects, const std::string& sessionText) {
        LoadShapeDrawing(*host, objects);
        before = SaveDrawingJson(*host);
        return PlayPluginSession(*host, ANGLE_GAUGE_PLUGIN, PluginKind::Tool, sessionText);
    }

    // The angle shown in the data bar.
    static std::string Angle(const json& log) {
        if (log["dataBar"].empty())
            return "none";
        EXPECT_EQ(log["dataBar"][0]["label"], "Angle");
        return log["dataBar"][0]["text"];
    }

    std::optional<SimHost> host{std::in_place};
    std::string before;
};

// Mode 1: a first click on one edge, then the cursor over another.
TEST_F(AngleGaugeTest, EdgeModeMeasuresAtTheIntersectionOfTheTwoEdges) {
    const json rectangle = BoxJson(3, 1000, 0, 0, 1000);
    const json belowRectangle = LineJson(-500, -200, 2000, -200);
    const struct {
        const char* name;
        json objects;
        const char* session;
        const char* angle;
    } cases[] = {
        // The feet (500, 0) and the cursor itself, seen from (2000, 0).
        {"lines at 120 degrees",
         {LineJson(0, 0, 1000, 0), LineJson(2000, 0, 2500, 866.0254037844386)},
         R"({"tool": [{"click": [500, 0]}, {"move": [2250, 433.0127018922193]}]})",
         "120"},
        {"parallel lines",
         {LineJson(0, 0, 1000, 0), LineJson(0, 500, 1000, 500)},
         R"({"tool": [{"click": [500, 0]}, {"move": [500, 500]}]})",
         "0"},
        // Equally near the left and the top side: the left side is the edge,
        // square to the line (the top side would be parallel to it).
        {"rectangle corner tie",
         {rectangle, belowRectangle},
         R"({"tool": [{"click": [5, 995]}, {"move": [1500, -200]}]})",
         "90"},
        // The cursor's foot on its edge is the intersection itself.
        {"foot at the intersection",
         {LineJson(0, 0, 1000, 0), LineJson(2000, 0, 2000, 1000)},
         R"({"tool": [{"click": [500, 0]}, {"move": [2000, 0]}]})",
         "90"},
        // The click is on the polygon's second edge (1000, 0) - (1000, 1000).
        {"polygon edge",
         {PolygonJson({{0, 0}, {1000, 0}, {1000, 1000}}, false),
          LineJson(-1000, 2000, 3000, -2000)},
         R"({"tool": [{"click": [1000, 300]}, {"move": [2000, -1000]}]})",
         "135"},
        // Between no pair of vertices: the closing edge (1000, 1000) - (0, 0).
        {"closing edge of a closed polygon",
         {PolygonJson({{0, 0}, {1000, 0}, {1000, 1000}}, true), LineJson(2000, -1000, 2000, 3000)},
         R"({"tool": [{"click": [500, 500]}, {"move": [2000, 0]}]})",
         "45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        const json log = Play(c.objects, c.session);
        EXPECT_EQ(Angle(log), c.angle);
        EXPECT_EQ(log["dataBar"].size(), 1u);
    }
}

TEST_F(AngleGaugeTest, VertexModeMeasuresAtTheSecondClick) {
    const struct {
        const char* cursor;
        const char* angle;
    } cases[] = {{"[0, 1000]", "90"},
                 {"[1000, 1000]", "45"},
                 {"[-1000, 0]", "180"},
                 {"[2000, 0]", "0"},
                 {"[0, 0]", "90"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        host.emplace();
        const json log = Play(json::array(), std::string(R"({"tool": [{"mode": [1, 2]},
            {"click": [1000, 0]}, {"click": [0, 0]}, {"move": )") +
                                                 c.cursor + "}]}");
        EXPECT_EQ(Angle(log), c.angle);
    }
}

TEST_F(AngleGaugeTest, RefusedFirstClickBeepsAndIsDiscarded) {
    const int beeps = win::RecordedBeepCount();
    const json log = Play(json::array({LineJson(0, 0, 1000, 0)}), R"({"tool": [{"move": [500, 700]},
        {"click": [500, 700]}, {"move": [500, 0]}]})");
    EXPECT_EQ(win::RecordedBeepCount(), beeps + 1);
    EXPECT_TRUE(host->Tool().clicks.empty());
    EXPECT_EQ(Angle(log), "none");
    // Over the line the cursor is the measuring one, off it the refusing one.
    std::vector<int> cursors;
    for (const json& call : log["calls"]) {
        if (call["action"] == 5)
            cursors.push_back(call["result"]);
    }
    EXPECT_EQ(cursors, (std::vector<int>{147, 103}));
}

TEST_F(AngleGaugeTest, MeasuringChangesNeitherTheDrawingNorTheUndoHistory) {
    for (const char* session :
         {R"({"tool": [{"click": [500, 0]}, {"move": [2000, 500]}, {"click": [2000, 500]}]})",
          R"({"tool": [{"mode": [1, 2]}, {"click": [0, 0]}, {"click": [500, 0]},
              {"move": [9, 9]}, {"click": [700, 700]}]})"}) {
        SCOPED_TRACE(session);
        host.emplace();
        const json log =
            Play(json::array({LineJson(0, 0, 1000, 0), LineJson(2000, 0, 2000, 1000)}), session);
        EXPECT_EQ(log["undo"], json::array());
        EXPECT_EQ(SaveDrawingJson(*host), before);
    }
}

TEST_F(AngleGaugeTest, ModesSetTheHostPreferencesAndTheModeBar) {
    const json log = Play(json::array(), R"({"tool": [{"mode": [1, 2]}]})");
    int32_t snapping = 0, drag = 0;
    int16_t dataBarMode = 0;
    ASSERT_TRUE(host->Prefs().GetPreference(404, &snapping));
    ASSERT_TRUE(host->Prefs().GetPreference(402, &drag));
    ASSERT_TRUE(host->Prefs().GetPreference(406, &dataBarMode));
    EXPECT_EQ(snapping, 1);
    EXPECT_EQ(drag, 1);
    EXPECT_EQ(dataBarMode, 1);
    ASSERT_EQ(host->Tool().modeGroups.size(), 1u);
    EXPECT_EQ(host->Tool().modeGroups[0].pictureIds, (std::vector<int32_t>{11001, 11002}));
    EXPECT_EQ(log["messages"].size(), 2u);
    EXPECT_NE(log["messages"][0], log["messages"][1]);
}

// The mode bar has two choices; another value keeps mode 1 and its clicks.
TEST_F(AngleGaugeTest, ChoiceOutsideTheModeBarKeepsTheMode) {
    const json log = Play(json::array({LineJson(0, 0, 1000, 0), LineJson(2000, 0, 2000, 1000)}),
                          R"({"tool": [{"click": [500, 0]}, {"mode": [1, 5]},
                              {"move": [2000, 500]}]})");
    EXPECT_EQ(log["messages"].size(), 1u);
    EXPECT_EQ(host->Tool().clicks.size(), 1u);
    EXPECT_EQ(Angle(log), "90");
}

} // namespace

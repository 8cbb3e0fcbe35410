// The resize and shear tools in the simulated host, driven by three-click
// sessions: how they map lines, polygons, polylines with their auxiliary
// polylines, rectangles, ovals and arcs; the undo event of a gesture, kept
// when something changed and cancelled otherwise or when the gesture is
// abandoned; refused second clicks; the preview while the cursor moves.
#include "PluginSession.h"
#include "ShapeDrawing.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace simhost;
using nlohmann::json;
using simhost::fixtures::ArcJson;
using simhost::fixtures::BoxJson;
using simhost::fixtures::DescribeShape;
using simhost::fixtures::LineJson;
using simhost::fixtures::LoadShapeDrawing;
using simhost::fixtures::PointText;
using simhost::fixtures::PolygonJson;

namespace {

// Stamps the two fields the tests rely on: the name, by which Shape and AuxOf find the object
// again after a tool has run, and the selected flag, since the tools leave unselected objects
// alone.
json Named(json object, const std::string& name, bool selected = true) {
    object["name"] = name;
    object["selected"] = selected;
    return object;
}

// A polyline with a polyline in its auxiliary list.
json PolylineWithAux() {
    // Only the outer polyline gets a name and the selection. The inner one can be reached only
    // through its owner's aux list, so a tool that skips that list shows up in AuxOf while Shape
    // still matches.
    json polyline = PolygonJson({{0, 0}, {10, 10}}, false, 21);
    polyline["aux"] = json::array({PolygonJson({{10, 0}, {20, 20}}, false, 21)});
    return Named(polyline, "Polyline");
}

// The three clicks: origin, reference, target.
std::string Gesture(const char* origin, const char* reference, const char* target) {
    // The arguments are pasted in as they stand, so each must be a complete JSON array such as
    // "[100, -50]".
    return std::string(R"({"tool": [{"click": )") + origin + R"(}, {"click": )" + reference +
           R"(}, {"click": )" + target + "}]}";
}

// Each test loads a drawing, plays a session on it and then reads the host that is left. The host
// and the snapshot taken before the session are shared state, so Shape, AuxOf and Alerts describe
// only the latest run.
class TransformToolTest : public ::testing::Test {
protected:
    // Loads the objects into the current host and runs the whole session, returning its log. The
    // snapshot is taken after loading and before the tool starts, so comparing with it later shows
    // the tool's changes and none made by loading. A loop that plays several sessions puts a fresh
    // host in place first.
    json Play(const char* plugin, const json& objects, const std::string& session) {
        LoadShapeDrawing(*host, objects);
        before = SaveDrawingJson(*host);
        return PlayPluginSession(*host, plugin, PluginKind::Tool, session);
    }

    // Goes by name rather than by a handle kept from before the session. This also works for
    // objects the tool has converted, as they are still found under their old name.
    std::string Shape(const std::string& name) {
        return DescribeShape(*host, host->Doc().FindByName(name));
    }

    // Describes only the first auxiliary object. A missing owner or an empty list gives "none", so
    // the comparison fails with readable text instead of reading from an empty list.
    std::string AuxOf(const std::string& name) {
        const HostObject* owner = host->Doc().Find(host->Doc().FindByName(name));
        return owner == nullptr || owner->aux.empty() ? "none"
                                                      : DescribeShape(*host, owner->aux.front());
    }

    // The alerts shown, as list/item.
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        // The log holds other kinds of entry too, so only alerts are taken, in the order they were
        // shown.
        for (const LogEntry& entry : host->Log().Entries()) {
            if (entry.kind == LogKind::Alert)
                out.push_back(std::to_string(entry.list) + "/" + std::to_string(entry.item));
        }
        return out;
    }

    // Optional so that a loop can call emplace() and begin each case with a new host. That
    // destroys the previous one, so no pointer into its document may be kept across the call.
    std::optional<SimHost> host{std::in_place};
    // The saved drawing as it was just before the tool ran. Tests compare it as text with a later
    // save to prove that nothing changed.
    std::string before;
};

TEST_F(TransformToolTest, ResizeScalesAboutTheOriginAndKeepsRectanglesAndOvals) {
    // sx = 200 / 100 = 2, sy = -50 / 100 = -0.5: y mirrors about the origin.
    const json objects = {Named(LineJson(100, 100, 300, 200), "Line"),
                          Named(BoxJson(3, 100, 0, 0, 50), "Rectangle"),
                          Named(BoxJson(4, 100, 0, 0, 50), "Oval"),
                          Named(PolygonJson({{0, 0}, {10, 10}, {20, 0}}, false), "Polygon"),
                          Named(ArcJson(10, 0, 90), "Arc"),
                          PolylineWithAux(),
                          Named(LineJson(100, 100, 300, 200), "Unselected", false)};
    // The scale per axis is the target's offset from the origin divided by the reference's. The
    // negative y factor also turns boxes over, which the rectangle and the oval must survive with
    // their type intact.
    const json log = Play(RESIZE_PLUGIN, objects, Gesture("[0, 0]", "[100, 100]", "[200, -50]"));
    // Box arguments are top, left, bottom, right, so the rectangle spans x 0 to 50 and y 0 to 100,
    // and becomes x 0 to 100 and y 0 to -50. The unselected line has the same coordinates as the
    // first one and must keep them.
    const std::map<std::string, std::string> expected = {
        {"Line", "line 200,-50 600,-100"},
        {"Rectangle", "rectangle 0,0 100,-50"},
        {"Oval", "oval 0,0 100,-50"},
        {"Polygon", "polygon open 0,0 20,-5 40,0"},
        {"Polyline", "polyline open 0,0 20,-5"},
        {"Unselected", "line 100,100 300,200"},
    };
    for (const auto& [name, shape] : expected)
        EXPECT_EQ(Shape(name), shape) << name;
    // The inner points (10, 0) and (20, 20) take the same factors, 2 and -0.5, as their owner.
    EXPECT_EQ(AuxOf("Polyline"), "polyline open 20,0 40,-10");
    // The arc became a polygon; its ends moved with the scale.
    const HostObject* arc = host->Doc().Find(host->Doc().FindByName("Arc"));
    ASSERT_EQ(host->Doc().TypeOf(arc->handle), 5);
    // The quarter circle of radius 10 runs from (10, 0) to (0, 10). The scale takes these ends to
    // (20, 0) and (0, -5), and the vertices keep the arc's direction.
    EXPECT_EQ(PointText(arc->shape.vertices.front().point), "20,0");
    EXPECT_EQ(PointText(arc->shape.vertices.back().point), "0,-5");
    // One undo event, kept by the tool itself.
    ASSERT_EQ(log["undo"].size(), 1u);
    EXPECT_EQ(log["undo"][0], json({{"kind", 17},
                                    {"name", "Plug-in Change"},
                                    {"open", false},
                                    {"cancelled", false},
                                    {"closedByHost", false}}));
    EXPECT_EQ(log["dataBar"].size(), 6u);
}

// The line runs from the origin to (0, 100), so its far end shows both the factors and the order
// in which they are applied. If y were taken from the unsheared x, which is 0, the last case would
// end at 50,100 instead of 50,150.
TEST_F(TransformToolTest, ShearMapsXAlongYThenYAlongTheShearedX) {
    const struct {
        const char* name;
        const char* reference;
        const char* target;
        const char* line;
    } cases[] = {
        // R on the origin's vertical: only kx = 50 / 100 applies.
        {"horizontal shear", "[0, 100]", "[50, 100]", "line 0,0 50,100"},
        // R on the origin's horizontal: only ky = 30 / 100 applies.
        {"vertical shear", "[100, 0]", "[100, 30]", "line 0,0 0,100"},
        // kx = 0.5, ky = 1: (0, 100) goes to x' = 50, then y' = 100 + 50.
        {"both", "[100, 100]", "[150, 200]", "line 0,0 50,150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        const json log = Play(SHEAR_PLUGIN, json::array({Named(LineJson(0, 0, 0, 100), "Line")}),
                              Gesture("[0, 0]", c.reference, c.target));
        EXPECT_EQ(Shape("Line"), c.line);
        // The count alone does not tell a kept event from a cancelled one. In the vertical case x
        // is 0 along the whole line, so the line stays where it was.
        EXPECT_EQ(log["undo"].size(), 1u);
    }
}

TEST_F(TransformToolTest, ShearTurnsRectanglesAndArcsIntoPolygons) {
    const json objects = {Named(BoxJson(3, 100, 0, 0, 50), "Rectangle"),
                          Named(ArcJson(10, 0, 90), "Arc"), PolylineWithAux()};
    const json log = Play(SHEAR_PLUGIN, objects, Gesture("[0, 0]", "[0, 100]", "[50, 100]"));
    // With kx = 0.5 each corner moves right by half its y: (0, 100) goes to (50, 100) and (50,
    // 100) to (100, 100), while the bottom corners stay. The result is no longer an upright box,
    // so it has to be a polygon.
    EXPECT_EQ(Shape("Rectangle"), "polygon closed 50,100 100,100 50,0 0,0");
    EXPECT_EQ(Shape("Polyline"), "polyline open 0,0 15,10");
    EXPECT_EQ(AuxOf("Polyline"), "polyline open 10,0 30,20");
    // The open arc stays an open polygon with both its ends.
    const HostObject* arc = host->Doc().Find(host->Doc().FindByName("Arc"));
    ASSERT_EQ(host->Doc().TypeOf(arc->handle), 5);
    EXPECT_FALSE(arc->shape.closed);
    EXPECT_EQ(PointText(arc->shape.vertices.front().point), "10,0");
    // The arc's end (0, 10) moves by 0.5 * 10 to (5, 10), while its start has y = 0 and stays.
    EXPECT_EQ(PointText(arc->shape.vertices.back().point), "5,10");
    ASSERT_EQ(log["undo"].size(), 1u);
    EXPECT_EQ(log["undo"][0]["cancelled"], false);
}

TEST_F(TransformToolTest, AGestureThatChangesNothingLeavesNoUndoEvent) {
    for (const char* plugin : {RESIZE_PLUGIN, SHEAR_PLUGIN}) {
        SCOPED_TRACE(plugin);
        host.emplace();
        // The target is the reference: a scale of 1, a shear of 0. (The line
        // comes with its bounds, which the host would otherwise compute.)
        json line = Named(LineJson(0, 0, 30, 40), "Line");
        // The largest y comes first and the largest x last, the same order as in BoxJson.
        line["bounds"] = {40, 0, 0, 30};
        const json log =
            Play(plugin, json::array({line}), Gesture("[0, 0]", "[100, 100]", "[100, 100]"));
        // The whole saved text must match, so even a rewritten but equal shape would fail if it
        // were saved differently.
        EXPECT_EQ(SaveDrawingJson(*host), before);
        ASSERT_EQ(log["undo"].size(), 1u);
        // The event was opened during the gesture, so it is still in the log, but cancelled.
        EXPECT_EQ(log["undo"][0]["cancelled"], true);
    }
}

// The tool loaded on its own, sent events one at a time.
class LoadedTool {
public:
    // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. After a failed load the module stays null and Send answers 0.
    LoadedTool(SimHost& host, const char* plugin) : host_(host) {
        std::string error;
        module_ = PluginModule::Load(plugin, PluginKind::Tool, host.Res(), error);
        EXPECT_NE(module_, nullptr) << error;
    }
    // The action numbers used here are 1 to create the tool, 2 to dispose of it, 3 to activate, 4
    // to deactivate and 100 for a click. With 3 and 4, a message of 1 keeps the gesture and 0
    // abandons it.
    int32_t Send(int32_t action, intptr_t message1 = 0) {
        return module_ ? module_->Call(host_.Callback(), action, message1) : 0;
    }
    // The click goes into the host's list before the event is sent. How many clicks are in that
    // list decides whether the tool sees a first, second or third one.
    void Click(double x, double y) {
        host_.Tool().clicks.push_back({x, y, 0});
        Send(100);
    }

private:
    // Held by reference, so the host must outlive this object.
    SimHost& host_;
    std::unique_ptr<PluginModule> module_;
};

// After the second click the objects are converted inside the open undo
// event; abandoning the gesture in any way cancels it, keeping it does not.
TEST_F(TransformToolTest, AbandonedGestureLeavesTheDrawingAsItWas) {
    const json objects = {Named(ArcJson(10, 0, 90), "Arc"),
                          Named(BoxJson(4, 10, 0, 0, 10), "Oval")};
    const struct {
        const char* name;
        std::function<void(LoadedTool&)> abandon;
        bool keeps;
    } cases[] = {
        {"deactivated", [](LoadedTool& tool) { tool.Send(4); }, false},
        {"activated afresh", [](LoadedTool& tool) { tool.Send(3); }, false},
        {"disposed", [](LoadedTool& tool) { tool.Send(2); }, false},
        {"a new first click",
         [this](LoadedTool& tool) {
             // Emptying the list makes the next click a first one. Without this it would be the
             // third click and would finish the gesture instead of abandoning it.
             host->Tool().clicks.clear();
             tool.Click(500, 500);
         },
         false},
        {"deactivated keeping the gesture", [](LoadedTool& tool) { tool.Send(4, 1); }, true},
        {"activated keeping the gesture", [](LoadedTool& tool) { tool.Send(3, 1); }, true},
    };
    for (const char* plugin : {RESIZE_PLUGIN, SHEAR_PLUGIN}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(plugin) + ": " + c.name);
            host.emplace();
            LoadShapeDrawing(*host, objects);
            before = SaveDrawingJson(*host);
            // Declared after the host is replaced and destroyed at the end of the pass, so the
            // tool never outlives the host it refers to.
            LoadedTool tool(*host, plugin);
            tool.Send(1);
            tool.Send(3);
            tool.Click(0, 0);
            tool.Click(100, 100);
            // Both assertions make sure there is something to abandon. Without them a tool that
            // did nothing on the second click would pass the cases that expect the old drawing.
            ASSERT_TRUE(host->Undo().IsOpen());
            ASSERT_NE(SaveDrawingJson(*host), before) << "the arc is a polygon now";
            c.abandon(tool);
            EXPECT_EQ(host->Undo().IsOpen(), c.keeps);
            // Cancelling must bring back the arc and the oval exactly, while a kept gesture still
            // shows the converted objects.
            EXPECT_EQ(SaveDrawingJson(*host) == before, !c.keeps);
            // Runs after every case, so in the disposed case the tool gets this action a second
            // time.
            tool.Send(2);
        }
    }
}

// The origin is (100, 100). Resize divides by the reference's offset on both axes, so it refuses a
// point equal to the origin, level with it or straight above it, each with its own alert. Shear
// needs an offset on only one axis and refuses just the equal point.
TEST_F(TransformToolTest, RefusedSecondClicksAlertAndRestart) {
    const struct {
        const char* plugin;
        const char* reference;
        const char* alert;
    } cases[] = {
        {RESIZE_PLUGIN, "[100, 100]", "11000/4"},
        {RESIZE_PLUGIN, "[300, 100]", "11000/5"},
        {RESIZE_PLUGIN, "[100, 300]", "11000/6"},
        {SHEAR_PLUGIN, "[100, 100]", "11000/5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " " + c.reference);
        host.emplace();
        const json log = Play(c.plugin, json::array({Named(ArcJson(10, 0, 90), "Arc")}),
                              std::string(R"({"tool": [{"click": [100, 100]}, {"click": )") +
                                  c.reference + "}]}");
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
        // The refused gesture also drops its first click, so the next click sets a new origin.
        EXPECT_TRUE(host->Tool().clicks.empty());
        // The refusal comes before any undo event is opened, and the arc has not been converted.
        EXPECT_EQ(log["undo"], json::array());
        EXPECT_EQ(SaveDrawingJson(*host), before);
        // Idle text, first-click text, idle text again after the restart.
        ASSERT_EQ(log["messages"].size(), 3u);
        EXPECT_EQ(log["messages"][2], log["messages"][0]);
    }
}

// While the cursor moves the outlines are drawn, an open polygon closed, and
// nothing changes yet.
TEST_F(TransformToolTest, TrackingDrawsTheMappedOutlines) {
    const json objects = {Named(PolygonJson({{0, 0}, {10, 10}, {20, 0}}, false), "Polygon"),
                          Named(BoxJson(3, 100, 0, 0, 50), "Rectangle")};
    // The session stops at a move, without a third click. The cursor at (200, 200) stands in for
    // the target and gives a factor of 2 on both axes.
    Play(RESIZE_PLUGIN, objects,
         R"({"tool": [{"click": [0, 0]}, {"click": [100, 100]}, {"move": [200, 200]}]})");
    std::vector<std::string> drawn;
    for (const Feedback& f : host->Tool().feedback) {
        // Any other kind is recorded under its own word, so unexpected feedback fails the
        // comparison instead of being dropped.
        const std::string kind = f.kind == FeedbackKind::Line   ? "line "
                                 : f.kind == FeedbackKind::Rect ? "rect "
                                                                : "other ";
        drawn.push_back(kind + PointText({f.from.x, f.from.y}) + " " + PointText({f.to.x, f.to.y}));
    }
    // Three vertices give two mapped sides and the closing line from (40, 0) back to the start.
    // The rectangle is drawn as one rect from its top left (0, 200) to its bottom right (100, 0).
    EXPECT_EQ(drawn, (std::vector<std::string>{"line 0,0 20,20", "line 20,20 40,0", "line 40,0 0,0",
                                               "rect 0,200 100,0"}));
    EXPECT_EQ(Shape("Polygon"), "polygon open 0,0 10,10 20,0");
}

TEST_F(TransformToolTest, CursorAndStatusFollowTheGesture) {
    // The drawing is empty, so the answers depend on the clicks alone. The second click lies
    // straight above the origin, which shear accepts.
    const json log = Play(SHEAR_PLUGIN, json::array(),
                          R"({"tool": [{"move": [1, 1]}, {"click": [0, 0]}, {"move": [5, 5]},
                              {"click": [0, 100]}, {"move": [9, 9]}]})");
    std::vector<int> cursors, statuses;
    for (const json& call : log["calls"]) {
        if (call["action"] == 5)
            cursors.push_back(call["result"]);
        if (call["action"] == 105)
            statuses.push_back(call["result"]);
    }
    // One cursor answer for each move: 154 before the first click and 107 once the origin is set.
    EXPECT_EQ(cursors, (std::vector<int>{154, 107, 107}));
    EXPECT_EQ(statuses, (std::vector<int>{6, 0}));
}

} // namespace

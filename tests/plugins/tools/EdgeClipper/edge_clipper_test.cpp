// The trimming tool in the simulated host, driven by one-click sessions: the
// pieces that replace a trimmed object with its attributes, selection state
// and (for the first piece) auxiliary polylines, in one undo event; a trim
// that leaves nothing; the refusals; the cursor.
#include "PluginSession.h"
#include "ShapeDrawing.h"

#include "simhost/DocumentJson.h"

#include "media/Dispatcher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace simhost;
using nlohmann::json;
using simhost::fixtures::DescribeShape;
using simhost::fixtures::LineJson;
using simhost::fixtures::LoadShapeDrawing;
using simhost::fixtures::PolygonJson;

namespace {

// Two short uprights at x = 10 and x = 20 that cross the x axis. They cut a line from 0 to 30 into
// three stretches, so a click at x = 15 takes out the middle one and leaves two pieces.
json Cutters() {
    return {LineJson(10, -5, 10, 5), LineJson(20, -5, 20, 5)};
}

// A selected line from (0, 0) to (30, 0) with attributes of its own.
json DressedLine() {
    json line = LineJson(0, 0, 30, 0);
    line["pen"] = 5;
    line["fill"] = 3;
    line["lineWeight"] = 25;
    line["colors"] = 0x01020304;
    line["byClass"] = kFillByClass2 | kPenByClass1;
    line["selected"] = true;
    line["shape"]["markers"] = {1, 2, 3};
    // The two flags differ, so a piece that got them swapped would fail the comparison.
    line["shape"]["markerFlags"] = {true, false};
    return line;
}

// A whole session, not a single step: an object whose "tool" array holds one click. The extra pair
// of braces makes that array; further steps would go beside the click inside it.
json Click(double x, double y) {
    return {{"tool", {{{"click", {x, y}}}}}};
}

class EdgeClipperTest : public ::testing::Test {
protected:
    // The snapshot is taken after loading and before the session, so a later comparison with it
    // shows only what the tool changed, not how the loader stores the objects.
    json Play(const json& objects, const json& session) {
        LoadShapeDrawing(*host, objects);
        before = SaveDrawingJson(*host);
        return PlayPluginSession(*host, EDGE_CLIPPER_PLUGIN, PluginKind::Tool, session.dump());
    }

    // The objects of the layer, described in their order.
    std::vector<std::string> Layer() {
        std::vector<std::string> out;
        const Document& doc = host->Doc();
        // Only the first layer is read, in member order, so the expected lists also check where
        // the pieces are placed.
        for (const intptr_t object : doc.Find(doc.Layers().front())->members)
            out.push_back(DescribeShape(*host, object));
        return out;
    }

    // The reference points into the host's document, so it must not be kept across host.emplace()
    // or another Play. An index past the last member throws from at().
    const HostObject& LayerObject(size_t index) {
        const Document& doc = host->Doc();
        return *doc.Find(doc.Find(doc.Layers().front())->members.at(index));
    }

    // The messages shown from string lists, as list/item.
    std::vector<std::string> ListMessages() {
        std::vector<std::string> out;
        for (const LogEntry& entry : host->Log().Entries()) {
            // Messages with list number 0 do not come from a string list and are left out; item 4
            // of list 11001 reads "11001/4".
            if (entry.kind == LogKind::Message && entry.list != 0)
                out.push_back(std::to_string(entry.list) + "/" + std::to_string(entry.item));
        }
        return out;
    }

    // The result of the first call with action 104, or -1 if the log has none, a value that no
    // case expects.
    static int32_t ClickResult(const json& log) {
        for (const json& call : log["calls"]) {
            if (call["action"] == 104)
                return call["result"];
        }
        return -1;
    }

    // Optional so that a test looping over cases can call emplace() and give each case a new host,
    // with an empty log and document.
    std::optional<SimHost> host{std::in_place};
    std::string before;
};

TEST_F(EdgeClipperTest, TwoPiecesReplaceTheObjectWithItsAttributesAndSelection) {
    json objects = Cutters();
    // The line goes in front of the cutters, so finding the pieces at indexes 0 and 1 shows that
    // they take its place in the order instead of being added at the end.
    objects.insert(objects.begin(), DressedLine());
    // The recorded selectors do not belong to the host, so they are emptied here for the last
    // check to see this session's alone.
    media::ClearDispatchedSelectors();
    const json log = Play(objects, Click(15, 0));
    EXPECT_EQ(Layer(), (std::vector<std::string>{"line 0,0 10,0", "line 20,0 30,0",
                                                 "line 10,-5 10,5", "line 20,-5 20,5"}));
    for (size_t piece : {0u, 1u}) {
        SCOPED_TRACE(piece);
        const HostObject& made = LayerObject(piece);
        EXPECT_EQ(made.attributes.penPattern, 5);
        EXPECT_EQ(made.attributes.fillPattern, 3);
        EXPECT_EQ(made.attributes.lineWeight, 25);
        EXPECT_EQ(made.attributes.colors, 0x01020304u);
        EXPECT_EQ(made.attributes.byClass, kFillByClass2 | kPenByClass1);
        EXPECT_EQ(made.shape.markers, (std::array<int16_t, 3>{1, 2, 3}));
        EXPECT_EQ(made.shape.markerFlags, (std::array<bool, 2>{true, false}));
        EXPECT_TRUE(made.selected);
    }
    ASSERT_EQ(log["undo"].size(), 1u);
    // The whole event is compared, so it must be closed, not cancelled, and not left for the host
    // to close.
    EXPECT_EQ(log["undo"][0], json({{"kind", 21},
                                    {"name", "Plug-in Change"},
                                    {"open", false},
                                    {"cancelled", false},
                                    {"closedByHost", false}}));
    // The framework's routine is called at the click.
    EXPECT_EQ(media::DispatchedSelectors(), std::vector<uint32_t>{0x150019});
}

// With the only cutter at x = 10, the click at x = 5 removes 0 to 10 and leaves 10 to 30. Without
// a cutter the whole line would go, and the event is cancelled instead.
TEST_F(EdgeClipperTest, OnePieceOrNoPiece) {
    const struct {
        const char* name;
        json objects;
        std::vector<std::string> layer;
        bool kept; // the undo event was kept, not cancelled
    } cases[] = {
        {"one piece",
         {LineJson(0, 0, 30, 0), LineJson(10, -5, 10, 5)},
         {"line 10,0 30,0", "line 10,-5 10,5"},
         true},
        // Nothing crosses the line: nothing remains, and since the drawing
        // did not change the line stays.
        {"no piece", {LineJson(0, 0, 30, 0)}, {"line 0,0 30,0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        const json log = Play(c.objects, Click(5, 0));
        EXPECT_EQ(Layer(), c.layer);
        ASSERT_EQ(log["undo"].size(), 1u);
        EXPECT_EQ(log["undo"][0]["cancelled"], !c.kept);
        EXPECT_EQ(log["undo"][0]["open"], false);
        // The source line was not selected, so neither its remaining piece nor the untouched line
        // may be; the selected counterpart is the two-piece test.
        EXPECT_FALSE(LayerObject(0).selected);
    }
}

TEST_F(EdgeClipperTest, OnlyTheFirstPieceGetsTheAuxiliaryPolylines) {
    json polyline = PolygonJson({{0, 0}, {30, 0}}, false, 21);
    // The auxiliary polyline runs the full length at y = 1. It is expected on the first piece
    // still going from 0 to 30, so it is handed over whole and not cut to the piece.
    polyline["aux"] = json::array({PolygonJson({{0, 1}, {30, 1}}, false, 21)});
    json objects = Cutters();
    objects.insert(objects.begin(), polyline);
    Play(objects, Click(15, 0));
    ASSERT_EQ(Layer().at(0), "polyline open 0,0 10,0");
    ASSERT_EQ(LayerObject(0).aux.size(), 1u);
    EXPECT_EQ(DescribeShape(*host, LayerObject(0).aux[0]), "polyline open 0,1 30,1");
    EXPECT_EQ(Layer().at(1), "polyline open 20,0 30,0");
    EXPECT_TRUE(LayerObject(1).aux.empty());
}

TEST_F(EdgeClipperTest, RefusalsLeaveTheDrawingAlone) {
    json locked = LineJson(0, 0, 30, 0);
    locked["locked"] = true;
    // This line lies at y = 100, away from the click at y = 0. It only makes the selection
    // non-empty, which changes the message for the same locked line from item 2 to item 4.
    json selected = LineJson(0, 100, 30, 100);
    selected["selected"] = true;
    // The group's line covers x from 0 to 30, so a click at x = 5 hits it and one at x = 500
    // misses everything.
    const json group = {{"type", 11}, {"members", {LineJson(0, 0, 30, 0)}}};
    const struct {
        const char* name;
        json objects;
        double x;
        std::vector<std::string> messages;
        int32_t result;
    } cases[] = {
        {"locked, with a selection", {locked, Cutters()[0], selected}, 5, {"11001/4"}, 0},
        {"locked, nothing selected", {locked, Cutters()[0]}, 5, {"11001/2"}, 0},
        {"not trimmable", {group}, 5, {"11001/5"}, 0},
        {"nothing under the click", {group}, 500, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        const json log = Play(c.objects, Click(c.x, 0));
        EXPECT_EQ(ListMessages(), c.messages);
        EXPECT_EQ(ClickResult(log), c.result);
        // A refusal must not leave even a cancelled undo event, unlike a trim that leaves no
        // piece.
        EXPECT_EQ(log["undo"], json::array());
        EXPECT_EQ(SaveDrawingJson(*host), before);
    }
}

TEST_F(EdgeClipperTest, CursorShowsWhetherTheObjectCanBeTrimmed) {
    // The group lies at y = 100, so the three moves at x = 5 meet the plain line, the group and
    // then empty space between them.
    const json group = {{"type", 11}, {"members", {LineJson(0, 100, 30, 100)}}};
    const json log =
        Play({LineJson(0, 0, 30, 0), group},
             {{"tool", {{{"move", {5, 0}}}, {{"move", {5, 100}}}, {{"move", {5, 50}}}}}});
    std::vector<int> cursors;
    for (const json& call : log["calls"]) {
        if (call["action"] == 5)
            cursors.push_back(call["result"]);
    }
    // One cursor for each move, in order: 90 over the line, and 104 both over the group and over
    // nothing.
    EXPECT_EQ(cursors, (std::vector<int>{90, 104, 104}));
}

} // namespace

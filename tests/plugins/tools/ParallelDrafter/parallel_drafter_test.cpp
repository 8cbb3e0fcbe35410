// The offsetting tool in the simulated host: offsets by distance on the
// click's side for each kind of object, previews and the second click of the
// by-click mode, abandoned gestures, the job's shared distance and its
// all-objects flag, the script routine's parameter block, and the alerts.
#include "ToolSessionFixture.h"

#include "LibraryCallBlock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

using nlohmann::json;
using simhost::fixtures::ArcJson;
using simhost::fixtures::BoxJson;
using simhost::fixtures::LineJson;
using simhost::fixtures::PolygonJson;
using simhost::fixtures::RoundedText;

namespace {

// The object comes in by value, so a json that a test plays again keeps its unselected state.
json Selected(json object) {
    object["selected"] = true;
    return object;
}

// The pen serves as a marker: it is set on the source and read back as penPattern on the offset.
json Pen(json object, int pen) {
    object["pen"] = pen;
    return object;
}

// The preferences dialog that the first click opens while the distance is 0.
json DistanceDialog(const char* distance, bool allObjects = false) {
    // A script is an array of steps. This one starts with the text typed into item 6, and hits
    // item 7 for the all-objects flag if asked to.
    json script = {{{"type", {6, distance}}}};
    if (allObjects)
        script.push_back({{"hit", 7}});
    // "ok" has to come last, since it accepts what the earlier steps have set.
    script.push_back("ok");
    // The outer array holds one script per dialog. json::array keeps that level, where plain
    // braces around a single json could collapse into the json itself.
    return json::array({script});
}

json Click(double x, double y) {
    return {{"click", {x, y}}};
}

json Move(double x, double y) {
    return {{"move", {x, y}}};
}

// The typed distance is 50, so a line at y = 0 is expected at y = 50 or y = -50. The dialog's
// script stands beside the clicks because the dialog opens in the middle of the first one.
json ByDistance(const json& clicks, bool allObjects = false) {
    return {{"dialogs", DistanceDialog("50", allObjects)},
            {"tool", ToolSessionFixture::List(clicks)}};
}

// The by-click mode, then the steps.
json ByClick(const json& steps) {
    // List gives an array even for a single step, which the insertion needs: inserting an element
    // at begin() of a json object throws.
    json tool = ToolSessionFixture::List(steps);
    // The mode step goes first, so that the clicks already fall in the by-click mode. Mode {1, 1}
    // is the one that AbandonedGesturesRestoreTheDrawing switches to in order to drop a gesture.
    tool.insert(tool.begin(), json{{"mode", {1, 2}}});
    // No dialog is scripted here, as the pointer gives the distance in this mode.
    return {{"tool", tool}};
}

// Play starts a fresh host unless told to keep the current one, so the cases of a loop do not see
// each other's objects. A test that prepares the host itself has to pass keepHost, or its
// preparation is lost.
class ParallelDrafterTest : public ToolSessionFixture {
protected:
    ParallelDrafterTest() : ToolSessionFixture(PARALLEL_DRAFTER_PLUGIN) {}

    // Rounded rectangles and arcs with what the offsets change.
    std::string Describe(size_t index) {
        // Both lookups go through at(), so an index past the layer throws instead of reading stray
        // memory. The tests assert the layer's size before they describe the result.
        const simhost::HostObject& o = LayerObject(index);
        const simhost::Bounds& b = o.bounds;
        // Rounded rectangles and arcs get their own text because the corner size and the radius
        // must change along with the outline. Other types use the shared description.
        switch (host->Doc().TypeOf(LayerHandles().at(index))) {
        case 13:
            return "rounded " + RoundedText(b.left) + "," + RoundedText(b.top) + " " +
                   RoundedText(b.right) + "," + RoundedText(b.bottom) + " corners " +
                   RoundedText(o.shape.cornerX);
        // radiusX is enough, since ArcJson is given a single radius.
        case 6:
            return "arc r" + RoundedText(o.shape.radiusX) + " " + RoundedText(o.shape.startAngle) +
                   " " + RoundedText(o.shape.sweepAngle);
        default:
            return simhost::fixtures::DescribeShape(*host, LayerHandles().at(index));
        }
    }
};

// The side is relative to the object: left or right of a line's direction, inside or outside of a
// closed shape or of an arc's circle. The line runs towards +x, so a click at y = 20 is on its
// left and gives 0 + 50 = 50. For the arc of radius 100, a click at (10, 10) is about 14 from the
// centre, so inside, and gives 100 - 50 = 50.
TEST_F(ParallelDrafterTest, ByDistanceOffsetsOnTheSideOfTheClick) {
    json roundRect = BoxJson(13, 100, 0, 0, 200);
    // The corner sizes are diameters. Moving the outline out by 50 adds 50 at both ends, so 20
    // becomes 20 + 2 * 50 = 120, while the left and right sides go from 0 and 200 to -50 and 250.
    roundRect["shape"] = {{"cornerX", 20}, {"cornerY", 20}};
    const struct {
        const char* name;
        json object;
        double x, y;
        std::string made;
    } cases[] = {
        {"line, left", LineJson(0, 0, 100, 0), 50, 20, "line 0,50 100,50"},
        {"line, right", LineJson(0, 0, 100, 0), 50, -20, "line 0,-50 100,-50"},
        // Inside: the height would shrink by its whole extent and keeps it.
        {"rectangle, inside", BoxJson(3, 100, 0, 0, 200), 100, 30, "rectangle 50,100 150,0"},
        {"rectangle, outside", BoxJson(3, 100, 0, 0, 200), 300, 50, "rectangle -50,150 250,-50"},
        {"rounded rectangle", roundRect, 100, 130, "rounded -50,150 250,-50 corners 120"},
        {"arc, outside", ArcJson(100, 0, 90), 0, 200, "arc r150 0 90"},
        {"arc, inside", ArcJson(100, 0, 90), 10, 10, "arc r50 0 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = Play({Pen(Selected(c.object), 7)}, ByDistance({Click(c.x, c.y)}));
        // This has to be an assertion that stops the test, because the next checks read the second
        // object.
        ASSERT_EQ(LayerHandles().size(), 2u) << "the source and the offset, no working copy";
        EXPECT_EQ(Describe(1), c.made);
        // The offset takes over the source's attributes, here the pen set above.
        EXPECT_EQ(LayerObject(1).attributes.penPattern, 7);
        // The whole gesture is one undo event, closed and not cancelled.
        EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
        EXPECT_EQ(Alerts(), std::vector<std::string>{});
        EXPECT_EQ(Preference55(), 64);
    }
}

TEST_F(ParallelDrafterTest, PathsAndOvalsAreOffsetAsPolygonsAtTheirResolution) {
    // Type 21 is the polyline. With four corner vertices it has the same outline as the plain
    // polygon of the first case, so both expect the same result.
    json curve = PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, 21);
    json arcCurve = curve;
    // Changing one vertex to an arc is enough to change the kind of the result. The change is made
    // on a copy, so that curve keeps its corners.
    arcCurve["shape"]["vertices"][1]["type"] = 3;
    arcCurve["shape"]["vertices"][1]["radius"] = 10;
    const struct {
        const char* name;
        json object;
        double x, y;
        std::string made;
        // The host services expected in the log, in order. A plain polygon needs none; an oval or
        // a polyline is first turned into a polygon, and the fitted curve takes one more service.
        std::vector<std::string> services;
    } cases[] = {
        {"polygon, outside",
         PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true),
         300,
         50,
         "polygon closed -50,-50 250,-50 250,150 -50,150",
         {}},
        // A clockwise polygon clicked inside still moves in.
        {"clockwise polygon, inside",
         PolygonJson({{0, 0}, {0, 200}, {200, 200}, {200, 0}}, true),
         100,
         40,
         "polygon closed 50,50 50,150 150,150 150,50",
         {}},
        // An oval is offset as a polygon and rebuilt as an oval.
        {"oval, outside",
         BoxJson(4, 100, 0, 0, 200),
         300,
         50,
         "oval -50,150 250,-50",
         {"polygon at preference 55 = 32"}},
        {"oval, inside",
         BoxJson(4, 200, 0, 0, 200),
         100,
         60,
         "oval 50,150 150,50",
         {"polygon at preference 55 = 32"}},
        // A polyline of corners stays a polygon; one with arc vertices
        // becomes the host's fitted curve.
        {"polyline of corners",
         curve,
         300,
         50,
         "polygon closed -50,-50 250,-50 250,150 -50,150",
         {"polygon at preference 55 = 32"}},
        {"polyline with an arc vertex",
         arcCurve,
         300,
         50,
         "type 111",
         {"polygon at preference 55 = 32", "2023"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = Play({Selected(c.object)}, ByDistance({Click(c.x, c.y)}));
        ASSERT_EQ(LayerHandles().size(), 2u);
        EXPECT_EQ(Describe(1), c.made);
        // An empty vector becomes an empty json array, so a case without services also checks that
        // none was called.
        EXPECT_EQ(log["services"], json(c.services));
        EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
        // The conversion ran with preference 55 at 32, yet it reads 64 afterwards: the lower
        // resolution must not outlast the gesture.
        EXPECT_EQ(Preference55(), 64);
    }
}

TEST_F(ParallelDrafterTest, ByClickPreviewsThenMakesTheOffsetAtTheSecondClick) {
    const json line = Selected(LineJson(0, 0, 100, 0));
    // The gesture left pending is cancelled when the tool is deactivated:
    // the previews drew the offset line each time and left nothing.
    Play({line}, ByClick({Click(50, 0), Move(50, 30), Move(50, 40)}));
    // The source line is horizontal, so the y of both ends gives the previewed offset. Two moves
    // give two entries, which also shows that the first click draws nothing.
    std::vector<std::string> drawn;
    for (const simhost::Feedback& f : host->Tool().feedback)
        drawn.push_back(RoundedText(f.from.y) + " " + RoundedText(f.to.y));
    EXPECT_EQ(drawn, (std::vector<std::string>{"30 30", "40 40"}));
    // Play saves the drawing after loading it and before the session, so equal texts mean that
    // nothing in the saved drawing changed.
    EXPECT_EQ(simhost::SaveDrawingJson(*host), before);

    // The second click is at y = -40, but the result lies at y = -25, where the last move was. The
    // click confirms the offset of the last preview and does not measure again, so a session needs
    // a move before it.
    const json log =
        Play({line}, ByClick({Click(50, 0), Move(50, 30), Move(50, -25), Click(50, -40)}));
    EXPECT_EQ(Layer(), (std::vector<std::string>{"line 0,0 100,0", "line 0,-25 100,-25"}));
    EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
    // The previews recorded nothing: one creation, the result's.
    size_t creations = 0;
    // Comparing the kind adds 1 for a creation record and 0 for other records. at(0) throws if the
    // gesture left no event.
    for (const auto& [kind, object] : host->Undo().Events().at(0).records)
        creations += kind == simhost::UndoRecordKind::Create;
    EXPECT_EQ(creations, 1u);
}

TEST_F(ParallelDrafterTest, PreviewsOfEveryKindLeaveNothingBehind) {
    json roundRect = BoxJson(13, 100, 0, 0, 200);
    roundRect["shape"] = {{"cornerX", 20}, {"cornerY", 20}};
    // This polyline with an arc vertex covers the longest path: conversion to a polygon, the
    // offset, then the fitted curve.
    json arcCurve = PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, 21);
    arcCurve["shape"]["vertices"][1]["type"] = 3;
    arcCurve["shape"]["vertices"][1]["radius"] = 10;
    const struct {
        const char* name;
        json object;
        double x, y; // on the object
        // The type expected of the result. It is the source's own type except for the polyline,
        // which ends as type 111.
        int16_t made;
    } cases[] = {
        {"rectangle", BoxJson(3, 100, 0, 0, 200), 200, 50, 3},
        {"rounded rectangle", roundRect, 200, 50, 13},
        {"full circle", ArcJson(100, 0, 360), 100, 0, 6},
        {"polygon", PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true), 200, 50, 5},
        {"oval", BoxJson(4, 100, 0, 0, 200), 200, 50, 4},
        {"polyline with an arc vertex", arcCurve, 200, 50, 111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three previews outside, the last one where the second click lands.
        const json log = Play({Selected(c.object)},
                              ByClick({Click(c.x, c.y), Move(c.x + 40, c.y), Move(c.x + 50, c.y),
                                       Move(c.x + 60, c.y), Click(c.x + 60, c.y)}));
        // Without this check the test would also pass if the moves drew nothing at all.
        EXPECT_FALSE(host->Tool().feedback.empty());
        ASSERT_EQ(LayerHandles().size(), 2u) << "the source and the result only";
        EXPECT_EQ(host->Doc().TypeOf(LayerHandles()[1]), c.made);
        EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
        size_t creations = 0;
        for (const auto& [kind, object] : host->Undo().Events().at(0).records)
            creations += kind == simhost::UndoRecordKind::Create;
        // Three previews and one result still leave one creation, so the temporary objects of the
        // previews stay out of the undo records.
        EXPECT_EQ(creations, 1u);
        EXPECT_EQ(Preference55(), 64);
    }
}

TEST_F(ParallelDrafterTest, AbandonedGesturesRestoreTheDrawing) {
    // Two objects are selected, so restoring has to work for a selection of several and not just
    // for the object under the click.
    const json objects = {Selected(LineJson(0, 0, 100, 0)), Selected(BoxJson(3, 100, 0, 50, 50))};
    const struct {
        const char* name;
        // A step can be a plain string or an object with arguments, hence the json type.
        json step;
    } cases[] = {
        {"cancel", "cancel"},
        {"deactivation", {{"event", {4, 0, 0}}}},
        {"mode change", {{"mode", {1, 1}}}},
        {"disposal", {{"event", {2, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step comes after a preview, when the gesture already has an offset under way that
        // must be taken back.
        const json log = Play(objects, ByClick({Click(50, 0), Move(50, 30), c.step}));
        EXPECT_EQ(simhost::SaveDrawingJson(*host), before);
        // The undo event stays in the log and is marked as cancelled. The size is asserted first
        // because the next line reads element 0.
        ASSERT_EQ(log["undo"].size(), 1u);
        EXPECT_EQ(log["undo"][0]["cancelled"], true);
    }
    // Deactivation with message 1 keeps the gesture.
    Play(
        objects,
        ByClick({Click(50, 0), Move(50, 30), {{"event", {4, 1, 0}}}, Move(50, 20), Click(50, 20)}));
    // The gesture survived the event: the later move to y = 20 set the offset and the second click
    // made it.
    EXPECT_EQ(Layer().back(), "line 0,20 100,20");
}

TEST_F(ParallelDrafterTest, TheJobSharesItsDistanceAndHonoursTheAllObjectsFlag) {
    const json lines = {Selected(LineJson(0, 0, 100, 0)), Selected(LineJson(0, 80, 100, 80))};
    // Only the first object is offset; the second stays selected.
    Play(lines, ByDistance({Click(50, 20)}));
    // The click is also within reach of the line at y = 80, but without the flag a single offset
    // is made: 0 + 50 = 50.
    EXPECT_EQ(Layer(),
              (std::vector<std::string>{"line 0,0 100,0", "line 0,80 100,80", "line 0,50 100,50"}));
    // The object that was offset loses its selection and the untouched one keeps it, so the
    // selection shows what is still to be done.
    EXPECT_FALSE(LayerObject(0).selected);
    EXPECT_TRUE(LayerObject(1).selected);
    // Both, each on the click's side, and both deselected.
    Play(lines, ByDistance({Click(50, 20)}, true));
    // (50, 20) is left of the line at y = 0 and right of the one at y = 80. The same distance
    // therefore gives 0 + 50 = 50 and 80 - 50 = 30.
    EXPECT_EQ(Layer(), (std::vector<std::string>{"line 0,0 100,0", "line 0,80 100,80",
                                                 "line 0,50 100,50", "line 0,30 100,30"}));
    EXPECT_FALSE(LayerObject(1).selected);
    // A click on the second line measures 0 to it: the working distance
    // becomes 0 for it, which copies it in place.
    Play(lines, ByDistance({Click(50, 80)}, true));
    // The first line is handled before the distance changes, so it still moves to 0 + 50 = 50,
    // while the second gives 80 + 0 = 80.
    EXPECT_EQ(Layer(), (std::vector<std::string>{"line 0,0 100,0", "line 0,80 100,80",
                                                 "line 0,50 100,50", "line 0,80 100,80"}));
}

TEST_F(ParallelDrafterTest, TheScriptRoutineReceivesAZeroFilledBlock) {
    json arcCurve = PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, 21);
    arcCurve["shape"]["vertices"][1]["type"] = 3;
    const struct {
        const char* name;
        json object;
        double x, y;
        // The distance in the block is signed: negative when the click is inside the outline,
        // positive when it is outside.
        double distance;
        uint8_t curveFlag;
    } cases[] = {
        {"polygon, inside", PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true), 100, 30,
         -50, 0},
        {"polygon, outside", PolygonJson({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true), 100, 130,
         50, 0},
        {"polyline with an arc vertex", arcCurve, 100, 130, 50, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is made here and Play is told to keep it; a host made inside Play would not
        // have the routine registered below.
        host.emplace();
        std::vector<uint8_t> block;
        int16_t objectType = 0;
        host->ScriptRoutines()["OffsetHandle"] = [&](intptr_t address) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(address);
            // The bytes are copied during the call, so the checks after the session do not depend
            // on the caller's memory.
            block.assign(bytes, bytes + 2844);
            uint32_t object = 0;
            // The handle takes four bytes at offset 2, which need not be aligned for a 32-bit
            // read, so memcpy is used.
            std::memcpy(&object, bytes + 2, 4);
            // The type has to be read now: the working copy is gone from the layer once the
            // session ends.
            objectType = host->Doc().TypeOf(object);
            // Returning false makes the routine fail, which leads to the check that the layer
            // still holds one object.
            return false;
        };
        Play({Selected(c.object)}, ByDistance({Click(c.x, c.y)}), true);
        ASSERT_EQ(block.size(), 2844u);
        EXPECT_EQ(objectType, 5) << "the working copy, as a polygon";
        // Starting from zeros makes the comparison cover the gaps too: a stray byte between the
        // fields fails the test.
        std::vector<uint8_t> expected(2844, 0);
        // The block starts with three slots of 258 bytes, at offsets 0, 258 and 516. A slot holds
        // a two-byte kind followed by its value.
        const int16_t kinds[3] = {25, 5, 17};
        for (size_t slot = 0; slot < 3; ++slot)
            std::memcpy(&expected[slot * 258], &kinds[slot], 2);
        // The handle of the working copy cannot be known beforehand, so it is taken from the
        // received block; the type check above covers it.
        std::memcpy(&expected[2], &block[2], 4);
        // The value of the second slot, at 258 + 2 = 260, is the distance as a double. That of the
        // third, at 516 + 2 = 518, is a single byte.
        std::memcpy(&expected[260], &c.distance, 8);
        expected[518] = c.curveFlag;
        expected[2843] = 1;
        EXPECT_EQ(block, expected);
        // The routine failed: nothing was made.
        EXPECT_EQ(LayerHandles().size(), 1u);
    }
    // Without the routine nothing is made either.
    host.emplace();
    // The routine is removed before Play, which again keeps this host.
    host->ScriptRoutines().erase("OffsetHandle");
    Play({Selected(PolygonJson({{0, 0}, {200, 0}, {200, 100}}, true))},
         ByDistance({Click(300, 50)}), true);
    EXPECT_EQ(LayerHandles().size(), 1u);
}

TEST_F(ParallelDrafterTest, AnOpenPathsOffsetSetsOpenOnlyWhatTheGestureMade) {
    // A U open to the top, clicked inside: the offset goes in, and the
    // user's closed polygon that precedes the result stays closed.
    const json u = PolygonJson({{0, 100}, {0, 0}, {200, 0}, {200, 100}}, false);
    // This polygon is not selected and sits in the layer between the source and the result, where
    // a wrong choice of object to open would hit it.
    const json square = PolygonJson({{500, 0}, {600, 0}, {600, 100}}, true);
    Play({Selected(u), square}, ByDistance({Click(100, 50)}));
    ASSERT_EQ(LayerHandles().size(), 3u);
    EXPECT_EQ(Layer().at(1), "polygon closed 500,0 600,0 600,100");
    EXPECT_EQ(Layer().at(2), "polygon open 50,100 50,50 150,50 150,100");
}

TEST_F(ParallelDrafterTest, Refusals) {
    const json group = {{"type", 11}, {"selected", true}, {"members", {LineJson(0, 0, 100, 0)}}};
    const json text = {{"type", 10}, {"selected", true}};
    const struct {
        const char* name;
        // One object in braces may collapse into the object itself. Play passes the value through
        // List, so both forms load alike.
        json objects;
        json session;
        std::vector<std::string> alerts;
        // The number of objects left in the layer. A refusal leaves the sources alone; the mixed
        // case has 3, the line, the text and the line's offset.
        size_t layer;
        int32_t result;
    } cases[] = {
        {"nothing selected, nothing under the click",
         {LineJson(0, 0, 100, 0)},
         ByDistance({Click(50, 500)}),
         {"11002/2"},
         1,
         2},
        {"a group", {group}, ByDistance({Click(50, 20)}), {"11002/3"}, 1, 0},
        {"only objects that cannot be offset",
         {text},
         ByDistance({Click(50, 20)}),
         {"11002/6"},
         1,
         0},
        // The copy of the text goes at once; the line is offset.
        {"some objects that cannot be offset",
         {Selected(LineJson(0, 0, 100, 0)), text},
         ByDistance({Click(50, 20)}, true),
         {"11002/5"},
         3,
         0},
        {"click on the object",
         {Selected(LineJson(0, 0, 100, 0))},
         ByDistance({Click(50, 0)}),
         {"11002/7"},
         1,
         0},
        // The dialog refuses a distance of 0 and is cancelled; the click
        // lies off the object.
        {"no distance",
         {Selected(LineJson(0, 0, 100, 0))},
         {{"dialogs", json::array({json::array({"ok", "cancel"})})},
          {"tool", json::array({Click(50, 20)})}},
         {"11002/1", "11002/1"},
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = Play(c.objects, c.session);
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(LayerHandles().size(), c.layer);
        // One call with action 100 is expected. It returns 2 when there is no object to work on
        // and 0 in the other cases, even those that show an alert.
        EXPECT_EQ(Results(log, 100), std::vector<int32_t>{c.result});
        // A refusal may come before an undo event is opened. If there is one, it must not be left
        // open.
        if (!log["undo"].empty()) {
            EXPECT_EQ(log["undo"].back()["open"], false);
        }
    }
}

TEST_F(ParallelDrafterTest, AHostThatCannotMeasureACurveGivesItsOwnAlert) {
    const json curve = {
        {"type", 111},
        {"selected", true},
        {"shape",
         {{"pieces", {{{{"x", 0}, {"y", 0}, {"z", 0}}, {{"x", 100}, {"y", 0}, {"z", 0}}}}},
          {"closed", false}}}};
    // The host's answer when it cannot measure: 1e20 in the output.
    host.emplace();
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    host->Routines().Set<829>(+[](intptr_t, intptr_t, intptr_t out) {
        *reinterpret_cast<double*>(out) = 1e20;
        return false;
    });
    // keepHost is true so that the replaced routine is still in place during the session.
    const json log = Play({curve}, ByDistance({Click(50, 20)}), true);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"11002/8"});
    EXPECT_EQ(LayerHandles().size(), 1u);
    ASSERT_EQ(log["undo"].size(), 1u);
    // The failure comes after the undo event was opened, and the tool still has to close it.
    EXPECT_EQ(log["undo"][0]["open"], false);
}

} // namespace

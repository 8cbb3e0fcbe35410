// The wall symbol array tool in the simulated host: the symbol items it
// inserts into a wall (where they go, their records field by field), the
// spacing, the first copy and the maximum, the wall's end extensions, a
// host that refuses items, the refusals and the preview instance's end.
#include "ToolSessionFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Click and Move build the steps of the scripted gesture. The first click places the start of the
// row, a move updates the preview, and the second click gives the spacing and direction and ends
// the gesture.
json Click(double x, double y) {
    return {{"click", {x, y}}};
}

json Move(double x, double y) {
    return {{"move", {x, y}}};
}

// Packs two doubles as 16 raw bytes in the machine's own byte order, the form in which a wall end
// extension carries its data.
std::vector<uint8_t> Doubles(double a, double b) {
    std::vector<uint8_t> bytes(16);
    std::memcpy(bytes.data(), &a, 8);
    std::memcpy(bytes.data() + 8, &b, 8);
    return bytes;
}

// A 5000 long wall along x and the active symbol "Window", 900 wide about
// its insertion point, with its variables 125 and 126.
json WallDrawing(json wallItems = json::array(), bool activeSymbol = true) {
    // The items go in as they are given, and the next index is one past their number, so items the
    // tool adds continue the numbering.
    json wall = {{"type", 68},
                 {"name", "Facade"},
                 {"shape",
                  {{"start", {{"x", 0}, {"y", 0}}},
                   {"end", {{"x", 5000}, {"y", 0}}},
                   {"wall",
                    {{"heights", {2700, 0, 2700, 0}},
                     {"thickness", 200},
                     {"items", wallItems},
                     {"nextItemIndex", wallItems.size() + 1}}}}}};
    // The wall is the only object on the layer, which is why LayerObject(0) finds it. The symbol's
    // bounds are listed top, left, bottom, right, so x runs from -450 to 450 and a copy needs 450
    // on either side of its offset.
    json drawing = {{"hostVersion", {9, 9, 0, 0}},
                    {"units", {{"kind", 0}, {"unitsPerInch", 25.4}}},
                    {"header",
                     {{"type", 1},
                      {"aux",
                       {{{"type", 57},
                         {"members",
                          {{{"type", 16},
                            {"name", "Window"},
                            {"resourceIndex", 1},
                            {"variables", {{"125", {{"short", 1}}}, {"126", {{"short", 3}}}}},
                            {"members", {{{"type", 3}, {"bounds", {100, -450, -100, 450}}}}}}}}}}},
                      {"members", {{{"type", 31}, {"name", "Plan"}, {"members", {wall}}}}}}}};
    // Leaving the key out keeps the symbol's definition in the drawing but makes no symbol active.
    if (activeSymbol)
        drawing["activeSymbol"] = "Window";
    return drawing;
}

// The tests play a drawing and a script of dialog answers and tool steps through the plugin, then
// read the wall's items, the layer and the session log.
class WallSymbolArrayerTest : public ToolSessionFixture {
protected:
    WallSymbolArrayerTest() : ToolSessionFixture(WALL_SYMBOL_ARRAYER_PLUGIN) {}

    const std::vector<simhost::WallItem>& Items() { return LayerObject(0).shape.wall.items; }

    // The offsets of the wall's symbol items.
    std::vector<double> SymbolOffsets() {
        // Kind 1 marks a symbol item; end extensions, of kind 4, are passed over. The offsets keep
        // the order of the stored items and are not sorted, so the tests also check the order of
        // insertion.
        std::vector<double> out;
        for (const simhost::WallItem& item : Items()) {
            if (item.kind == 1)
                out.push_back(item.offset);
        }
        return out;
    }

    // Counts free symbol instances, objects of type 15 on the layer. Copies inserted into the wall
    // are items of the wall and do not count, so anything found here is a leftover preview.
    size_t SymbolInstances() {
        size_t count = 0;
        for (const intptr_t object : LayerHandles())
            count += host->Doc().TypeOf(object) == 15;
        return count;
    }
};

// Copies follow at the spacing while they fit whole into the wall. From 600 with a drag of 1200
// the last is 4200, reaching 4650; the next at 5400 would pass the end at 5000. Walking back from
// 4000 by 1000, the row stops at 1000, because a copy at 0 would begin at -450.
TEST_F(WallSymbolArrayerTest, InsertsTheCopiesThatFit) {
    const json dragSpacing = json::array({"ok"});
    // Each option is switched on by a hit on its control before its value is typed into the field:
    // 12 and 16 for the spacing, 10 and 15 for the first copy, 14 and 17 for the maximum. A bare
    // ok leaves the spacing to the drag.
    const json fixedSpacing = {{{"hit", 12}}, {{"type", {16, "1000"}}}, "ok"};
    const json fixedFirst = {
        {{"hit", 10}}, {{"type", {15, "700"}}}, {{"hit", 12}}, {{"type", {16, "1000"}}}, "ok"};
    const json atMostTwo = {{{"hit", 14}}, {{"type", {17, "2"}}}, "ok"};
    const json fixedFromTheStart = {
        {{"hit", 10}}, {{"type", {15, "0"}}}, {{"hit", 12}}, {{"type", {16, "1000"}}}, "ok"};
    // This item moves the wall's start to -500, so a copy centred on 0, which begins at -450,
    // still fits.
    const json startExtension = {
        {"offset", -1.0}, {"kind", 4}, {"index", 1}, {"data", Doubles(-500, -500)}};
    // The last three members are the expected bytes of each inserted record. For the fixed first
    // copy, the click at 4000 lies beyond the middle at 2500, so 700 is taken from 5000 and gives
    // 4300. With the copy behind the start, -500 is stored as 500, and the next projection is -500
    // + 1000, again 500.
    const struct {
        const char* name;
        json items;
        json dialog;
        json tool;
        std::vector<double> offsets;
        uint8_t flipAcross, flipAlong;
        int16_t variable125;
    } cases[] = {
        {"spacing from the drag, cursor on the left",
         json::array(),
         dragSpacing,
         {Click(600, 0), Move(1800, 50), Click(1800, 50)},
         {600, 1800, 3000, 4200},
         0,
         0,
         1},
        // The fixed spacing takes the drag's sign; the cursor on the right
        // flips the copies across and along the wall, and variable 125 of 1
        // becomes 2.
        {"fixed spacing, cursor on the right",
         json::array(),
         fixedSpacing,
         {Click(4000, 0), Move(3500, -50), Click(3500, -50)},
         {4000, 3000, 2000, 1000},
         1,
         1,
         2},
        // A click in the far half measures the first copy from the far end.
        {"fixed first copy",
         json::array(),
         fixedFirst,
         {Click(4000, 0), Move(3500, 50), Click(3500, 50)},
         {4300, 3300, 2300, 1300},
         0,
         0,
         1},
        // Mirrored copies on the left of the wall are flipped along it.
        {"mirrored",
         json::array(),
         dragSpacing,
         {{{"mode", {1, 1}}}, Click(600, 0), Move(1800, 50), Click(1800, 50)},
         {600, 1800, 3000, 4200},
         0,
         1,
         1},
        {"at most two",
         json::array(),
         atMostTwo,
         {Click(600, 0), Move(1800, 50), Click(1800, 50)},
         {600, 1800},
         0,
         0,
         1},
        // The start extension lets a copy reach 500 before the wall start.
        {"start extension",
         json::array({startExtension}),
         dragSpacing,
         {Click(0, 0), Move(1200, 50), Click(1200, 50)},
         {0, 1200, 2400, 3600},
         0,
         0,
         1},
        // The first copy's offset points 500 behind the wall start: its
        // position is that offset's length, the next ones are projections,
        // so the second copy lands on the first.
        {"first copy behind the wall start",
         json::array({startExtension}),
         fixedFromTheStart,
         {Click(600, 0), Move(1800, 50), Click(1800, 50)},
         {500, 500, 1500, 2500, 3500, 4500},
         0,
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log =
            PlayDrawing(WallDrawing(c.items), {{"dialogs", {c.dialog}}, {"tool", c.tool}});
        EXPECT_EQ(SymbolOffsets(), c.offsets);
        for (const simhost::WallItem& item : Items()) {
            if (item.kind != 1)
                continue;
            ASSERT_EQ(item.data.size(), 20u);
            // The record is 20 bytes long. Its first four are copied from the actual item, since
            // the test does not know their value, and are only checked to be nonzero below. Bytes
            // 4 and 5 hold the flips, 14 and 15 variable 125, 16 and 17 variable 126, and the rest
            // must be zero.
            std::vector<uint8_t> expected(20, 0);
            std::memcpy(expected.data(), item.data.data(), 4);
            expected[4] = c.flipAcross;
            expected[5] = c.flipAlong;
            std::memcpy(&expected[14], &c.variable125, 2);
            const int16_t variable126 = 3;
            std::memcpy(&expected[16], &variable126, 2);
            EXPECT_EQ(item.data, expected);
            EXPECT_NE(item.data[0] | item.data[1] | item.data[2] | item.data[3], 0);
        }
        // The whole row is one undo event, however many copies it holds.
        EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
        EXPECT_EQ(log["services"].size(), c.offsets.size()) << "3477 once per symbol item";
        EXPECT_EQ(SymbolInstances(), 0u);
    }
}

// Only variables stored as shorts are taken over. A missing one and a 32-bit one are treated
// alike: 125 falls back to 0 and 126 to 1, even though the 32-bit values here are 1 and 3.
TEST_F(WallSymbolArrayerTest, VariablesThatAreNoShortsGiveTheFallbacks) {
    const struct {
        const char* name;
        json variables;
    } cases[] = {
        {"none", json::object()},
        {"32-bit values", {{"125", {{"long", 1}}}, {"126", {{"long", 3}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json drawing = WallDrawing();
        drawing["header"]["aux"][0]["members"][0]["variables"] = c.variables;
        PlayDrawing(drawing, {{"dialogs", {{"ok"}}},
                              {"tool", {Click(600, 0), Move(1800, 50), Click(1800, 50)}}});
        // Without this check an empty wall would pass, as the loop below would compare nothing.
        ASSERT_FALSE(Items().empty());
        for (const simhost::WallItem& item : Items()) {
            // The two shorts lie side by side from byte 14 on, so one copy of four bytes reads
            // both.
            int16_t variables[2] = {};
            std::memcpy(variables, item.data.data() + 14, 4);
            EXPECT_EQ(variables[0], 0);
            EXPECT_EQ(variables[1], 1);
        }
    }
}

TEST_F(WallSymbolArrayerTest, EverySymbolItemIsAnnouncedAfterTheInsertion) {
    const json existing = {
        {"offset", 2500.0}, {"kind", 1}, {"index", 1}, {"data", std::vector<uint8_t>(20, 0)}};
    const json log = PlayDrawing(
        WallDrawing(json::array({existing})),
        {{"dialogs", {{"ok"}}}, {"tool", {Click(600, 0), Move(1800, 50), Click(1800, 50)}}});
    // The item that was already there stays first and does not affect the placing: the new copies
    // at 1800 and 3000 go in on either side of it as they would in an empty wall.
    EXPECT_EQ(SymbolOffsets(), (std::vector<double>{2500, 600, 1800, 3000, 4200}));
    // Four copies are new, yet five calls are logged, because the existing item is announced as
    // well.
    ASSERT_EQ(log["services"].size(), 5u);
    EXPECT_EQ(log["services"][0], "3477 0 0");
}

TEST_F(WallSymbolArrayerTest, ARefusingHostStopsTheInsertion) {
    // The session is set up by hand here, because the refusal hook has to be installed after the
    // drawing is loaded and before the tool runs.
    host.emplace();
    int accepted = 0;
    const json drawing = WallDrawing();
    std::string error;
    ASSERT_TRUE(simhost::LoadDrawingJson(*host, drawing.dump(), error)) << error;
    // The counter goes up on each request, refused ones included. The first two pass and the third
    // is turned down.
    host->WallItemRefusal() = [&](intptr_t, double) { return ++accepted > 2; };
    const json log = PlayPluginSession(
        *host, WALL_SYMBOL_ARRAYER_PLUGIN, simhost::PluginKind::Tool,
        json({{"dialogs", {{"ok"}}}, {"tool", {Click(600, 0), Move(1800, 50), Click(1800, 50)}}})
            .dump());
    EXPECT_EQ(SymbolOffsets(), (std::vector<double>{600, 1800}));
    // Three requests for a row of four show that the tool gives up at the first refusal and does
    // not try the copy at 4200. The two copies already placed stay, and the undo event is still
    // closed.
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(log["undo"], json::array({ClosedUndoEvent()}));
}

// Two clicks on one point give a spacing of 0, which ends quietly. A missing symbol is refused
// with result 2, while clicks at y = 900, far from the wall, raise one alert each and leave the
// result at 0.
TEST_F(WallSymbolArrayerTest, NothingIsInsertedWithoutSpacingSymbolOrWall) {
    const struct {
        const char* name;
        json drawing;
        json tool;
        std::vector<std::string> alerts;
        int32_t result;
    } cases[] = {
        {"no spacing", WallDrawing(), {Click(600, 0), Click(600, 0)}, {}, 0},
        {"no active symbol", WallDrawing(json::array(), false), {Click(600, 0)}, {"11002/3"}, 2},
        {"no wall", WallDrawing(), {Click(600, 900), Click(900, 900)}, {"11002/1", "11002/1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json log = PlayDrawing(c.drawing, {{"dialogs", {{"ok"}}}, {"tool", c.tool}});
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(Results(log, 100).front(), c.result);
        EXPECT_EQ(log["undo"], json::array());
        // No undo event and an unchanged saved drawing together show that nothing was touched, not
        // even temporarily left behind.
        EXPECT_EQ(simhost::SaveDrawingJson(*host), before);
    }
}

// The gesture is broken off after the move in three ways: by a completion, by an activation event
// arriving in the middle, and by the script simply ending, so that disposal has to clean up.
TEST_F(WallSymbolArrayerTest, NoPreviewInstanceOutlivesTheGesture) {
    const struct {
        const char* name;
        json tool;
    } cases[] = {
        {"completion", {Click(600, 0), Move(1800, 50), "complete"}},
        {"activation", {Click(600, 0), Move(1800, 50), {{"event", {3, 0, 0}}}}},
        {"disposal", {Click(600, 0), Move(1800, 50)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayDrawing(WallDrawing(), {{"dialogs", {{"ok"}}}, {"tool", c.tool}});
        EXPECT_EQ(SymbolInstances(), 0u);
        // The outlines of the copies were drawn: four edges each.
        EXPECT_EQ(host->Tool().feedback.size(), 16u);
    }
}

// The limit concerns the preview alone and is strict: at exactly 900 / 10 = 90 nothing is drawn,
// yet the row is still inserted on completion.
TEST_F(WallSymbolArrayerTest, CopiesCloserThanATenthOfTheSymbolAreInsertedButNotOutlined) {
    // The symbol is 900 wide: a spacing of 90 is too close to outline, 91 is not.
    for (const double spacing : {90.0, 91.0}) {
        SCOPED_TRACE(spacing);
        PlayDrawing(WallDrawing(),
                    {{"dialogs", {{"ok"}}},
                     {"tool", {Click(600, 0), Move(600 + spacing, 50), "complete"}}});
        // From 600 while the copy stays within the wall's 5000.
        const auto copies = static_cast<size_t>((4550 - 600) / spacing) + 1;
        // The last offset that fits is 5000 - 450 = 4550. Both 3950 / 90 and 3950 / 91 are cut to
        // 43, so with the first copy either spacing gives 44.
        EXPECT_EQ(SymbolOffsets().size(), copies);
        // At 91 the outlines come to 4 x 44 = 176 edges.
        EXPECT_EQ(host->Tool().feedback.size(), spacing > 90 ? 4 * copies : 0u);
    }
}

} // namespace

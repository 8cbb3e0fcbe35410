// The fit-walls command run in the simulated host, its dialog answered by a
// scripted user: the tops of the selected walls fitted to the faces of a
// source layer; the dialog with no wall selected; the pop-ups of the two
// sides never offering the layer the other side uses.
#include "PluginSession.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>

using namespace simhost;
using nlohmann::json;

namespace {

// Layers "Walls" (a wall across a gable roof along x = 0, selected or not),
// "Source" (the roof's two faces) and "Other" (empty).
std::string Drawing(bool wallSelected) {
    const json south = {{"type", 25},
                        {"shape",
                         {{"closed", true},
                          {"points3D",
                           {{{"x", -1000}, {"y", -500}, {"z", 3000}},
                            {{"x", 11000}, {"y", -500}, {"z", 3000}},
                            {{"x", 11000}, {"y", 5000}, {"z", 5750}},
                            {{"x", -1000}, {"y", 5000}, {"z", 5750}}}}}}};
    json north = south;
    north["shape"]["points3D"] = {{{"x", -1000}, {"y", 5000}, {"z", 5750}},
                                  {{"x", 11000}, {"y", 5000}, {"z", 5750}},
                                  {{"x", 11000}, {"y", 10500}, {"z", 3000}},
                                  {{"x", -1000}, {"y", 10500}, {"z", 3000}}};
    const json wall = {
        {"type", 68},
        {"name", "Gable wall"},
        {"selected", wallSelected},
        {"shape",
         {{"start", {{"x", 0}, {"y", 0}}},
          {"end", {{"x", 0}, {"y", 10000}}},
          {"wall", {{"heights", {2500.0, 0.0, 2500.0, 0.0}}, {"thickness", 200.0}}}}}};
    json walls = {{"type", 31}, {"name", "Walls"}};
    walls["members"] = json::array({wall});
    json source = {{"type", 31}, {"name", "Source"}};
    source["members"] = json::array({south, north});
    json header = {{"type", 1}};
    header["members"] = json::array({walls, source, {{"type", 31}, {"name", "Other"}}});
    json drawing = {{"hostVersion", {9, 9, 0, 0}},
                    {"units", {{"kind", 0}, {"unitsPerInch", 25.4}}}};
    drawing["header"] = header;
    return drawing.dump();
}

class WallCapperTest : public ::testing::Test {
protected:
    json Play(const std::string& drawing, const std::string& sessionText) {
        std::string error;
        EXPECT_TRUE(LoadDrawingJson(*host, drawing, error)) << error;
        before = SaveDrawingJson(*host);
        return PlayPluginSession(*host, WALL_CAPPER_PLUGIN, PluginKind::MenuCommand, sessionText);
    }

    const DialogItem& Item(const json& log, int32_t item) {
        Dialog* dialog = host->User().Find(log["dialogs"][0]["id"]);
        EXPECT_NE(dialog, nullptr);
        return *dialog->Find(item);
    }

    std::optional<SimHost> host{std::in_place};
    std::string before;
};

// The top box ticked and Source chosen (the second entry after Other).
TEST_F(WallCapperTest, TopsFollowTheSourceLayerInOneUndoEvent) {
    const json log =
        Play(Drawing(true), R"({"dialogs": [[{"hit": 3}, {"choose": [5, 1]}, "ok"]]})");
    const HostObject* wall = host->Doc().Find(host->Doc().FindByName("Gable wall"));
    const auto& heights = wall->shape.wall.heights;
    EXPECT_NEAR(heights[0], 3250, 1e-4);
    EXPECT_NEAR(heights[2], 3250, 1e-4);
    ASSERT_EQ(wall->shape.wall.items.size(), 1u);
    const WallItem& peak = wall->shape.wall.items[0];
    double height = 0;
    std::memcpy(&height, peak.data.data(), sizeof height);
    EXPECT_EQ(peak.kind, 3);
    EXPECT_NEAR(peak.offset, 5000, 1e-9);
    EXPECT_NEAR(height, 5750, 1e-9);
    ASSERT_EQ(log["undo"].size(), 1u);
    EXPECT_EQ(log["undo"][0]["kind"], 21);
    EXPECT_EQ(log["undo"][0]["cancelled"], false);
}

TEST_F(WallCapperTest, NoWallSelectedTurnsBothBoxesOffAndShowsTheNotice) {
    const json log = Play(Drawing(false), R"({"dialogs": [["ok"]]})");
    EXPECT_FALSE(Item(log, 3).checked);
    EXPECT_FALSE(Item(log, 8).checked);
    EXPECT_FALSE(Item(log, 1).enabled);
    EXPECT_FALSE(Item(log, 3).enabled);
    EXPECT_EQ(Item(log, 3).help, "Select the walls to fit first.");
    EXPECT_EQ(log["dialogs"][0]["result"], 2);
    EXPECT_EQ(SaveDrawingJson(*host), before);
    EXPECT_EQ(log["undo"], json::array());
}

// Candidates run from the last layer: Other, Source, Walls. Ticking the top
// box takes Other for the top, then the bottom box the first other one.
TEST_F(WallCapperTest, ALayerChosenOnOneSideIsNotOfferedOnTheOther) {
    const json log = Play(Drawing(true), R"({"dialogs": [[{"hit": 3}, {"hit": 8}, "cancel"]]})");
    EXPECT_EQ(Item(log, 5).choices, (std::vector<std::string>{"Other", "Walls"}));
    EXPECT_EQ(Item(log, 5).selected, 0);
    EXPECT_EQ(Item(log, 10).choices, (std::vector<std::string>{"Source", "Walls"}));
    EXPECT_EQ(Item(log, 10).selected, 0);
    EXPECT_EQ(SaveDrawingJson(*host), before);
}

// Without a stored arc step the dialog offers 500 mm, or 18 inches in an
// inch drawing, rounded to a half unit of the document (preference 152).
TEST_F(WallCapperTest, TheArcStepDefaultsToAbout500MillimetresInDocumentUnits) {
    const std::pair<double, const char*> cases[] = {
        {25.4, "500"}, {1, "18"}, {1.0 / 12, "1.5"}, {0.0254, "0.5"}, {2.54, "50"}, {10, "197"}};
    for (const auto& [unitsPerInch, shown] : cases) {
        SCOPED_TRACE(shown);
        host.emplace();
        json drawing = json::parse(Drawing(true));
        drawing["units"]["unitsPerInch"] = unitsPerInch;
        const json log = Play(drawing.dump(), R"({"dialogs": [["cancel"]]})");
        EXPECT_EQ(Item(log, 12).text, shown);
    }
}

// A cancelled run leaves the settings of the last run that ended with OK:
// the next run shows them again.
TEST_F(WallCapperTest, CancelKeepsTheStoredSettings) {
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(*host, Drawing(true), error)) << error;
    host->User().QueueScript({UserAction::Hit(3), UserAction::Choose(5, 1), UserAction::OK()});
    host->User().QueueScript({UserAction::Hit(3), UserAction::Type(7, "80"), UserAction::Cancel()});
    host->User().QueueScript({UserAction::Cancel()});
    const auto module =
        PluginModule::Load(WALL_CAPPER_PLUGIN, PluginKind::MenuCommand, host->Res(), error);
    ASSERT_NE(module, nullptr) << error;
    PluginDriver driver(*host, *module);
    driver.RunActions({1, 3, 3, 3, 2});
    ASSERT_EQ(host->User().Runs().size(), 3u);
    const Dialog& third = *host->User().Find(host->User().Runs()[2].dialog);
    EXPECT_TRUE(third.items.at(3).checked);
    const DialogItem& top = third.items.at(5);
    ASSERT_GE(top.selected, 0);
    EXPECT_EQ(top.choices.at(static_cast<size_t>(top.selected)), "Source");
    EXPECT_EQ(third.items.at(7).text, "0");
}

// A stored source layer renamed or deleted since the last run comes back as
// none: the top side takes the first candidate again.
TEST_F(WallCapperTest, ARenamedOrDeletedSourceLayerComesBackAsNone) {
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renamed" : "deleted");
        host.emplace();
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(*host, Drawing(true), error)) << error;
        host->User().QueueScript({UserAction::Hit(3), UserAction::Choose(5, 1), UserAction::OK()});
        host->User().QueueScript({UserAction::Cancel()});
        const auto module =
            PluginModule::Load(WALL_CAPPER_PLUGIN, PluginKind::MenuCommand, host->Res(), error);
        ASSERT_NE(module, nullptr) << error;
        PluginDriver driver(*host, *module);
        driver.RunActions({1, 3});
        const intptr_t source = host->Doc().FindByName("Source");
        ASSERT_TRUE(rename ? host->Doc().SetName(source, "Roof") : host->Doc().Delete(source));
        driver.RunActions({3, 2});
        ASSERT_EQ(host->User().Runs().size(), 2u);
        const Dialog& second = *host->User().Find(host->User().Runs()[1].dialog);
        EXPECT_TRUE(second.items.at(3).checked);
        const DialogItem& top = second.items.at(5);
        ASSERT_GE(top.selected, 0);
        EXPECT_EQ(top.choices.at(static_cast<size_t>(top.selected)), "Other");
    }
}

// The pop-ups offer every layer, however many there are (a table of 256
// entries would wrap and lose them).
TEST_F(WallCapperTest, EveryLayerIsOfferedBeyond256) {
    json drawing = json::parse(Drawing(true));
    for (int i = 0; i < 300; ++i)
        drawing["header"]["members"].push_back({{"type", 31}, {"name", "L" + std::to_string(i)}});
    const json log = Play(drawing.dump(), R"({"dialogs": [[{"hit": 3}, "cancel"]]})");
    const std::vector<std::string>& choices = Item(log, 5).choices;
    ASSERT_EQ(choices.size(), 303u);
    EXPECT_EQ(choices.front(), "L299");
    EXPECT_EQ(choices.back(), "Walls");
}

} // namespace

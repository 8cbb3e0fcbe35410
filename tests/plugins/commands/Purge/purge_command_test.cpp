// The purge command run in the simulated host on a drawing with used and
// unused resources of every kind.
#include "PluginSession.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace simhost;
using nlohmann::json;

namespace {

// Check box items.
constexpr int32_t kClasses = 3, kImageFills = 4, kHatches = 5, kGradients = 6, kEmptyLayers = 7,
                  kRecordFormats = 8, kIndexedStyles = 9, kStyles = 10, kSymbols = 11,
                  kTextures = 12, kAll = 14, kNone = 15;

// What the fixture holds that a purge of every kind deletes; everything else
// stays.
const std::vector<std::string> kUnused = {"Trees",   "Marble",   "Faded photo", "Dawn",
                                          "Style C", "Table",    "Lamp",        "Old Data",
                                          "Dots",    "Sketch 4", "Spare"};
const std::vector<std::string> kUsed = {
    "Walls",    "Brick",    "Wood",     "Photo",     "Dusk",      "Style A", "Style B",
    "Chair",    "Skylight", "Sofa",     "Furniture", "Door Data", "Gone",    "Cross",
    "Diagonal", "Sketch 1", "Sketch 2", "Sketch 3",  "Notes",     "Plan"};

std::string FixtureText() {
    std::ifstream in(PURGE_DRAWING, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PurgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(*host, FixtureText(), error)) << error;
    }

    // Runs the command with the flags in its slot and the session's user.
    json Run(const std::string& session, uint32_t flags = 0) {
        std::string error;
        Session parsed;
        EXPECT_TRUE(ParseSession(session, ".", parsed, error)) << error;
        EXPECT_TRUE(ApplySession(*host, parsed, error)) << error;
        const auto module =
            PluginModule::Load(PURGE_PLUGIN, PluginKind::MenuCommand, host->Res(), error);
        EXPECT_NE(module, nullptr) << error;
        if (module == nullptr)
            return {};
        module->UserData() = flags;
        PluginDriver driver(*host, *module);
        EXPECT_TRUE(driver.RunSession(parsed, error)) << error;
        EXPECT_EQ(module->UserData(), flags) << "the command never writes its slot";
        return json::parse(SessionLogJson(*host, driver.Calls()));
    }

    // Ticks the boxes, then OK; the purge is confirmed.
    json Tick(const std::vector<int32_t>& items) {
        json script = json::array();
        for (const int32_t item : items)
            script.push_back({{"hit", item}});
        script.push_back("ok");
        return Run(json({{"dialogs", {script}}, {"confirm", {true}}}).dump());
    }

    std::set<std::string> Missing(const std::vector<std::string>& names) {
        std::set<std::string> missing;
        for (const std::string& name : names) {
            if (host->Doc().FindByName(name) == 0)
                missing.insert(name);
        }
        return missing;
    }

    std::set<std::string> MissingOfAll() {
        std::vector<std::string> all = kUnused;
        all.insert(all.end(), kUsed.begin(), kUsed.end());
        return Missing(all);
    }

    const Dialog& LastDialog() { return *host->User().Find(host->User().Runs().back().dialog); }

    std::optional<SimHost> host{std::in_place};
};

TEST_F(PurgeTest, AllKindsDeleteExactlyTheUnusedResources) {
    const json log = Tick({kAll});
    EXPECT_EQ(Missing(kUsed), std::set<std::string>{});
    EXPECT_EQ(Missing(kUnused), std::set<std::string>(kUnused.begin(), kUnused.end()));
    // The class goes from the class table with its entry.
    EXPECT_FALSE(host->Doc().Classes().IndexOf("Trees").has_value());
    EXPECT_TRUE(host->Doc().Classes().IndexOf("Walls").has_value());
    // The empty active layer stays and is reported.
    EXPECT_EQ(log["alerts"], json::parse(R"([{"list": 11000, "item": 2, "text":
        "The active layer is empty but stays: a drawing always keeps its active layer."}])"));
    EXPECT_EQ(log["undo"][0]["kind"], 0);
    EXPECT_EQ(host->View().redrawCount, 1);
}

TEST_F(PurgeTest, EachKindAloneDeletesOnlyItsUnusedMembers) {
    struct Case {
        int32_t item;
        std::set<std::string> deleted;
    };
    const Case cases[] = {
        {kClasses, {"Trees"}},         {kImageFills, {"Faded photo"}},
        {kHatches, {"Dots"}},          {kGradients, {"Dawn"}},
        {kEmptyLayers, {"Spare"}},     {kRecordFormats, {"Old Data"}},
        {kIndexedStyles, {"Style C"}}, {kStyles, {"Sketch 4"}},
        {kSymbols, {"Table", "Lamp"}}, {kTextures, {"Marble"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        host.emplace();
        SetUp();
        Tick({c.item});
        EXPECT_EQ(MissingOfAll(), c.deleted);
    }
}

TEST_F(PurgeTest, CancelOrADeclinedConfirmationDeletesNothing) {
    for (const std::string session :
         {R"({"dialogs": [[{"hit": 14}, "cancel"]]})",
          R"({"dialogs": [[{"hit": 14}, "ok"]], "confirm": [false]})"}) {
        SCOPED_TRACE(session);
        host.emplace();
        SetUp();
        const json log = Run(session);
        EXPECT_EQ(MissingOfAll(), std::set<std::string>{});
        EXPECT_EQ(log["undo"], json::array());
    }
}

TEST_F(PurgeTest, AllAndNoneTickAndUntickEveryBox) {
    const int32_t boxes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Tick({kAll, kNone});
    for (const int32_t box : boxes)
        EXPECT_FALSE(LastDialog().items.at(box).checked) << box;
    EXPECT_EQ(MissingOfAll(), std::set<std::string>{});

    host.emplace();
    SetUp();
    Tick({kNone, kAll, kSymbols, kSymbols});
    for (const int32_t box : boxes)
        EXPECT_TRUE(LastDialog().items.at(box).checked) << box;
    EXPECT_EQ(Missing(kUnused).size(), kUnused.size());
}

TEST_F(PurgeTest, DialogIsBuiltInCodeWithItsLayout) {
    Tick({});
    const Dialog& dialog = LastDialog();
    EXPECT_EQ(dialog.title, "Purge Unused Resources");
    EXPECT_EQ(dialog.okText, "Purge");
    EXPECT_EQ(dialog.layout.firstItem, 3);
    for (int32_t item = 4; item <= 12; ++item)
        EXPECT_EQ(dialog.layout.placement.at(item), std::make_tuple(item - 1, false, 0)) << item;
    EXPECT_EQ(dialog.layout.placement.at(kAll), std::make_tuple(12, false, 3));
    EXPECT_EQ(dialog.layout.placement.at(kNone), std::make_tuple(kAll, true, 0));
    EXPECT_EQ(dialog.items.at(kSymbols).text, "Symbols");
    EXPECT_EQ(dialog.items.at(kNone).help, "Unticks every kind.");
    EXPECT_EQ(dialog.items.at(1).help, "Purges the chosen kinds; this cannot be undone.");
}

// The flags in the slot tick their boxes at set-up; the extra kinds (textures
// and indexed styles) only when the host shows them, and an unticked box
// never purges its kind.
TEST_F(PurgeTest, SetUpTicksFromTheSlotAndHidesTheExtraKinds) {
    const uint32_t flags = 0x3FF;
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        host.emplace();
        SetUp();
        const std::string session =
            extra ? R"({"preferences": {"240": 1}, "confirm": [true]})" : R"({"confirm": [true]})";
        Run(session, flags);
        EXPECT_EQ(LastDialog().items.at(kTextures).checked, extra);
        EXPECT_EQ(LastDialog().items.at(kIndexedStyles).checked, extra);
        EXPECT_TRUE(LastDialog().items.at(kSymbols).checked);
        EXPECT_EQ(host->Doc().FindByName("Marble") == 0, extra);
        EXPECT_EQ(host->Doc().FindByName("Style C") == 0, extra);
        EXPECT_EQ(host->Doc().FindByName("Table"), 0);
    }
}

TEST_F(PurgeTest, PluginFormatsOfUnknownOrBuiltInKindsStay) {
    struct Case {
        std::optional<int16_t> kind; // the plug-in the host knows by the format's name
        bool stays;
    };
    const Case cases[] = {{std::nullopt, true}, {0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.value_or(-1));
        host.emplace();
        SetUp();
        if (c.kind) {
            PluginDefinition definition;
            definition.name = "Gone";
            definition.kind = *c.kind;
            host->DefinePlugin(definition);
        }
        Tick({kRecordFormats});
        EXPECT_EQ(host->Doc().FindByName("Gone") != 0, c.stays);
        EXPECT_EQ(host->Doc().FindByName("Old Data"), 0);
    }
}

// The host refuses the first resize: the texture set (the first set to grow
// past its initial room) cannot be completed, so no texture is deleted,
// while the classes, collected before it, and the hatches, collected after
// it, are purged.
TEST_F(PurgeTest, ARefusedResizeLeavesThatKindWholeWhileOthersProceed) {
    host->Routines().FailCall(379, 1);
    Tick({kClasses, kTextures, kHatches});
    EXPECT_EQ(Missing({"Trees", "Marble", "Brick", "Wood", "Dots"}),
              (std::set<std::string>{"Trees", "Dots"}));
}

// The kinds go in a fixed order: the classes before the textures and fills
// they name, the hatches before the styles they name. A resource used only by
// an unused class or hatch goes with it in one purge, and stays while its
// user does.
TEST_F(PurgeTest, ResourcesOfDeletedClassesAndHatchesGoInTheSamePurge) {
    json drawing = json::parse(FixtureText());
    drawing["classes"]["2"]["texture"] = 12; // Marble
    drawing["classes"]["2"]["fill"] = -31;   // Dawn
    json& hatches = drawing["header"]["aux"][1]["members"];
    ASSERT_EQ(hatches[2]["name"], "Dots");
    hatches[2]["variables"]["1100"]["long"] = 83; // Sketch 4
    struct Case {
        std::vector<int32_t> items;
        std::set<std::string> deleted;
    };
    const Case cases[] = {
        {{kTextures, kGradients, kStyles}, {}},
        {{kClasses, kHatches, kTextures, kGradients, kStyles},
         {"Trees", "Dots", "Marble", "Dawn", "Sketch 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted.size());
        host.emplace();
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(*host, drawing.dump(), error)) << error;
        Tick(c.items);
        EXPECT_EQ(MissingOfAll(), c.deleted);
    }
}

} // namespace

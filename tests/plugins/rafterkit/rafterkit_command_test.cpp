// The RafterKit plug-in loaded into the simulated host and run through its
// main as the host runs a menu command: the settings kept from set-up to
// tear-down, the selection and what it says of the roof's shape, the dialog
// step, and the framing run as one undo step.
#include "FramingMemberFields.h"
#include "RafterKitFixture.h"

#include "simhost/DocumentJson.h"
#include "simhost/DocumentSvg.h"
#include "simhost/PluginDriver.h"
#include "simhost/Session.h"
#include "simhost/SessionLog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

using namespace simhost;
using nlohmann::json;

namespace {

// The indexing yields a reference into the temporary that parse returns; returning json by value
// copies the member out before that temporary goes, so callers may change it freely. The index
// counts the objects of the fixture's first layer in file order.
json FixtureLayerMember(const std::string& name, size_t index) {
    std::ifstream file(std::string(DRAWING_FIXTURES) + "/" + name + ".json");
    return json::parse(file)["header"]["members"][0]["members"][index];
}

// The object with the name, its members unnamed so that objects taken from
// several fixtures keep the drawing's names unique.
json Renamed(json object, const std::string& name) {
    // A std::function, because the lambda has to call itself through its own captured name. The
    // contains test matters for members without a list of their own: indexing a json object by a
    // missing key would insert a null there.
    const std::function<void(json&)> unname = [&](json& o) {
        for (json& member : o["members"]) {
            member.erase("name");
            if (member.contains("members"))
                unname(member);
        }
    };
    // Clears the names below the object and leaves its own, which the next line replaces. The mark
    // set after that puts the object into the selection the command reads.
    unname(object);
    object["name"] = name;
    object["selected"] = true;
    return object;
}

json Hipped(const std::string& name = "Hipped") {
    return Renamed(FixtureLayerMember("roof_hipped", 0), name);
}
json Dormered(const std::string& name = "Dormered") {
    return Renamed(FixtureLayerMember("roof_dormer", 0), name);
}
// A face lying directly on the layer, with no roof around it, so it reaches the plug-in as a face
// of its own.
json LooseFace(size_t index, const std::string& name) {
    return Renamed(FixtureLayerMember("roof_valley", index), name);
}

std::string Drawing(const std::vector<json>& objects) {
    // The same nesting that FixtureLayerMember reads: a header, one layer, then the objects. The
    // list starts as an explicit json::array() so that push_back has an array to add the layer to.
    json drawing = {{"hostVersion", {9, 9, 0, 0}},
                    {"units", {{"kind", 0}, {"unitsPerInch", 25.4}}},
                    {"header", {{"type", 1}, {"members", json::array()}}}};
    drawing["header"]["members"].push_back({{"type", 31}, {"name", "Plan"}, {"members", objects}});
    return drawing.dump();
}

// Each test gets its own data folder contents, a loaded plug-in and one driver. The driver stays
// the same across several RunActions calls, which lets a test change the document between two runs
// of the command.
class RafterKitCommandTest : public RafterKitTest {
protected:
    void SetUp() override {
        RafterKitTest::SetUp();
        std::filesystem::create_directories(DataFolder());
        // Written in binary mode so that the \r\n line ends reach the file unchanged on every
        // platform.
        for (const auto& [file, text] : {std::pair{"Ridge Sizes.txt", "38mm x 140mm\r\n"},
                                         {"Hip Rafter Sizes.txt", "45mm x 220mm\r\n"},
                                         {"Plate Sizes.txt", "90mm x 45mm\r\n"}})
            std::ofstream(DataFolder() / file, std::ios::binary) << text;
        std::string error;
        // When loading fails, the assertion leaves SetUp with driver_ still null and googletest
        // skips the test body. TearDown still runs, and resetting an empty pointer does nothing.
        module_ = PluginModule::Load(RAFTERKIT_PLUGIN, PluginKind::MenuCommand, host_.Res(), error);
        ASSERT_NE(module_, nullptr) << error;
        driver_ = std::make_unique<PluginDriver>(host_, *module_);
    }
    // Undoes SetUp in reverse: the driver was built on the module, so it goes before the module is
    // unloaded, and the host fixture goes last.
    void TearDown() override {
        driver_.reset();
        module_.reset();
        RafterKitTest::TearDown();
    }

    void Load(const std::string& drawing) {
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(host_, drawing, error)) << error;
    }

    // Queues the session's dialog scripts and sends the actions.
    void Run(const std::string& sessionText, const std::vector<int32_t>& actions) {
        // A session that doesn't parse or apply ends the helper before any action is sent. In the
        // action lists 1 is the set-up, each 3 is one run of the command and 2 is the tear-down.
        Session session;
        std::string error;
        ASSERT_TRUE(ParseSession(sessionText, ".", session, error)) << error;
        ASSERT_TRUE(ApplySession(host_, session, error)) << error;
        driver_->RunActions(actions);
    }

    std::vector<intptr_t> Members() {
        std::vector<intptr_t> out;
        for (const intptr_t object : host_.Doc().AllObjects()) {
            if (host_.Doc().Find(object)->plugin.pluginName == "FramingMember")
                out.push_back(object);
        }
        return out;
    }

    std::multiset<std::string> MemberKinds() {
        // A multiset keeps repeats, so four hips count as four, while the order in which the
        // members were created doesn't matter. Field 3 holds the kind as text; std::get throws if
        // it holds another type.
        std::multiset<std::string> kinds;
        for (const intptr_t member : Members())
            kinds.insert(std::get<std::string>(MemberFields(host_, member).at(3)));
        return kinds;
    }

    // An item of the dialog of the run, as the user left it.
    const DialogItem& ItemOfRun(size_t run, int32_t item) {
        // Goes from the run's number to its dialog handle and from there to the item. at() throws
        // if fewer dialogs were opened than the test expects.
        return *host_.User().Find(host_.User().Runs().at(run).dialog)->Find(item);
    }

    // Declared before driver_, because members are destroyed in reverse order and the module has
    // to outlive the driver.
    std::unique_ptr<PluginModule> module_;
    std::unique_ptr<PluginDriver> driver_;
};

size_t CountOf(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(RafterKitCommandTest, OkFramesTheFamiliesSwitchedOnInOneUndoStepThatOneUndoTakesBack) {
    Load(Drawing({Hipped()}));
    // The roof itself may draw polygons, so only the difference from this count is judged.
    const size_t shapesBefore = CountOf(DrawingSvg(host_), "<polygon");
    // Item 120 switches on the ridge and 150 the hips, which on this roof makes one ridge and four
    // hips.
    Run(R"({"dialogs": [[{"hit": 120}, {"hit": 150}, "ok"]]})", {1, 3, 2});
    EXPECT_EQ(MemberKinds(), (std::multiset<std::string>{"hipvalley", "hipvalley", "hipvalley",
                                                         "hipvalley", "ridge"}));
    // Five members but a single event, closed and not cancelled: the run wraps all its changes in
    // one undo step.
    const auto& events = host_.Undo().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, 21);
    EXPECT_FALSE(events[0].open);
    EXPECT_FALSE(events[0].cancelled);
    // Every member is drawn in the plan, along the roof's ridge and hips.
    EXPECT_EQ(CountOf(DrawingSvg(host_), "<polygon"), shapesBefore + 5);

    // The roof was there before the run, so it has to survive the undo. The second undo finds
    // nothing, which shows that loading the drawing left no step of its own.
    EXPECT_TRUE(host_.Undo().UndoLast(host_.Doc()));
    EXPECT_TRUE(Members().empty());
    EXPECT_EQ(CountOf(DrawingSvg(host_), "<polygon"), shapesBefore);
    EXPECT_NE(host_.Doc().FindByName("Hipped"), 0);
    EXPECT_FALSE(host_.Undo().UndoLast(host_.Doc()));
}

TEST_F(RafterKitCommandTest, CancelChangesNothingAndTheNextRunShowsTheConfirmedValues) {
    Load(Drawing({Hipped()}));
    // One script for each run. The first confirms 120 on and 700; the second turns 120 off and 90
    // on, types 900 and cancels; the third must therefore open with 120 on, 90 off and 700 again.
    Run(R"({"dialogs": [[{"hit": 120}, {"type": [56, "700"]}, "ok"],
                        [{"hit": 120}, {"hit": 90}, {"type": [56, "900"]}, "cancel"],
                        ["cancel"]]})",
        {1, 3, 3, 3});
    EXPECT_EQ(MemberKinds(), (std::multiset<std::string>{"ridge"}));
    EXPECT_EQ(host_.Undo().Events().size(), 1u);
    ASSERT_EQ(host_.User().Runs().size(), 3u);
    EXPECT_EQ(host_.User().Runs()[1].result, 2);
    EXPECT_TRUE(ItemOfRun(2, 120).checked);
    EXPECT_FALSE(ItemOfRun(2, 90).checked);
    // Starts at 0 so that a read that writes nothing can't pass for 700.
    double spacing = 0;
    EXPECT_TRUE(HostGetItemReal(host_.Callback(), host_.User().Runs()[2].dialog, 56, 3,
                                HostAddress(spacing)));
    EXPECT_NEAR(spacing, 700, 1e-9);
    // The tear-down was left out of the actions above, so that the last dialog is read before the
    // settings go.
    driver_->RunActions({2});
}

TEST_F(RafterKitCommandTest, NothingUsableSelectedIsAnAlertWithoutDialogOrUndo) {
    json line = {{"type", 2}, {"name", "Line"}, {"selected", true}};
    Load(Drawing({line, Renamed(FixtureLayerMember("roof_hipped", 0), "Roof")}));
    // Renamed marks its object as selected, so the mark is taken off after loading; only the line,
    // which can't be framed, stays selected.
    host_.Doc().Find(host_.Doc().FindByName("Roof"))->selected = false;
    Run(R"({"dialogs": [["ok"]]})", {1, 3, 2});
    EXPECT_EQ(host_.Log().Texts(LogKind::Alert),
              std::vector<std::string>{
                  "Select a roof, one or more roof faces, or groups of roof faces first."});
    EXPECT_TRUE(host_.User().Runs().empty());
    EXPECT_TRUE(host_.Undo().Events().empty());
}

TEST_F(RafterKitCommandTest, RefusedSettingsBlockLeavesRunsAndTearDownDoingNothing) {
    Load(Drawing({Hipped()}));
    // Set after the drawing has loaded and right before the actions, so that the refusal meets the
    // plug-in's set-up.
    host_.Memory().FailAllocation(1);
    Run(R"({"dialogs": [["ok"]]})", {1, 3, 3, 2});
    EXPECT_TRUE(host_.User().Runs().empty());
    EXPECT_TRUE(host_.Log().Entries().empty());
    EXPECT_TRUE(host_.Undo().Events().empty());
    // Even the refused set-up returns 0, and the log stays empty: the plug-in does nothing,
    // without a message.
    for (const CallRecord& call : driver_->Calls())
        EXPECT_EQ(call.result, 0);
}

// The roof-shape flags show in the rafters pane: the dormer sizes (54) need
// dormer faces, the aligned layout (59) several main faces.
TEST_F(RafterKitCommandTest, SelectionDecidesTheRoofShapeFlags) {
    // The braces of "members" make a json array and not an object, since its elements are not
    // pairs that begin with a string.
    const json group = {{"type", 11},
                        {"name", "Faces"},
                        {"selected", true},
                        {"members", {LooseFace(0, "South face"), LooseFace(1, "West face")}}};
    json oneMainFace = Dormered();
    oneMainFace["members"].erase(2); // the north face
    struct Case {
        const char* what;
        std::vector<json> selection;
        bool multipleMainFaces, dormerFaces;
    };
    // With several roofs the last one decides: hipped then dormered shows the dormer flag, the
    // reverse doesn't. A roof outweighs a group on either side of it. Two loose faces or a lone
    // group set neither flag, so the starting values, both on, show through.
    const Case cases[] = {
        {"hipped roof", {Hipped()}, true, false},
        {"roof with a dormer", {Dormered()}, true, true},
        {"one main face and a dormer", {oneMainFace}, false, false},
        {"one loose face", {LooseFace(0, "South face")}, false, false},
        {"two loose faces, first run",
         {LooseFace(0, "South face"), LooseFace(1, "West face")},
         true,
         true},
        {"the last of two roofs", {Hipped(), Dormered()}, true, true},
        {"the last of two roofs, reversed", {Dormered(), Hipped()}, true, false},
        {"a roof, then a group", {Hipped(), group}, true, false},
        {"a group, then a roof", {group, Hipped()}, true, false},
        {"a group of faces alone", {group}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document and a new user for each case, so that run 0 is this case's dialog. The
        // action list also ends with a tear-down, so no flags carry over from the case before.
        host_.NewDocument();
        host_.User() = ScriptedUser();
        Load(Drawing(c.selection));
        Run(R"({"dialogs": [[{"hit": 50}, "cancel"]]})", {1, 3, 2});
        ASSERT_EQ(host_.User().Runs().size(), 1u);
        EXPECT_EQ(ItemOfRun(0, 59).enabled, c.multipleMainFaces);
        EXPECT_EQ(ItemOfRun(0, 54).enabled, c.dormerFaces);
        EXPECT_TRUE(Members().empty());
    }
}

TEST_F(RafterKitCommandTest, SeveralLooseFacesKeepTheFlagsOfTheRunBefore) {
    Load(Drawing({LooseFace(0, "South face"), LooseFace(1, "West face")}));
    // With one loose face left selected, the first run turns both flags off, as in the "one loose
    // face" case above.
    host_.Doc().Find(host_.Doc().FindByName("West face"))->selected = false;
    Run(R"({"dialogs": [["cancel"], [{"hit": 50}, "cancel"]]})", {1, 3});
    host_.Doc().Find(host_.Doc().FindByName("West face"))->selected = true;
    // No tear-down came between the runs, so the settings live on. Two loose faces would show both
    // flags on in a first run; here they keep the off values.
    driver_->RunActions({3, 2});
    ASSERT_EQ(host_.User().Runs().size(), 2u);
    EXPECT_FALSE(ItemOfRun(1, 59).enabled);
    EXPECT_FALSE(ItemOfRun(1, 54).enabled);
}

} // namespace

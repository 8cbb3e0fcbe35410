// User sessions as the host plays them: the test plug-ins driven through
// `main` from session files, with dialogs answered item by item, the pick
// under the cursor, undo events that the host ends, the plug-ins' own
// resource files, and the log that records it all.
#include "DrawingFixture.h"

#include "simhost/PluginDriver.h"
#include "simhost/Session.h"
#include "simhost/SessionLog.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;
using ::testing::ElementsAre;

namespace {

// Play may be called more than once in a test: the host and its drawing stay, so a later session
// finds what an earlier one left.
class SessionTest : public DrawingTest {
protected:
    // Loads the plug-in, plays the session and gives the log.
    json Play(const char* plugin, PluginKind kind, const std::string& sessionText) {
        // EXPECT is used throughout, as an ASSERT cannot leave a function that gives a value. The
        // session's settings are applied before the plug-in is loaded and run.
        Session session;
        std::string error;
        EXPECT_TRUE(ParseSession(sessionText, ".", session, error)) << error;
        EXPECT_TRUE(ApplySession(host, session, error)) << error;
        const auto module = PluginModule::Load(plugin, kind, host.Res(), error);
        EXPECT_NE(module, nullptr) << error;
        if (module == nullptr)
            return {};
        PluginDriver driver(host, *module);
        ran = driver.RunSession(session, error);
        failure = error;
        // Actions pile up over several Play calls, while records are replaced, so a test checks
        // actions before it plays again.
        for (const CallRecord& call : driver.Calls())
            actions.push_back(call.action);
        // Copied, as the driver ends with this function and the tests read the call blocks
        // afterwards.
        records = driver.Calls();
        return json::parse(SessionLogJson(host, driver.Calls()));
    }

    std::vector<int32_t> actions;
    std::vector<CallRecord> records;
    bool ran = false;
    std::string failure;
};

TEST_F(SessionTest, ToolGesturesFollowTheClicksMovesAndAnswers) {
    // How the steps show in the actions below: 1 and 3 come before any step. The first click gives
    // 100, the second 100 and 105. Then 5, 101 and 103 lie between the second and third clicks,
    // and the third gives 100, 105 and 104. The mode gives 7, the event 102, the last click 100
    // and 105, the cancel 106, and 4 and 2 close the session.
    const json log = Play(TEST_TOOL_PLUGIN, PluginKind::Tool, R"({"tool": [
        {"click": [4000, -20]},
        {"click": [4000, 2500]}, {"move": [5000, 2500]}, {"click": [6000, 2500]},
        {"mode": [1, 2]}, {"event": [102, 0, 0]},
        {"click": [4000, 5050]}, "cancel"]})");
    ASSERT_TRUE(ran) << failure;
    // Nothing under the first click: the tool refuses the gesture (2).
    EXPECT_THAT(actions, ElementsAre(1, 3, 100, 100, 105, 5, 101, 103, 100, 105, 104, 7, 102, 100,
                                     105, 106, 4, 2));
    EXPECT_EQ(log["calls"][2], (json{{"action", 100}, {"result", 2}}));
    EXPECT_EQ(log["alerts"], json::parse(R"([{"text": "Start the line on an object.",
                                              "list": 128, "item": 3}])"));
    EXPECT_EQ(log["messages"][0], "Click the start of the line on an object, then its end.");
    // The length is that of the move, from x 4000 to 5000; the click at 6000 does not change it,
    // as the tool sets the value only on action 101.
    EXPECT_EQ(log["dataBar"], json::parse(R"([{"field": 1, "label": "Length", "value": 1000.0,
                                               "text": ""}])"));
    // The first gesture's event stayed open between the clicks and was ended
    // by the host after 104; the tool cancelled the second one itself.
    EXPECT_EQ(log["undo"], json::parse(R"([
        {"kind": 21, "name": "Test Tool Line", "open": false, "cancelled": false,
         "closedByHost": true},
        {"kind": 21, "name": "Test Tool Line", "open": false, "cancelled": true,
         "closedByHost": false}])"));
    std::vector<double> ends(4);
    // The cancelled gesture made no line, so the layer's last member is the line of the first one.
    // ends[0] and ends[2] each receive a pair of coordinates.
    const intptr_t line = host.Doc().Find(host.Doc().ActiveLayer())->members.back();
    ASSERT_EQ(host.Doc().TypeOf(line), 2);
    HostGetObjectEndPoints(cb, line, AddressOf(&ends[0]), AddressOf(&ends[2]));
    EXPECT_THAT(ends, ElementsAre(2500, 4000, 2500, 6000)); // y before x
}

TEST_F(SessionTest, PickIsTheTopmostVisibleObjectUnderThePoint) {
    const double radius = 2;
    // The wall's line lies at y = 5050 here and the radius is 2: 5051.5 is 1.5 away and picked,
    // 5053 is 3 away and not.
    const struct {
        XY point;
        const char* expected; // null: nothing
    } cases[] = {
        // inside a closed outline
        {{4000, 2500}, "Slab"},
        // on the wall's line, above the slab
        {{4000, 5050}, "North Wall"},
        // within the radius of the line, and beyond it
        {{4000, 5051.5}, "North Wall"},
        {{4000, 5053}, nullptr},
        // a symbol on the hidden roof layer
        {{3500, -20}, nullptr},
    };
    for (const auto& c : cases) {
        const intptr_t picked = ObjectAtPoint(host, c.point, radius);
        EXPECT_EQ(picked, c.expected ? Named(c.expected) : 0) << c.point.x << "," << c.point.y;
    }
    // An object hidden by itself, on a layer that is shown, is passed over too.
    host.Doc().Find(Named("Slab"))->visible = false;
    EXPECT_EQ(ObjectAtPoint(host, {4000, 2500}, radius), 0);
}

TEST_F(SessionTest, LibraryCallsFillTheirSlotsAndReachTheLog) {
    // Log indices are one higher than session ones, because call 0 in the log is the opening -1.
    // In "from", [1, 10] still means the session's second call and its result slot.
    const json log = Play(TEST_LIBRARY_PLUGIN, PluginKind::Library, R"({"calls": [
        {"function": 1, "slots": [{"handle": "North Wall"}]},
        {"function": 2, "slots": [{"long": 21}, {"text": "kept", "kind": 4}]},
        {"function": 2, "slots": [{"from": [1, 10]}]}]})");
    ASSERT_TRUE(ran) << failure;
    EXPECT_THAT(actions, ElementsAre(-1, 1, 2, 2, -2));
    const json& calls = log["calls"];
    EXPECT_FALSE(calls[0].contains("slots"));
    ASSERT_EQ(calls[1]["slots"].size(), 11u);
    EXPECT_EQ(calls[1]["slots"][10]["kind"], 1);
    EXPECT_EQ(calls[1]["slots"][10]["short"], 68); // a wall
    EXPECT_EQ(calls[2]["slots"][1]["kind"], 4);
    EXPECT_EQ(calls[2]["slots"][1]["text"], "kept");
    EXPECT_EQ(calls[2]["slots"][10]["long"], 42);
    // The earlier result, 2 * 21 = 42, is now the argument and is doubled again to 84.
    EXPECT_EQ(calls[3]["slots"][0]["long"], 42);
    EXPECT_EQ(calls[3]["slots"][10]["long"], 84);
    // Each call starts on a zero-filled block.
    EXPECT_EQ(calls[3]["slots"][1]["kind"], 0);
    EXPECT_EQ(calls[3]["slots"][1]["text"], "");

    // The name is looked up in the drawing while the session runs, so parsing and applying succeed
    // and the run itself fails.
    const json missing = Play(TEST_LIBRARY_PLUGIN, PluginKind::Library,
                              R"({"calls": [{"function": 1, "slots": [{"handle": "Attic"}]}]})");
    EXPECT_FALSE(ran);
    EXPECT_THAT(failure, ::testing::HasSubstr("no object named \"Attic\""));
}

// The 32-bit word at a byte offset of a slot's value, as a host address.
template <class T> const T* SlotAddressAt(const CallSlot& slot, size_t offset) {
    // A slot holds 32-bit addresses whatever the width of a pointer in this build, so the memory
    // behind them must lie below 4 GB.
    uint32_t word = 0;
    std::memcpy(&word, slot.value + offset, sizeof word);
    return reinterpret_cast<const T*>(uintptr_t{word});
}

TEST_F(SessionTest, LibraryCallsGetPathsTextsInHostMemoryAndCells) {
    Play(TEST_LIBRARY_PLUGIN, PluginKind::Library, R"({"calls": [
        {"function": 0, "slots": [{"cell": 7}, {"memory": "long text"}, {"path": "sub/../x"}]},
        {"function": 0, "slots": [{"fromCell": [0, 0]}]}],
        "files": ["/chosen", null]})");
    ASSERT_TRUE(ran) << failure;
    // records[0] is the opening call, so the session's first call is records[1].
    const LibraryCallBlock& first = *records[1].block;
    EXPECT_EQ(first.slots[0].kind, kSlotLong);
    // A cell passes the address of host memory that holds 7, at the start of the value; the
    // address of the "memory" text stands 4 bytes in.
    EXPECT_EQ(*SlotAddressAt<int32_t>(first.slots[0], 0), 7);
    EXPECT_STREQ(SlotAddressAt<char>(first.slots[1], 4), "long text");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.slots[2].value + 1),
                          first.slots[2].value[0]),
              "x")
        << "a path from the session file's folder";
    uint32_t passed = 0;
    // "fromCell" passes what the cell holds, not its address, and puts it 4 bytes into the value.
    std::memcpy(&passed, records[2].block->slots[0].value + 4, sizeof passed);
    EXPECT_EQ(passed, 7u);
    // Function 0 asks for no file, so both answers are still waiting; null becomes an empty
    // choice.
    EXPECT_EQ(host.User().fileChoices.size(), 2u);
    EXPECT_EQ(host.User().fileChoices[0], "/chosen");
    EXPECT_FALSE(host.User().fileChoices[1]);
}

TEST_F(SessionTest, LibraryCallsGetCStringsTextArraysShaderListsAndThePreviewContext) {
    Play(TEST_LIBRARY_PLUGIN, PluginKind::Library, R"({"calls": [
        {"function": 0, "slots": [{"cstring": "Oak"}, {"texts": ["a", "bc"]},
          {"shaderParameters": [{"name": "Tint", "kind": 1, "value": [1, 2, 3]},
                                {"name": "Mix", "help": "How much", "kind": 7, "value": [0.5]},
                                {"name": "Hidden", "kind": 4}]}]}],
        "previewContext": {"controls": true, "area": [-3, 4, 500], "count": 70000,
                           "name": "Chair"},
        "dialogs": [[{"hit": [5, 250]}]]})");
    ASSERT_TRUE(ran) << failure;
    const LibraryCallBlock& block = *records[1].block;
    EXPECT_STREQ(SlotAddressAt<char>(block.slots[0], 0), "Oak");
    // The slot points to an array of 32-bit addresses, one for each text.
    const uint32_t* texts = SlotAddressAt<uint32_t>(block.slots[1], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(uintptr_t{texts[1]}), "bc");
    // Hidden was given no value, so its name stands alone; the help text of Mix is not part of the
    // description.
    EXPECT_EQ(DescribeShaderParameters(
                  reinterpret_cast<intptr_t>(SlotAddressAt<char>(block.slots[2], 0))),
              "Tint=1,2,3 Mix=0.5 Hidden");
    // A key left out of the session, here the live preview, stays 0. The count of 70000 does not
    // fit 16 bits, so it shows that all 32 are stored.
    const ShaderPreviewContext& context = host.Preview().context;
    EXPECT_EQ(context[ShaderParameters::kPreviewControls], 1);
    EXPECT_EQ(context[ShaderParameters::kLivePreview], 0);
    int16_t left = 0;
    int32_t count = 0;
    std::memcpy(&left, context.data() + ShaderParameters::kAreaLeft, sizeof left);
    std::memcpy(&count, context.data() + ShaderParameters::kCount, sizeof count);
    EXPECT_EQ(left, -3);
    EXPECT_EQ(count, 70000);
    EXPECT_STREQ(reinterpret_cast<const char*>(context.data() + ShaderParameters::kName), "Chair");
}

TEST_F(SessionTest, CommandDialogIsAnsweredItemByItemAndItsUndoEventEndedByTheHost) {
    // Hit 5 asks for the long line. The first "ok" meets an empty name; typing Ridge into item 4
    // makes the handler copy the text and enable item 1, so the second "ok" gets through.
    const json log = Play(TEST_MENU_PLUGIN, PluginKind::MenuCommand, R"({"dialogs": [
        [{"hit": 5}, "ok", {"type": [4, "Ridge"]}, "ok"]]})");
    ASSERT_TRUE(ran) << failure;
    EXPECT_THAT(actions, ElementsAre(1, 3, 2));
    // OK is disabled until a name is typed: the first "ok" is not delivered.
    ASSERT_EQ(host.User().Runs().size(), 1u);
    EXPECT_EQ(host.User().Runs()[0].refused.size(), 1u);
    EXPECT_EQ(log["dialogs"], json::parse(R"([{"id": 1, "title": "Test Line", "result": 1}])"));
    EXPECT_EQ(log["messages"], json::parse(R"(["Ridge"])"));
    const intptr_t line = Named("Ridge");
    ASSERT_NE(line, 0);
    EXPECT_EQ(host.Doc().Find(line)->bounds.right, 5000); // the long line
    // The plug-in's own list 11115 named the event while its main ran; the
    // host's list of that number is in force again afterwards.
    EXPECT_EQ(log["undo"], json::parse(R"([{"kind": 21, "name": "Draw Test Line", "open": false,
                                            "cancelled": false, "closedByHost": true}])"));
    EXPECT_EQ(*host.Res().ListItem(11115, 1), "Plug-in Change");
}

TEST_F(SessionTest, DialogWithOKDisabledEndsAsCancel) {
    // An empty script and an "ok" that is refused both end the dialog with 2, so the command
    // returns before it opens an undo event. back() picks the latest dialog, since both scripts
    // play on the same host.
    for (const char* script : {R"({"dialogs": [[]]})", R"({"dialogs": [["ok"]]})"}) {
        const json log = Play(TEST_MENU_PLUGIN, PluginKind::MenuCommand, script);
        EXPECT_EQ(log["dialogs"].back()["result"], 2) << script;
        EXPECT_EQ(log["undo"], json::array()) << script;
    }
}

TEST_F(SessionTest, PreferencesAndFolderRootApply) {
    Session session;
    std::string error;
    ASSERT_TRUE(ParseSession(R"({"preferences": {"406": 16, "152": 1.5}, "folderRoot": "data",
                                 "confirm": [false]})",
                             "/tmp/sessions", session, error))
        << error;
    ASSERT_TRUE(ApplySession(host, session, error)) << error;
    int16_t mode = 0;
    double perInch = 0;
    host.Prefs().GetPreference(406, &mode);
    host.Prefs().GetPreference(152, &perInch);
    EXPECT_EQ(std::pair(mode, perInch), std::pair(int16_t{16}, 1.5));
    // A relative folder root is taken from the session file's folder, here /tmp/sessions.
    EXPECT_EQ(host.Prefs().folderRoot, std::filesystem::path("/tmp/sessions/data"));
    EXPECT_FALSE(host.User().Confirm());

    // These texts are well formed, so parsing accepts them and applying refuses them: for
    // preference 406, 1.5 is no whole number and 70000 is above the 16-bit limit of 32767.
    for (const char* text : {R"({"preferences": {"9999": 1}})", R"({"preferences": {"406": 1.5}})",
                             R"({"preferences": {"406": 70000}})"}) {
        ASSERT_TRUE(ParseSession(text, ".", session, error)) << error;
        EXPECT_FALSE(ApplySession(host, session, error)) << text;
    }
}

TEST_F(SessionTest, MalformedSessionsAreRefusedWithAReason) {
    // The less obvious rows: 18446744073709551615 is 2^64 - 1 and must not pass as -1 in a 32-bit
    // slot. A "from" in call 0 has no earlier call to read, and in the next row 11 is past the
    // result slot 10. "fromCell" needs a cell in the slot it names, so an unfilled slot 1 or a
    // plain long 0 is refused. Eleven slots are too many even when empty, since slot 10 is for the
    // result.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"([])", "bad session"},
        {R"({"users": []})", "session key users"},
        {R"({"preferences": {"five": 1}})", "preference number"},
        {R"({"dialogs": [["yes"]]})", "dialog action"},
        {R"({"dialogs": [[{"type": [4]}]]})", "dialog action"},
        {R"({"dialogs": [[{"colour": [14, [0, 0, 70000]]}]]})", "dialog action"},
        {R"({"dialogs": [[{"colour": [14, [0, 0]]}]]})", "dialog action"},
        {R"({"tool": [{"click": [1, "2"]}]})", "tool step"},
        {R"({"tool": [{"drag": [1, 2]}]})", "tool step"},
        {R"({"calls": [{"slots": []}]})", "call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"long": 1.5}]}]})", "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"short": 40000}]}]})", "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"long": 18446744073709551615}]}]})",
         "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"from": [0, 10]}]}]})", "slot of call 0"},
        {R"({"calls": [{"function": 0}, {"function": 0, "slots": [{"from": [0, 11]}]}]})",
         "slot of call 1"},
        {R"({"calls": [{"function": 0, "slots": [{"long": 1, "short": 2}]}]})", "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"cell": 0}]},
            {"function": 0, "slots": [{"fromCell": [0, 1]}]}]})",
         "holds no cell"},
        {R"({"calls": [{"function": 0, "slots": [{"long": 0}]},
            {"function": 0, "slots": [{"fromCell": [0, 0]}]}]})",
         "holds no cell"},
        {R"({"calls": [{"function": 0, "slots": [{"memory": 5}]}]})", "slot of call 0"},
        {R"({"files": ["/a", 5]})", "file answer"},
        {R"({"dialogs": [[{"hit": [4]}]]})", "dialog action"},
        {R"({"calls": [{"function": 0, "slots": [{"texts": ["a", 1]}]}]})", "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"shaderParameters": [{"kind": "x"}]}]}]})",
         "slot of call 0"},
        {R"({"calls": [{"function": 0, "slots": [{"shaderParameters": [{"size": 1}]}]}]})",
         "key size"},
        {R"({"calls": [{"function": 0, "slots": [{"shaderParameters": [{"kind": 1,
           "value": [1, 70000, 0]}]}]}]})",
         "a value that its kind cannot hold"},
        {R"({"calls": [{"function": 0, "slots": [{"shaderParameters": [{"kind": 21,
           "value": [1e10]}]}]}]})",
         "a value that its kind cannot hold"},
        {R"({"calls": [{"function": 0, "slots": [{"shaderParameters": [{"kind": 5,
           "value": [-1]}]}]}]})",
         "a value that its kind cannot hold"},
        {R"({"previewContext": {"area": [1, 2]}})", "previewContext"},
        {R"({"previewContext": {"colour": true}})", "previewContext key colour"},
        {R"({"calls": [{"function": 0, "slots": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}]})",
         "at most 10"},
    };
    for (const auto& c : cases) {
        Session session;
        std::string error;
        // ParseSession gets no host, so each of these errors must show from the text alone, before
        // anything is played.
        EXPECT_FALSE(ParseSession(c.text, ".", session, error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.reason)) << c.text;
    }
}

TEST_F(SessionTest, UnreadableResourceFileStopsThePluginFromLoading) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "simhost_bad_resources";
    std::filesystem::create_directories(folder);
    const std::filesystem::path plugin = folder / "TestObject.so";
    // A copy lets the bad resource file belong to this plug-in without touching the built one;
    // overwriting copes with what an aborted run left behind.
    std::filesystem::copy_file(TEST_OBJECT_PLUGIN, plugin,
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Load reads it.
    std::ofstream(PluginModule::ResourceFilePath(plugin)) << "[STR# x]\n";
    std::string error;
    // EXPECT lets the test go on after a failure, so that the folder is still removed.
    EXPECT_EQ(PluginModule::Load(plugin.string(), PluginKind::Object, host.Res(), error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("bad resource header"));
    std::filesystem::remove_all(folder);
}

} // namespace

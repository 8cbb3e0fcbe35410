// ObjectExtras' event support: tool events handed to a type's script through
// the host, the behaviours a script installs and what they answer, the
// capture gesture, the data store per type, the library's resource file and
// the tool readouts in user units.
#include "ObjectExtrasFixture.h"

#include "simhost/HostText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

using namespace simhost;
namespace fs = std::filesystem;

namespace {

class ObjectExtrasEventTest : public ObjectExtrasFixture {
protected:
    void SetUp() override {
        ObjectExtrasFixture::SetUp();
        // Each click status has a value of its own, so that answers tell
        // which one was asked.
        host->Routines().Set<644>([] { return intptr_t{44}; });
        host->Routines().Set<645>([] { return intptr_t{45}; });
        host->Routines().Set<647>([] { return intptr_t{47}; });
        host->Routines().Set<648>([] { return intptr_t{48}; });
        host->Routines().Set<649>([] { return intptr_t{49}; });
    }

    // Function 5 for the "Tree" type; the answer of slot 5, which starts at
    // the value given.
    int32_t Dispatch(int32_t event, int32_t start = -99) {
        LibraryCallBlock block = Block({0, event, 11, 0, 22, start});
        SetSlotShort(block.slots[0], kTreeIndex);
        CallOn(kDispatchToolEvent, block);
        return SlotLong(block.slots[5]);
    }

    void Install(int32_t kind) { Run(kInstallToolBehaviour, {kind}); }

    void InstallScript(const std::string& name) {
        LibraryCallBlock block{};
        SetSlotText(block.slots[0], name);
        CallOn(kInstallScriptBehaviour, block);
    }

    void Clicks(std::vector<XY> points, XY cursor) {
        host->Tool().clicks.clear();
        for (const XY& p : points)
            host->Tool().clicks.push_back({p.x, p.y, 0});
        host->Tool().cursor = {cursor.x, cursor.y, 0};
    }

    // Handles the events sent to "Tree" with the function given; records
    // every event code.
    void OnTreeEvent(std::function<void(const TypeEvent&)> run = {}) {
        HandleType(kTreeKey, [this, run](const TypeEvent& event, int32_t&) {
            seen.push_back(event.event);
            if (run)
                run(event);
            return true;
        });
    }

    std::vector<int32_t> seen;
};

// Activation opens an undo event, drops the behaviour and asks the script;
// without a behaviour chosen during the event it answers 2, otherwise the
// result the script set. The script reads the event's info meanwhile.
TEST_F(ObjectExtrasEventTest, ActivationAnswersWhatTheScriptChose) {
    EnableEventSupport();
    struct Case {
        const char* what;
        int32_t kind; // installed during the event; -1 none
        int32_t result;
        int32_t answer;
    };
    const Case cases[] = {
        {"no behaviour", -1, 5, 2},
        {"a behaviour and a result", 4, 5, 5},
        {"a behaviour, no result", 4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnTreeEvent([&](const TypeEvent& event) {
            EXPECT_EQ(event.typeIndex, kTreeIndex);
            EXPECT_EQ(event.typeKey, kTreeKey);
            const LibraryCallBlock info = Run(kGetEventInfo);
            EXPECT_EQ(SlotLong(info.slots[0]), 3);
            EXPECT_EQ(SlotLong(info.slots[1]), 11);
            EXPECT_EQ(SlotLong(info.slots[2]), 22);
            if (c.kind >= 0)
                Install(c.kind);
            if (c.result >= 0)
                Run(kSetEventResult, {c.result});
        });
        Install(2);
        EXPECT_EQ(Dispatch(3), c.answer);
        const UndoEvent& undo = host->Undo().Events().back();
        EXPECT_EQ(undo.kind, 21);
        EXPECT_FALSE(undo.open);
        EXPECT_FALSE(host->Undo().IsOpen());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 3, 3}));
}

// A mode-bar change reaches the script inside an undo event of its own and
// answers the result the script set; the behaviour is not asked.
TEST_F(ObjectExtrasEventTest, AModeChangeIsSentInsideAnUndoEvent) {
    EnableEventSupport();
    bool undoOpen = false;
    OnTreeEvent([&](const TypeEvent&) {
        undoOpen = host->Undo().IsOpen();
        Run(kSetEventResult, {6});
    });
    Install(0);
    EXPECT_EQ(Dispatch(7), 6);
    EXPECT_TRUE(undoOpen);
    EXPECT_EQ(host->Undo().Events().back().kind, 21);
    EXPECT_FALSE(host->Undo().IsOpen());
    EXPECT_EQ(seen, std::vector<int32_t>{7});
}

// Without the host's script routines no event reaches the script: the
// answer is 0, or what the behaviour says.
TEST_F(ObjectExtrasEventTest, WithoutEventSupportOnlyTheBehaviourAnswers) {
    OnTreeEvent();
    host->ScriptRoutines()["kstSetEventResult"] = [](intptr_t) { return true; };
    EXPECT_EQ(Dispatch(3), 2);
    EXPECT_EQ(Dispatch(7), 0);
    Install(2);
    Clicks({{0, 0}}, {1, 1});
    EXPECT_EQ(Dispatch(100), 0);
    EXPECT_EQ(Dispatch(105), 45);
    EXPECT_TRUE(seen.empty());
    // The answer was cached for this load: routines added now change nothing.
    EnableEventSupport();
    EXPECT_EQ(Dispatch(7), 0);
    EXPECT_TRUE(seen.empty());
}

// What each kind of function 38 answers to the cursor query, to the query
// after one and after two clicks and to the status query; kinds outside
// the list give the default behaviour.
TEST_F(ObjectExtrasEventTest, EachBehaviourAnswersTheStandardQueries) {
    struct Case {
        int32_t kind;
        int32_t cursor, queryOneClick, queryTwoClicks, status;
    };
    const Case cases[] = {
        {0, 103, 2, 0, 47},   {2, 103, 2, 0, 45},   {3, 103, 2, 0, 48},
        {4, 103, 2, 8, 49},   {1, 103, 0, 0, 45},   {100, 103, 0, 0, 45},
        {101, 103, 2, 0, 45}, {102, 103, 2, 0, 45}, {103, 103, 2, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Install(c.kind);
        Clicks({{0, 0}}, {3, 4});
        EXPECT_EQ(Dispatch(5), c.cursor);
        EXPECT_EQ(Dispatch(102), c.queryOneClick);
        Clicks({{0, 0}, {1, 1}}, {3, 4});
        EXPECT_EQ(Dispatch(102), c.queryTwoClicks);
        EXPECT_EQ(Dispatch(105), c.status);
    }
    // Deactivation drops the behaviour: nothing answers any more.
    Dispatch(4);
    EXPECT_EQ(Dispatch(105, 7), 7);
}

// The rubber band kinds draw the rectangle or the oval spanned by click 0
// and the cursor and leave slot 5 alone; functions 20 and 15 draw the same.
TEST_F(ObjectExtrasEventTest, RubberBandsDrawTheSpannedShape) {
    Clicks({{4, 1}}, {1, 3});
    Install(101);
    EXPECT_EQ(Dispatch(103, 7), 7);
    Install(102);
    Dispatch(103);
    Run(20);
    Run(15);
    const auto& feedback = host->Tool().feedback;
    ASSERT_EQ(feedback.size(), 4u);
    const FeedbackKind kinds[] = {FeedbackKind::Rect, FeedbackKind::Oval, FeedbackKind::Rect,
                                  FeedbackKind::Oval};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(feedback[i].kind, kinds[i]);
        EXPECT_EQ(feedback[i].from.x, 1); // left, top
        EXPECT_EQ(feedback[i].from.y, 3);
        EXPECT_EQ(feedback[i].to.x, 4); // right, bottom
        EXPECT_EQ(feedback[i].to.y, 1);
    }
}

// Function 39: the named routine answers when it sets its result;
// otherwise the behaviour answers as a polyline tool. A name of 20
// characters, or a routine the host has not, gives the default behaviour.
TEST_F(ObjectExtrasEventTest, AScriptRoutineAnswersTheEvents) {
    std::vector<int32_t> routineEvents;
    const auto routine = [&](intptr_t address) {
        auto& block = *reinterpret_cast<LibraryCallBlock*>(address);
        EXPECT_TRUE(host->Memory().Holds(address, sizeof block));
        EXPECT_EQ(SlotKind(block.slots[0]), 3);
        EXPECT_EQ(SlotKind(block.slots[1]), 4);
        const int32_t event = SlotLong(block.slots[0]);
        routineEvents.push_back(event);
        if (event == 5) {
            SetSlotLong(block.slots[1], 140);
            SetSlotBoolean(block.slots[10], true);
        }
        return true;
    };
    host->ScriptRoutines()["brushTool"] = routine;
    host->ScriptRoutines()[std::string(20, 'r')] = routine;
    InstallScript("brushTool");
    EXPECT_EQ(Dispatch(5), 140);
    EXPECT_EQ(Dispatch(105), 49);
    EXPECT_EQ(routineEvents, (std::vector<int32_t>{5, 105}));

    host->ScriptRoutines()["failing"] = [](intptr_t) { return false; };
    InstallScript("failing");
    EXPECT_EQ(Dispatch(105), 0);

    for (const std::string& name : {std::string(20, 'r'), std::string("missing")}) {
        InstallScript(name);
        EXPECT_EQ(Dispatch(5), 103);
        EXPECT_EQ(Dispatch(105), 45);
    }
    EXPECT_EQ(routineEvents.size(), 2u);
}

// While the host delivers an event the script calls the library again: a
// behaviour it installs then is the one that answers, and a behaviour
// replaced while its own routine runs finishes that call unharmed.
TEST_F(ObjectExtrasEventTest, ScriptsReenterTheLibraryDuringEvents) {
    EnableEventSupport();
    host->ScriptRoutines()["answer77"] = [](intptr_t address) {
        auto& block = *reinterpret_cast<LibraryCallBlock*>(address);
        SetSlotLong(block.slots[1], 77);
        SetSlotBoolean(block.slots[10], true);
        return true;
    };
    OnTreeEvent([&](const TypeEvent& event) {
        if (event.event == 100)
            InstallScript("answer77");
    });
    Install(2);
    Clicks({{0, 0}}, {0, 0});
    EXPECT_EQ(Dispatch(100), 77);

    host->ScriptRoutines()["replaceMe"] = [this](intptr_t address) {
        Install(3);
        auto& block = *reinterpret_cast<LibraryCallBlock*>(address);
        SetSlotBoolean(block.slots[10], false);
        return true;
    };
    InstallScript("replaceMe");
    EXPECT_EQ(Dispatch(105), 49); // the replaced behaviour answers its own call
    EXPECT_EQ(Dispatch(105), 48); // the new one answers the next
}

// A nested call with a callback of its own: the outer call goes on with its
// callback once the nested one returns.
TEST_F(ObjectExtrasEventTest, ANestedCallLeavesTheOuterCallback) {
    EnableEventSupport();
    static int innerLookups = 0;
    static HostLookupProc counting = [](int32_t selector) {
        ++innerLookups;
        return SimHost::Lookup(selector);
    };
    int afterInner = -1;
    OnTreeEvent([&](const TypeEvent&) {
        auto* block =
            static_cast<LibraryCallBlock*>(host->Memory().AllocateBlock(sizeof(LibraryCallBlock)));
        module->Call(&counting, 9, reinterpret_cast<intptr_t>(block));
        host->Memory().FreeBlock(block);
        afterInner = innerLookups;
    });
    Dispatch(3); // ends its undo event after the script ran
    EXPECT_EQ(afterInner, 1);
    EXPECT_EQ(innerLookups, 1);
    EXPECT_FALSE(host->Undo().IsOpen());
}

// The capture gesture drives the host's tool commands; the completed
// gesture's object is copied and deleted, the script may place copies of
// the capture while it handles event 104, and Finish deletes the capture.
TEST_F(ObjectExtrasEventTest, TheCaptureGestureCopiesTheHostsObject) {
    EnableEventSupport();
    const intptr_t box = Object("Box");
    host->TypeEvents().commandObject = box;
    uint32_t placed = 0;
    OnTreeEvent([&](const TypeEvent& event) {
        if (event.event == 104)
            placed = SlotWord(Run(kPlaceCapturedObject).slots[10]);
    });
    Install(103);
    host->Prefs().SetPreferenceValue(404, 7);
    Clicks({{0, 0}}, {1, 1});
    EXPECT_EQ(Dispatch(100), 0);
    for (const int32_t preference : {402, 403, 404}) {
        int32_t value = -1;
        host->Prefs().GetPreference(preference, &value);
        EXPECT_EQ(value, preference == 404 ? 2 : 0);
    }
    EXPECT_EQ(Dispatch(101), 0);
    EXPECT_EQ(Dispatch(103), 0);
    EXPECT_EQ(Dispatch(106), 0);
    const size_t handles = host->Memory().HandleCount();
    host->Undo().Begin(host->Doc(), 21);
    EXPECT_EQ(Dispatch(104), 0);
    host->Undo().End(host->Doc());
    EXPECT_EQ(host->TypeEvents().toolCommands, (std::vector<int32_t>{12, 16, 14, 13, 15}));
    EXPECT_EQ(host->Doc().Find(box), nullptr);
    ASSERT_NE(placed, 0u);
    const HostObject* copy = host->Doc().Find(placed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent, host->Doc().ActiveLayer());
    EXPECT_EQ(copy->bounds, (Bounds{10.0, 0.0, 0.0, 20.0}));
    const auto& records = host->Undo().Events().back().records;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), std::make_pair(UndoRecordKind::Create, intptr_t{placed}));
    // The box went, the copy came; the capture itself is gone too.
    EXPECT_EQ(host->Memory().HandleCount(), handles);

    // No capture left: nothing is placed.
    LibraryCallBlock none = Run(kPlaceCapturedObject);
    EXPECT_EQ(SlotKind(none.slots[10]), 25);
    EXPECT_EQ(SlotWord(none.slots[10]), 0u);
    EXPECT_EQ(host->Memory().HandleCount(), handles);
}

// A script that chooses another behaviour while the gesture completes
// keeps the capture from its Finish: the next capture replaces it, and
// termination deletes the one still held.
TEST_F(ObjectExtrasEventTest, ACaptureNoFinishDeletedDoesNotOutliveTheLibrary) {
    EnableEventSupport();
    OnTreeEvent([&](const TypeEvent& event) {
        if (event.event == 104)
            Install(2);
    });
    const size_t handles = host->Memory().HandleCount();
    for (const char* name : {"Box", "Oak"}) {
        SCOPED_TRACE(name);
        host->TypeEvents().commandObject = Object(name);
        Install(103);
        Dispatch(104);
        // The host's object went, one capture is held.
        EXPECT_EQ(host->Memory().HandleCount(), handles);
        EXPECT_NE(SlotWord(Run(kPlaceCapturedObject).slots[10]), 0u);
    }
    const size_t placed = host->Memory().HandleCount();
    EXPECT_EQ(CallWithoutBlock(-2), 8);
    EXPECT_EQ(host->Memory().HandleCount(), placed - 1);
    EXPECT_EQ(CallWithoutBlock(-1), 10);
}

// 258-byte slots kept per plug-in type and data id: a fetch copies the
// value bytes and keeps the kind the caller gave.
TEST_F(ObjectExtrasEventTest, TypeDataIsKeptPerTypeAndId) {
    host->TypeEvents().currentTypeIndex = kTreeIndex;
    LibraryCallBlock store = Block({7});
    SetSlotKind(store.slots[1], 18);
    SetSlotText(store.slots[1], "oak leaves");
    store.slots[1].value[255] = 9;
    CallOn(kStoreTypeData, store);
    EXPECT_TRUE(SlotBoolean(store.slots[2]));

    const auto fetch = [&](int32_t id) {
        LibraryCallBlock block = Block({id});
        SetSlotKind(block.slots[1], 16);
        CallOn(kFetchTypeData, block);
        return block;
    };
    const LibraryCallBlock found = fetch(7);
    EXPECT_TRUE(SlotBoolean(found.slots[2]));
    EXPECT_EQ(SlotKind(found.slots[1]), 16);
    EXPECT_EQ(SlotText(found.slots[1]), "oak leaves");
    EXPECT_EQ(found.slots[1].value[255], 9);
    EXPECT_FALSE(SlotBoolean(fetch(8).slots[2]));

    // Overwriting keeps one slot per id; another type has its own.
    SetSlotText(store.slots[1], "pine");
    CallOn(36, store);
    EXPECT_EQ(SlotText(fetch(7).slots[1]), "pine");
    host->TypeEvents().currentTypeIndex = 6;
    EXPECT_FALSE(SlotBoolean(fetch(7).slots[2]));

    // No plug-in type (key -1): nothing is stored.
    host->TypeEvents().currentTypeIndex = -1;
    store = Block({7});
    CallOn(kStoreTypeData, store);
    EXPECT_FALSE(SlotBoolean(store.slots[2]));

    // A failed allocation stores nothing.
    host->TypeEvents().currentTypeIndex = 6;
    for (int n = 1;; ++n) {
        store = Block({3, 33});
        failAfterBlock = n;
        CallOn(kStoreTypeData, store);
        host->Memory().FailAllocation(0);
        if (SlotBoolean(store.slots[2]))
            break;
        EXPECT_FALSE(SlotBoolean(fetch(3).slots[2])) << n;
    }
    EXPECT_EQ(SlotLong(fetch(3).slots[1]), 33);
}

// The library's resource file "<name>.qtr": a new name closes the file held
// before, an empty name closes it; strings and mode bar pictures come from
// it while it is open; termination closes it.
TEST_F(ObjectExtrasEventTest, TheLibrarysResourceFile) {
    const fs::path folder = fs::temp_directory_path() / "object_extras_resources";
    fs::create_directories(folder);
    std::ofstream(folder / "Tools.qtr") << "[STR# 300]\nfirst tool\nsecond tool\n";
    std::ofstream(folder / "More.qtr") << "[STR# 300]\nfirst more\n";
    host->Res().fileFolder = folder;
    const auto open = [&](const std::string& name) {
        LibraryCallBlock block{};
        SetSlotText(block.slots[0], name);
        CallOn(kSetResourceFile, block);
        return SlotShort(Run(kResourceFileReference).slots[0]);
    };
    const auto string = [&](int32_t item) {
        LibraryCallBlock block = Block({0, 0});
        SetSlotShort(block.slots[0], 300);
        SetSlotShort(block.slots[1], static_cast<int16_t>(item));
        CallOn(kIndexedString, block);
        return SlotText(block.slots[2]);
    };
    const int16_t tools = open("Tools");
    ASSERT_NE(tools, -1);
    host->Res().SetCurrent(Resources::kHostFile);
    EXPECT_EQ(string(2), "second tool");
    EXPECT_EQ(host->Res().Current(), Resources::kHostFile);
    // A mode button's picture comes from the library's file while it is open.
    static int16_t currentAtButton = 0;
    host->Routines().Set<35>(
        [](intptr_t) { currentAtButton = SimHost::Current()->Res().Current(); });
    Run(33, {128});
    EXPECT_EQ(currentAtButton, tools);
    EXPECT_EQ(host->Res().Current(), Resources::kHostFile);

    const int16_t more = open("More");
    ASSERT_NE(more, -1);
    EXPECT_FALSE(host->Res().Close(tools)); // closed by the library already
    EXPECT_EQ(string(1), "first more");
    EXPECT_EQ(open(""), -1);
    EXPECT_FALSE(host->Res().Close(more));
    EXPECT_EQ(open("Missing"), -1);
    EXPECT_EQ(string(1), "");
    Run(33, {128});
    EXPECT_EQ(currentAtButton, Resources::kHostFile);

    // Function 6 takes a reference in slot 3 unless it is -1.
    LibraryCallBlock info = Block({1, 2, 3, 0});
    SetSlotShort(info.slots[3], 42);
    CallOn(kSetEventInfo, info);
    EXPECT_EQ(SlotShort(Run(kResourceFileReference).slots[0]), 42);
    SetSlotShort(info.slots[3], -1);
    CallOn(kSetEventInfo, info);
    EXPECT_EQ(SlotShort(Run(kResourceFileReference).slots[0]), 42);

    // Termination closes the file that the library opened, not one handed
    // over through function 6.
    const int16_t own = open("Tools");
    EXPECT_EQ(CallWithoutBlock(-2), 8);
    EXPECT_FALSE(host->Res().Close(own));
    EXPECT_EQ(CallWithoutBlock(-1), 10);
    // A reference handed over while the library holds a file it opened
    // closes that file, which nothing could reach any more.
    const int16_t replaced = open("Tools");
    ASSERT_NE(replaced, -1);
    std::string error;
    const int16_t handed = host->Res().Open(folder / "More.qtr", error);
    SetSlotShort(info.slots[3], handed);
    CallOn(kSetEventInfo, info);
    EXPECT_EQ(SlotShort(Run(kResourceFileReference).slots[0]), handed);
    EXPECT_FALSE(host->Res().Close(replaced));
    EXPECT_EQ(CallWithoutBlock(-2), 8);
    EXPECT_TRUE(host->Res().Close(handed));
    EXPECT_EQ(CallWithoutBlock(-1), 10);
    fs::remove_all(folder);
}

// A polyline tool shows its clicks as a feedback polygon from the third
// click on; with fewer clicks the polygon shown before goes.
TEST_F(ObjectExtrasEventTest, PolylineFeedbackFollowsTheClicks) {
    Install(4);
    Clicks({{0, 0}, {4, 0}, {4, 3}}, {0, 3});
    const size_t handles = host->Memory().HandleCount();
    Dispatch(100);
    auto& shown = host->Tool().feedbackObjects;
    ASSERT_EQ(shown.size(), 1u);
    const HostObject* polygon = host->Doc().Find(shown.begin()->second);
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->shape.vertices.size(), 3u);
    EXPECT_EQ(polygon->shape.vertices[2].point, (XY{4, 3}));
    Clicks({{0, 0}, {4, 0}}, {0, 3});
    Dispatch(106);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(host->Memory().HandleCount(), handles);
}

// Clicks and the cursor in user units: from the user origin, divided by
// host preference 150; without an origin the found byte is 0 and no
// coordinates are written. 3D points are divided only.
TEST_F(ObjectExtrasEventTest, ReadoutsAreInUserUnits) {
    host->Prefs().SetPreferenceValue(150, 2.0);
    host->View().userOrigin = {10, 20};
    Clicks({{30, 60}}, {12, 24});
    LibraryCallBlock click = Run(kClickPoint, {0});
    EXPECT_TRUE(SlotBoolean(click.slots[3]));
    EXPECT_EQ(SlotReal(click.slots[1]), 10);
    EXPECT_EQ(SlotReal(click.slots[2]), 20);
    LibraryCallBlock cursor = Run(kCursorPoint);
    EXPECT_EQ(SlotReal(cursor.slots[0]), 1);
    EXPECT_EQ(SlotReal(cursor.slots[1]), 2);
    EXPECT_FALSE(SlotBoolean(Run(kClickPoint, {1}).slots[3]));

    host->Routines().FailCall(369, 1);
    click = Block({0, 5, 6, 1});
    CallOn(kClickPoint, click);
    EXPECT_FALSE(SlotBoolean(click.slots[3]));
    EXPECT_EQ(SlotLong(click.slots[1]), 5);
    host->Routines().FailCall(369, 1);
    cursor = Block({5, 6, 0, 1});
    CallOn(kCursorPoint, cursor);
    EXPECT_FALSE(SlotBoolean(cursor.slots[3]));
    EXPECT_EQ(SlotLong(cursor.slots[0]), 5);

    host->Tool().clicks = {{4, 6, 8}};
    host->Tool().cursor = {2, 4, 6};
    LibraryCallBlock click3D = Run(25, {0});
    EXPECT_TRUE(SlotBoolean(click3D.slots[3]));
    EXPECT_EQ(SlotReal(click3D.slots[1]), 2);
    EXPECT_EQ(SlotReal(click3D.slots[2]), 4);
    LibraryCallBlock cursor3D = Run(26);
    EXPECT_EQ(SlotReal(cursor3D.slots[0]), 1);
    EXPECT_EQ(SlotReal(cursor3D.slots[1]), 2);
    EXPECT_EQ(SlotReal(cursor3D.slots[2]), 3);
}

// The functions that pass straight to the host: click count, mode group
// value (sign-extended), message line, undo name (its first 31
// characters), notification, object under the cursor, enabling a group.
TEST_F(ObjectExtrasEventTest, DirectHostFunctions) {
    Clicks({{0, 0}, {1, 1}}, {0, 0});
    EXPECT_EQ(SlotLong(Run(9, {-5}).slots[0]), 2);

    host->Tool().modeGroups = {ModeGroup{{1, 2}, -2}, ModeGroup{{3}, 1}};
    LibraryCallBlock group = Block({0, 77});
    SetSlotShort(group.slots[0], 1);
    CallOn(16, group);
    EXPECT_EQ(SlotLong(group.slots[1]), -2);
    LibraryCallBlock enable = Block({0, 0});
    SetSlotShort(enable.slots[0], 2);
    CallOn(44, enable);
    EXPECT_FALSE(host->Tool().modeGroups[1].enabled);

    LibraryCallBlock message{};
    SetSlotText(message.slots[0], "Pick a tree");
    CallOn(17, message);
    EXPECT_EQ(host->Tool().messages.back(), "Pick a tree");

    host->Undo().Begin(host->Doc(), 21);
    LibraryCallBlock name{};
    SetSlotText(name.slots[0], std::string(31, 'u') + "cut");
    CallOn(23, name);
    host->Undo().End(host->Doc());
    EXPECT_EQ(host->Undo().Events().back().name, std::string(31, 'u'));

    Run(27);
    EXPECT_EQ(host->Tool().notifications, 1);

    host->Tool().pick = {Object("Box"), kObjectPickKind, 0, {}};
    const LibraryCallBlock picked = Run(43);
    EXPECT_EQ(SlotKind(picked.slots[10]), 25);
    EXPECT_EQ(SlotWord(picked.slots[10]), static_cast<uint32_t>(Object("Box")));
}

} // namespace

// ScriptCommons in the simulated host: the call block contract every library
// keeps, the file and folder dialogs answered by the scripted user, folder
// listing and creation, wall items, scaling and the host flags.
#include "LibraryFixture.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace simhost;
namespace fs = std::filesystem;

namespace {

// The values are the function numbers given to Call, so they must match the library's own
// numbering. Two tests depend on the range: the null block test loops up to 12, and the unknown
// index test starts at 12, the first number after kScaleObjectAboutPoint. A new function has to
// move both.
enum Function {
    kGetRedrawState = 0,
    kSetRedrawState = 1,
    kShowMessageText = 2,
    kDeleteNthWallItem = 3,
    kStringToInteger = 4,
    kBrowseForFolder = 5,
    kIsPolygonClosed = 6,
    kChooseFileToOpen = 7,
    kMakeFolder = 8,
    kGetHostPathText = 9,
    kGetNthFolderEntry = 10,
    kScaleObjectAboutPoint = 11,
};

// A plan layer with a wall whose items are of kinds 1, 3, 4, 3, 3, a closed
// polygon, a rectangle and a text.
constexpr const char* kDrawing = R"({
  "hostVersion": [9, 9, 0, 0],
  "units": {"kind": 0, "unitsPerInch": 25.4},
  "header": {"type": 1, "members": [{"type": 31, "name": "Plan", "members": [
    {"type": 68, "name": "Wall", "bounds": [100.0, 0.0, 0.0, 8000.0],
     "shape": {"start": {"y": 50.0}, "end": {"x": 8000.0, "y": 50.0},
       "wall": {"heights": [2700.0, 0.0, 2700.0, 0.0], "thickness": 100.0, "nextItemIndex": 6,
         "items": [
           {"index": 1, "offset": 1000.0, "kind": 1, "data": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]},
           {"index": 2, "offset": 2000.0, "kind": 3, "data": [0,0,0,0,0,0,0,0]},
           {"index": 3, "offset": 3000.0, "kind": 4, "data": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]},
           {"index": 4, "offset": 4000.0, "kind": 3, "data": [0,0,0,0,0,0,0,0]},
           {"index": 5, "offset": 5000.0, "kind": 3, "data": [0,0,0,0,0,0,0,0]}]}}},
    {"type": 5, "name": "Closed", "shape": {"vertices": [
       {"point": {"x": 0, "y": 0}}, {"point": {"x": 100, "y": 0}}, {"point": {"x": 0, "y": 100}}],
       "closed": true}},
    {"type": 3, "name": "Box", "bounds": [1000.0, 100.0, 0.0, 2100.0]},
    {"type": 10, "name": "Label", "bounds": [20.0, 0.0, 0.0, 50.0]}
  ]}]}
})";

// Each test gets a freshly loaded drawing, the loaded library and an empty folder of its own.
// Tests can therefore change the drawing or the folder without regard to one another.
class ScriptCommonsTest : public LibraryFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(*host, kDrawing, error)) << error;
        Load(SCRIPT_COMMONS_PLUGIN);
        // The test's name is part of the path, so different tests never share a folder, even when
        // they run at the same time in separate processes.
        folder = fs::temp_directory_path() /
                 ("script_commons_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left. The listing tests check
        // exact positions, and a leftover file would shift them.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        LibraryFixture::TearDown();
        fs::remove_all(folder);
    }

    intptr_t Object(const std::string& name) { return host->Doc().FindByName(name); }
    // The result of Find is dereferenced without a check, so the name must belong to an object in
    // kDrawing.
    const HostObject& Found(const std::string& name) { return *host->Doc().Find(Object(name)); }

    // The items left, each by its first index (its offset / 1000): the host
    // numbers the items like a list, so indexes move up after a deletion.
    std::vector<int16_t> WallItemIndexes() {
        std::vector<int16_t> indexes;
        for (const WallItem& item : Found("Wall").shape.wall.items)
            indexes.push_back(static_cast<int16_t>(item.offset / 1000));
        return indexes;
    }

    // Asks for one entry of a folder by its position, counted from 1. The block is new and zeroed
    // on each call, so no text from an earlier answer can pass for a result. The string kind is
    // expected even when there is no such entry and the text is empty.
    std::string Entry(const std::string& path, int16_t n) {
        LibraryCallBlock block{};
        SetText(block.slots[0], path);
        SetSlotShort(block.slots[1], n);
        Call(kGetNthFolderEntry, block);
        EXPECT_EQ(block.slots[10].kind, kSlotString);
        return Text(block.slots[10]);
    }

    fs::path folder;
};

TEST_F(ScriptCommonsTest, LifeCycleActionsAndUnknownIndexesTouchNothing) {
    EXPECT_EQ(initResult, 0);
    LibraryCallBlock block;
    // A non-zero pattern in every byte makes a stray write of zero as visible to memcmp as any
    // other write.
    std::memset(&block, 0x5A, sizeof block);
    const LibraryCallBlock before = block;
    for (const int32_t function : {12, 13, 1000, -3}) {
        EXPECT_EQ(Call(function, block), 0);
        EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0) << function;
    }
    EXPECT_EQ(module->UserData(), 0);
}

TEST_F(ScriptCommonsTest, ANullBlockIsNeverTouched) {
    // The count so far is the baseline, so the test does not depend on how many redraws the setup
    // caused.
    const int redraws = host->View().redrawCount;
    for (int32_t function = 0; function < 12; ++function)
        EXPECT_EQ(CallWithoutBlock(function), 0);
    EXPECT_TRUE(host->Undo().Events().empty());
    EXPECT_TRUE(host->Log().Texts(LogKind::Message).empty());
    EXPECT_EQ(host->View().redrawCount, redraws);
    EXPECT_TRUE(host->User().FileDialogRuns().empty());
}

TEST_F(ScriptCommonsTest, FunctionsWithoutResultLeaveSlotTenAsTheHostPutIt) {
    LibraryCallBlock block{};
    // Slot 10 is where functions with a result put it. The pattern covers its kind and its value,
    // so a write to either would show in the comparison below.
    std::memset(&block.slots[10], 0x77, sizeof(CallSlot));
    const CallSlot before = block.slots[10];
    // A 255-character message fills value bytes 0 to 255.
    const std::string message(255, 'm');
    SetText(block.slots[0], message);
    EXPECT_EQ(Call(kShowMessageText, block), 0);
    EXPECT_EQ(host->Log().Texts(LogKind::Message), std::vector<std::string>{message});
    SetSlotBoolean(block.slots[0], false);
    Call(kSetRedrawState, block);
    EXPECT_FALSE(host->View().redrawEnabled);
    // Compared only after both the message and the redraw call, so one check covers both
    // functions.
    EXPECT_EQ(std::memcmp(&block.slots[10], &before, sizeof before), 0);

    Call(kGetRedrawState, block);
    EXPECT_EQ(block.slots[10].kind, kSlotBoolean);
    // Reads back the false set above; from here on slot 10 does hold a result.
    EXPECT_EQ(block.slots[10].value[0], 0);
    block.slots[0].value[0] = 9; // any non-zero byte is true
    Call(kSetRedrawState, block);
    Call(kGetRedrawState, block);
    // The 9 that went in comes back as 1: the state is returned as a plain boolean, not as the
    // caller's byte.
    EXPECT_EQ(block.slots[10].value[0], 1);
}

TEST_F(ScriptCommonsTest, StringToIntegerWritesFourBytesUnderTheShortKind) {
    LibraryCallBlock block{};
    // The leading space is skipped, and the number is chosen to be too large for 16 bits.
    SetText(block.slots[0], " 70000");
    Call(kStringToInteger, block);
    EXPECT_EQ(block.slots[10].kind, kSlotShort);
    EXPECT_EQ(SlotLong(block.slots[10]), 70000);
    // A caller that trusts the short kind reads only the low 16 bits: 70000 - 65536 = 4464. The
    // full number is there only for one that reads four bytes.
    EXPECT_EQ(SlotShort(block.slots[10]), static_cast<int16_t>(70000 & 0xFFFF));
}

TEST_F(ScriptCommonsTest, HostPathTextAndPolygonClosure) {
    host->DocumentPath() = "/drawings/house.kdc";
    LibraryCallBlock block{};
    Call(kGetHostPathText, block);
    EXPECT_EQ(block.slots[10].kind, kSlotString);
    EXPECT_EQ(Text(block.slots[10]), "/drawings/house.kdc");

    SetSlotWord(block.slots[0], static_cast<uint32_t>(Object("Closed")));
    Call(kIsPolygonClosed, block);
    EXPECT_EQ(block.slots[10].kind, kSlotBoolean);
    EXPECT_EQ(block.slots[10].value[0], 1);
    // No object at all counts as not closed. Slot 10 still holds the 1 of the call before, so the
    // 0 proves that an answer was written.
    SetSlotWord(block.slots[0], 0);
    Call(kIsPolygonClosed, block);
    EXPECT_EQ(block.slots[10].value[0], 0);
}

TEST_F(ScriptCommonsTest, OpenFileRequestCarriesThePatternTheTypeGives) {
    struct Case {
        std::string type;
        std::string pattern;
    };
    const std::string longType = "*.a-file-type-of-forty-characters-long";
    // TEXT is matched without regard to case, KDoc and **** have patterns of their own, and any
    // other type here is passed on unchanged as the pattern, the long one without being cut.
    const std::vector<Case> cases = {{"TEXT", "*.txt"}, {"text", "*.txt"},  {"KDoc", "*.kdc"},
                                     {"****", "*.*"},   {"*.csv", "*.csv"}, {longType, longType}};
    for (const Case& c : cases) {
        // The answer must be queued before the call, because the dialog runs and returns inside
        // it.
        host->User().fileChoices.push_back("/chosen/" + c.pattern);
        LibraryCallBlock block{};
        SetText(block.slots[0], "Open what?");
        SetText(block.slots[1], "/start");
        SetText(block.slots[2], c.type);
        Call(kChooseFileToOpen, block);
        EXPECT_EQ(block.slots[10].kind, kSlotBoolean);
        EXPECT_EQ(block.slots[10].value[0], 1);
        EXPECT_EQ(Text(block.slots[3]), "/chosen/" + c.pattern);
        const win::FileDialogRequest& r = host->User().FileDialogRuns().back().request;
        EXPECT_EQ(r.kind, win::FileDialogRequest::Kind::OpenFile);
        using Entries = std::vector<std::pair<std::string, std::string>>;
        // The pattern of the type comes first and the catch-all second, even for ****, where both
        // entries are the same. Filter index 1 therefore selects the type's own pattern, as the
        // index counts from 1.
        EXPECT_EQ(r.filters, (Entries{{c.pattern, c.pattern}, {"*.*", "*.*"}})) << c.type;
        EXPECT_EQ(r.filterIndex, 1u);
        EXPECT_EQ(r.defaultExtension, c.pattern);
        EXPECT_EQ(r.flags, 0x205804u);
        EXPECT_EQ(r.folder, "/start");
        EXPECT_EQ(r.title, "Open what?");
        EXPECT_EQ(r.owner, host->MainWindow());
    }
}

TEST_F(ScriptCommonsTest, CancelledDialogsGiveEmptyPathsAndTheirResults) {
    LibraryCallBlock block{};
    SetText(block.slots[1], "/kept?");
    SetText(block.slots[3], "old");
    // No choice is queued, and the simulated user then cancels. The old text in slot 3 must be
    // replaced by an empty one, not left for the script to take as a chosen file.
    Call(kChooseFileToOpen, block);
    EXPECT_EQ(block.slots[10].value[0], 0);
    EXPECT_EQ(Text(block.slots[3]), "");

    Call(kBrowseForFolder, block);
    EXPECT_EQ(block.slots[10].kind, kSlotShort);
    // The folder dialog reports a short, -1 for cancelled and 0 for chosen, while the file dialog
    // reports a boolean where 1 means chosen.
    EXPECT_EQ(SlotShort(block.slots[10]), -1);
    EXPECT_EQ(Text(block.slots[1]), "");
}

TEST_F(ScriptCommonsTest, ChosenFolderReplacesTheRoot) {
    // Longer than a slot can hold: the text is cut to 255 characters, which leaves one byte for
    // the terminator.
    host->User().fileChoices.push_back(std::string(300, 'f'));
    LibraryCallBlock block{};
    SetText(block.slots[0], "Pick a folder");
    // Slot 1 is both input and output: it gives the folder to start in and is then overwritten
    // with the choice.
    SetText(block.slots[1], folder.string());
    Call(kBrowseForFolder, block);
    EXPECT_EQ(SlotShort(block.slots[10]), 0);
    EXPECT_EQ(Text(block.slots[1]), std::string(255, 'f'));
    const win::FileDialogRequest& r = host->User().FileDialogRuns().back().request;
    EXPECT_EQ(r.kind, win::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(r.folder, folder.string());
    EXPECT_EQ(r.title, "Pick a folder");
    EXPECT_EQ(r.flags, 0x41u);
}

TEST_F(ScriptCommonsTest, FolderEntriesListDotsFirstThenInByteOrder) {
    // Created in an order that is not the sorted one. By bytes, upper case Z comes before a, so
    // the full list is ".", "..", Z, a.txt, b.txt at positions 1 to 5.
    for (const char* name : {"b.txt", "a.txt", "Z"})
        std::ofstream(folder / name) << "x";
    const std::string path = folder.string();
    EXPECT_EQ(Entry(path, 1), ".");
    EXPECT_EQ(Entry(path, 2), "..");
    EXPECT_EQ(Entry(path, 3), "Z");
    EXPECT_EQ(Entry(path, 5), "b.txt");
    EXPECT_EQ(Entry(path, 6), "");
    EXPECT_EQ(Entry(path, 0), "");
    EXPECT_EQ(Entry(path, -1), "");
    EXPECT_EQ(Entry(path + "\\*.*", 4), "a.txt") << "the pattern is not appended twice";
    EXPECT_EQ(Entry(path + "/*.*", 4), "a.txt");
    // A missing folder has no entries at all, not even the dots.
    EXPECT_EQ(Entry(path + "/missing", 1), "");
}

TEST_F(ScriptCommonsTest, FolderPathsNearTheSlotLimitList) {
    fs::path deep = folder;
    // Each step adds 17 characters, the separator and a 16-character name. The loop ends between
    // 240 and 256, and the assertion below rules out the one length that would not fit in a slot.
    while (deep.string().size() < 240)
        deep /= "level_of_folders";
    fs::create_directories(deep);
    std::ofstream(deep / "only") << "x";
    const std::string path = deep.string();
    ASSERT_LE(path.size(), 255u);
    // Position 3 is the first after the two dot entries.
    EXPECT_EQ(Entry(path, 3), "only");
}

TEST_F(ScriptCommonsTest, MakeFolderCreatesOneFolderOnly) {
    LibraryCallBlock block{};
    SetText(block.slots[0], (folder / "made").string());
    Call(kMakeFolder, block);
    EXPECT_EQ(block.slots[10].kind, kSlotBoolean);
    EXPECT_EQ(block.slots[10].value[0], 1);
    EXPECT_TRUE(fs::is_directory(folder / "made"));
    // The same path again: an existing folder is reported as 0, so 1 means that this call created
    // it.
    Call(kMakeFolder, block);
    EXPECT_EQ(block.slots[10].value[0], 0) << "it exists";
    SetText(block.slots[0], (folder / "no" / "parent").string());
    Call(kMakeFolder, block);
    EXPECT_EQ(block.slots[10].value[0], 0);
    // The missing parent must not be created on the way to the failure either.
    EXPECT_FALSE(fs::exists(folder / "no"));
}

TEST_F(ScriptCommonsTest, DeleteNthWallItemCountsItemsOfKindThree) {
    struct Case {
        int16_t n;
        std::vector<int16_t> left;
    };
    // Items 2, 4 and 5 are of kind 3.
    const std::vector<Case> cases = {{2, {1, 2, 3, 5}},    {3, {1, 2, 3, 4}},
                                     {1, {1, 3, 4, 5}},    {0, {1, 2, 3, 4, 5}},
                                     {4, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        std::string error;
        // The case before may have deleted an item, so each one starts from a newly loaded wall.
        ASSERT_TRUE(LoadDrawingJson(*host, kDrawing, error)) << error;
        const size_t events = host->Undo().Events().size();
        const int redraws = host->View().redrawCount;
        LibraryCallBlock block{};
        SetSlotWord(block.slots[0], static_cast<uint32_t>(Object("Wall")));
        SetSlotShort(block.slots[1], c.n);
        Call(kDeleteNthWallItem, block);
        EXPECT_EQ(WallItemIndexes(), c.left) << "n = " << c.n;
        // One closed undo event and one redraw are expected even when n matches no item. This is
        // an ASSERT because back() below needs at least one event.
        ASSERT_EQ(host->Undo().Events().size(), events + 1);
        EXPECT_EQ(host->Undo().Events().back().kind, 21);
        EXPECT_FALSE(host->Undo().Events().back().open);
        EXPECT_EQ(host->View().redrawCount, redraws + 1);
    }
}

TEST_F(ScriptCommonsTest, DeleteNthWallItemOnAnythingButAWallOnlyRedraws) {
    for (const intptr_t object : {Object("Box"), intptr_t{0}}) {
        const int redraws = host->View().redrawCount;
        LibraryCallBlock block{};
        SetSlotWord(block.slots[0], static_cast<uint32_t>(object));
        SetSlotShort(block.slots[1], 1);
        Call(kDeleteNthWallItem, block);
        // Unlike a wall without a matching item, another object or none opens no undo event.
        EXPECT_TRUE(host->Undo().Events().empty());
        EXPECT_EQ(host->View().redrawCount, redraws + 1);
    }
}

TEST_F(ScriptCommonsTest, ScalingRestoresVisibilityAndSelection) {
    HostObject& box = *host->Doc().Find(Object("Box"));
    box.visible = false;
    LibraryCallBlock block{};
    SetSlotWord(block.slots[0], static_cast<uint32_t>(Object("Box")));
    // Slots 1 and 2 hold the centre, slots 3 and 4 the x and y factors. About (100, 0), the right
    // edge goes from 2100 to 100 + 2 * 2000 = 4100 and the top from 1000 to 3 * 1000 = 3000. The
    // left and bottom edges lie on the centre lines and stay.
    const double arguments[] = {100.0, 0.0, 2.0, 3.0};
    for (int i = 0; i < 4; ++i)
        std::memcpy(block.slots[1 + i].value, &arguments[i], sizeof(double));
    Call(kScaleObjectAboutPoint, block);
    EXPECT_EQ(box.bounds, (Bounds{3000.0, 100.0, 0.0, 4100.0}));
    EXPECT_FALSE(box.visible);
    EXPECT_FALSE(box.selected);
    ASSERT_EQ(host->Undo().Events().size(), 0u) << "the change goes into the caller's undo event";

    // The second round uses the opposite states, so a function that simply left every object
    // hidden and unselected would fail here.
    box.selected = true;
    box.visible = true;
    Call(kScaleObjectAboutPoint, block);
    EXPECT_TRUE(box.selected);
    EXPECT_TRUE(box.visible);
}

TEST_F(ScriptCommonsTest, TextScalesOnlyWithTheTextFlag) {
    // The number under which the host counts calls of its scaling routine. The test looks at this
    // count, not at the bounds of the text.
    constexpr int32_t kScaleObject = 158;
    LibraryCallBlock block{};
    SetSlotWord(block.slots[0], static_cast<uint32_t>(Object("Label")));
    const double factors[] = {2.0, 2.0};
    std::memcpy(block.slots[3].value, &factors[0], sizeof(double));
    std::memcpy(block.slots[4].value, &factors[1], sizeof(double));
    Call(kScaleObjectAboutPoint, block);
    EXPECT_EQ(host->Routines().CallCount(kScaleObject), 0);
    // Only the flag in slot 5 changes between the two calls, so it alone accounts for the count
    // going from 0 to 1.
    SetSlotBoolean(block.slots[5], true);
    Call(kScaleObjectAboutPoint, block);
    EXPECT_EQ(host->Routines().CallCount(kScaleObject), 1);
}

} // namespace

// The framer's dialogs on their own, with the plug-in's resources, answered
// by a scripted user: the main dialog's panes and OK button, the size list
// and entry editors, the attributes editor and its pattern symbols.
#include "RafterKitFixture.h"

#include "AttributesEditDlg.h"
#include "FakeSymbolsRepository.h"
#include "MainRafterKitDlg.h"
#include "SizeEntryEditors.h"
#include "SizeListEditDlg.h"

#include "HostRoutines.h"
#include "simhost/Session.h"

#include <fstream>
#include <optional>
#include <sstream>

using namespace simhost;

namespace {

// The tests look this folder up in the document by its exact name, so the text has to match what
// the plug-in passes to the host, character for character.
constexpr const char* kFolderName = "##__fake_attrib_pattern_dash_styles_for_rafter_kit_##";

// Each 25.4 is the units per inch of the value that follows it, which is what makes an entry print
// as "38mm x 89mm". An inch entry carries 1.0 in the same place.
data::tagSizePair Millimetres(double width, double depth) {
    return {25.4, width, 25.4, depth};
}

// Every entry has width 38, and depths run 89, 139, 189 and so on. The depth therefore identifies
// an entry after the list has been reordered or edited.
void AddSizes(data::tagSizeList& list, int count) {
    for (int i = 0; i < count; ++i)
        list.Append(Millimetres(38, 89 + 50 * i));
}

class FramingDialogsTest : public RafterKitTest {
protected:
    void SetUp() override {
        RafterKitTest::SetUp();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so missing resources show up
        // here with the host's message and not as a row of failed Create calls.
        ASSERT_GT(host_.Res().Open(RAFTERKIT_RESOURCES, error), 0) << error;
        // The folder must exist before a test runs: opening a file stream for writing creates the
        // file but not its directory.
        std::filesystem::create_directories(DataFolder());
    }

    // Queues one script per dialog run, in the session file's notation.
    void Script(const std::string& dialogs) {
        // The argument is the bare JSON array, wrapped here into a session object. Call this
        // before Run on the dialog it answers. The assertions leave this helper only, so after a
        // bad script the calling test carries on with the failure recorded.
        Session session;
        std::string error;
        ASSERT_TRUE(ParseSession(R"({"dialogs": )" + dialogs + "}", ".", session, error)) << error;
        ASSERT_TRUE(ApplySession(host_, session, error)) << error;
    }

    // Looks the item up in the host at each call, so the same expression gives the state before or
    // after Run. The dialog must have been created and must own the item, because both lookups are
    // dereferenced unchecked.
    const DialogItem& Item(const DxFC::DxUI::DxDialog& dialog, int32_t item) {
        return *host_.User().Find(dialog.GetDialogID())->Find(item);
    }

    // Binary mode keeps the "\r\n" line ends as written, so comparisons cover them too. A file
    // that does not exist reads as an empty string.
    std::string FileText(const std::string& name) {
        std::ifstream file(DataFolder() / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The name must belong to an object in the document. The result is the number that picture
    // items list, so it can be compared with their contents directly.
    int32_t ResourceIndex(const std::string& name) {
        return host_.Doc().Find(host_.Doc().FindByName(name))->resourceIndex;
    }

    // A resource of the type in the drawing's resource list.
    int32_t AddResource(int16_t type, const std::string& name) {
        // The index is read last, after the object has been put in the resource list.
        Document& doc = host_.Doc();
        const intptr_t object = doc.CreateObject(type);
        doc.SetName(object, name);
        doc.AddToContainer(object, doc.ResourceList());
        return doc.Find(object)->resourceIndex;
    }
};

// The main dialog run with the default answer: 1 when its OK is usable.
struct PaneCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // works on the settings it is handed.
    void (*prepare)(data::tagFramerData&);
    bool okEnabled;
    // Item numbers with the enabled state expected after the run. An empty list leaves the OK
    // button as the case's only check.
    std::vector<std::pair<int32_t, bool>> itemsEnabled;
};

// Each case starts from default settings and changes only what it is about. Neighbouring cases
// often differ in one field, which shows what that field does to the OK button.
const PaneCase kPaneCases[] = {
    {"all families off", [](data::tagFramerData&) {}, false, {{58, false}, {59, false}}},
    {"rafters with both sizes",
     [](data::tagFramerData& s) {
         s.rafters.enabled = true;
         AddSizes(s.rafters.sizes, 2);
         AddSizes(s.rafters.dormerSizes, 1);
     },
     true,
     {{53, true}, {54, true}, {59, true}}},
    {"rafters without a dormer size on a dormered roof",
     [](data::tagFramerData& s) {
         // dormerFaces stays at its default here, and the dormer size list stays empty. The next
         // case has the same sizes with dormerFaces off, and there OK is usable.
         s.rafters.enabled = true;
         AddSizes(s.rafters.sizes, 1);
     },
     false,
     {}},
    {"rafters on a roof without dormers",
     [](data::tagFramerData& s) {
         s.rafters.enabled = true;
         s.rafters.dormerFaces = false;
         AddSizes(s.rafters.sizes, 1);
     },
     true,
     {{53, false}, {54, false}}},
    {"rafters on a single main face",
     [](data::tagFramerData& s) {
         s.rafters.enabled = true;
         s.rafters.multipleMainFaces = false;
         s.rafters.dormerFaces = false;
         // The aligned layout is set on purpose: items 57 to 59 must still be disabled, so the
         // stored value alone does not enable them when there is one main face.
         s.rafters.alignRafters = 1;
         AddSizes(s.rafters.sizes, 1);
     },
     true,
     {{57, false}, {58, false}, {59, false}}},
    {"rafter size not chosen",
     [](data::tagFramerData& s) {
         s.rafters.enabled = true;
         s.rafters.dormerFaces = false;
         AddSizes(s.rafters.sizes, 1);
         // One entry makes 0 the only valid index, so 1 points past the end and counts as no
         // choice.
         s.rafters.sizes.selected = 1;
     },
     false,
     {}},
    {"raised ridge with a negative offset",
     [](data::tagFramerData& s) {
         s.ridges.enabled = true;
         AddSizes(s.ridges.sizes, 1);
         // Style 3 reads the height offset (item 129) and style 1 reads the drop (item 126). A
         // negative number blocks OK only in the field that the current style reads.
         s.ridges.ridgeStyle = 3;
         s.ridges.ridgeHeightOffset = -1;
     },
     false,
     {{129, true}, {126, false}}},
    {"dropped rafters with a negative drop",
     [](data::tagFramerData& s) {
         s.ridges.enabled = true;
         AddSizes(s.ridges.sizes, 1);
         s.ridges.ridgeStyle = 1;
         s.ridges.ridgeDrop = -1;
     },
     false,
     {{126, true}, {129, false}}},
    {"a drop that its style does not use",
     [](data::tagFramerData& s) {
         s.ridges.enabled = true;
         AddSizes(s.ridges.sizes, 1);
         // The same -1 that blocks OK under style 1 is ignored here, because the default style
         // leaves item 126 disabled.
         s.ridges.ridgeDrop = -1;
     },
     true,
     {{126, false}}},
    {"purlins without rows",
     [](data::tagFramerData& s) {
         s.purlins.enabled = true;
         AddSizes(s.purlins.sizes, 1);
         s.purlins.rowCount = 0;
     },
     false,
     {}},
    {"joists without a joist size",
     [](data::tagFramerData& s) {
         // The default beam kind takes its size from joistSizes, so filling beamSizes does not
         // help. Kind 2, in the next case, is content with beamSizes and also enables the height
         // items 77 and 78.
         s.beams.enabled = true;
         AddSizes(s.beams.beamSizes, 1);
     },
     false,
     {{77, false}, {78, false}}},
    {"collar ties",
     [](data::tagFramerData& s) {
         s.beams.enabled = true;
         s.beams.beamKind = 2;
         AddSizes(s.beams.beamSizes, 1);
     },
     true,
     {{77, true}, {78, true}}},
    {"plates, trimmers, hips and valleys",
     [](data::tagFramerData& s) {
         for (data::tagMemberSettings* family : {&s.plates, &s.trimmers, &s.hipValleys}) {
             // The three families are handled through their shared settings type; one size each is
             // enough for OK.
             family->enabled = true;
             AddSizes(family->sizes, 1);
         }
     },
     true,
     {}},
};

// Runs every table row through a newly built main dialog and compares the result, the OK button
// and the listed items.
TEST_F(FramingDialogsTest, PanesDecideWhatIsEnabledAndWhetherOKIs) {
    for (const PaneCase& c : kPaneCases) {
        SCOPED_TRACE(c.what);
        data::tagFramerData settings;
        c.prepare(settings);
        UI::CMainRafterKitDlg dialog(settings);
        ASSERT_TRUE(dialog.Create());
        // No script is queued, so the host gives its default answer. With OK disabled the run ends
        // in 2, the same result as a scripted cancel.
        EXPECT_EQ(dialog.Run(), c.okEnabled ? 1 : 2);
        EXPECT_EQ(Item(dialog, 1).enabled, c.okEnabled);
        for (const auto& [item, enabled] : c.itemsEnabled)
            EXPECT_EQ(Item(dialog, item).enabled, enabled) << item;
    }
}

// Rafters start switched off and the script's hit on item 50 turns them on, so the item states
// below come from the switch and not from the initial set-up. Item 54 stays disabled because the
// roof has no dormer faces.
TEST_F(FramingDialogsTest, SwitchingRaftersOnAndOffFollowsTheRoofShape) {
    data::tagFramerData settings;
    settings.rafters.dormerFaces = false;
    AddSizes(settings.rafters.sizes, 1);
    Script(R"([[{"hit": 50}, "ok"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.Run(), 1);
    EXPECT_TRUE(Item(dialog, 59).enabled);
    EXPECT_FALSE(Item(dialog, 54).enabled);
    // A fresh record in a millimetre document: 600, 800 and the aligned layout.
    EXPECT_TRUE(Item(dialog, 59).checked);
    EXPECT_TRUE(Item(dialog, 58).enabled);
    EXPECT_EQ(dialog.Settings().rafters.minSpacing, 600);
    EXPECT_EQ(dialog.Settings().rafters.maxSpacing, 800);
    EXPECT_TRUE(dialog.Settings().rafters.enabled);
}

// A size popup shows the sizes, a separator and "edit list", so the edit entry sits at count + 1.
// With no sizes that is index 1, which is what the script chooses.
TEST_F(FramingDialogsTest, EditEntryOfAnEmptyListOpensTheListEditorAndASizeEnablesOK) {
    data::tagFramerData settings;
    settings.rafters.enabled = true;
    settings.rafters.dormerFaces = false;
    // Main dialog, list editor, entry editor, in the order they open.
    Script(R"([[{"choose": [52, 1]}, "ok"],
               [{"hit": 4}, "ok"],
               [{"type": [4, "38"]}, {"type": [6, "89"]}, "ok"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.Run(), 1);
    const data::tagSizeList& sizes = dialog.Settings().rafters.sizes;
    ASSERT_EQ(sizes.count, 1u);
    // The new size becomes the chosen one, and the popup goes back to showing it instead of the
    // edit command. OK in the main dialog depends on this.
    EXPECT_EQ(sizes.selected, 0);
    EXPECT_EQ(sizes.entries[0].Format(), "38mm x 89mm");
    EXPECT_EQ(Item(dialog, 52).choices,
              (std::vector<std::string>{"38mm x 89mm", "---------", "edit list"}));
    EXPECT_EQ(Item(dialog, 52).selected, 0);
    EXPECT_EQ(FileText("Rafter Sizes.txt"), "38mm x 89mm\r\n");
}

// The file is written by the list editor's own OK, so cancelling the main dialog afterwards does
// not undo it. The popup starts with one size read from the file, which puts "edit list" at index
// 2.
TEST_F(FramingDialogsTest, ListEditorOKWritesTheFileEvenWhenTheMainDialogIsCancelled) {
    // Written before the dialog is built, so that the plate popup has this size to show.
    std::ofstream(DataFolder() / "Plate Sizes.txt", std::ios::binary) << "90mm x 45mm\r\n";
    data::tagFramerData settings;
    Script(R"([[{"choose": [92, 2]}, "cancel"],
               [{"hit": 4}, "ok"],
               [{"type": [4, "140"]}, {"type": [6, "45"]}, "ok"]])");
    {
        UI::CMainRafterKitDlg dialog(settings);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.Run(), 2);
    }
    // Checked after the dialog has been destroyed, so closing it must not restore the old contents
    // either. The size that was there stays first and the new one follows.
    EXPECT_EQ(FileText("Plate Sizes.txt"), "90mm x 45mm\r\n140mm x 45mm\r\n");
}

// The two lists differ in length so that the popup's size tells which one is shown: 1 joist size
// would give 3 choices, 3 beam sizes give 5. The frequency is chosen between two changes of kind
// and must survive the second. The height is typed last because its item is disabled for the
// default kind.
TEST_F(FramingDialogsTest, BeamKindAndFrequencyChooseTheListTheHeightAndThePicture) {
    data::tagFramerData settings;
    settings.beams.enabled = true;
    AddSizes(settings.beams.joistSizes, 1);
    AddSizes(settings.beams.beamSizes, 3);
    Script(R"([[{"choose": [72, 2]}, {"choose": [76, 1]}, {"choose": [72, 1]},
                {"type": [78, "2400"]}, "ok"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(Item(dialog, 74).choices.size(), 0u); // nothing before setup
    EXPECT_EQ(dialog.Run(), 1);
    EXPECT_EQ(Item(dialog, 74).choices.size(), 5u); // the beam list, separator and edit
    EXPECT_TRUE(Item(dialog, 78).enabled);
    EXPECT_EQ(Item(dialog, 31).value, 11001);
    const data::tagBeamSettings& beams = dialog.Settings().beams;
    EXPECT_EQ(beams.beamKind, 1);
    EXPECT_EQ(beams.frequency, 1);
    EXPECT_EQ(beams.beamHeight, 2400);
}

// The hit on 128 must come before the typing, since item 129 takes input only while style 3 is
// chosen. The other radio button and the other style's edit item have to switch off in the same
// step.
TEST_F(FramingDialogsTest, RidgeStyleRadioSetsTheStyleItsEditAndPicture) {
    data::tagFramerData settings;
    settings.ridges.enabled = true;
    AddSizes(settings.ridges.sizes, 1);
    Script(R"([[{"hit": 128}, {"type": [129, "30"]}, "ok"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.Run(), 1);
    EXPECT_EQ(dialog.Settings().ridges.ridgeStyle, 3);
    EXPECT_EQ(dialog.Settings().ridges.ridgeHeightOffset, 30);
    EXPECT_TRUE(Item(dialog, 129).enabled);
    EXPECT_FALSE(Item(dialog, 126).enabled);
    EXPECT_FALSE(Item(dialog, 124).checked);
    EXPECT_EQ(Item(dialog, 34).value, 11007);
}

// The list editor on "A", "B", "C" with "B" chosen.
struct ListCase {
    const char* what;
    const char* script;
    // Depths stand for whole entries, since the widths are equal.
    std::vector<double> depths; // in the order written
    int32_t selected;
};

// Every case starts with depths 89, 139, 189 and index 1 chosen. The selection follows a moved
// entry: choosing 189 and pressing up twice gives 89, 189, 139 and then 189, 89, 139, with index 0
// chosen. Deleting 139 moves the selection to the entry before it.
TEST_F(FramingDialogsTest, ListEditorButtonsReorderEditAndRemoveAndOKWritesTheOrderShown) {
    const ListCase cases[] = {
        {"up", R"([[{"hit": 7}, "ok"]])", {139, 89, 189}, 0},
        {"down", R"([[{"hit": 8}, "ok"]])", {89, 189, 139}, 2},
        {"delete", R"([[{"hit": 5}, "ok"]])", {89, 189}, 0},
        {"edit", R"([[{"hit": 6}, "ok"], [{"type": [6, "240"]}, "ok"]])", {89, 240, 189}, 1},
        {"edit cancelled",
         R"([[{"hit": 6}, "ok"], [{"type": [6, "240"]}, "cancel"]])",
         {89, 139, 189},
         1},
        {"choose, then up twice",
         R"([[{"choose": [3, 2]}, {"hit": 7}, {"hit": 7}, "ok"]])",
         {189, 89, 139},
         0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // false makes this an editor of size pairs; true, used further down, makes it one of line
        // thicknesses.
        UI::CSizeListEditDlg editor(false);
        editor.sizes.SetFile("Rafter Sizes.txt");
        AddSizes(editor.sizes, 3);
        editor.sizes.selected = 1;
        Script(c.script);
        ASSERT_TRUE(editor.Create());
        EXPECT_EQ(editor.Run(), 1);
        std::string expected;
        // Stops the test on a wrong count, because the loop below indexes the entries by the
        // expected length.
        ASSERT_EQ(editor.sizes.count, c.depths.size());
        for (size_t i = 0; i < c.depths.size(); ++i) {
            EXPECT_NEAR(editor.sizes.entries[i].depth, c.depths[i], 1e-9);
            // The depths are checked separately, so building the expected text from the entries
            // themselves still pins down the order in the file.
            expected += editor.sizes.entries[i].Format() + "\r\n";
        }
        EXPECT_EQ(editor.sizes.selected, c.selected);
        EXPECT_EQ(FileText("Rafter Sizes.txt"), expected);
    }
}

// Up needs an entry above the selection and down needs one below it. Selections outside the list,
// 7 and -1 of 3, disable both, while remove and edit depend on the list not being empty. At 256
// entries add is off.
TEST_F(FramingDialogsTest, ListEditorEnablesButtonsByListAndSelection) {
    struct Case {
        int entries;
        int32_t selected;
        bool add, remove, up, down;
    };
    const Case cases[] = {
        {0, 0, true, false, false, false},  {3, 1, true, true, true, true},
        {3, 2, true, true, true, false},    {3, 0, true, true, false, true},
        {3, 7, true, true, false, false},   {3, -1, true, true, false, false},
        {256, 0, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " " + std::to_string(c.selected));
        UI::CSizeListEditDlg editor(false);
        AddSizes(editor.sizes, c.entries);
        editor.sizes.selected = c.selected;
        Script(R"([["cancel"]])");
        ASSERT_TRUE(editor.Create());
        EXPECT_EQ(editor.Run(), 2);
        EXPECT_EQ(Item(editor, 4).enabled, c.add);
        EXPECT_EQ(Item(editor, 5).enabled, c.remove);
        // Item 6, the edit button, follows the same rule as delete and shares its column.
        EXPECT_EQ(Item(editor, 6).enabled, c.remove);
        EXPECT_EQ(Item(editor, 7).enabled, c.up);
        EXPECT_EQ(Item(editor, 8).enabled, c.down);
    }
}

// At 256 entries the add button is disabled, so the host refuses the scripted hit and no entry
// editor opens. The count stays as it was and OK still works.
TEST_F(FramingDialogsTest, FullListRefusesAddAndAnUnwritableFileIsReported) {
    UI::CSizeListEditDlg full(false);
    full.sizes.SetFile("Beam Sizes.txt");
    AddSizes(full.sizes, 256);
    Script(R"([[{"hit": 4}, "ok"]])");
    ASSERT_TRUE(full.Create());
    EXPECT_EQ(full.Run(), 1);
    EXPECT_EQ(full.sizes.count, 256u);
    EXPECT_EQ(host_.User().Runs().back().refused.size(), 1u);

    // No file to write: the user is told, and the edited list is still taken.
    UI::CSizeListEditDlg unsaved(true);
    // This list has no file behind it and starts with one entry, so the one added below lands at
    // index 1.
    unsaved.thicknesses.LoadForAttributes();
    Script(R"([[{"hit": 4}, "ok"], [{"type": [4, "0.5"]}, {"hit": 8}, "ok"]])");
    ASSERT_TRUE(unsaved.Create());
    EXPECT_EQ(unsaved.Run(), 1);
    ASSERT_EQ(unsaved.thicknesses.count, 2u);
    EXPECT_EQ(unsaved.thicknesses.entries[1].Format(), "0.50mm");
    ASSERT_EQ(host_.Log().Entries().size(), 1u);
    EXPECT_EQ(host_.Log().Entries()[0].kind, LogKind::Alert);
    EXPECT_EQ(host_.Log().Entries()[0].list, 12001);
    EXPECT_EQ(host_.Log().Entries()[0].item, 9);
}

// A typed value is read in the document's unit and stored in the entry's own: 100 mm / 25.4 =
// 3.937 inches, with units per inch still 1.0. The depth is not typed and must come back as 4.
TEST_F(FramingDialogsTest, EntryEditorsKeepTheEntrysUnitAndCapThicknesses) {
    UI::CSizePairEditDlg size;
    size.entry = {1.0, 2, 1.0, 4}; // inches, in a millimetre document
    Script(R"([[{"type": [4, "100"]}, "ok"]])");
    ASSERT_TRUE(size.Create());
    EXPECT_EQ(size.Run(), 1);
    EXPECT_NEAR(size.entry.width, 3.937007874015748, 1e-12);
    EXPECT_EQ(size.entry.widthUnitsPerInch, 1.0);
    EXPECT_NEAR(size.entry.depth, 4, 1e-12);

    struct Case {
        const char* script;
        double value;
        int32_t unit;
    };
    // Without a unit button the unit stays 0 and 300 is cut to 255. Buttons 6 and 8 set units 1
    // and 2, whose limits are lower: 30 becomes 18.2142857 and 9 becomes 6.53846. A value under
    // the limit, 0.35, passes unchanged.
    const Case cases[] = {
        {R"([[{"type": [4, "30"]}, {"hit": 6}, "ok"]])", 18.2142857, 1},
        {R"([[{"type": [4, "300"]}, "ok"]])", 255, 0},
        {R"([[{"type": [4, "9"]}, {"hit": 8}, "ok"]])", 6.53846, 2},
        {R"([[{"type": [4, "0.35"]}, {"hit": 8}, "ok"]])", 0.35, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        UI::CLineThicknessEditDlg thickness;
        Script(c.script);
        ASSERT_TRUE(thickness.Create());
        EXPECT_EQ(thickness.Run(), 1);
        // An exact comparison, so a limit computed with more digits than the constants above would
        // fail here.
        EXPECT_EQ(thickness.entry.value, c.value);
        EXPECT_EQ(thickness.entry.unit, c.unit);
    }
}

// The inner block ends the dialog's life, so the lookups after it see what its destruction left in
// the document. Create is not called: constructing the dialog is enough to make the folder.
TEST_F(FramingDialogsTest, RepositoryLivesAsLongAsTheMainDialog) {
    data::tagFramerData settings;
    {
        UI::CMainRafterKitDlg dialog(settings);
        const intptr_t folder = host_.Doc().FindByName(kFolderName);
        ASSERT_NE(folder, 0);
        // 69 patterns and the host's 4 dash styles.
        EXPECT_EQ(host_.Doc().Find(folder)->members.size(), 73u);
        // Symbols are numbered in one unbroken run, patterns first. After "pattern 68" come dash
        // 00, 01 and 02, hence the 3 in the next check.
        EXPECT_EQ(ResourceIndex("pattern 07"), ResourceIndex("pattern 00") + 7);
        EXPECT_EQ(ResourceIndex("dash 02"), ResourceIndex("pattern 68") + 3);
        const intptr_t symbol = host_.Doc().FindByName("pattern 07");
        const intptr_t square = host_.Doc().Find(symbol)->members.at(0);
        // The number in a symbol's name is its position, not its pattern: "pattern 07" carries
        // fill pattern 10.
        EXPECT_EQ(host_.Doc().Find(square)->attributes.fillPattern, 10);
        const intptr_t dash = host_.Doc().Find(host_.Doc().FindByName("dash 02"))->members.at(0);
        // The drawn object holds the dash style as a negative number, while the attributes editor
        // hands back the positive 2 for the same symbol.
        EXPECT_EQ(host_.Doc().Find(dash)->attributes.penPattern, -2);
    }
    EXPECT_EQ(host_.Doc().FindByName(kFolderName), 0);
    EXPECT_EQ(host_.Doc().FindByName("pattern 00"), 0);
}

class AttributesEditTest : public FramingDialogsTest {
protected:
    // The repository reaches the host when it is made and when it goes.
    void SetUp() override {
        FramingDialogsTest::SetUp();
        repository_.emplace();
        repository_->Build();
    }
    void TearDown() override {
        // Reset by hand because a member would otherwise live until the fixture is destroyed,
        // which is after the base TearDown has run.
        repository_.reset();
        FramingDialogsTest::TearDown();
    }
    // The pointer is good from SetUp to TearDown; editors built in a test body go away before
    // that.
    UI::CFakeSymbolsRepository* Repository() { return &*repository_; }

    std::optional<UI::CFakeSymbolsRepository> repository_;
};

// Covers both directions: fill pattern 10 has to select the right picture when the editor opens,
// and the pen picture chosen has to become a pattern number on OK. The fill is not touched by the
// script and must come back as 10.
TEST_F(AttributesEditTest, PatternChoiceShowsItsSymbolAndOKTurnsPicturesIntoNumbers) {
    UI::CAttributesEditDlg editor(Repository());
    editor.attributes.fillStyle = 2;
    editor.attributes.fillPattern = 10;
    editor.attributes.penStyle = 3;
    // The third dash entry (dash 02) for the pen.
    Script(R"([[{"choose": [18, 3]}, "ok"]])");
    ASSERT_TRUE(editor.Create());
    EXPECT_EQ(editor.Run(), 1);
    const DialogItem& fill = Item(editor, 13);
    ASSERT_EQ(fill.pictures.size(), 69u);
    // The picture selection counts from 1 and the vector from 0, hence the subtraction.
    EXPECT_EQ(fill.pictures.at(size_t(fill.pictureSelection - 1)), ResourceIndex("pattern 07"));
    EXPECT_EQ(editor.attributes.fillPattern, 10);
    EXPECT_EQ(editor.attributes.penResource, ResourceIndex("dash 02"));
    EXPECT_EQ(editor.attributes.penPattern, 2);
    EXPECT_TRUE(Item(editor, 14).enabled);
    EXPECT_FALSE(Item(editor, 19).enabled); // dashes have no pen foreground here
}

TEST_F(AttributesEditTest, StylesMapBetweenEntriesAndTheStoredBlock) {
    const int32_t hatch = AddResource(66, "Brick hatch");
    const int32_t secondHatch = AddResource(66, "Tile hatch");
    AddResource(120, "Sky gradient");
    UI::CAttributesEditDlg editor(Repository());
    // Fill: hatch (entry 3), its second picture; pen: class style (entry 4).
    Script(R"([[{"choose": [12, 3]}, {"choose": [13, 2]}, {"choose": [17, 4]},
                {"colour": [15, [1, 2, 3]]}, "ok"]])");
    ASSERT_TRUE(editor.Create());
    EXPECT_EQ(editor.Run(), 1);
    // Only the two type 66 resources may appear, in the order they were added; the type 120
    // resource must stay out of the hatch pictures.
    EXPECT_EQ(Item(editor, 13).pictures, (std::vector<int32_t>{hatch, secondHatch}));
    EXPECT_EQ(editor.attributes.fillStyle, 4);
    EXPECT_EQ(editor.attributes.fillResource, secondHatch);
    EXPECT_EQ(editor.attributes.penStyle, 7);
    EXPECT_FALSE(Item(editor, 18).enabled);
    // The background colour item is disabled for hatches: not delivered.
    EXPECT_EQ(editor.attributes.fillBackColor.red, 0);
    EXPECT_EQ(host_.User().Runs().back().refused.size(), 1u);

    // Popup entries do not follow the stored numbers: fill style 5 shows entry 4 and style 3 shows
    // entry 6. Pen styles 5 and 7 share entry 4, so an entry does not tell which of them was
    // stored. Fill 12 and pen 9 fall back to entry 0.
    struct Shown {
        int32_t fillStyle, penStyle;
        int16_t fillEntry, penEntry;
    };
    for (const Shown& s : {Shown{0, 0, 0, 0}, Shown{5, 3, 4, 3}, Shown{6, 7, 5, 4},
                           Shown{3, 5, 6, 4}, Shown{12, 9, 0, 0}}) {
        SCOPED_TRACE(s.fillStyle);
        UI::CAttributesEditDlg shown(Repository());
        shown.attributes.fillStyle = s.fillStyle;
        shown.attributes.penStyle = s.penStyle;
        Script(R"([["cancel"]])");
        ASSERT_TRUE(shown.Create());
        shown.Run();
        EXPECT_EQ(Item(shown, 12).selected, s.fillEntry);
        EXPECT_EQ(Item(shown, 17).selected, s.penEntry);
    }
}

TEST_F(AttributesEditTest, ThicknessTextureAndMappingItemsEditTheBlock) {
    const int32_t texture = AddResource(97, "Oak");
    UI::CAttributesEditDlg editor(Repository());
    editor.attributes.lineThicknesses.LoadForAttributes();
    // The loaded list holds one thickness, so index 1 is the place after it, which stands for the
    // class's thickness. Choosing entry 0 in item 22 then picks the real one.
    EXPECT_EQ(editor.attributes.lineThicknesses.selected, 1); // the class's thickness
    Script(R"([[{"choose": [22, 0]}, {"choose": [32, 1]}, {"choose": [35, 2]},
                {"type": [38, "250"]}, {"type": [44, "2"]}, {"type": [50, "90"]},
                {"hit": 39}, {"hit": 41}, "ok"]])");
    ASSERT_TRUE(editor.Create());
    EXPECT_EQ(editor.Run(), 1);
    const data::tagMemberAttributes& a = editor.attributes;
    EXPECT_EQ(a.lineThicknesses.selected, 0);
    EXPECT_EQ(a.texture, texture);
    EXPECT_EQ(Item(editor, 33).pictures, std::vector<int32_t>{texture});
    EXPECT_FALSE(Item(editor, 33).enabled);
    EXPECT_EQ(a.mappingKind, 2);
    EXPECT_EQ(a.mappingRadius, 250);
    EXPECT_EQ(a.mappingScale, 2);
    EXPECT_EQ(a.mappingAngle, 90);
    EXPECT_TRUE(a.mappingOption1);
    EXPECT_TRUE(a.mappingOption3); // shown disabled, not changed
    EXPECT_EQ(Item(editor, 32).choices,
              (std::vector<std::string>{"none", "Oak", "-------------", "class texture"}));

    UI::CAttributesEditDlg classTexture(Repository());
    classTexture.attributes.texture = texture;
    // Index 2 is the separator between "Oak" and "class texture". Choosing it must count as the
    // class texture, so the popup ends on 3 and the stored texture is -1.
    Script(R"([[{"choose": [32, 2]}, {"choose": [22, 1]}, "ok"]])");
    classTexture.attributes.lineThicknesses.LoadForAttributes();
    // Moved off the class's thickness first, so that the scripted choice of entry 1 makes a
    // visible change.
    classTexture.attributes.lineThicknesses.selected = 0;
    ASSERT_TRUE(classTexture.Create());
    EXPECT_EQ(classTexture.Run(), 1);
    EXPECT_EQ(classTexture.attributes.texture, -1);
    EXPECT_EQ(Item(classTexture, 32).selected, 3);
    EXPECT_EQ(classTexture.attributes.lineThicknesses.selected, 1);
    EXPECT_FALSE(Item(classTexture, 38).enabled);
}

// The two hits on 96 open the attributes editor twice. The first visit changes the fill and is
// cancelled, so the fill style stays 7; the second changes the pen and is kept.
TEST_F(FramingDialogsTest, AttributesEditedFromAPaneAreKeptOnlyOnOK) {
    data::tagFramerData settings;
    settings.plates.enabled = true;
    AddSizes(settings.plates.sizes, 1);
    Script(R"([[{"hit": 96}, {"hit": 96}, "ok"],
               [{"choose": [12, 0]}, "cancel"],
               [{"choose": [17, 1]}, "ok"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.Run(), 1);
    const data::tagMemberAttributes& a = dialog.Settings().plates.attributes;
    EXPECT_EQ(a.fillStyle, 7);
    EXPECT_EQ(a.penStyle, 1);
    EXPECT_EQ(a.classIndex, 0); // unset: the lowest class
}

TEST_F(FramingDialogsTest, ClassPopupListsNamedClassesAndTheClassesButtonRunsTheHostsEditor) {
    // The classes are added before the dialog is built, so that its popup can list them.
    host_.Doc().Classes().Add(ClassEntry{"Framing"});
    host_.Doc().Classes().Add(ClassEntry{"Roof members"});
    data::tagFramerData settings;
    Script(R"([[{"choose": [94, 2]}, {"hit": 95}, "cancel"]])");
    UI::CMainRafterKitDlg dialog(settings);
    ASSERT_TRUE(dialog.Create());
    dialog.Run();
    EXPECT_EQ(Item(dialog, 94).choices,
              (std::vector<std::string>{"None", "Framing", "Roof members"}));
    // Entries count from 0 with "None" first, so 2 is "Roof members". The choice must still stand
    // after the host's class editor has run.
    EXPECT_EQ(Item(dialog, 94).selected, 2);
    EXPECT_EQ(host_.Log().Texts(LogKind::Command), std::vector<std::string>{"Classes"});
}

} // namespace

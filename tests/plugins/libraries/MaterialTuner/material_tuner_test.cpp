// MaterialTuner in the simulated host: the dialog built from a parameter
// list of every kind, the values written back after OK, the checks of the
// entries, the preview controls and the previews that follow the host's
// context, the choices of pull-down menus, and the tokens and memory of the
// library's life cycle.
#include "LibraryFixture.h"

#include "simhost/ShaderPreview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace simhost;
using namespace ShaderParameters;

namespace {

// Drives the library through three numbered functions that exchange call block slots: one makes a
// dialog from a name and a parameter list and returns a token, one adds menu texts to it, and one
// runs it and uses the token up. A user script queued in the host plays the part of the person at
// the dialog. Tests then look at the dialog the host last ran, at the list's records in host
// memory, and at the host's log of notes and services. Choices have to be added between creation
// and the run, because a token that has been run is no longer accepted.
enum Function { kCreate = 0, kChoices = 1, kRun = 2 };

// An empty help text becomes "About " and the name, so the layout test can recognise help by its
// first six characters.
ShaderParameterFields Parameter(const std::string& name, int32_t kind, std::vector<double> value,
                                const std::string& help = "") {
    return {name, help.empty() ? "About " + name : help, kind, std::move(value)};
}

// The helpers pass lists, texts and arrays as 32-bit addresses into host memory and do not free
// what they allocate, so a test that counts blocks has to prepare its data before it takes the
// count.
class MaterialTunerTest : public LibraryFixture {
protected:
    void SetUp() override { Load(MATERIAL_TUNER_PLUGIN); }

    uint32_t List(const std::vector<ShaderParameterFields>& parameters) {
        return BuildShaderParameterList(host->Memory(), parameters);
    }
    // The copy includes the terminating zero. The address is narrowed to 32 bits, so it stays
    // usable only while the host's memory lies within that range.
    uint32_t HostText(const std::string& text) {
        auto* copy = static_cast<char*>(host->Memory().AllocateBlock(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy));
    }
    // Allocates a fresh name at every call. Tests that count blocks or make an allocation fail use
    // the other overload, with a name made beforehand.
    uint32_t Create(uint32_t list, const std::string& name = "Oak") {
        return Create(list, HostText(name));
    }
    // Passes the name in slot 0 and the list in slot 1, and returns the token from slot 2. The
    // block starts zeroed, so a slot the library leaves alone reads as token 0.
    uint32_t Create(uint32_t list, uint32_t name) {
        LibraryCallBlock block{};
        SetSlotWord(block.slots[0], name);
        SetSlotWord(block.slots[1], list);
        Call(kCreate, block);
        return SlotWord(block.slots[2]);
    }
    // The address of an array of the texts' addresses.
    uint32_t TextArray(const std::vector<std::string>& texts) {
        // At least one entry is allocated, so an empty vector still gives an array with an address
        // of its own.
        auto* addresses = static_cast<uint32_t*>(
            host->Memory().AllocateBlock(sizeof(uint32_t) * std::max<size_t>(texts.size(), 1)));
        for (size_t i = 0; i < texts.size(); ++i)
            addresses[i] = HostText(texts[i]);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(addresses));
    }
    // Takes the count apart from the array, so that a test can pass a zero or negative count, or a
    // count of 2 with a null address.
    void Choices(uint32_t token, int32_t parameter, int32_t n, uint32_t texts) {
        LibraryCallBlock block{};
        SetSlotLong(block.slots[0], parameter);
        SetSlotLong(block.slots[1], n);
        SetSlotWord(block.slots[2], texts);
        SetSlotWord(block.slots[3], token);
        Call(kChoices, block);
    }
    void Choices(uint32_t token, int32_t parameter, const std::vector<std::string>& texts) {
        Choices(token, parameter, static_cast<int32_t>(texts.size()), TextArray(texts));
    }
    // Slot 0's byte after function 2: 1 OK, 0 otherwise, 0x55 untouched.
    int RunDialog(uint32_t token, std::vector<UserAction> script = {UserAction::OK()}) {
        // The script has to be queued before the call, because the dialog opens, takes its events
        // and closes inside it.
        host->User().QueueScript(std::move(script));
        LibraryCallBlock block{};
        // The marker tells a library that wrote 0 for Cancel from one that refused the token and
        // wrote nothing.
        block.slots[0].value[0] = 0x55;
        SetSlotWord(block.slots[1], token);
        Call(kRun, block);
        return block.slots[0].value[0];
    }
    // Creates, runs with the script and frees the dialog of the list.
    int Show(uint32_t list, std::vector<UserAction> script = {UserAction::OK()}) {
        return RunDialog(Create(list), std::move(script));
    }

    // Follows the 32-bit records address stored in the list, then steps i records on to the value
    // field. The index is not checked. Subtracting kValueOffset from the result gives the start of
    // the record, which some tests use to reach the name or the whole record.
    std::byte* Value(uint32_t list, int i) {
        uint32_t records = 0;
        std::memcpy(&records, reinterpret_cast<const void*>(uintptr_t(list) + kListRecordsOffset),
                    sizeof records);
        return reinterpret_cast<std::byte*>(uintptr_t(records) + size_t(i) * kRecordSize +
                                            kValueOffset);
    }
    // T has to match what the kind stores: three 16-bit parts for a colour, one byte for a check
    // box, a 32-bit integer for menus and whole numbers, a float for the real kinds. The bytes are
    // copied, so the field need not be aligned for T.
    template <class T> T ValueAs(uint32_t list, int i) {
        T value{};
        std::memcpy(&value, Value(list, i), sizeof value);
        return value;
    }

    // Gives the dialog of the latest run, so a second Show changes what Shown and Item refer to.
    // At least one dialog must have run.
    Dialog& Shown() { return *host->User().Find(host->User().Runs().back().dialog); }
    // The item must exist, since the pointer is dereferenced unchecked; a test for a missing item
    // calls Find itself.
    DialogItem& Item(int32_t item) { return *Shown().Find(item); }

    // Replaces the whole context: bytes not listed become 0, and so does the area. Anything
    // written directly into the context has to come after this call. The name is copied without a
    // length check and has to fit its field.
    void SetContext(std::initializer_list<ContextOffset> flags, int32_t count = 0,
                    const std::string& name = "") {
        ShaderPreviewContext& context = host->Preview().context;
        context = {};
        for (const ContextOffset flag : flags)
            context[flag] = 1;
        std::memcpy(context.data() + kCount, &count, sizeof count);
        std::memcpy(context.data() + kName, name.data(), name.size());
    }
    // Keeps the log's order and matches the code only at the start of a text, so digits elsewhere
    // in an entry do not count.
    std::vector<std::string> Services(const std::string& code) {
        std::vector<std::string> found;
        for (const std::string& text : host->Log().Texts(LogKind::Service))
            if (text.rfind(code, 0) == 0)
                found.push_back(text);
        return found;
    }
};

TEST_F(MaterialTunerTest, EveryKindBuildsItsItemsLabelsHelpAndLayout) {
    // Each visible parameter takes two item numbers from 3 on, an odd one for the label and the
    // next for the control. Kind 4 takes none, so Pattern follows Scale's 5 and 6 directly with 7
    // and 8.
    const uint32_t list = List(
        {Parameter("Tint", 1, {10, 20, 30}), Parameter("Scale", 2, {2}), Parameter("Hidden", 4, {}),
         Parameter("Pattern", 3, {1}), Parameter("A much longer name", 5, {1}),
         Parameter("Offset", 6, {25.4}), Parameter("Mix", 7, {0.5}), Parameter("Steps", 11, {3}),
         Parameter("Seeds", 12, {9}), Parameter("Bump", 13, {1.5}), Parameter("Count", 21, {4})});
    EXPECT_EQ(Show(list, {UserAction::Cancel()}), 0);
    const Dialog& dialog = Shown();
    EXPECT_EQ(dialog.title, "Shader Settings: Oak");
    EXPECT_EQ(dialog.okText, "OK");
    EXPECT_EQ(Item(1).help, "Keeps the values and closes the dialog.");
    EXPECT_EQ(Item(2).help, "Closes the dialog without changing any value.");

    struct Expected {
        int32_t label;
        std::string text;
        int32_t labelWidth;
        DialogItemKind control;
        int32_t controlWidth;
        // Whether the layout holds an option entry for the control; the check box and the sliders
        // have none.
        bool layoutOption;
    };
    // The longest name but the check box's is "Pattern" (7): labels are 8 wide.
    const Expected expected[] = {
        {3, "&Tint:", 8, DialogItemKind::Color, 0, true},
        {5, "&Scale:", 8, DialogItemKind::EditReal, 8, true},
        {7, "&Pattern:", 8, DialogItemKind::PullDown, 20, true},
        {9, " ", 1, DialogItemKind::CheckBox, 0, false},
        {11, "&Offset:", 8, DialogItemKind::EditReal, 12, true},
        {13, "&Mix:", 8, DialogItemKind::EditReal, 16, true},
        {15, "&Steps:", 8, DialogItemKind::EditInteger, 3, true},
        {17, "&Seeds:", 8, DialogItemKind::EditInteger, 5, true},
        {19, "&Bump:", 8, DialogItemKind::Slider, 0, false},
        {21, "&Count:", 8, DialogItemKind::Slider, 0, false},
    };
    EXPECT_EQ(dialog.layout.firstItem, 3);
    for (const Expected& e : expected) {
        const DialogItem& label = Item(e.label);
        const DialogItem& control = Item(e.label + 1);
        EXPECT_EQ(label.kind, DialogItemKind::StaticText) << e.text;
        EXPECT_EQ(label.text, e.text);
        EXPECT_EQ(label.width, e.labelWidth) << e.text;
        EXPECT_EQ(control.kind, e.control) << e.text;
        EXPECT_EQ(control.width, e.controlWidth) << e.text;
        EXPECT_EQ(label.help.substr(0, 6), "About ") << e.text;
        EXPECT_EQ(control.help, label.help) << e.text;
        // count gives 0 or 1 here, so this checks that the entry is present, not what it holds.
        EXPECT_EQ(dialog.layout.options.count(e.label + 1), e.layoutOption ? 1u : 0u) << e.text;
        const auto right = dialog.layout.placement.at(e.label + 1);
        EXPECT_EQ(right, std::make_tuple(e.label, true, 0)) << e.text;
        // The first label has no predecessor and is covered by firstItem above. Each later label
        // refers to the one two numbers lower, as 5 does to 3.
        if (e.label > 3) {
            EXPECT_EQ(dialog.layout.placement.at(e.label), std::make_tuple(e.label - 2, false, 0));
        }
    }
    // The check box carries its name itself and its label is a single blank, which is why this
    // long name does not widen the label column.
    EXPECT_EQ(Item(10).text, "&A much longer name");
    EXPECT_EQ(Item(20).text, "&Bump:");
    EXPECT_EQ(Item(20).range, 1000);
    EXPECT_EQ(Item(4).text, "");
    EXPECT_EQ(Item(6).realKind, 1);
    EXPECT_EQ(Item(12).realKind, 3);
    EXPECT_EQ(Shown().Find(23), nullptr) << "no preview controls without the context's byte";
}

TEST_F(MaterialTunerTest, NamesAreReadOnlyWithinTheirFields) {
    // A name that fills its field without a terminator ends at the field's
    // end, before the help text that follows it.
    const uint32_t list = List({Parameter("Mix", 7, {0.5}, "HELP")});
    // Steps back from the value to the start of the record and on to the name, then fills the
    // whole field so that no terminator is left in it.
    std::memset(Value(list, 0) - kValueOffset + kNameOffset, 'x', kTextField);
    Show(list, {UserAction::Cancel()});
    // The width is one more than the longest name, as 8 was for seven letters, so 256 means 255
    // characters were counted. The text also ends at 255 characters, the ampersand and 254
    // letters, which leaves no room for the colon.
    EXPECT_EQ(Item(3).width, 256);
    EXPECT_EQ(Item(3).text, "&" + std::string(254, 'x'));
    EXPECT_EQ(Item(3).help, "HELP");
}

TEST_F(MaterialTunerTest, PreviewControlsShowTheContextAndPlaceTheDialog) {
    SetContext({kPreviewControls, kSecondRadio, kSecondCheck, kPlaceOverPreview}, 3, "Chair");
    ShaderPreviewContext& context = host->Preview().context;
    const int16_t area[3] = {100, 50, 600};
    // Written after SetContext, which would have cleared it. The three 16-bit numbers lie next to
    // each other from kAreaLeft on.
    std::memcpy(context.data() + kAreaLeft, area, sizeof area);
    const uint32_t list = List({Parameter("Mix", 7, {0.5})});
    Show(list, {UserAction::Cancel()});
    const Dialog& dialog = Shown();
    // The parameter takes 3 and 4; the preview controls follow from 5.
    EXPECT_EQ(Item(5).kind, DialogItemKind::GroupBox);
    EXPECT_EQ(Item(5).text, "Preview");
    EXPECT_EQ(dialog.layout.placement.at(5), std::make_tuple(3, false, 0));
    EXPECT_EQ(Item(6).text, "Show the shader on:");
    EXPECT_EQ(Item(6).width, 20);
    EXPECT_EQ(dialog.layout.firstOfGroup.at(5), 6);
    EXPECT_EQ(Item(7).kind, DialogItemKind::RadioButton);
    EXPECT_EQ(dialog.layout.placement.at(7), std::make_tuple(6, false, 2));
    // The offset of -2 takes back the indent of 2 that the first radio button introduced, so the
    // check boxes line up with the text above the radios again.
    EXPECT_EQ(dialog.layout.placement.at(9), std::make_tuple(8, false, -2));
    EXPECT_EQ(Item(11).text, "The preview shows 3 objects of Chair.");
    EXPECT_EQ(dialog.layout.placement.at(11), std::make_tuple(5, false, 0));
    EXPECT_EQ(Item(9).help, "Renders a new preview after every change of a value.");
    // The context's radio, check boxes and place.
    EXPECT_FALSE(Item(7).checked);
    EXPECT_TRUE(Item(8).checked);
    EXPECT_FALSE(Item(9).checked);
    EXPECT_TRUE(Item(10).checked);
    // The left edge 100 plus half of the 600, less 200, gives 200; the line below expects 50 plus
    // 32, which is 82.
    EXPECT_EQ(dialog.x, 100 + 300 - 200);
    EXPECT_EQ(dialog.y, 50 + 32);

    // The new context drops the placing byte and sets the count to 1, for which the sentence
    // leaves the number out.
    SetContext({kPreviewControls}, 1, "Chair");
    Show(list, {UserAction::Cancel()});
    EXPECT_EQ(Item(11).text, "The preview shows Chair.");
    EXPECT_EQ(Shown().x, 40) << "left where it was without the context's byte";
}

TEST_F(MaterialTunerTest, ValuesComeBackUnchangedOrConvertedAfterOk) {
    const std::vector<ShaderParameterFields> parameters = {
        Parameter("Tint", 1, {10, 255, 0}), Parameter("Scale", 2, {0.3}),
        Parameter("Pattern", 3, {2}),       Parameter("Flag", 5, {1}),
        Parameter("Offset", 6, {12.5}),     Parameter("Mix", 7, {0.7}),
        Parameter("Gain", 10, {-2.5}),      Parameter("Steps", 11, {7}),
        Parameter("Bump", 13, {1.5}),       Parameter("Soft", 20, {0.7}),
        Parameter("Turn", 15, {-0.25}),     Parameter("Count", 23, {3}),
        Parameter("Hidden", 4, {}),
    };
    const uint32_t list = List(parameters);
    std::byte* records = Value(list, 0) - kValueOffset;
    // The 13 has to equal the number of parameters above, or the comparison misses records or
    // reads past them.
    const std::vector<std::byte> before(records, records + 13 * kRecordSize);
    const uint32_t token = Create(list);
    // Index 2 is Pattern, whose control is item 4 + 2 * 2 = 8. The hidden parameter stands last so
    // that it does not shift this.
    Choices(token, 2, {"Grain", "Rings", "Knots"});
    EXPECT_EQ(RunDialog(token), 1);
    // Compares whole records bit for bit, so 0.3 and 0.7, which a float cannot hold exactly, must
    // survive the trip through the controls, and names and help must stay untouched.
    EXPECT_EQ(std::memcmp(before.data(), records, before.size()), 0);
    // What the controls showed.
    EXPECT_EQ(Item(4).color, (std::array<uint16_t, 3>{2570, 65535, 0}));
    // The stored value counts from 1 and the menu's selection from 0, so the value 2 shows as 1.
    EXPECT_EQ(Item(8).selected, 1);
    EXPECT_EQ(Item(8).choices, (std::vector<std::string>{"Grain", "Rings", "Knots"}));
    EXPECT_TRUE(Item(10).checked);
    // Bump 1.5 is (1.5 - 1) * 500 = 250. The next three are 0.7 * 10 = 7, -0.25 * -1000 = 250 and
    // (3 - 1) * 200 = 400.
    EXPECT_EQ(Item(20).value, 250);
    EXPECT_EQ(Item(22).value, 7);
    EXPECT_EQ(Item(24).value, 250);
    EXPECT_EQ(Item(26).value, 400);

    // Edits, read back through the conversions.
    const uint32_t edited = List(parameters);
    // This dialog gets no choices, so the attempt to choose in item 8 finds an empty menu. The -10
    // and 10 typed into items 16 and 18 are the outermost values their kinds accept.
    EXPECT_EQ(
        Show(edited, {UserAction::Colour(4, {65535, 514, 256}), UserAction::Choose(8, 2),
                      UserAction::Hit(10), UserAction::Type(16, "-10"), UserAction::Type(18, "10"),
                      UserAction::Hit(20, 0), UserAction::Hit(22, 9), UserAction::Hit(24, 1000),
                      UserAction::Hit(26, 399), UserAction::OK()}),
        1);
    using Colour = std::array<uint16_t, 3>;
    // Reading back divides by 257 and drops the remainder: 65535 gives 255, 514 gives 2, and 256
    // gives 0 where a shift by eight bits would give 1.
    EXPECT_EQ(ValueAs<Colour>(edited, 0), (Colour{255, 2, 0}));
    EXPECT_EQ(ValueAs<int32_t>(edited, 2), 0) << "no choices: nothing chosen";
    EXPECT_EQ(ValueAs<uint8_t>(edited, 3), 0);
    EXPECT_EQ(ValueAs<float>(edited, 6), -10.0f);
    EXPECT_EQ(ValueAs<int32_t>(edited, 7), 10);
    EXPECT_EQ(ValueAs<float>(edited, 8), 1.0f);
    EXPECT_FLOAT_EQ(ValueAs<float>(edited, 9), 0.9f);
    EXPECT_EQ(ValueAs<float>(edited, 10), -1.0f);
    EXPECT_EQ(ValueAs<int32_t>(edited, 11), 2) << "399 / 200 + 1";

    // Cancel writes nothing back.
    const uint32_t kept = List(parameters);
    EXPECT_EQ(Show(kept, {UserAction::Type(18, "1"), UserAction::Cancel()}), 0);
    EXPECT_EQ(ValueAs<int32_t>(kept, 7), 7);
}

TEST_F(MaterialTunerTest, SliderPositionsAndValuesConvertByKind) {
    struct Case {
        int32_t kind;
        double value;
        int32_t position; // shown for the value
        int32_t moved;    // a position the user sets
        double read;      // the value it gives
    };
    // The real kinds differ in scale and start: kind 13 reads 250 as 1 + 250 / 500 = 1.5, kind 15
    // reads 1000 as 1000 / -1000 = -1. Kinds 21 to 23 divide as integers, so 799 / 100 gives 7,
    // 149 / 50 gives 2 and 1000 / 200 + 1 gives 6.
    const Case cases[] = {
        {13, 1.0, 0, 0, 1.0},        {13, 2.0, 500, 250, 1.5},  {14, 0.5, 500, 1000, 1.0},
        {15, 0.5, -500, 1000, -1.0}, {16, 0.1, 500, 100, 0.02}, {17, 0.25, 500, 2, 0.001},
        {18, 2.0, 400, 1000, 5.0},   {19, 3.0, 300, 50, 0.5},   {20, 50.0, 500, 3, 0.3},
        {21, 7, 700, 799, 7},        {22, 3, 150, 149, 2},      {23, 1, 0, 1000, 6},
    };
    for (const Case& c : cases) {
        const uint32_t list = List({Parameter("S", c.kind, {c.value})});
        // Cancelling leaves the list's value as it was, so the same list can serve the second run.
        Show(list, {UserAction::Cancel()});
        EXPECT_EQ(Item(4).value, c.position) << c.kind;
        Show(list, {UserAction::Hit(4, c.moved), UserAction::OK()});
        // Kinds from 21 on store a 32-bit integer and the others a float; reading the wrong type
        // would turn the bytes into an unrelated number.
        const double read =
            c.kind >= 21 ? double(ValueAs<int32_t>(list, 0)) : double(ValueAs<float>(list, 0));
        EXPECT_FLOAT_EQ(read, c.read) << c.kind;
    }
    // A value beyond the slider's 32-bit positions is held to them.
    const uint32_t list = List({Parameter("S", 21, {3e7})});
    Show(list, {UserAction::Cancel()});
    EXPECT_EQ(Item(4).value, INT32_MAX);
}

TEST_F(MaterialTunerTest, InvalidEntriesKeepTheDialogOpenWithTheirNote) {
    struct Case {
        int32_t kind;
        const char* text;
        int note; // 0 valid, -1 invalid without a note
    };
    // The pairs sit on both sides of a limit: kind 2 accepts 0.00001 and 100000 but not 0 or
    // 100000.001. Whole-number kinds also refuse fractions, and text that is no number is refused
    // with the kind's own note, or silently for kind 6.
    const Case cases[] = {
        {2, "100000", 0}, {2, "100000.001", 4}, {2, "0.00001", 0}, {2, "0", 4},    {2, "x", 4},
        {7, "1", 0},      {7, "1.5", 2},        {8, "10.5", 3},    {9, "-1", 5},   {10, "-10", 0},
        {10, "-10.5", 7}, {11, "10", 0},        {11, "11", 1},     {11, "2.5", 1}, {12, "1000", 0},
        {12, "1001", 8},  {6, "nothing", -1},   {6, "3", 0},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so the notes counted below belong to this case alone.
        host->Log().Clear();
        // The second parameter starts at 99, beyond its limit of 10, so OK is refused even when
        // the first entry is valid. The selected text then shows which entry the check stopped at.
        const uint32_t list = List({Parameter("Mix", c.kind, {1}), Parameter("Later", 11, {99})});
        // The OK must be refused and the dialog stay open for the Cancel to be reached, hence the
        // result 0 in every case.
        const int result =
            Show(list, {UserAction::Type(4, c.text), UserAction::OK(), UserAction::Cancel()});
        const std::vector<LogEntry>& log = host->Log().Entries();
        const auto notes = std::count_if(log.begin(), log.end(),
                                         [](const LogEntry& e) { return e.kind == LogKind::Note; });
        if (c.note == 0) {
            // The later invalid parameter is the one reported.
            EXPECT_EQ(result, 0) << c.text;
            EXPECT_TRUE(Item(6).textSelected) << c.text;
            EXPECT_FALSE(Item(4).textSelected) << c.text;
            continue;
        }
        EXPECT_EQ(result, 0) << c.kind << " " << c.text;
        EXPECT_TRUE(Item(4).textSelected) << c.text;
        // An assertion that stops the test, because the code below dereferences the note it finds.
        ASSERT_EQ(notes, c.note > 0 ? 1 : 0) << c.text;
        if (c.note > 0) {
            const auto note = std::find_if(
                log.begin(), log.end(), [](const LogEntry& e) { return e.kind == LogKind::Note; });
            EXPECT_EQ(note->list, 10010) << c.text;
            EXPECT_EQ(note->item, c.note) << c.text;
        }
    }
    // Valid entries close the dialog with OK.
    const uint32_t list = List({Parameter("Mix", 2, {1})});
    EXPECT_EQ(Show(list, {UserAction::Type(4, "100000"), UserAction::OK()}), 1);
    EXPECT_EQ(ValueAs<float>(list, 0), 100000.0f);
}

TEST_F(MaterialTunerTest, PreviewsFollowTheContextBytes) {
    const std::vector<ShaderParameterFields> parameters = {Parameter("Mix", 7, {0.5}),
                                                           Parameter("Steps", 11, {3})};
    // Without preview controls edits never render; the opening still does.
    SetContext({kLivePreview, kPreviewAtOpen});
    // The single entry shows the opening values, 0.5 and 3; the edit to 0.25 adds none.
    Show(List(parameters), {UserAction::Type(4, "0.25"), UserAction::OK()});
    EXPECT_EQ(Services("3501"), (std::vector<std::string>{"3501 Mix=0.5 Steps=3"}));

    // With them and live previews on, every edit renders, once it is valid.
    host->Log().Clear();
    SetContext({kPreviewControls, kLivePreview});
    // The 99 renders nothing because it is out of range. The following 4 renders together with the
    // 0.25 typed before it, which makes two previews for three edits.
    Show(List(parameters), {UserAction::Type(4, "0.25"), UserAction::Type(6, "99"),
                            UserAction::Type(6, "4"), UserAction::Cancel()});
    EXPECT_EQ(Services("3501"),
              (std::vector<std::string>{"3501 Mix=0.25 Steps=3", "3501 Mix=0.25 Steps=4"}));

    // The preview controls: radios render and hand the context back, the
    // first check box only hands it back, the second renders when the
    // context says so.
    host->Log().Clear();
    SetContext({kPreviewControls});
    // Two parameters end at item 6, so the group is 7, the radios are 9 and 10, and the check
    // boxes 11 and 12.
    Show(List(parameters), {UserAction::Hit(10), UserAction::Hit(11), UserAction::Hit(12),
                            UserAction::Type(4, "0.75"), UserAction::Cancel()});
    EXPECT_EQ(Services("3503"), (std::vector<std::string>{"3503 radio 2 live 0 second 0",
                                                          "3503 radio 2 live 1 second 0",
                                                          "3503 radio 2 live 1 second 1"}));
    // The first preview comes from the radio, with the values still unedited. The second comes
    // from typing 0.75, because hitting item 11 has switched live previews on by then.
    EXPECT_EQ(Services("3501"),
              (std::vector<std::string>{"3501 Mix=0.5 Steps=3", "3501 Mix=0.75 Steps=3"}));
    EXPECT_EQ(host->Preview().context[kSecondRadio], 1);
    EXPECT_FALSE(Item(9).checked);

    host->Log().Clear();
    SetContext({kPreviewControls, kSecondCheckPreviews});
    // The same hit on item 12 rendered nothing above; the one preview here is due to the
    // additional context byte.
    Show(List(parameters), {UserAction::Hit(12), UserAction::Cancel()});
    EXPECT_EQ(Services("3501").size(), 1u);
    // The context is asked for at every call and every event.
    EXPECT_GE(Services("3502").size(), 5u);
}

TEST_F(MaterialTunerTest, ChoicesGoToItemFourPlusTwiceTheIndex) {
    // A kind-4 parameter first shifts the menu to item 4, so the choices of
    // index 1 name no menu; those of index 0 fill it.
    const uint32_t list = List({Parameter("Hidden", 4, {}), Parameter("Pattern", 3, {1})});
    uint32_t token = Create(list);
    // Index 1 leads to item 4 + 2 * 1 = 6, which this dialog does not have, since its only menu is
    // item 4. The call has no effect.
    Choices(token, 1, {"Grain"});
    Choices(token, 0, {std::string(70, 'x'), "Knots"});
    RunDialog(token, {UserAction::Cancel()});
    // Each choice is cut to 63 characters.
    EXPECT_EQ(Item(4).choices, (std::vector<std::string>{std::string(63, 'x'), "Knots"}));
    EXPECT_EQ(Item(4).selected, 0);
    // Bad counts and addresses add nothing.
    token = Create(list);
    const uint32_t texts = TextArray({"Grain"});
    Choices(token, 0, 0, texts);
    Choices(token, 0, -1, texts);
    // A positive count with a null array address must not be followed.
    Choices(token, 0, 2, 0);
    RunDialog(token, {UserAction::Cancel()});
    EXPECT_TRUE(Item(4).choices.empty());
}

TEST_F(MaterialTunerTest, TokensAndTheLifeCycleLeaveNothingAllocated) {
    EXPECT_EQ(initResult, 4);
    const uint32_t list = List({Parameter("Pattern", 3, {1}), Parameter("Mix", 7, {0.5})});
    const uint32_t name = HostText("Oak");
    const uint32_t texts = TextArray({"Grain", "Rings"});
    // Counted after the list, name and texts exist, and with the library's state block already
    // allocated, so later differences come from the calls under test.
    const size_t baseline = host->Memory().BlockCount();
    const size_t handles = host->Memory().HandleCount();
    // A dialog that runs, and one with choices that never does.
    const uint32_t shown = Create(list, name);
    // This token is never run, so its dialog and choices can only be released by the call with -2
    // below.
    const uint32_t forgotten = Create(list, name);
    Choices(forgotten, 0, 2, texts);
    EXPECT_LT(shown, 0x10000u) << "a token, not an address";
    EXPECT_EQ(RunDialog(shown), 1);
    // A freed, forged or absent token does nothing.
    EXPECT_EQ(RunDialog(shown), 0x55);
    EXPECT_EQ(RunDialog(forgotten + 7), 0x55);
    EXPECT_EQ(RunDialog(0), 0x55);
    EXPECT_EQ(host->User().Runs().size(), 1u);
    // Ends the library's life cycle by hand. The handle count must return to its earlier value,
    // and the block count must fall one below the baseline, that one being the state.
    EXPECT_EQ(module->Call(host->Callback(), -2), 0);
    EXPECT_EQ(host->Memory().HandleCount(), handles);
    EXPECT_EQ(host->Memory().BlockCount() + 1, baseline) << "the state went too";

    // Without the state a dialog is made but never built: running it leaves
    // slot 0 alone and frees it.
    const uint32_t unbuilt = Create(list, name);
    // Creation still hands out a token here, so a nonzero token alone does not prove that the
    // dialog was built.
    EXPECT_NE(unbuilt, 0u);
    EXPECT_EQ(RunDialog(unbuilt), 0x55);
    // -1 twice keeps one state.
    EXPECT_EQ(module->Call(host->Callback(), -1), 4);
    EXPECT_EQ(module->Call(host->Callback(), -1), 4);
    EXPECT_EQ(host->Memory().BlockCount(), baseline);

    // A failed allocation gives no token.
    host->Memory().FailAllocation(1);
    EXPECT_EQ(Create(list, name), 0u);

    // A negative count is no parameters; a null block does nothing.
    std::memcpy(reinterpret_cast<void*>(uintptr_t(list)), "\xFF\xFF", 2);
    EXPECT_EQ(Show(list), 1);
    EXPECT_EQ(Shown().items.size(), 2u);
    for (int32_t function = 0; function < 3; ++function)
        EXPECT_EQ(CallWithoutBlock(function), 0);
}

} // namespace

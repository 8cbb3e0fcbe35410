// MarkupBridge in the simulated host: element paths and their codes, texts,
// attributes, CDATA, neighbours and searches, documents written to files and
// texts and read back, external entities left unread, and document ids that
// only live tokens pass.
#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace simhost;
namespace fs = std::filesystem;

namespace {

// The function numbers passed to the plug-in. Function 0 answers with a long in slot 10, the new
// document's id; the others leave a short result code there, 0 for success and negative for a
// failure. The numbers -1 and -2 are not listed because the fixture uses them to start and end the
// plug-in.
enum Function {
    kNew = 0,
    kCreate = 1,
    kLoad = 2,
    kWrite = 3,
    kGetText = 4,
    kSetText = 5,
    kRemove = 6,
    kGetAttribute = 7,
    kSetAttribute = 8,
    kRemoveAttribute = 9,
    kGetCData = 10,
    kAddCData = 11,
    kRemoveCData = 12,
    kClose = 13,
    kParse = 14,
    kWriteText = 15,
    kChildName = 16,
    kNextSibling = 17,
    kPreviousSibling = 18,
    kFindName = 19,
    kFindAttribute = 20,
};

// Gives each test a loaded plug-in and one new document id. That id has no document behind it
// until kCreate, kLoad or kParse has run, and until then the path functions answer -21.
class MarkupBridgeTest : public LibraryFixture {
protected:
    void SetUp() override {
        // The base TearDown compares the answer to -2 with this value, so it has to be set before
        // the test ends.
        terminateResult = 8;
        Load(MARKUP_BRIDGE_PLUGIN);
        id = NewDocument();
    }

    // Asks for a further document without touching the member id. A test that wants to work on it
    // assigns the result to id itself.
    uint32_t NewDocument() {
        LibraryCallBlock block{};
        Call(kNew, block);
        EXPECT_EQ(block.slots[10].kind, kSlotLong);
        return SlotWord(block.slots[10]);
    }

    // A block for the document with texts in slots 1, 2, ...
    LibraryCallBlock Block(const std::vector<std::string>& texts = {}) const {
        // Slots that get no text stay zero, and several tests depend on that to pass a missing
        // address. Slot 10 receives the result, so at most nine texts fit before it.
        LibraryCallBlock block{};
        SetSlotWord(block.slots[0], id);
        for (size_t i = 0; i < texts.size(); ++i)
            SetText(block.slots[1 + i], texts[i]);
        return block;
    }

    // The result code of the function on the block.
    int16_t Run(int32_t function, LibraryCallBlock& block) {
        // The call itself returns 0 even when the function fails; the outcome stands only in slot
        // 10.
        EXPECT_EQ(Call(function, block), 0);
        EXPECT_EQ(block.slots[10].kind, kSlotShort) << function;
        return SlotShort(block.slots[10]);
    }
    // For tests that need the code alone, as the block with its outputs is dropped.
    int16_t Run(int32_t function, const std::vector<std::string>& texts = {}) {
        LibraryCallBlock block = Block(texts);
        return Run(function, block);
    }
    // The code, and the text the function left in the slot.
    std::pair<int16_t, std::string> Out(int32_t function, const std::vector<std::string>& texts,
                                        int slot) {
        // A test can put a marker text into the output slot beforehand. If the marker comes back,
        // the function left that slot alone.
        LibraryCallBlock block = Block(texts);
        const int16_t code = Run(function, block);
        return {code, Text(block.slots[slot])};
    }

    // A NUL-terminated text in host memory, as a 32-bit address.
    uint32_t HostText(const std::string& text) {
        // One byte more than the text for the closing NUL. The address is cut to 32 bits below, so
        // the block has to lie in the low 4 GiB for the plug-in to find it.
        auto* copy = static_cast<char*>(host->Memory().AllocateBlock(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy));
    }

    // The text goes in by address, at position 4 of slot 1, and not as slot text.
    int16_t Parse(const std::string& text) {
        LibraryCallBlock block = Block();
        SetSlotWord(block.slots[1], HostText(text), 4);
        return Run(kParse, block);
    }

    // The document written to text by function 15, with the length it gave.
    std::string WrittenText() {
        // The plug-in writes the address of its text into this cell, so the cell must be in host
        // memory with an address that fits 32 bits.
        auto* cell = static_cast<uint32_t*>(host->Memory().AllocateBlock(sizeof(uint32_t)));
        LibraryCallBlock block = Block();
        SetSlotWord(block.slots[1], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cell)));
        EXPECT_EQ(Run(kWriteText, block), 0);
        const char* text = reinterpret_cast<const char*>(uintptr_t{*cell});
        EXPECT_NE(text, nullptr);
        // EXPECT does not stop the helper, and ASSERT cannot be used in a function that returns a
        // value, so the null case leaves here before strlen would read it.
        if (text == nullptr)
            return {};
        // The length comes back as a short and is read as unsigned, since a length of 40000 would
        // otherwise appear as -25536.
        EXPECT_EQ(static_cast<uint16_t>(SlotShort(block.slots[1], 8)), std::strlen(text));
        return text;
    }

    // The id that Block() puts into slot 0. Tests replace it to address a second document or to
    // try a forged id.
    uint32_t id = 0;
};

// Indexes count only elements of the same name, so item[2] is the one after other. The third item
// begins with an element, not a text, which the text test uses.
constexpr const char* kItems = R"(<root><item n="1">one</item><other/><item n="2">two</item>
  <item n="3"><deep key="k">three</deep></item></root>)";

// Walks through start, end and a second start by hand. The plug-in keeps its state as a value in
// the module's user data, which must fit 32 bits and be 0 once -2 has run.
TEST_F(MarkupBridgeTest, LifeCycleKeepsTheStateInTheUserDataSlot) {
    EXPECT_EQ(initResult, 8);
    EXPECT_NE(module->UserData(), 0);
    EXPECT_LT(static_cast<uint64_t>(module->UserData()), uint64_t{1} << 32);
    EXPECT_NE(id, 0u);
    // Documents still open at -2 are closed there (the sanitizers watch).
    ASSERT_EQ(Run(kCreate, {"root"}), 0);
    EXPECT_EQ(module->Call(host->Callback(), -2), 8);
    EXPECT_EQ(module->UserData(), 0);
    // Without state only function 0 answers: kind 3, value 0.
    LibraryCallBlock block{};
    // A pattern of non-zero bytes makes any write by the plug-in visible in the comparison below.
    std::memset(&block, 0x33, sizeof block);
    const LibraryCallBlock before = block;
    Call(kGetText, block);
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
    Call(kNew, block);
    EXPECT_EQ(block.slots[10].kind, kSlotLong);
    EXPECT_EQ(SlotLong(block.slots[10]), 0);
    // Starts the plug-in again, so that the -2 sent by TearDown has a state to end.
    EXPECT_EQ(module->Call(host->Callback(), -1), 8);
}

// The block holds a live id and a path, so a function that ran by mistake would at least change
// slot 10. The numbers tried include 21, the first above the table, and -3, the first below the
// two control calls.
TEST_F(MarkupBridgeTest, NullBlocksAndIndexesOutsideTheTableTouchNothing) {
    for (int32_t function = 0; function <= 21; ++function)
        EXPECT_EQ(CallWithoutBlock(function), 0);
    LibraryCallBlock block = Block({"/root"});
    const LibraryCallBlock before = block;
    for (const int32_t function : {21, 22, 1000, -3}) {
        EXPECT_EQ(Call(function, block), 0);
        EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0) << function;
    }
}

TEST_F(MarkupBridgeTest, IdsThatAreNoLiveTokensAnswerMinus21) {
    // A record without a document yet.
    EXPECT_EQ(Run(kGetText, {"/root"}), -21);
    ASSERT_EQ(Run(kCreate, {"root"}), 0);
    EXPECT_EQ(Run(kGetText, {"/root"}), 0);

    const uint32_t live = id;
    // Zero, a number far above the one given out, and the live id with its top bit flipped.
    for (const uint32_t forged : {0u, live + 1000, live ^ 0x80000000u}) {
        id = forged;
        EXPECT_EQ(Run(kGetText, {"/root"}), -21) << forged;
        EXPECT_EQ(Run(kClose), -21) << forged;
    }
    // Function 15 leaves slot 1 as it was.
    LibraryCallBlock block = Block({"unchanged"});
    // The loop does not restore id, so this block still carries the last forged value.
    EXPECT_EQ(Run(kWriteText, block), -21);
    EXPECT_EQ(Text(block.slots[1]), "unchanged");

    // The real id still works after the forged attempts to close it, which shows that they did not
    // reach its document.
    id = live;
    EXPECT_EQ(Run(kClose), 0);
    EXPECT_EQ(Run(kClose), -21) << "closing twice frees once";
    EXPECT_EQ(Run(kGetText, {"/root"}), -21);
    EXPECT_NE(NewDocument(), live) << "a closed id is never given again";
}

// The table fixes which error wins. A path without a leading slash or with a space gives -2, even
// if its root name is wrong too. Bad syntax, a bad index or a wrong root gives -1, and only then
// does a missing element give -3 or get created.
TEST_F(MarkupBridgeTest, PathsGiveTheirCodesInTheirOrder) {
    ASSERT_EQ(Parse(kItems), 0);
    struct Case {
        const char* path;
        int16_t withoutCreation; // function 4
        int16_t withCreation;    // function 5
    };
    // The index 4294967297 is 2^32 + 1 and would become 1 in 32 bits, so it must be refused and
    // not select the first item. Index 100000 is well formed and merely missing when read, but
    // creation refuses to add that many elements.
    const Case cases[] = {
        {"", -2, -2},
        {"root", -2, -2},
        {"/root/a b", -2, -2},
        {"/Root/a b", -2, -2},
        {"/Root", -1, -1},
        {"/root[1]", -1, -1},
        {"/root//item", -1, -1},
        {"/root/", -1, -1},
        {"/", -1, -1},
        {"/root/item[0]", -1, -1},
        {"/root/item[-1]", -1, -1},
        {"/root/item[x]", -1, -1},
        {"/root/item[2x]", -1, -1},
        {"/root/item[2", -1, -1},
        {"/root/item[4294967297]", -1, -1},
        {"/root/missing/item[0]", -1, -1},
        {"/root/item[100000]", -3, -1},
        {"/root/missing", -3, 0},
        {"/root/item[5]", -3, 0},
        {"/root", 0, 0},
        {"/root/item[2]", 0, 0},
        {"/root/item[3]/deep", 0, 0},
    };
    // All cases share one document, so their order matters. Each path is read before it is
    // written, as the write would create the element that the read must miss, and item[0] below
    // missing is tried before missing is created.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(kGetText, {c.path}), c.withoutCreation) << c.path;
        EXPECT_EQ(Run(kSetText, {c.path, "x"}), c.withCreation) << c.path;
    }
}

// Setting item[3] when only one item exists adds two: an empty item[2] as a filler and the third,
// which gets the text. Nothing is added beyond the index asked for, so item[4] is still missing.
TEST_F(MarkupBridgeTest, CreationAppendsTheMissingElementsAndSelectsTheLast) {
    ASSERT_EQ(Parse("<root><item>one</item></root>"), 0);
    ASSERT_EQ(Run(kSetText, {"/root/item[3]", "three"}), 0);
    EXPECT_EQ(Out(kGetText, {"/root/item[3]"}, 2),
              std::make_pair(int16_t{0}, std::string("three")));
    EXPECT_EQ(Out(kGetText, {"/root/item[2]"}, 2), std::make_pair(int16_t{0}, std::string()));
    EXPECT_EQ(Run(kGetText, {"/root/item[4]"}), -3);
    // An existing text node gets the new text.
    ASSERT_EQ(Run(kSetText, {"/root/item", "uno"}), 0);
    EXPECT_EQ(Out(kGetText, {"/root/item"}, 2).second, "uno");
    EXPECT_EQ(Out(kChildName, {"/root"}, 2).second, "item");
}

TEST_F(MarkupBridgeTest, TextsAttributesAndRemoval) {
    ASSERT_EQ(Parse(kItems), 0);
    // The old text in slot 2 shows that an element without children clears the output and does not
    // just leave it.
    LibraryCallBlock block = Block({"/root/other", "stale"});
    EXPECT_EQ(Run(kGetText, block), 0);
    EXPECT_EQ(Text(block.slots[2]), "") << "no children: an empty text";
    EXPECT_EQ(Out(kGetText, {"/root/item[3]"}, 2).second, "") << "the first child has no value";

    EXPECT_EQ(Out(kGetAttribute, {"/root/item[2]", "n"}, 3),
              std::make_pair(int16_t{0}, std::string("2")));
    EXPECT_EQ(Run(kGetAttribute, {"/root/item[2]", "m"}), -4);
    EXPECT_EQ(Run(kSetAttribute, {"/root/item[2]", "n", "two"}), 0);
    // The element new does not exist yet: setting an attribute creates the path in the same way as
    // setting a text.
    EXPECT_EQ(Run(kSetAttribute, {"/root/new", "m", "made"}), 0);
    EXPECT_EQ(Out(kGetAttribute, {"/root/item[2]", "n"}, 3).second, "two");
    EXPECT_EQ(Out(kGetAttribute, {"/root/new", "m"}, 3).second, "made");
    // DOM errors are reported as -29 minus the DOM code. Code 5 stands for an invalid character,
    // here the space in the name, which gives -34.
    EXPECT_EQ(Run(kSetAttribute, {"/root", "bad name", "v"}), -29 - 5) << "a DOM error";
    EXPECT_EQ(Run(kRemoveAttribute, {"/root/item[2]", "n"}), 0);
    EXPECT_EQ(Run(kRemoveAttribute, {"/root/item[2]", "n"}), -4);

    // Removal renumbers the items that follow. The former second one now answers to item[1] and
    // the former third to item[2], so item[3] is missing two lines on.
    EXPECT_EQ(Run(kRemove, {"/root/item[1]"}), 0);
    EXPECT_EQ(Out(kGetText, {"/root/item[1]"}, 2).second, "two");
    EXPECT_EQ(Run(kRemove, {"/root/item[3]"}), -3);
    // Without its document element the document answers -23.
    EXPECT_EQ(Run(kRemove, {"/root"}), 0);
    EXPECT_EQ(Run(kGetText, {"/root"}), -23);
}

// Texts enter by address and leave as a host memory handle. Two sections are added so that reading
// and removing can be seen to take the first one, leaving the second and the element's plain text
// in place.
TEST_F(MarkupBridgeTest, CDataSectionsGoInAndOutThroughHostMemory) {
    ASSERT_EQ(Parse("<root><a>text</a></root>"), 0);
    LibraryCallBlock block = Block({"/root/a"});
    EXPECT_EQ(Run(kAddCData, block), -22) << "no text address";
    SetSlotWord(block.slots[2], HostText("x < y && <z>"), 4);
    EXPECT_EQ(Run(kAddCData, block), 0);
    SetSlotWord(block.slots[2], HostText("second"), 4);
    EXPECT_EQ(Run(kAddCData, block), 0);

    LibraryCallBlock get = Block({"/root/a"});
    ASSERT_EQ(Run(kGetCData, get), 0);
    const auto handle = static_cast<intptr_t>(SlotWord(get.slots[2]));
    // Checked with ASSERT because the next lines read through the handle.
    ASSERT_TRUE(host->Memory().IsHandle(handle));
    EXPECT_STREQ(reinterpret_cast<const char*>(host->Memory().Contents(handle)), "x < y && <z>");
    // The handle holds the closing NUL as well, hence one byte more than the text.
    EXPECT_EQ(*host->Memory().HandleSize(handle), std::strlen("x < y && <z>") + 1);

    EXPECT_EQ(Run(kRemoveCData, {"/root/a"}), 0);
    EXPECT_EQ(Run(kGetCData, get), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(
                     host->Memory().Contents(static_cast<intptr_t>(SlotWord(get.slots[2])))),
                 "second");
    EXPECT_EQ(Run(kRemoveCData, {"/root/a"}), 0);
    // Once both sections are gone, removing and reading answer -1, the code that a malformed path
    // also gives.
    EXPECT_EQ(Run(kRemoveCData, {"/root/a"}), -1);
    EXPECT_EQ(Run(kGetCData, {"/root/a"}), -1);
    EXPECT_EQ(Out(kGetText, {"/root/a"}, 2).second, "text");
}

TEST_F(MarkupBridgeTest, ChildAndSiblingNames) {
    ASSERT_EQ(Parse("<root>lead<a/>t<b>only text</b><c/></root>"), 0);
    // Of the three child elements a, b and c, the last one is named.
    EXPECT_EQ(Out(kChildName, {"/root"}, 2), std::make_pair(int16_t{0}, std::string("c")));
    EXPECT_EQ(Out(kChildName, {"/root/b", "kept"}, 2),
              std::make_pair(int16_t{0}, std::string("kept")))
        << "children that are only texts leave the output";
    // An element with no children at all gives -24, unlike b above, whose only child is a text and
    // which gives 0.
    EXPECT_EQ(Run(kChildName, {"/root/a"}), -24);
    // The text t between a and b is passed over; only elements count as neighbours.
    EXPECT_EQ(Out(kNextSibling, {"/root/a"}, 2).second, "b");
    EXPECT_EQ(Run(kNextSibling, {"/root/c"}), -24);
    EXPECT_EQ(Out(kPreviousSibling, {"/root/c"}, 2).second, "b");
    EXPECT_EQ(Run(kPreviousSibling, {"/root/a"}), -24);
    EXPECT_EQ(Run(kNextSibling, {"/root"}), -24);
}

// A search covers the start element and what lies below it, and returns the first match as a path
// without indexes. From b it therefore finds the x inside b, although another x comes earlier in
// the document.
TEST_F(MarkupBridgeTest, SubtreeSearchesGoInDocumentOrder) {
    ASSERT_EQ(Parse(R"(<root><a><x id="1"/><b><x id="2"/></b></a><x id="3"/></root>)"), 0);
    EXPECT_EQ(Out(kFindName, {"/root/a/b", "x", "-"}, 3),
              std::make_pair(int16_t{0}, std::string("/root/a/b/x")));
    EXPECT_EQ(Out(kFindName, {"/root", "x", "-"}, 3).second, "/root/a/x");
    EXPECT_EQ(Out(kFindName, {"/root/a", "a", "-"}, 3).second, "/root/a")
        << "the start element itself";
    // The only a is the parent of b and so lies outside the searched subtree.
    EXPECT_EQ(Run(kFindName, {"/root/a/b", "a", "-"}), -3);

    LibraryCallBlock block = Block({"/root/a/b", "id", "-", "-"});
    EXPECT_EQ(Run(kFindAttribute, block), 0);
    EXPECT_EQ(Text(block.slots[3]), "/root/a/b/x");
    EXPECT_EQ(Text(block.slots[4]), "2");
    block = Block({"/root", "none", "kept", "also kept"});
    // An attribute search without a match still answers 0 and leaves both outputs alone, while a
    // name search answers -3. Callers can tell a miss only by the unchanged slots.
    EXPECT_EQ(Run(kFindAttribute, block), 0);
    EXPECT_EQ(Text(block.slots[3]), "kept");
    EXPECT_EQ(Text(block.slots[4]), "also kept");
}

// The name of 300 characters is cut to 255. The path found is /root/ plus that name, 306
// characters, and is cut to the same length.
TEST_F(MarkupBridgeTest, LongResultsAreCutAt255) {
    const std::string name(300, 'n');
    ASSERT_EQ(Parse("<root><" + name + " a=\"" + std::string(400, 'v') + "\"/></root>"), 0);
    EXPECT_EQ(Out(kChildName, {"/root"}, 2).second, std::string(255, 'n'));
    const auto found = Out(kFindAttribute, {"/root", "a", "", ""}, 3);
    EXPECT_EQ(found.second.size(), 255u);
}

TEST_F(MarkupBridgeTest, DocumentsRoundTripThroughTextPrettyPrinted) {
    ASSERT_EQ(Run(kCreate, {"root"}), 0);
    ASSERT_EQ(Run(kSetText, {"/root/item[2]", "second"}), 0);
    // The ampersand has to be escaped when written and restored when parsed, which the second
    // document checks below.
    ASSERT_EQ(Run(kSetAttribute, {"/root/item", "k", "v & w"}), 0);
    LibraryCallBlock cdata = Block({"/root/item[2]"});
    SetSlotWord(cdata.slots[2], HostText("<raw>"), 4);
    ASSERT_EQ(Run(kAddCData, cdata), 0);
    const std::string text = WrittenText();
    EXPECT_NE(text.find("\n  <item"), std::string::npos) << text;
    EXPECT_NE(text.find("<![CDATA[<raw>]]>"), std::string::npos) << text;

    // The first document stays open and is left for the plug-in to close at the end.
    id = NewDocument();
    ASSERT_EQ(Parse(text), 0);
    EXPECT_EQ(Out(kGetAttribute, {"/root/item", "k"}, 3).second, "v & w");
    EXPECT_EQ(Out(kGetText, {"/root/item[2]"}, 2).second, "second");
    // Writing the parsed document must give the same text again, so the indentation does not grow
    // with each round trip.
    EXPECT_EQ(WrittenText(), text);

    EXPECT_EQ(Parse("<root><unclosed></root>"), -23) << "a fatal parse error";
    LibraryCallBlock none = Block();
    EXPECT_EQ(Run(kParse, none), -22);
    // Slot 1 is still zero, so there is no cell to write to. The answer is -21, the same code as
    // for a dead id.
    EXPECT_EQ(Run(kWriteText, none), -21) << "no cell";
}

// Adds a temporary folder named after the running test, so that tests in this class do not meet
// each other's files.
class MarkupBridgeFileTest : public MarkupBridgeTest {
protected:
    void SetUp() override {
        MarkupBridgeTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("markup_bridge_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier, interrupted run may have left.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Points the host's numbered folders into the temporary folder, so files written through
        // them are removed with it.
        host->Prefs().folderRoot = folder;
    }
    void TearDown() override {
        // The plug-in is ended first, while the files it worked with still exist.
        MarkupBridgeTest::TearDown();
        fs::remove_all(folder);
    }

    // Functions 2 and 3 with a folder number and a name.
    int16_t RunOnFile(int32_t function, int16_t folderNumber, const std::string& name) {
        // The folder number goes into slot 1 as a short and the name into slot 2. With -1 the
        // tests pass a complete path as the name.
        LibraryCallBlock block = Block();
        SetSlotShort(block.slots[1], folderNumber);
        SetText(block.slots[2], name);
        return Run(function, block);
    }

    // A file that cannot be opened gives an empty text, so a failed write shows up in the test's
    // search for content.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(MarkupBridgeFileTest, DocumentsRoundTripThroughAFile) {
    ASSERT_EQ(Parse(kItems), 0);
    const std::string path = (folder / "out.xml").string();
    ASSERT_EQ(RunOnFile(kWrite, -1, path), 0);
    const std::string written = Read(path);
    EXPECT_NE(written.find("\n  <item n=\"1\">one</item>"), std::string::npos) << written;

    id = NewDocument();
    ASSERT_EQ(RunOnFile(kLoad, -1, path), 0);
    EXPECT_EQ(Out(kGetText, {"/root/item[3]/deep"}, 2).second, "three");
    // Backslashes read as slashes.
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(RunOnFile(kLoad, -1, backslashed), 0);

    EXPECT_EQ(RunOnFile(kLoad, -1, (folder / "missing.xml").string()), -23);
    EXPECT_EQ(RunOnFile(kLoad, 12, path), -23) << "no such folder number: an empty path";
    // The folder no was never created, so the file cannot be opened for writing. The exact code is
    // left open; it only has to lie between -1999 and -1000.
    const int16_t code = RunOnFile(kWrite, -1, (folder / "no" / "out.xml").string());
    EXPECT_LE(code, -1000) << "an XML error";
    EXPECT_GT(code, -2000);
}

TEST_F(MarkupBridgeFileTest, HostFoldersPrefixTheName) {
    ASSERT_EQ(Run(kCreate, {"root"}), 0);
    const fs::path hostFolder = host->Prefs().FolderPath(1);
    ASSERT_FALSE(hostFolder.empty());
    // The host only names the folder, so it has to be made before the plug-in can write there.
    fs::create_directories(hostFolder);
    // The name follows the folder's path directly.
    ASSERT_EQ(RunOnFile(kWrite, 1, "\\made.xml"), 0);
    EXPECT_TRUE(fs::exists(hostFolder / "made.xml"));
    // Written with a backslash and read with a slash, the name leads to the same file.
    EXPECT_EQ(RunOnFile(kLoad, 1, "/made.xml"), 0);
}

// The external DTD would give root a default attribute, and the entity file would put its word
// into the text, so reading either one would show in the result. Loading must still succeed with
// the references unresolved.
TEST_F(MarkupBridgeFileTest, ExternalDtdAndEntitiesAreNeverRead) {
    std::ofstream(folder / "defaults.dtd") << "<!ATTLIST root seen CDATA \"yes\">\n";
    std::ofstream(folder / "secret.txt") << "SECRET";
    std::ofstream(folder / "doc.xml")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE root SYSTEM \"defaults.dtd\" [\n"
           "<!ENTITY secret SYSTEM \"secret.txt\">\n"
           "<!ENTITY remote SYSTEM \"http://127.0.0.1:9/remote.xml\">\n]>\n"
           "<root><a>&secret;</a><b>&remote;</b></root>\n";
    ASSERT_EQ(RunOnFile(kLoad, -1, (folder / "doc.xml").string()), 0);
    EXPECT_EQ(Run(kGetAttribute, {"/root", "seen"}), -4) << "the external DTD is not loaded";
    EXPECT_EQ(WrittenText().find("SECRET"), std::string::npos);
    // The element whose only content is an unresolved reference can still be read without an
    // error.
    EXPECT_EQ(Run(kGetText, {"/root/b"}), 0);
}

TEST_F(MarkupBridgeTest, EntityExpansionIsLimited) {
    // Each entity holds ten of the one before: e5 would expand 100,000 times.
    std::string declarations = "<!ENTITY e0 \"xxxxxxxxxx\">";
    // The size grows tenfold with each step. e0 has 10 characters, so e2 gives 1000 and is
    // accepted, while e5 would give 1,000,000 and must be refused as a parse error.
    for (int i = 1; i <= 5; ++i) {
        declarations += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            declarations += "&e" + std::to_string(i - 1) + ";";
        declarations += "\">";
    }
    const std::string doctype = "<!DOCTYPE root [" + declarations + "]>";
    EXPECT_EQ(Parse(doctype + "<root>&e2;</root>"), 0);
    EXPECT_EQ(Parse(doctype + "<root>&e5;</root>"), -23);
}

// An XML name cannot begin with a digit, so creation fails with DOM code 5, reported as -34. The
// id stays valid but has no document, which is why the read answers -21 and not a path error.
TEST_F(MarkupBridgeTest, CreatingWithABadNameIsADomError) {
    EXPECT_EQ(Run(kCreate, {"1bad"}), -29 - 5);
    EXPECT_EQ(Run(kGetText, {"/1bad"}), -21) << "no document was made";
}

} // namespace

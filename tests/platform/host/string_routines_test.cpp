// Host string lists, alerts, notes and messages (recorded, not shown),
// HostCallByCode and its services, string comparison, resources and
// resource files, host commands and script routines.
#include "DrawingFixture.h"

#include "simhost/HostText.h"
#include "simhost/Resources.h"

#include "HostRoutines.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

using namespace simhost;
using namespace simhost::fixtures;
using ::testing::ElementsAre;

namespace {

// Checks the host's text services: string lists, recorded alerts, calls by code, comparison,
// resources and named commands. Each fixture test owns a SimHost and reaches it through cb, while
// host.Res(), host.Log(), host.Services() and host.ScriptRoutines() let the test prepare state or
// see what a call left behind. Nothing needs a user, because alerts and commands end up as log
// entries. Resource lookups depend on which file is current, so the order of opening, selecting
// and closing matters there.
class StringRoutinesTest : public ::testing::Test {
protected:
    SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_F(StringRoutinesTest, IndexedStringComesFromTheHostsResourceFiles) {
    PString text;
    HostGetIndexedString(cb, 11009, 5, text.Address(), 1);
    EXPECT_EQ(text.Text(), "Create Helix");
    // Items count from 1, so item 2 is the empty string and item 3 is "plane".
    host.Res().Put(FourCharCode("STR#"), 4000, {"none", "", "plane"});
    HostGetIndexedString(cb, 4000, 2, text.Address(), 1);
    EXPECT_EQ(text.Text(), "");
    HostGetIndexedString(cb, 4000, 3, text.Address(), 1);
    EXPECT_EQ(text.Text(), "plane");
    // Item 0, an item past the end and an unknown list must all clear the text. Starting from
    // "old" exposes a routine that leaves the buffer alone.
    for (const auto& [list, item] : {std::pair{11009, 0}, {11009, 99}, {4242, 1}}) {
        PString missing("old");
        HostGetIndexedString(cb, list, item, missing.Address(), 0);
        EXPECT_EQ(missing.Text(), "") << list << " " << item;
    }
}

TEST_F(StringRoutinesTest, AlertThroughCode700IsRecordedWithItsText) {
    PString text;
    HostGetIndexedString(cb, 11009, 2, text.Address(), 1);
    ASSERT_FALSE(text.Text().empty());
    EXPECT_TRUE(HostCallByCode(cb, 700, text.Address(), 0));
    // A null text is refused and must leave no entry, as the log check below accepts exactly one
    // alert.
    EXPECT_FALSE(HostCallByCode(cb, 700, 0, 0));
    EXPECT_THAT(host.Log().Texts(LogKind::Alert), ElementsAre(text.Text()));
}

TEST_F(StringRoutinesTest, AlertsNotesAndMessagesFromListsAreRecordedInOrder) {
    HostShowAlertFromList(cb, 11009, 2);
    HostShowNoteFromList(cb, 11009, 3);
    HostShowMessageFromList(cb, 11115, 1);
    // All three kinds share one log, which keeps the order of the calls along with the list and
    // item each text came from.
    const auto& entries = host.Log().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (LogEntry{LogKind::Alert, *host.Res().ListItem(11009, 2), 11009, 2}));
    EXPECT_EQ(entries[1], (LogEntry{LogKind::Note, *host.Res().ListItem(11009, 3), 11009, 3}));
    EXPECT_EQ(entries[2], (LogEntry{LogKind::Message, "Plug-in Change", 11115, 1}));
}

TEST_F(StringRoutinesTest, ServicesPlugIntoCallByCode) {
    EXPECT_FALSE(HostCallByCode(cb, 3475, 0, 0));
    int32_t seen = 0;
    // The lambda holds seen by reference and casts the two integers back to pointers, so caller
    // and service must agree on the types: an int32_t in, a double out. Its return value becomes
    // the result of HostCallByCode.
    host.Services().Register(3475, [&](intptr_t in, intptr_t out) {
        seen = *reinterpret_cast<int32_t*>(in);
        *reinterpret_cast<double*>(out) = 2.5;
        return true;
    });
    int32_t request = 17;
    double reply = 0;
    EXPECT_TRUE(HostCallByCode(cb, 3475, AddressOf(&request), AddressOf(&reply)));
    EXPECT_EQ(seen, 17);
    EXPECT_EQ(reply, 2.5);
    host.Services().Remove(3475);
    EXPECT_FALSE(HostCallByCode(cb, 3475, AddressOf(&request), AddressOf(&reply)));
}

TEST_F(StringRoutinesTest, StringsCompareByModeAndTurnIntoIntegers) {
    struct Case {
        const char* a;
        const char* b;
        intptr_t mode;
        bool equal;
        int16_t order;
    };
    // Mode 2 ignores case and mode 1 does not: "Yes" sorts before "yes" because 'Y' is 0x59 and
    // 'y' is 0x79. When one string begins with the other, the longer one is greater. The order is
    // exactly -1, 0 or 1.
    const Case cases[] = {
        {"Yes", "yes", 2, true, 0}, {"Yes", "yes", 1, false, -1}, {"abc", "abd", 2, false, -1},
        {"abc", "ab", 2, false, 1}, {"", "", 1, true, 0},
    };
    for (const Case& c : cases) {
        const intptr_t a = AddressOf(c.a), b = AddressOf(c.b);
        EXPECT_EQ(HostEqualStrings(cb, a, b, c.mode), c.equal) << c.a << c.b;
        EXPECT_EQ(HostCompareStrings(cb, a, b, c.mode), c.order) << c.a << c.b;
    }
    // Leading blanks are skipped and reading stops at the first character that is not a digit;
    // text without a number gives 0.
    EXPECT_EQ(HostGetIntegerForString(cb, PString(" 42").Address()), 42);
    EXPECT_EQ(HostGetIntegerForString(cb, PString("-7 items").Address()), -7);
    EXPECT_EQ(HostGetIntegerForString(cb, PString("none").Address()), 0);
}

TEST_F(StringRoutinesTest, ResourcesByTypeAndIdComeAsHandles) {
    host.Res().Put(FourCharCode("TEXT"), 128, {"first line", "second line"});
    const intptr_t text = HostGetResource(cb, FourCharCode("TEXT"), 128, 1);
    ASSERT_NE(text, 0);
    // A handle points to a pointer to the data. The length comes from the handle's size, not from
    // a terminating zero, and the lines are joined without a final line break.
    EXPECT_EQ(std::string(*reinterpret_cast<char**>(text), *host.Memory().HandleSize(text)),
              "first line\nsecond line");
    HostReleaseResource(cb, text);
    EXPECT_FALSE(host.Memory().IsHandle(text));

    const intptr_t list = HostGetResource(cb, FourCharCode("STR#"), 11115, 1);
    ASSERT_NE(list, 0);
    const auto* bytes = *reinterpret_cast<unsigned char**>(list);
    // The list starts with a two-byte count, low byte first, followed by a length byte and the
    // characters of each item. Here the count is 1 and the text starts at byte 3.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 3), bytes[2]), "Plug-in Change");
    EXPECT_EQ(HostGetResource(cb, FourCharCode("TEXT"), 129, 1), 0);
}

TEST(ResourcesTest, FilesParseAndBadOnesAreRefused) {
    std::map<std::pair<uint32_t, int16_t>, std::vector<std::string>> out;
    std::string error;
    EXPECT_TRUE(
        Resources::Parse("# c\r\n[STR# 5]\r\none\r\n\r\ntwo\r\n\r\n[TEXT -3]\r\n", out, error));
    // The blank line between "one" and "two" is an item, while the one before the next header is
    // dropped. Carriage returns and the # line leave no trace.
    EXPECT_EQ((out[{FourCharCode("STR#"), 5}]), (std::vector<std::string>{"one", "", "two"}));
    // Looked up with count because operator[] would create the missing entry. The section has a
    // negative id and no lines.
    EXPECT_TRUE(out.count({FourCharCode("TEXT"), -3}));
    // Refused in turn: text before any header, an id that is not a number, a type of three
    // characters, and an id beyond the 16-bit range.
    for (const char* bad :
         {"stray text\n[STR# 1]\n", "[STR# x]\n", "[STR 1]\n", "[STR# 99999]\n"}) {
        error.clear();
        EXPECT_FALSE(Resources::Parse(bad, out, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(StringRoutinesTest, OpenedResourceFileIsSearchedFirstUntilClosed) {
    const std::string name = "own-resources.txt";
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("simhost-resources-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    host.Res().fileFolder = folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // host opens the file.
    std::ofstream(folder / name) << "[STR# 11009]\nown helix\n";
    EXPECT_EQ(HostGetCurrentResourceFile(cb), Resources::kHostFile);
    const int16_t reference = HostOpenResourceFile(cb, PString(name).Address(), 0);
    // With the folder gone, the lookups below cannot go back to the path.
    std::filesystem::remove_all(folder);
    ASSERT_GT(reference, Resources::kHostFile);
    EXPECT_EQ(HostGetCurrentResourceFile(cb), reference);
    PString text;
    HostGetIndexedString(cb, 11009, 1, text.Address(), 1);
    EXPECT_EQ(text.Text(), "own helix");
    HostGetIndexedString(cb, 11009, 2, text.Address(), 1);
    EXPECT_EQ(text.Text(), ""); // the current file has a list 11009 of one item
    HostSetCurrentResourceFile(cb, Resources::kHostFile);
    HostGetIndexedString(cb, 11009, 5, text.Address(), 1);
    EXPECT_EQ(text.Text(), "Create Helix");
    HostCloseResourceFile(cb, reference);
    // Selecting a closed reference has no effect: the host's own file stays current.
    HostSetCurrentResourceFile(cb, reference);
    EXPECT_EQ(HostGetCurrentResourceFile(cb), Resources::kHostFile);
    EXPECT_EQ(HostOpenResourceFile(cb, PString("missing.txt").Address(), 0), -1);
    EXPECT_EQ(HostOpenResourceFile(cb, PString("../strings.txt").Address(), 0), -1);
}

TEST_F(StringRoutinesTest, HostCommandsAndScriptRoutinesRunByName) {
    EXPECT_EQ(HostRunCommandByName(cb, PString("Classes").Address(), 0), 0);
    // An unknown command gives -1 and is not logged; the check below finds only "Classes".
    EXPECT_EQ(HostRunCommandByName(cb, PString("Nonsense").Address(), 0), -1);
    EXPECT_THAT(host.Log().Texts(LogKind::Command), ElementsAre("Classes"));

    intptr_t received = 0;
    host.ScriptRoutines()["OffsetHandle"] = [&](intptr_t block) {
        received = block;
        return true;
    };
    EXPECT_TRUE(HostScriptRoutineExists(cb, PString("OffsetHandle").Address()));
    EXPECT_FALSE(HostScriptRoutineExists(cb, PString("Other").Address()));
    // The number 1234 is passed to the routine as it is and never used as an address here.
    EXPECT_TRUE(HostCallScriptRoutine(cb, PString("OffsetHandle").Address(), 1234, 0));
    EXPECT_EQ(received, 1234);
    EXPECT_FALSE(HostCallScriptRoutine(cb, PString("Other").Address(), 1234, 0));
}

} // namespace

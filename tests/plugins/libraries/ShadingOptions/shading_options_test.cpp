// ShadingOptions in the simulated host: the three records as big-endian data
// nodes on the drawing header, their defaults and replacement, the getters and
// setters, and the two dialogs answered by the scripted user.
#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace simhost;

namespace {

// Each test loads the plugin afresh and calls it by function number through a LibraryCallBlock,
// whose slots carry both arguments and results. Results are checked twice: as slot values through
// Quality() and General(), and as raw node bytes through Attached() and NodeBytes(), which bypass
// the plugin. The two getters make a missing record, so a test that expects no node must look with
// Attached() before it reads. AttachOld() plants a hand-made node first when a test needs a record
// the plugin did not write.
constexpr uint32_t Tag(const char (&t)[5]) {
    // The first character lands in the highest byte, so "rdgl" becomes 0x7264676C. Going through
    // uint8_t keeps a character above 0x7F from spreading its sign over the other bytes.
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

// These numbers run from 0 to 9 without a gap, and NullBlocksDoNothing counts through them with a
// literal 10, so a new function must raise that bound too.
enum Function {
    kQualityDialog = 0,
    kGeneralDialog = 1,
    kGetQuality = 2,
    kGetGeneral = 3,
    kNewGeneral = 4,
    kNewQuality = 5,
    kNewLighting = 6,
    kGetLighting = 7,
    kSetGeneral = 8,
    kSetQuality = 9,
};

class ShadingOptionsTest : public LibraryFixture {
protected:
    void SetUp() override { Load(SHADING_OPTIONS_PLUGIN); }

    // The range is half open and counted from the start of the node: 36 to 38 is the version, the
    // fields follow. Nothing checks the bounds, so the end must not pass the node's size.
    std::vector<uint8_t> NodeBytes(intptr_t node, size_t from, size_t to) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(host->Memory().Contents(node));
        return {bytes + from, bytes + to};
    }
    intptr_t Attached(const char (&tag)[5]) {
        return host->Doc().FindDataNode(host->Doc().Header(), Tag(tag));
    }
    // An attached node of the tag with the version and the bytes from 38.
    intptr_t AttachOld(const char (&tag)[5], size_t size, int16_t version,
                       const std::vector<uint8_t>& fields) {
        // The size covers the whole node, header included: 42 leaves four bytes for fields after
        // the version, and a longer list would write past the end.
        const intptr_t node = host->Doc().CreateDataNode(host->Doc().Header(), Tag(tag), size);
        auto* bytes = reinterpret_cast<uint8_t*>(host->Memory().Contents(node));
        bytes[36] = static_cast<uint8_t>(version >> 8);
        bytes[37] = static_cast<uint8_t>(version);
        std::copy(fields.begin(), fields.end(), bytes + 38);
        return node;
    }

    // Flattens the nine results into one list: slots 0 to 5 hold single bytes, slots 6 to 8
    // shorts.
    std::vector<int> Quality() {
        LibraryCallBlock block{};
        Call(kGetQuality, block);
        std::vector<int> values;
        for (int i = 0; i < 6; ++i)
            values.push_back(block.slots[i].value[0]);
        for (int i = 6; i < 9; ++i)
            values.push_back(SlotShort(block.slots[i]));
        return values;
    }
    // The slot order differs from the node order: the short is slot 1 but sits last in the node,
    // at 40, after the bytes of slots 0 and 2 at 38 and 39.
    std::vector<int> General() {
        LibraryCallBlock block{};
        Call(kGetGeneral, block);
        return {block.slots[0].value[0], SlotShort(block.slots[1]), block.slots[2].value[0]};
    }
};

TEST_F(ShadingOptionsTest, FreshRecordsReadTheirDefaultsAndAreAttachedOnce) {
    EXPECT_EQ(Quality(), (std::vector<int>{1, 0, 0, 0, 0, 1, 1, 1, 1}));
    const intptr_t quality = Attached("rdqx");
    ASSERT_NE(quality, 0);
    // 36 bytes of header, 2 of version, 6 option bytes and 3 shorts make 50.
    EXPECT_EQ(*host->Memory().HandleSize(quality), 50u);
    EXPECT_EQ(NodeBytes(quality, 36, 50),
              (std::vector<uint8_t>{0, 2, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1}));
    Quality();
    EXPECT_EQ(Attached("rdqx"), quality) << "found again, not made again";
    EXPECT_EQ(General(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(NodeBytes(Attached("rdgl"), 36, 42), (std::vector<uint8_t>{0, 2, 1, 0, 0, 1}));
    // Slot 10 is never written.
    LibraryCallBlock block{};
    // A filler pattern shows any write to the slot, even one that stores zeros.
    std::memset(&block.slots[10], 0x44, sizeof(CallSlot));
    const CallSlot before = block.slots[10];
    Call(kGetQuality, block);
    EXPECT_EQ(std::memcmp(&block.slots[10], &before, sizeof before), 0);
}

TEST_F(ShadingOptionsTest, LightingDefaultsComeFromPreferencesAtTheirWidths) {
    // The values are picked to tell the widths apart: 255 comes back as -1, so it passed through a
    // signed byte, while 300 survives and needs at least 16 bits.
    for (const auto& [number, value] :
         std::vector<std::pair<int32_t, double>>{{72, 2.5}, {66, 255}, {67, 300}, {47, 7}})
        ASSERT_TRUE(host->Prefs().SetPreferenceValue(number, value));
    LibraryCallBlock block{};
    Call(kNewLighting, block);
    const auto node = static_cast<intptr_t>(SlotWord(block.slots[0]));
    ASSERT_TRUE(host->Memory().IsHandle(node));
    EXPECT_EQ(Attached("rdhl"), 0) << "new nodes are not attached";
    // 2.5 big-endian, -1 widened with its sign, 300, 7.
    EXPECT_EQ(NodeBytes(node, 36, 51), (std::vector<uint8_t>{0, 2, 0x40, 0x04, 0, 0, 0, 0, 0, 0,
                                                             0xFF, 0xFF, 0x01, 0x2C, 7}));
    Call(kGetLighting, block);
    EXPECT_EQ(SlotReal(block.slots[0]), 2.5);
    EXPECT_EQ(SlotShort(block.slots[1]), -1);
    EXPECT_EQ(SlotShort(block.slots[2]), 300);
    EXPECT_EQ(block.slots[3].value[0], 7);

    for (const int32_t function : {kNewGeneral, kNewQuality}) {
        Call(function, block);
        EXPECT_TRUE(host->Memory().IsHandle(static_cast<intptr_t>(SlotWord(block.slots[0]))));
    }
}

TEST_F(ShadingOptionsTest, SettersStoreBigEndianAndGettersReadBack) {
    LibraryCallBlock block{};
    block.slots[0].value[0] = 0;
    // Two different bytes, so a swapped order would read back from the node as 2, 1.
    SetSlotShort(block.slots[1], 0x0102);
    block.slots[2].value[0] = 9;
    Call(kSetGeneral, block);
    EXPECT_EQ(NodeBytes(Attached("rdgl"), 38, 42), (std::vector<uint8_t>{0, 9, 1, 2}));
    EXPECT_EQ(General(), (std::vector<int>{0, 0x0102, 9}));

    LibraryCallBlock quality{};
    for (int i = 0; i < 6; ++i)
        quality.slots[i].value[0] = static_cast<uint8_t>(i % 2);
    SetSlotShort(quality.slots[6], 4);
    SetSlotShort(quality.slots[7], 2);
    SetSlotShort(quality.slots[8], 99); // stored without range checks
    Call(kSetQuality, quality);
    EXPECT_EQ(Quality(), (std::vector<int>{0, 1, 0, 1, 0, 1, 4, 2, 99}));
    EXPECT_EQ(NodeBytes(Attached("rdqx"), 44, 50), (std::vector<uint8_t>{0, 4, 0, 2, 0, 99}));
}

TEST_F(ShadingOptionsTest, OldVersionsAreReplacedAndLightingOfVersionOneKeepsItsValues) {
    // The old fields differ from the defaults, so reading 1, 1, 0 proves that they were dropped
    // and not converted.
    AttachOld("rdgl", 42, 1, {0, 1, 0, 3});
    EXPECT_EQ(General(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(NodeBytes(Attached("rdgl"), 36, 38), (std::vector<uint8_t>{0, 2}));
    // Too short for its fields: replaced as well, never read past its end.
    AttachOld("rdqx", 40, 2, {});
    EXPECT_EQ(Quality(), (std::vector<int>{1, 0, 0, 0, 0, 1, 1, 1, 1}));

    // The preference says 5 and the old node's last byte says 9, so the result shows which of the
    // two was used.
    ASSERT_TRUE(host->Prefs().SetPreferenceValue(47, 5));
    AttachOld("rdhl", 52, 1, {0x40, 0x04, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 9});
    LibraryCallBlock block{};
    Call(kGetLighting, block);
    EXPECT_EQ(SlotReal(block.slots[0]), 2.5);
    EXPECT_EQ(SlotShort(block.slots[1]), 3);
    EXPECT_EQ(SlotShort(block.slots[2]), 4);
    EXPECT_EQ(block.slots[3].value[0], 5) << "the flag comes from the preference";
    EXPECT_EQ(NodeBytes(Attached("rdhl"), 36, 38), (std::vector<uint8_t>{0, 2}));
}

TEST_F(ShadingOptionsTest, NullBlocksDoNothing) {
    for (int32_t function = 0; function < 10; ++function)
        EXPECT_EQ(CallWithoutBlock(function), 0);
    // Even the getters and setters must stop before they look for a record, or a default one would
    // be attached by now.
    EXPECT_EQ(Attached("rdgl"), 0);
    EXPECT_EQ(Attached("rdqx"), 0);
    EXPECT_TRUE(host->User().Runs().empty());
    EXPECT_EQ(initResult, 0);
}

TEST_F(ShadingOptionsTest, GeneralDialogShowsAndStoresTheRecord) {
    AttachOld("rdgl", 42, 2, {1, 0, 0, 9});
    // Item 6 flips the byte of slot 2, stored at 39, from 0 to 1.
    host->User().QueueScript({UserAction::Hit(6), UserAction::OK()});
    const int redraws = host->View().redrawCount;
    LibraryCallBlock block{};
    Call(kGeneralDialog, block);
    EXPECT_EQ(block.slots[0].value[0], 1);
    ASSERT_EQ(host->User().Runs().size(), 1u);
    // A stored mode of 9 shows the first entry and is stored back as 1.
    EXPECT_EQ(General(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(host->View().redrawCount, redraws + 1);

    // Both controls are changed before the cancel, so an early store of either would show.
    host->User().QueueScript({UserAction::Choose(5, 3), UserAction::Hit(3), UserAction::Cancel()});
    Call(kGeneralDialog, block);
    EXPECT_EQ(block.slots[0].value[0], 0);
    EXPECT_EQ(General(), (std::vector<int>{1, 1, 1})) << "cancel changes nothing";
}

TEST_F(ShadingOptionsTest, QualityDialogRefusesBadCountsAndKeepsItsItemsEnabledByTheirOptions) {
    // Option D on, so that the count can be typed.
    LibraryCallBlock options{};
    for (const int on : {0, 3, 5})
        options.slots[on].value[0] = 1;
    SetSlotShort(options.slots[6], 1);
    SetSlotShort(options.slots[7], 1);
    SetSlotShort(options.slots[8], 1);
    Call(kSetQuality, options);
    struct Case {
        const char* count;
        bool accepted;
    };
    // Whole numbers from 1 to 31 pass, with blanks allowed on either side. Trailing letters, empty
    // text and a number too large for an int are refused.
    const Case cases[] = {{"0", false},           {"32", false}, {"12a", false}, {"", false},
                          {"99999999999", false}, {"  7", true}, {"31 ", true}};
    for (const Case& c : cases) {
        // A refused OK leaves the dialog open, and the Cancel after it then ends the run with
        // result 0. An accepted OK ends the run itself, with result 1.
        host->User().QueueScript(
            {UserAction::Type(12, c.count), UserAction::OK(), UserAction::Cancel()});
        LibraryCallBlock block{};
        Call(kQualityDialog, block);
        EXPECT_EQ(block.slots[0].value[0], c.accepted ? 1 : 0) << c.count;
        Dialog& dialog = *host->User().Find(host->User().Runs().back().dialog);
        EXPECT_EQ(dialog.Find(12)->textSelected, !c.accepted) << c.count;
    }
    // The count is 31 from the last accepted case; the other values are those set before the loop.
    EXPECT_EQ(Quality(), (std::vector<int>{1, 0, 0, 1, 0, 1, 1, 1, 31}));

    // Option C enables the radio pair, which stays exclusive; option D off
    // disables the count; radio 8 is stored as 2.
    host->User().QueueScript({UserAction::Hit(7), UserAction::Hit(8), UserAction::Hit(10),
                              UserAction::Choose(5, 2), UserAction::OK()});
    LibraryCallBlock block{};
    Call(kQualityDialog, block);
    EXPECT_EQ(block.slots[0].value[0], 1);
    Dialog& dialog = *host->User().Find(host->User().Runs().back().dialog);
    EXPECT_TRUE(dialog.Find(8)->enabled);
    EXPECT_TRUE(dialog.Find(8)->checked);
    EXPECT_FALSE(dialog.Find(9)->checked);
    EXPECT_FALSE(dialog.Find(12)->enabled);
    EXPECT_TRUE(dialog.Find(6)->enabled) << "option A is on";
    EXPECT_EQ(Quality(), (std::vector<int>{1, 0, 1, 0, 0, 1, 3, 2, 31}));
}

} // namespace

// Typed access to a library call block: values by position in little-endian
// bytes at any offset, strings copied as length + 1 bytes, results in slot 10.
#include "CallBlockAccess.h"
#include "LibraryFunctionTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the range out so that a failed comparison prints the bytes. It does not check bounds, so
// from + count must stay within the value array.
std::vector<uint8_t> Bytes(const CallSlot& slot, size_t from, size_t count) {
    return {slot.value + from, slot.value + from + count};
}

// The odd offsets 3, 5 and 9 rule out access that depends on alignment. Checking the raw bytes as
// well as the value read back catches a writer and reader that agree on the wrong byte order.
TEST(CallBlockAccessTest, NumbersAreLittleEndianAtAnyOffset) {
    CallSlot slot{};
    SetSlotLong(slot, -2, 3);
    EXPECT_EQ(Bytes(slot, 3, 4), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SlotLong(slot, 3), -2);
    SetSlotWord(slot, 0x12345678u, 5);
    EXPECT_EQ(Bytes(slot, 5, 4), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
    SetSlotShort(slot, 0x0102, 9);
    EXPECT_EQ(Bytes(slot, 9, 2), (std::vector<uint8_t>{0x02, 0x01}));
    EXPECT_EQ(SlotShort(slot, 9), 0x0102);

    const double real = -1234.5;
    std::memcpy(slot.value, &real, sizeof real);
    EXPECT_EQ(SlotReal(slot), real);
    SetSlotReal(slot, 0.25);
    // 0.25 is 0x3FD0000000000000 as a double, so only the last two bytes are set, low byte first.
    EXPECT_EQ(Bytes(slot, 0, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xD0, 0x3F}));
    // A 16-bit read of a 32-bit value sees its low half.
    SetSlotLong(slot, 70000);
    // 70000 is 65536 + 4464, so the low half reads as 4464.
    EXPECT_EQ(SlotShort(slot), static_cast<int16_t>(70000 & 0xFFFF));

    // The kind is a signed field of its own, apart from the value bytes.
    SetSlotKind(slot, -3);
    EXPECT_EQ(slot.kind, -3);
    EXPECT_EQ(SlotKind(slot), -3);
}

// There are 256 value bytes, so a 4-byte access fits up to offset 252 and a 2-byte one up to 254.
// An access that fits only in part is refused as a whole.
TEST(CallBlockAccessTest, AccessPastTheValueBytesReadsZeroAndWritesNothing) {
    CallSlot slot{};
    std::memset(slot.value, 0xAB, sizeof slot.value);
    const CallSlot before = slot;
    SetSlotLong(slot, 7, 253);
    SetSlotShort(slot, 7, 255);
    // Adding 4 to this offset wraps round to 2, so a check on offset + size alone would let it
    // through.
    SetSlotWord(slot, 7, size_t(-2));
    EXPECT_EQ(std::memcmp(&slot, &before, sizeof slot), 0);
    EXPECT_EQ(SlotLong(slot, 253), 0);
    EXPECT_EQ(SlotShort(slot, 256), 0);
    // The last offset that fits, which shows that the limit is not one too strict.
    EXPECT_EQ(SlotWord(slot, 252), 0xABABABABu);
}

TEST(CallBlockAccessTest, BooleansAndAddresses) {
    CallSlot slot{};
    // Any nonzero byte reads as true, while writing true stores exactly 1.
    slot.value[0] = 7;
    EXPECT_TRUE(SlotBoolean(slot));
    SetSlotBoolean(slot, false);
    EXPECT_FALSE(SlotBoolean(slot));
    SetSlotBoolean(slot, true);
    EXPECT_EQ(slot.value[0], 1);
    // The address lies in bytes 4 to 7, so the 1 left in byte 0 by the boolean does not disturb
    // it.
    SetSlotWord(slot, 0x00C0FFEEu, 4);
    EXPECT_EQ(SlotAddress(slot), 0x00C0FFEEu);
}

TEST(CallBlockAccessTest, StringsCopyTheirLengthAndCharactersOnly) {
    CallSlot slot{};
    // The filler makes any byte copied from beyond the string visible, since the result must be 0
    // there.
    std::memset(slot.value, 'x', sizeof slot.value);
    slot.value[0] = 3;
    std::memcpy(slot.value + 1, "abc", 3);
    const SlotString read = SlotPString(slot);
    EXPECT_EQ(read[0], 3);
    EXPECT_EQ(std::memcmp(read.data() + 1, "abc", 3), 0);
    EXPECT_EQ(read[4], 0) << "bytes past the string are not copied";

    // 255 characters fill value bytes 0 to 255 exactly.
    const std::string full(255, 'q');
    SetSlotText(slot, full.data(), full.size());
    EXPECT_EQ(slot.value[0], 255);
    EXPECT_EQ(slot.value[255], 'q');
    EXPECT_EQ(SlotPString(slot)[255], 'q');

    // Longer texts are cut at 255; writing keeps the bytes after the text.
    const std::string longer(300, 'r');
    // The length is a single byte: 300 stored without the cut would wrap to 44.
    SetSlotText(slot, longer.data(), longer.size());
    EXPECT_EQ(slot.value[0], 255);
    std::memset(slot.value, 'z', sizeof slot.value);
    const unsigned char two[] = {2, 'h', 'i'};
    SetSlotPString(slot, two);
    // The z at index 3 is the old filler, so only the length and its two characters were written.
    EXPECT_EQ(Bytes(slot, 0, 4), (std::vector<uint8_t>{2, 'h', 'i', 'z'}));
    SetSlotPString(slot, nullptr);
    // A null string is written as an empty one.
    EXPECT_EQ(slot.value[0], 0);
}

TEST(CallBlockAccessTest, ResultsGoToSlotTenWithTheirKind) {
    // All kinds start at 0, so the loop at the end can tell whether a setter touched an argument
    // slot.
    LibraryCallBlock block{};
    SetResultShort(block, -5);
    EXPECT_EQ(block.slots[10].kind, kSlotShort);
    EXPECT_EQ(SlotShort(block.slots[10]), -5);
    // 1 << 20 does not fit in 16 bits, so it can only be passed as a long.
    SetResultLong(block, 1 << 20);
    EXPECT_EQ(block.slots[10].kind, kSlotLong);
    SetResultBoolean(block, true);
    EXPECT_EQ(block.slots[10].kind, kSlotBoolean);
    EXPECT_EQ(block.slots[10].value[0], 1);
    SetResultHandle(block, 0x1000u);
    EXPECT_EQ(block.slots[10].kind, kSlotHandle);
    EXPECT_EQ(SlotWord(block.slots[10]), 0x1000u);
    const unsigned char text[] = {1, 'a'};
    SetResultPString(block, text);
    EXPECT_EQ(block.slots[10].kind, kSlotString);
    EXPECT_EQ(SlotPString(block.slots[10])[1], 'a');
    // Argument slots are untouched.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(block.slots[i].kind, 0);
}

// Leaves a trace in both arguments, so the test can tell whether the function was reached.
void Mark(LibraryCallBlock& block, int& calls) {
    SetResultShort(block, 1);
    ++calls;
}

TEST(CallBlockAccessTest, TableDispatchCallsOnlyIndexesInsideTheTableWithABlock) {
    const std::array<void (*)(LibraryCallBlock&, int&), 2> table{&Mark, &Mark};
    LibraryCallBlock block{};
    int calls = 0;
    // A table of two takes indexes 0 and 1, so 2 is the first one past the end and -1 checks the
    // signed side.
    for (const int32_t index : {-1, 2, 1000})
        EXPECT_EQ(CallLibraryFunction(table, index, &block, calls), 0);
    EXPECT_EQ(CallLibraryFunction(table, 1, nullptr, calls), 0);
    EXPECT_EQ(calls, 0);
    // The return value is 0 for a real call as well, so only the counter tells a call from a
    // refusal.
    EXPECT_EQ(CallLibraryFunction(table, 1, &block, calls), 0);
    EXPECT_EQ(calls, 1);
}

} // namespace

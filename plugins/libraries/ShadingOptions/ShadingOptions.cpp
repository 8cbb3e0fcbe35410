// ShadingOptions: a stateless library whose values travel in the argument
// slots; slot 10 is never written, and -1 and -2 are ignored.
#include "RenderDialogs.h"
#include "RenderRecords.h"

#include "CallBlockAccess.h"
#include "LibraryFunctionTable.h"
#include "PluginEntry.h"

#include <array>

namespace {

using namespace ShadingOptions;

// A slot's byte value (byte 0).
uint8_t SlotByte(const CallSlot& slot) {
    return slot.value[0];
}

// Writes byte 0 only; the slot's other bytes keep what they held.
void SetSlotByte(CallSlot& slot, std::byte value) {
    slot.value[0] = std::to_integer<uint8_t>(value);
}

// Slot 0 becomes 1 after OK and 0 otherwise; the values themselves stay in the record, where
// GetQuality reads them.
void RunQuality(LibraryCallBlock& block) {
    SetSlotByte(block.slots[0], std::byte{RunQualityDialog()});
}

void RunGeneral(LibraryCallBlock& block) {
    SetSlotByte(block.slots[0], std::byte{RunGeneralDialog()});
}

// Slots 0 to 5 take options A to F, then come mode, radio and count. Without a record the slots
// keep the caller's values. Reading can change the drawing, since FindRecord makes a missing
// record.
void GetQuality(LibraryCallBlock& block) {
    const std::byte* record = NodeBytes(FindRecord(kQualityTag));
    if (record == nullptr)
        return;
    for (int i = 0; i < kQualityOptions; ++i)
        SetSlotByte(block.slots[i], record[kQualityOptionA + i]);
    SetSlotShort(block.slots[6], LoadBigEndian16(record + kQualityMode));
    SetSlotShort(block.slots[7], LoadBigEndian16(record + kQualityRadio));
    SetSlotShort(block.slots[8], LoadBigEndian16(record + kQualityCount));
}

void GetGeneral(LibraryCallBlock& block) {
    const std::byte* record = NodeBytes(FindRecord(kGeneralTag));
    if (record == nullptr)
        return;
    // The slots run option A, mode, option B, which differs from the record, where both options
    // precede the mode. SetGeneral expects the same order.
    SetSlotByte(block.slots[0], record[kGeneralOptionA]);
    SetSlotShort(block.slots[1], LoadBigEndian16(record + kGeneralMode));
    SetSlotByte(block.slots[2], record[kGeneralOptionB]);
}

template <uint32_t Tag> void NewNode(LibraryCallBlock& block) {
    // The node is not attached to the drawing; its handle goes back in slot 0 as 32 bits. One
    // instance per tag lets the table hold plain function pointers.
    SetSlotWord(block.slots[0], static_cast<uint32_t>(NewRecord(Tag)));
}

void GetLighting(LibraryCallBlock& block) {
    const std::byte* record = NodeBytes(FindRecord(kLightingTag));
    if (record == nullptr)
        return;
    // The real fills slot 0, the two 16-bit fields slots 1 and 2, and the flag byte slot 3.
    SetSlotReal(block.slots[0], LoadBigEndianDouble(record + kLightingReal));
    SetSlotShort(block.slots[1], LoadBigEndian16(record + kLightingFirst));
    SetSlotShort(block.slots[2], LoadBigEndian16(record + kLightingSecond));
    SetSlotByte(block.slots[3], record[kLightingFlag]);
}

void SetGeneral(LibraryCallBlock& block) {
    std::byte* record = NodeBytes(FindRecord(kGeneralTag));
    if (record == nullptr)
        return;
    // Values are stored as given, and unlike OK in the dialog this requests no redraw. A mode
    // outside 1 to 4 stays in the record, and the dialog then shows the first choice.
    record[kGeneralOptionA] = std::byte{SlotByte(block.slots[0])};
    StoreBigEndian16(record + kGeneralMode, SlotShort(block.slots[1]));
    record[kGeneralOptionB] = std::byte{SlotByte(block.slots[2])};
}

void SetQuality(LibraryCallBlock& block) {
    std::byte* record = NodeBytes(FindRecord(kQualityTag));
    if (record == nullptr)
        return;
    // Takes the slots in the order in which GetQuality fills them, so a script can read, change
    // one slot and write back.
    for (int i = 0; i < kQualityOptions; ++i)
        record[kQualityOptionA + i] = std::byte{SlotByte(block.slots[i])};
    StoreBigEndian16(record + kQualityMode, SlotShort(block.slots[6]));
    StoreBigEndian16(record + kQualityRadio, SlotShort(block.slots[7]));
    StoreBigEndian16(record + kQualityCount, SlotShort(block.slots[8]));
}

// The position is the function number that scripts use, from 0 for RunQuality to 9 for SetQuality,
// so new entries belong at the end.
constexpr std::array<void (*)(LibraryCallBlock&), 10> kFunctions = {
    &RunQuality,
    &RunGeneral,
    &GetQuality,
    &GetGeneral,
    &NewNode<kGeneralTag>,
    &NewNode<kQualityTag>,
    &NewNode<kLightingTag>,
    &GetLighting,
    &SetGeneral,
    &SetQuality,
};

} // namespace

// The user data slot is ignored, as all lasting values live in the drawing's records.
int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot) {
    return CallLibraryFunction(kFunctions, function, callBlock);
}

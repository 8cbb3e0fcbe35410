/*
 * Reads and writes typed values in the slots of a library call block. Numbers pass through Load
 * and Store, which check the offset and handle single bytes in little-endian order, so neither
 * alignment nor the machine's byte order matters. Strings keep their length in byte 0 and their
 * text after it. The SetResult functions set kind and value of the result slot together; the plain
 * value setters leave the kind as it was.
 */
#include "CallBlockAccess.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kValueBytes = sizeof(CallSlot::value);

template <size_t N> bool Fits(size_t offset) {
    // Comparing N with the space left, after the offset itself is checked, avoids a sum that could
    // wrap round for a huge offset.
    return offset <= kValueBytes && N <= kValueBytes - offset;
}

template <size_t N> uint64_t LoadLittleEndian(const uint8_t* bytes) {
    uint64_t value = 0;
    // The lowest byte comes first: bytes 0x34, 0x12 give 0x1234.
    for (size_t i = 0; i < N; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

template <size_t N> void StoreLittleEndian(uint8_t* bytes, uint64_t value) {
    for (size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <size_t N> uint64_t Load(const CallSlot& slot, size_t offset) {
    // A value that would reach past the slot's value bytes reads as 0.
    return Fits<N>(offset) ? LoadLittleEndian<N>(slot.value + offset) : 0;
}

template <size_t N> void Store(CallSlot& slot, size_t offset, uint64_t value) {
    // A value that does not fit whole is dropped without a sign to the caller; no part of it is
    // written.
    if (Fits<N>(offset))
        StoreLittleEndian<N>(slot.value + offset, value);
}

// The kind precedes the value bytes; it is reached through the slot's bytes.
uint8_t* KindBytes(CallSlot& slot) {
    return reinterpret_cast<uint8_t*>(&slot) + offsetof(CallSlot, kind);
}

const uint8_t* KindBytes(const CallSlot& slot) {
    return reinterpret_cast<const uint8_t*>(&slot) + offsetof(CallSlot, kind);
}

} // namespace

int16_t SlotShort(const CallSlot& slot, size_t offset) {
    // The cast restores the sign: stored 0xFFFF reads as -1.
    return static_cast<int16_t>(Load<2>(slot, offset));
}

int32_t SlotLong(const CallSlot& slot, size_t offset) {
    return static_cast<int32_t>(Load<4>(slot, offset));
}

uint32_t SlotWord(const CallSlot& slot, size_t offset) {
    return static_cast<uint32_t>(Load<4>(slot, offset));
}

double SlotReal(const CallSlot& slot) {
    const uint64_t bits = Load<8>(slot, 0);
    double value;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool SlotBoolean(const CallSlot& slot) {
    // Any non-zero first byte counts as true, not just the 1 that SetSlotBoolean writes.
    return slot.value[0] != 0;
}

SlotString SlotPString(const CallSlot& slot) {
    SlotString out{};
    // The length byte limits the copy to 256 bytes, itself included; what lies beyond the text
    // stays zero.
    std::memcpy(out.data(), slot.value, size_t(slot.value[0]) + 1);
    return out;
}

std::string SlotText(const CallSlot& slot) {
    // The length is passed explicitly, so zero bytes inside the text are kept.
    return std::string(reinterpret_cast<const char*>(slot.value + 1), slot.value[0]);
}

uint32_t SlotAddress(const CallSlot& slot) {
    // The address occupies bytes 4 to 7 of the value.
    return SlotWord(slot, 4);
}

int16_t SlotKind(const CallSlot& slot) {
    return static_cast<int16_t>(LoadLittleEndian<2>(KindBytes(slot)));
}

void SetSlotKind(CallSlot& slot, int16_t kind) {
    StoreLittleEndian<2>(KindBytes(slot), static_cast<uint16_t>(kind));
}

void SetSlotShort(CallSlot& slot, int16_t value, size_t offset) {
    Store<2>(slot, offset, static_cast<uint16_t>(value));
}

void SetSlotLong(CallSlot& slot, int32_t value, size_t offset) {
    Store<4>(slot, offset, static_cast<uint32_t>(value));
}

void SetSlotWord(CallSlot& slot, uint32_t value, size_t offset) {
    Store<4>(slot, offset, value);
}

void SetSlotReal(CallSlot& slot, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Store<8>(slot, 0, bits);
}

void SetSlotBoolean(CallSlot& slot, bool value) {
    slot.value[0] = value ? 1 : 0;
}

void SetSlotPString(CallSlot& slot, const unsigned char* pstring) {
    if (pstring == nullptr) {
        slot.value[0] = 0;
        return;
    }
    // memmove allows the source to overlap the slot, for instance a string already stored there.
    std::memmove(slot.value, pstring, size_t(pstring[0]) + 1);
}

void SetSlotText(CallSlot& slot, const char* text, size_t length) {
    // One value byte is reserved for the length, and longer text is cut to the rest. Null text is
    // stored as empty, whatever length is given.
    const size_t kept = text == nullptr ? 0 : std::min<size_t>(length, kValueBytes - 1);
    slot.value[0] = static_cast<uint8_t>(kept);
    if (kept > 0)
        std::memmove(slot.value + 1, text, kept);
}

void SetSlotText(CallSlot& slot, std::string_view text) {
    SetSlotText(slot, text.data(), text.size());
}

CallSlot& ResultSlot(LibraryCallBlock& block) {
    return block.slots[LibraryCallBlock::kResultSlot];
}

void SetResultShort(LibraryCallBlock& block, int16_t value) {
    SetSlotKind(ResultSlot(block), kSlotShort);
    SetSlotShort(ResultSlot(block), value);
}

void SetResultLong(LibraryCallBlock& block, int32_t value) {
    SetSlotKind(ResultSlot(block), kSlotLong);
    SetSlotLong(ResultSlot(block), value);
}

void SetResultBoolean(LibraryCallBlock& block, bool value) {
    SetSlotKind(ResultSlot(block), kSlotBoolean);
    SetSlotBoolean(ResultSlot(block), value);
}

void SetResultHandle(LibraryCallBlock& block, uint32_t handle) {
    SetSlotKind(ResultSlot(block), kSlotHandle);
    SetSlotWord(ResultSlot(block), handle);
}

void SetResultPString(LibraryCallBlock& block, const unsigned char* pstring) {
    SetSlotKind(ResultSlot(block), kSlotString);
    SetSlotPString(ResultSlot(block), pstring);
}

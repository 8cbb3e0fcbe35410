// The host-owned record that carries a library function's arguments and
// result: eleven packed 258-byte slots, each a 16-bit kind and 256 value bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct CallSlot {
    int16_t kind;
    uint8_t value[256];
};

struct LibraryCallBlock {
    static constexpr int kArgumentSlots = 10;
    static constexpr int kResultSlot = 10;
    CallSlot slots[11];
};

// Kinds of value that the libraries write into a slot.
enum CallSlotKind : int16_t {
    kSlotShort = 1,    // 16-bit integer
    kSlotLong = 3,     // 32-bit integer
    kSlotVariable = 4, // 32-bit integer that the called side may overwrite
    kSlotBoolean = 16, // one byte, 0 or 1
    kSlotString = 18,  // length-prefixed string
    kSlotHandle = 25,  // 32-bit host handle
};

static_assert(sizeof(CallSlot) == 258);
static_assert(sizeof(LibraryCallBlock) == 2838);
static_assert(offsetof(LibraryCallBlock, slots[LibraryCallBlock::kResultSlot].kind) == 2580);
static_assert(offsetof(LibraryCallBlock, slots[LibraryCallBlock::kResultSlot].value) == 2582);

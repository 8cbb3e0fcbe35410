// Typed access to the values of a library call block. Values are read by
// position, whatever the slot's kind says, and are little-endian; every access
// goes byte by byte, so no value needs to be aligned. An access that would
// reach past a slot's 256 value bytes reads 0 and writes nothing.
#pragma once

#include "LibraryCallBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A slot's length-prefixed string: the length byte and up to 255 characters.
using SlotString = std::array<unsigned char, 256>;

int16_t SlotShort(const CallSlot& slot, size_t offset = 0);
int32_t SlotLong(const CallSlot& slot, size_t offset = 0);
uint32_t SlotWord(const CallSlot& slot, size_t offset = 0);
double SlotReal(const CallSlot& slot);
// Byte 0; any non-zero byte is true.
bool SlotBoolean(const CallSlot& slot);
// The length byte and as many characters as it says (length + 1 bytes); the
// bytes after them are 0.
SlotString SlotPString(const CallSlot& slot);
// The characters of the slot's length-prefixed string.
std::string SlotText(const CallSlot& slot);
// The 32-bit address that a slot carries in value bytes 4 to 7.
uint32_t SlotAddress(const CallSlot& slot);
int16_t SlotKind(const CallSlot& slot);

void SetSlotKind(CallSlot& slot, int16_t kind);
void SetSlotShort(CallSlot& slot, int16_t value, size_t offset = 0);
void SetSlotLong(CallSlot& slot, int32_t value, size_t offset = 0);
void SetSlotWord(CallSlot& slot, uint32_t value, size_t offset = 0);
void SetSlotReal(CallSlot& slot, double value);
void SetSlotBoolean(CallSlot& slot, bool value);
// Writes the length byte and the characters, at most 255 of them; the value
// bytes after them are left as they are.
void SetSlotPString(CallSlot& slot, const unsigned char* pstring);
void SetSlotText(CallSlot& slot, const char* text, size_t length);
void SetSlotText(CallSlot& slot, std::string_view text);

// The function result: slot 10's kind and value.
CallSlot& ResultSlot(LibraryCallBlock& block);
void SetResultShort(LibraryCallBlock& block, int16_t value);
void SetResultLong(LibraryCallBlock& block, int32_t value);
void SetResultBoolean(LibraryCallBlock& block, bool value);
void SetResultHandle(LibraryCallBlock& block, uint32_t handle);
void SetResultPString(LibraryCallBlock& block, const unsigned char* pstring);

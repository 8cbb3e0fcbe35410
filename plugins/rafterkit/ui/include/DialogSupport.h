// What the framer's dialogs share: their texts from the plug-in's string
// lists, and reading and writing items of a host dialog.
#pragma once

#include "DialogItems.h"
#include "PString.h"

#include <array>
#include <cstdint>
#include <string>

namespace UI {

// A length-prefixed text: a length byte and up to 255 characters.
using PText = std::array<unsigned char, kPStringBufferSize>;

PText MakeText(const char* text);
// Item of one of the plug-in's string lists; the default when the host has
// no text for it.
PText ListText(int16_t list, int16_t item, const char* fallback);

// String lists of the framer's dialogs.
inline constexpr int16_t kMainDialogTexts = 12001;
inline constexpr int16_t kAttributesTexts = 12005;

// Pop-ups: inserting and selecting entries (reading items: DialogItems.h).
void InsertChoice(int32_t dialog, int32_t item, const PText& text, int32_t index);
void InsertChoice(int32_t dialog, int32_t item, const std::string& text, int32_t index);
void SelectChoice(int32_t dialog, int32_t item, int32_t index);

// A size or thickness list whose selected names one of its entries.
template <class List> bool HasChosenEntry(const List& list) {
    return list.selected >= 0 && static_cast<uint32_t>(list.selected) < list.count;
}

} // namespace UI

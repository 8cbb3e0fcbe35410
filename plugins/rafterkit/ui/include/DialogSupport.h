// What the framer's dialogs share: their texts from the plug-in's string
// lists, and reading and writing items of a host dialog.
#pragma once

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

// Kinds of real edit items.
inline constexpr int32_t kRealNumber = 1;
inline constexpr int32_t kRealAngle = 2;
inline constexpr int32_t kRealLength = 3;

// The value of an edit item; current when its text is no valid value.
double ItemReal(int32_t dialog, int32_t item, int32_t kind, double current);
int32_t ItemInteger(int32_t dialog, int32_t item, int32_t current);
bool ItemBoolean(int32_t dialog, int32_t item);
void SetItemBoolean(int32_t dialog, int32_t item, bool on);
void Enable(int32_t dialog, int32_t item, bool on);

// Pop-ups: the chosen entry (-1 for none), inserting and selecting entries.
int16_t SelectedChoice(int32_t dialog, int32_t item);
void InsertChoice(int32_t dialog, int32_t item, const PText& text, int32_t index);
void InsertChoice(int32_t dialog, int32_t item, const std::string& text, int32_t index);
void SelectChoice(int32_t dialog, int32_t item, int32_t index);

// A size or thickness list whose selected names one of its entries.
template <class List> bool HasChosenEntry(const List& list) {
    return list.selected >= 0 && static_cast<uint32_t>(list.selected) < list.count;
}

} // namespace UI

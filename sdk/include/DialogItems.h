// Reading and setting the items of a host dialog: edit items' values, check
// boxes, enabling, the chosen entry of a pop-up.
#pragma once

#include <cstdint>

// Kinds of real edit items: a plain number, an angle in degrees, a length in
// the document's unit.
inline constexpr int32_t kRealNumber = 1;
inline constexpr int32_t kRealAngle = 2;
inline constexpr int32_t kRealLength = 3;

// The value of an edit item; current when its text is no valid value.
double ItemReal(intptr_t dialog, int32_t item, int32_t kind, double current);
int32_t ItemInteger(intptr_t dialog, int32_t item, int32_t current);

bool ItemBoolean(intptr_t dialog, int32_t item);
void SetItemBoolean(intptr_t dialog, int32_t item, bool on);
void EnableItem(intptr_t dialog, int32_t item, bool on);
// The chosen entry of a pop-up, 0-based; -1 for none.
int16_t SelectedChoice(intptr_t dialog, int32_t item);

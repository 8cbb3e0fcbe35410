// The tapered extrude object's reshape mode: the tool events the host sends
// while its reshape tool works on a selected object (start, end, drag start,
// move and end, the edit-field messages, field activation). Handles on the
// object's box drag its height (centre handles) or its taper angle (edge
// handles); a typed value wins over the cursor.
#pragma once

#include "TaperToolData.h"

#include "PluginEntry.h"

#include <cstdint>

// Events 10 to 14 and 18 to 20; every other event does nothing. Always 0.
int32_t HandleTaperToolEvent(int32_t event, intptr_t message, UserDataSlot userData);

// Reads the parameters, computes the box and adds its handles: the two top
// ones, and the two base ones too when the taper angle is 0.
void SetupTaperHandles(intptr_t object, TaperToolData& data);
void RemoveTaperHandles(TaperToolData& data);
void DeleteTaperFields(TaperToolData& data);
// Event 18: the message addresses a record whose first 32-bit word is the
// message kind (1 label, 3 show the value, 4 text entered, 5 clear) and whose
// second word addresses the entry (4: a 16-bit part and a length-prefixed
// text) or holds the part in its 16 low bits (5).
void HandleTaperFieldMessage(intptr_t message, TaperToolData& data);

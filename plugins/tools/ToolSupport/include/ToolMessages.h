// The message line and the data bar as the tools set them up.
#pragma once

#include "HostCallback.h"

#include <cstdint>

// Shows item `item` of the host string list `list` in the message line.
void ShowToolMessage(HostCallbackProc cb, int32_t list, int32_t item);

// Clears the data bar and defines its six fields: fields 1 to 4 of the host
// computed kinds 3 to 6 labelled with items 3 to 6 of the label list, field 5
// of kind 1 (item 1) and field 6 of kind 2 (item 2).
void SetUpToolDataBar(HostCallbackProc cb, int32_t labels = 11003);

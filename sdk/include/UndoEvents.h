// Undo events that commands open under a name from their string resources.
#pragma once

#include <cstdint>

// Opens an undo event of the kind, named with item `item` of host string
// list `list`.
void BeginNamedUndoEvent(int32_t kind, int32_t list, int32_t item);

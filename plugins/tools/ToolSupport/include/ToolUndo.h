// The undo event of a tool's change: opened at a fresh cancel point and named
// with item 1 of string list 11115, as every tool names its changes.
#pragma once

#include <cstdint>

void BeginToolUndoEvent(int32_t kind);

// Keeps the event when it changed the drawing, else cancels it.
void EndToolUndoEvent();

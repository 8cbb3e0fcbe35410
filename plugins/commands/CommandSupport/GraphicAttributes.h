// Copying an object's graphic attributes onto another object.
#pragma once

#include "HostCallback.h"

#include <cstdint>

// Copies pen, fill, line weight, colours, the end markers of a line or arc,
// and the class from source to target, then sets on the target each
// by-class flag the source has (flags the source lacks stay as they are on
// the target). Nothing happens when either object is null.
void CopyGraphicAttributes(HostCallbackProc callback, intptr_t source, intptr_t target);

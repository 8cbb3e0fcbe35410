// Helix objects serve other objects as paths: one is recognised by the name
// of its parameter format, the helix kind's name, which is item 3 of host
// string list 8008.
#pragma once

#include "HostCallback.h"

#include <cstdint>

// True for a plug-in object (type 86) of the helix kind. An object without
// parameter record has an empty kind name.
bool IsHelixPathObject(HostCallbackProc callback, intptr_t object);

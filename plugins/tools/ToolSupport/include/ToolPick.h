// The object under the cursor, as the host's pick gives it to the tools.
#pragma once

#include "HostCallback.h"

#include <cstdint>

// 0 when no object lies under the cursor.
intptr_t ObjectUnderCursor(HostCallbackProc cb);

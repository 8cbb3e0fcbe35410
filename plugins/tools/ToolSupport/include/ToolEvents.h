// The events of a tool's `main`, as the host numbers them; the host hands a
// script tool's events to the script library with the same numbers.
#pragma once

#include <cstdint>

enum ToolEventCode : int32_t {
    kToolCreate = 1,
    kToolDispose = 2,
    kToolActivate = 3,
    kToolDeactivate = 4,
    kToolCursorQuery = 5,
    kToolModeChange = 7,
    kToolClick = 100,
    kToolMove = 101,
    kToolQuery = 102,
    kToolDrawFeedback = 103,
    kToolComplete = 104,
    kToolStatusQuery = 105,
    kToolCancel = 106,
};

// The answer to the cursor query that shows the tools' ordinary cursor.
inline constexpr int32_t kOrdinaryToolCursor = 103;

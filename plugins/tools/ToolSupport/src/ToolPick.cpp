/*
 * Asks the host for the object under the cursor; the result starts at 0, and the kind and value
 * are dropped.
 */
#include "ToolPick.h"

#include "HostAddress.h"
#include "HostRoutines.h"

intptr_t ObjectUnderCursor(HostCallbackProc cb) {
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    HostPickObjectAtCursor(cb, HostAddress(object), HostAddress(kind), HostAddress(value));
    return object;
}

/*
 * Opens an undo event with the host, then names it with an indexed string fetched into a zeroed
 * local buffer.
 */
#include "UndoEvents.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"

void BeginNamedUndoEvent(int32_t kind, int32_t list, int32_t item) {
    HostBeginUndoEvent(gHostCallback, kind);
    unsigned char name[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, list, item, HostAddress(name), 1);
    HostSetUndoEventName(gHostCallback, HostAddress(name));
}

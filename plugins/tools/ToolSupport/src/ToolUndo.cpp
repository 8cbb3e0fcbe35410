/*
 * Brackets a tool's changes in one named undo event; an event that changed nothing is cancelled
 * rather than ended.
 */
#include "ToolUndo.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"

namespace {

constexpr int32_t kUndoNames = 11115;

} // namespace

void BeginToolUndoEvent(int32_t kind) {
    HostSetUndoCancelPoint(gHostCallback);
    HostBeginUndoEvent(gHostCallback, kind);
    unsigned char name[256] = {};
    // Item 1 names the event whatever its kind.
    HostGetIndexedString(gHostCallback, kUndoNames, 1, HostAddress(name), 1);
    HostSetUndoEventName(gHostCallback, HostAddress(name));
}

void EndToolUndoEvent() {
    if (HostUndoEventHasChanges(gHostCallback))
        HostEndUndoEvent(gHostCallback);
    else
        HostCancelUndoEvent(gHostCallback);
}

// A menu command that reports every call and, when run (action 3), walks the
// objects, layers and wall items, locks and unlocks a handle, and asks for a
// line's name in a dialog of its own resource file. OK stays disabled while
// the name is empty. After OK it draws the line in an undo event named from
// its own string list and leaves the event open for the host to end.
#include "Probe.h"

#include "HostRoutines.h"
#include "PluginEntry.h"
#include "Vector2D.h"

#include <cstring>

namespace {

constexpr intptr_t kTestHandle = 1234;
constexpr int32_t kDialogResource = 128;
constexpr int32_t kNameItem = 4;
constexpr int32_t kLongItem = 5;

void Visit(intptr_t item, HostCallbackProc callback, intptr_t environment) {
    HostCallByCode(callback, kProbeVisited, item, environment);
}

bool VisitWallItem(intptr_t, intptr_t, double, intptr_t, intptr_t, HostCallbackProc, intptr_t) {
    return false;
}

struct LineRequest {
    unsigned char name[256] = {};
    uint8_t longLine = 0;
};

void HandleDialogEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& request = *reinterpret_cast<LineRequest*>(userData);
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    if (item == 1) {
        HostGetItemBoolean(gHostCallback, dialog, kLongItem,
                           reinterpret_cast<intptr_t>(&request.longLine));
        return;
    }
    if (item != -2605 && item != kNameItem)
        return;
    unsigned char text[256] = {};
    HostGetItemText(gHostCallback, dialog, kNameItem, reinterpret_cast<intptr_t>(text));
    std::memcpy(request.name, text, sizeof text);
    HostEnableItem(gHostCallback, dialog, 1, text[0] != 0);
}

void DrawNamedLine() {
    const intptr_t dialog = HostCreateDialogFromResource(gHostCallback, kDialogResource);
    if (dialog == 0 || !HostVerifyDialog(gHostCallback, dialog))
        return;
    LineRequest request;
    const HostDialogEventProc handler = &HandleDialogEvent;
    if (HostRunDialog(gHostCallback, dialog, reinterpret_cast<intptr_t>(handler),
                      reinterpret_cast<intptr_t>(&request)) != 1)
        return;
    unsigned char undoName[256] = {};
    HostGetIndexedString(gHostCallback, 11115, 1, reinterpret_cast<intptr_t>(undoName), 1);
    HostBeginUndoEvent(gHostCallback, 21);
    HostSetUndoEventName(gHostCallback, reinterpret_cast<intptr_t>(undoName));
    Vector2D start(0, 0), end(request.longLine ? 5000 : 1000, 0);
    const intptr_t line = HostCreateLine(gHostCallback, reinterpret_cast<intptr_t>(&start),
                                         reinterpret_cast<intptr_t>(&end));
    if (line == 0)
        return;
    HostSetObjectName(gHostCallback, line, reinterpret_cast<intptr_t>(request.name));
    HostRecordUndoCreate(gHostCallback, line);
    HostSetMessageText(gHostCallback, reinterpret_cast<intptr_t>(request.name));
}

void Run() {
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&Visit), 34);
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&Visit), 122);
    const HostWallItemProc visitWallItem = &VisitWallItem;
    HostForEachWallItem(gHostCallback, 68, reinterpret_cast<intptr_t>(visitWallItem), 191);
    HostLockHandle(gHostCallback, kTestHandle);
    HostUnlockHandle(gHostCallback, kTestHandle);
    DrawNamedLine();
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    ProbeEntered(action);
    if (action == 3)
        Run();
    ProbeLeaving(action);
    return HandlerResult(action);
}

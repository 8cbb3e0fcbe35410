// A menu command that reports every call and, when run (action 3), walks the
// objects, layers and wall items and locks and unlocks a handle.
#include "Probe.h"

#include "HostRoutines.h"
#include "PluginEntry.h"

namespace {

constexpr intptr_t kTestHandle = 1234;

void Visit(intptr_t item, HostCallbackProc callback, intptr_t environment) {
    HostCallByCode(callback, kProbeVisited, item, environment);
}

bool VisitWallItem() {
    return false;
}

void Run() {
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&Visit), 34);
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&Visit), 122);
    HostForEachWallItem(gHostCallback, 68, reinterpret_cast<intptr_t>(&VisitWallItem), 191);
    HostLockHandle(gHostCallback, kTestHandle);
    HostUnlockHandle(gHostCallback, kTestHandle);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    ProbeEntered(action);
    if (action == 3)
        Run();
    ProbeLeaving(action);
    return HandlerResult(action);
}

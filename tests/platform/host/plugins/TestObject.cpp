// A parametric object that reports every call.
#include "Probe.h"

#include "PluginEntry.h"

int32_t HandleObjectEvent(int32_t action, intptr_t, intptr_t, UserDataSlot) {
    ProbeEntered(action);
    ProbeLeaving(action);
    return HandlerResult(action);
}

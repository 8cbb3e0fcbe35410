/*
 * Both reports travel through the very gHostCallback they tell about: entry sends a function that
 * reads it later, leaving sends its value at that moment.
 */
#include "Probe.h"

#include "HostRoutines.h"

namespace {

HostCallbackProc ReportHostCallback() {
    return gHostCallback;
}

} // namespace

void ProbeEntered(int32_t action) {
    HostCallByCode(gHostCallback, kProbeEntered, action,
                   reinterpret_cast<intptr_t>(&ReportHostCallback));
}

void ProbeLeaving(int32_t action) {
    HostCallByCode(gHostCallback, kProbeLeaving, action, reinterpret_cast<intptr_t>(gHostCallback));
}

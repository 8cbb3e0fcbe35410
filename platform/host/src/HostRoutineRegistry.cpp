/*
 * Keeps routines by selector, each with a call count and an optional planned failure. An invalid
 * selector is ignored, or answered with null or 0.
 */
#include "simhost/HostRoutineRegistry.h"

namespace simhost {

void HostRoutineRegistry::Remove(int32_t selector) {
    if (Valid(selector))
        entries_[selector].routine = nullptr;
}

HostRoutine HostRoutineRegistry::Lookup(int32_t selector) {
    if (!Valid(selector))
        return nullptr;
    Entry& entry = entries_[selector];
    ++entry.calls;
    // A countdown of 2 lets one lookup through and fails the next, which still counts as a call.
    if (entry.failCountdown > 0 && --entry.failCountdown == 0)
        return nullptr;
    return entry.routine;
}

int HostRoutineRegistry::CallCount(int32_t selector) const {
    return Valid(selector) ? entries_[selector].calls : 0;
}

void HostRoutineRegistry::FailCall(int32_t selector, int n) {
    if (Valid(selector))
        entries_[selector].failCountdown = n;
}

} // namespace simhost

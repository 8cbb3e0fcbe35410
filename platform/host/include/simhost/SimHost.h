// The simulated host's core: its routine registry, its memory and the
// callback pointer that it passes to every plug-in call. The host constructed
// last is the current one until it is destroyed (hosts nest, so they are
// destroyed in reverse order); the lookup routine answers from the current
// host, so host routines reach their state through Current().
#pragma once

#include "simhost/HostMemory.h"
#include "simhost/HostRoutineRegistry.h"

#include "HostCallback.h"

namespace simhost {

class SimHost {
public:
    SimHost();
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // The current host; null when there is none.
    static SimHost* Current();
    // The lookup routine behind every callback pointer of the host.
    static HostRoutine Lookup(int32_t selector);

    HostRoutineRegistry& Routines() { return routines_; }
    HostMemory& Memory() { return memory_; }
    // The address of the host-owned word that holds the lookup routine.
    HostCallbackProc Callback() { return &lookupWord_; }

private:
    HostRoutineRegistry routines_;
    HostMemory memory_;
    HostLookupProc lookupWord_ = &Lookup;
    SimHost* previous_;
};

} // namespace simhost

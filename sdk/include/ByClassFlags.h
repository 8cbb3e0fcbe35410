// The six graphic attributes that an object can take from its class, in the
// host's order, each with the host routines that test and set its flag.
#pragma once

#include "HostCallback.h"
#include "HostRoutines.h"

#include <cstdint>

struct ByClassFlagRoutines {
    bool (*isSet)(HostCallbackProc, intptr_t object);
    void (*set)(HostCallbackProc, intptr_t object);
};

inline constexpr ByClassFlagRoutines kByClassFlags[] = {
    {HostIsAttrByClass1, HostSetAttrByClass1}, {HostIsFillByClass1, HostSetFillByClass1},
    {HostIsFillByClass2, HostSetFillByClass2}, {HostIsLineWeightByClass, HostSetLineWeightByClass},
    {HostIsPenByClass1, HostSetPenByClass1},   {HostIsPenByClass2, HostSetPenByClass2},
};

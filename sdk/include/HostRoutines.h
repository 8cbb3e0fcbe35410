// Every host routine of the SDK: one stub per selector, named Host + verb +
// object, each taking the callback pointer (always gHostCallback) first. The
// rows of HostRoutines.def give selector, name, result kind with its neutral
// result, call form and argument forms.
#pragma once

#include "HostStub.h"

namespace HostInterface {

// The stub of a selector, for code that needs a routine's type by number.
template <int32_t Selector> struct StubOf;

#define SX_HOST_ROUTINE(selector, name, result, form, ...)                                         \
    using name##Stub = Stub<selector, result, form __VA_OPT__(, ) __VA_ARGS__>;                    \
    template <> struct StubOf<selector> { using Type = name##Stub; };
#include "HostRoutines.def"
#undef SX_HOST_ROUTINE

} // namespace HostInterface

#define SX_HOST_ROUTINE(selector, name, ...)                                                       \
    inline constexpr auto name = &HostInterface::name##Stub::Call;
#include "HostRoutines.def"
#undef SX_HOST_ROUTINE

// HostSetHandleLocked with its flag fixed.
inline void HostLockHandle(HostCallbackProc callback, intptr_t handle) {
    HostSetHandleLocked(callback, handle, 1);
}

inline void HostUnlockHandle(HostCallbackProc callback, intptr_t handle) {
    HostSetHandleLocked(callback, handle, 0);
}

// A length in document units converted into inches; the length itself when
// the host has no routine.
inline double HostWorldToInches(HostCallbackProc callback, double length) {
    return HostInterface::CallWithRealInOut<HostWorldToInchesByAddress>(callback, length);
}

// The stub that stands for every host routine: it asks the host's lookup
// routine for the routine of its selector and calls it with the plug-in's
// arguments, or answers the routine's neutral result when the host has none.
// HostRoutines.def instantiates it once per selector.
#pragma once

#include "HostCallback.h"

#include <cstdint>
#include <type_traits>

namespace HostInterface {

// Argument forms. Param is what the stub receives, Pass what the host routine
// receives.
struct W { // one word: a handle, an integer or the address of a plug-in buffer
    using Param = intptr_t;
    using Pass = intptr_t;
    static Pass Forward(Param& value) { return value; }
};

struct D { // a 64-bit real passed on by value
    using Param = double;
    using Pass = double;
    static Pass Forward(Param& value) { return value; }
};

struct DRef { // a 64-bit real received by value and passed on by its address
    using Param = double;
    using Pass = double*;
    static Pass Forward(Param& value) { return &value; }
};

// Result kinds with the neutral result that stands in when the host has no
// routine for the selector.
struct None {
    using Type = void;
};

template <bool Neutral> struct Bool {
    using Type = bool;
    static constexpr Type kNeutral = Neutral;
};

template <int16_t Neutral> struct Short {
    using Type = int16_t;
    static constexpr Type kNeutral = Neutral;
};

template <intptr_t Neutral> struct Word {
    using Type = intptr_t;
    static constexpr Type kNeutral = Neutral;
};

struct Real {
    using Type = double;
    static constexpr Type kNeutral = 0.0;
};

// Call forms: an iterator's routine calls a plug-in function back, so it also
// receives the stub's callback pointer, after the plug-in's own arguments.
struct Plain {};
struct Iterator {};

template <int32_t Selector, class Result, class Form, class... Args> struct Stub {
    using Type = typename Result::Type;
    using Routine = std::conditional_t<std::is_same_v<Form, Iterator>,
                                       Type (*)(typename Args::Pass..., HostCallbackProc),
                                       Type (*)(typename Args::Pass...)>;

    // The lookup runs on every call: no routine address is kept between calls.
    static Type Call(HostCallbackProc callback, typename Args::Param... args) {
        const HostRoutine found = (*callback)(Selector);
        if (found == nullptr) {
            if constexpr (std::is_void_v<Type>)
                return;
            else
                return Result::kNeutral;
        }
        const auto routine = reinterpret_cast<Routine>(found);
        SavedHostCallback saved;
        if constexpr (std::is_same_v<Form, Iterator>)
            return routine(Args::Forward(args)..., callback);
        else
            return routine(Args::Forward(args)...);
    }
};

// The second stub form of a routine that takes a real by address and the
// address of its result (selectors 82 and 102): the routine receives the
// address of a copy of the value and the address of the value itself, and the
// value it leaves there is returned, the input unchanged when the host has no
// routine.
template <auto FirstForm> double CallWithRealInOut(HostCallbackProc callback, double value) {
    FirstForm(callback, value, reinterpret_cast<intptr_t>(&value));
    return value;
}

} // namespace HostInterface

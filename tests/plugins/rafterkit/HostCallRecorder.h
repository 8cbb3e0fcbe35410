// Records, in order, the calls a plug-in makes to chosen host routines with
// their argument words, and passes each call on to the host's own routine.
#pragma once

#include "simhost/HostRoutineRegistry.h"
#include "simhost/SimHost.h"

#include <cstdint>
#include <vector>

struct RecordedCall {
    int32_t selector;
    std::vector<intptr_t> words;
};

inline std::vector<RecordedCall>& RecordedCalls() {
    static std::vector<RecordedCall> calls;
    return calls;
}

template <int32_t Selector, class Routine> struct CallRecorder;

template <int32_t Selector, class Result, class... Words>
struct CallRecorder<Selector, Result (*)(Words...)> {
    static inline Result (*hostRoutine)(Words...) = nullptr;
    static Result Call(Words... words) {
        RecordedCalls().push_back({Selector, {static_cast<intptr_t>(words)...}});
        return hostRoutine(words...);
    }
};

// From now on the host's routines of these selectors are recorded.
template <int32_t... Selectors> void RecordHostCalls(simhost::SimHost& host) {
    RecordedCalls().clear();
    (
        [&] {
            using Routine = simhost::HostRoutineOf<Selectors>;
            using Recorder = CallRecorder<Selectors, Routine>;
            Recorder::hostRoutine = reinterpret_cast<Routine>(host.Routines().Lookup(Selectors));
            host.Routines().Set<Selectors>(&Recorder::Call);
        }(),
        ...);
}

// The host routines by selector, as the host's lookup routine answers them: a
// selector without a registered routine answers null. A test can make a chosen
// call of a selector answer null, as if the host lacked the routine.
#pragma once

#include "HostRoutines.h"

#include <array>
#include <cstdint>

namespace simhost {

template <int32_t Selector>
using HostRoutineOf = typename HostInterface::StubOf<Selector>::Type::Routine;

class HostRoutineRegistry {
public:
    static constexpr int32_t kSelectorCount = 987;

    // The routine must have exactly the type that the SDK's stub calls.
    template <int32_t Selector> void Set(HostRoutineOf<Selector> routine) {
        entries_[Selector].routine = reinterpret_cast<HostRoutine>(routine);
    }
    void Remove(int32_t selector);

    // The routine for the selector, or null; every lookup counts as a call.
    HostRoutine Lookup(int32_t selector);
    int CallCount(int32_t selector) const;
    // Makes call number n of the selector from now (1: the next) answer null.
    void FailCall(int32_t selector, int n);

private:
    struct Entry {
        HostRoutine routine = nullptr;
        int calls = 0;
        int failCountdown = 0;
    };

    static bool Valid(int32_t selector) { return selector >= 0 && selector < kSelectorCount; }

    std::array<Entry, kSelectorCount> entries_{};
};

} // namespace simhost

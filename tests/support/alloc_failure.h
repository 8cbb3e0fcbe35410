#pragma once

// Allocation-failure injection: makes the n-th allocation from now fail, as if memory had run
// out, so that every out-of-memory path of a library can be reached. A library under test routes
// its allocations through AllocationFailure::Allow (for the translator, through the allocation
// gate it offers); nothing changes while no failure is armed.

namespace sx::test {

class AllocationFailure {
public:
    // Arms the n-th allocation from now (1 is the next one) to fail; 0 disarms.
    static void FailNth(unsigned n);
    static void Disarm() { FailNth(0); }

    // The gate: counts one allocation and answers whether it may go ahead.
    static bool Allow();

    // Allocations counted since the last FailNth or Disarm.
    static unsigned Count();
    // Whether the armed allocation has been reached (and failed).
    static bool Fired();
};

// Runs `run` with the first, then the second, ... allocation failing, until a run completes
// without reaching the armed allocation. `run` receives n and checks its own outcome. Returns
// the number of failing runs (the allocations the operation makes).
template <class Run> unsigned ForEachAllocationFailure(Run&& run) {
    unsigned n = 1;
    for (;; ++n) {
        AllocationFailure::FailNth(n);
        run(n);
        if (!AllocationFailure::Fired())
            break;
    }
    AllocationFailure::Disarm();
    return n - 1;
}

} // namespace sx::test

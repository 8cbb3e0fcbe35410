#pragma once

// The share of a benchmark's timed work spent in the kernel, as the counter "kernel_pct": CPU
// seconds in the kernel over all CPU seconds of the iterations it times. Taken from the thread's
// own usage, so that work the benchmark does before or after its timed loop, such as making its
// input files, is left out.

#include "cpu_seconds.h"

#include <benchmark/benchmark.h>

namespace sx::bench {

// Made just before a benchmark's timed loop; Report just after it. Work the loop leaves out of
// its time is left out here too: the loop pauses and resumes its timing through this object.
class KernelShare {
public:
    KernelShare() : start_(ThreadCpuSeconds()) {}

    void PauseTiming(benchmark::State& state) {
        state.PauseTiming();
        paused_ = ThreadCpuSeconds();
    }
    void ResumeTiming(benchmark::State& state) {
        const CpuSeconds now = ThreadCpuSeconds();
        left_.user += now.user - paused_.user;
        left_.kernel += now.kernel - paused_.kernel;
        state.ResumeTiming();
    }

    void Report(benchmark::State& state) const {
        const CpuSeconds now = ThreadCpuSeconds();
        state.counters["kernel_pct"] = KernelPercent({now.user - start_.user - left_.user,
                                                      now.kernel - start_.kernel - left_.kernel});
    }

private:
    CpuSeconds start_;
    CpuSeconds paused_;
    CpuSeconds left_;
};

} // namespace sx::bench

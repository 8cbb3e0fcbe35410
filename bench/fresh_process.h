#pragma once

// Work timed in a fresh process, so that its time includes the first touch of every page the
// work takes from the system. A small program does the work as the first thing it does and
// prints the work's CPU seconds (user and system) and peak heap in bytes; the benchmark runs that
// program once per iteration and takes the seconds it prints as the iteration's time (process
// start and exit left out).

#include "peak_heap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace sx::bench {

inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The program's side: does the work, prints its seconds and peak heap, and gives the program's
// exit code, 0 when the work answered 1000.
template <class Work> int ReportWork(Work work) {
    const double start = ProcessCpuSeconds();
    const long long before = ResetPeakHeap();
    const long status = work();
    const double seconds = ProcessCpuSeconds() - start;
    std::printf("%.9f %lld\n", seconds, PeakHeap() - before);
    return status == 1000 ? 0 : 1;
}

// The benchmark's side: runs command once per iteration over a file of bytes, with the file's
// size and the largest peak heap as counters; failure names the work when a run fails.
inline void TimeInFreshProcess(benchmark::State& state, const std::string& command,
                               std::size_t bytes, const char* failure) {
    long long peakBytes = 0;
    for (auto _ : state) {
        std::FILE* child = popen(command.c_str(), "r");
        double seconds = 0.0;
        long long peak = 0;
        const bool reported = child && std::fscanf(child, "%lf %lld", &seconds, &peak) == 2;
        if (!child || pclose(child) != 0 || !reported) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(seconds);
        peakBytes = std::max(peakBytes, peak);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

} // namespace sx::bench

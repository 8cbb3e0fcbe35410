#pragma once

// Work timed in a fresh process, so that its time includes the first touch of every page the
// work takes from the system. A small program does the work as the first thing it does and
// prints the work's CPU seconds (user and system) and peak heap in bytes; the benchmark runs that
// program once per iteration and takes the seconds it prints as the iteration's time (process
// start and exit left out).

#include "fresh_work.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sx::bench {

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

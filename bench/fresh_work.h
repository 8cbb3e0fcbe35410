#pragma once

// The side of a program that does work as the first thing in a fresh process: it prints the
// work's CPU seconds (user and kernel together), the kernel's part of them and its peak heap in
// bytes for the benchmark that runs it. It needs nothing of the benchmark library, so that such a
// program loads no more than its work.

#include "cpu_seconds.h"
#include "peak_heap.h"

#include <cstdio>
#include <ctime>

namespace sx::bench {

inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The program's side: does the work, prints its seconds, their kernel part and its peak heap,
// and gives the program's exit code, 0 when the work answered 1000.
template <class Work> int ReportWork(Work work) {
    const double start = ProcessCpuSeconds();
    const double kernelStart = CpuSecondsOf(RUSAGE_SELF).kernel;
    const long long before = ResetPeakHeap();
    const long status = work();
    const double seconds = ProcessCpuSeconds() - start;
    const double kernel = CpuSecondsOf(RUSAGE_SELF).kernel - kernelStart;
    std::printf("%.9f %.9f %lld\n", seconds, kernel, PeakHeap() - before);
    return status == 1000 ? 0 : 1;
}

} // namespace sx::bench

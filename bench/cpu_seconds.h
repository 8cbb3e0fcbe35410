#pragma once

// CPU seconds in user code and in the kernel, as the benchmarks count them. Needs nothing of the
// benchmark library, so that a program run by a benchmark can use it too.

#include <sys/resource.h>

namespace sx::bench {

struct CpuSeconds {
    double user = 0.0;
    double kernel = 0.0;
};

inline double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The CPU seconds of the calling thread (RUSAGE_THREAD) or of the whole process (RUSAGE_SELF).
inline CpuSeconds CpuSecondsOf(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
}

inline CpuSeconds ThreadCpuSeconds() {
    return CpuSecondsOf(RUSAGE_THREAD);
}

inline double KernelPercent(const CpuSeconds& spent) {
    const double all = spent.user + spent.kernel;
    return all > 0.0 ? 100.0 * spent.kernel / all : 0.0;
}

} // namespace sx::bench

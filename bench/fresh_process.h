#pragma once

// Work timed in a fresh process, so that its time includes the first touch of every page the
// work takes from the system. A small program does the work as the first thing it does and
// prints the work's CPU seconds (user and system) and peak heap in bytes; the benchmark runs that
// program once per iteration and takes the seconds it prints as the iteration's time (process
// start and exit left out), and the kernel's part of them as the counter "kernel_pct".

#include "fresh_work.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sx::bench {

// Runs program with path as its one argument, straight (no shell in between, whose own start
// would be counted as the benchmark process's work), and reads what it prints: its CPU seconds,
// their kernel part and its peak heap. False when it cannot be started, prints something else or
// fails.
inline bool RunFreshChild(const char* program, const std::string& path, double& seconds,
                          double& kernelSeconds, long long& peak) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string programArg(program);
    std::string pathArg(path);
    char* const argv[] = {programArg.data(), pathArg.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char block[256];
    for (ssize_t got; started && (got = read(out[0], block, sizeof block)) != 0;) {
        if (got < 0 && errno != EINTR)
            break;
        if (got > 0)
            printed.append(block, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    const bool exited =
        started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return exited &&
           std::sscanf(printed.c_str(), "%lf %lf %lld", &seconds, &kernelSeconds, &peak) == 3;
}

// The benchmark's side: runs program over the file at path (of bytes bytes) once per
// iteration, with the file's size, the largest peak heap and the kernel's share of the work as
// counters; failure names the work when a run fails.
inline void TimeInFreshProcess(benchmark::State& state, const char* program,
                               const std::string& path, std::size_t bytes, const char* failure) {
    long long peakBytes = 0;
    CpuSeconds spent;
    for (auto _ : state) {
        double seconds = 0.0;
        double kernelSeconds = 0.0;
        long long peak = 0;
        if (!RunFreshChild(program, path, seconds, kernelSeconds, peak)) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(seconds);
        peakBytes = std::max(peakBytes, peak);
        spent.user += seconds - kernelSeconds;
        spent.kernel += kernelSeconds;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
    state.counters["kernel_pct"] = KernelPercent(spent);
}

} // namespace sx::bench

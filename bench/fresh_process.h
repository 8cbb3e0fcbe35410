#pragma once

// Work timed in a fresh process, so that its time includes the first touch of every page the
// work takes from the system. A small program does the work as the first thing it does and
// prints the work's CPU seconds (user and system) and peak heap in bytes; the benchmark runs that
// program once per iteration and takes the seconds it prints as the iteration's time (process
// start and exit left out).

#include "fresh_work.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

extern char** environ;

namespace sx::bench {

// Runs program on the file at path, started directly rather than through a shell, and reads
// the seconds and peak heap it prints; false when it could not run, printed something else or
// failed.
inline bool RunReportingProgram(const std::string& program, const std::string& path,
                                double& seconds, long long& peak) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::string words[] = {program, path};
    char* argv[] = {words[0].data(), words[1].data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::FILE* output = fdopen(pipeEnds[0], "r");
    const bool reported = output && std::fscanf(output, "%lf %lld", &seconds, &peak) == 2;
    if (output)
        std::fclose(output);
    else
        close(pipeEnds[0]);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0 && reported;
}

// The benchmark's side: runs program on the file at path once per iteration, the file of bytes,
// with the file's size and the largest peak heap as counters; failure names the work when a run
// fails.
inline void TimeInFreshProcess(benchmark::State& state, const std::string& program,
                               const std::string& path, std::size_t bytes, const char* failure) {
    long long peakBytes = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        long long peak = 0;
        if (!RunReportingProgram(program, path, seconds, peak)) {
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

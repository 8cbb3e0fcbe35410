// The constraint solver through its C API on a chain of N slots (generators/qsl_slots.h); the
// resolve timed is the one after the last angle opened by a degree, which turns the last slot
// while every other dimension of the chain is checked and kept. "resolved" is the share of rounds
// that ended without error; "per_slot" is the resolve's time per slot, flat while the resolve
// grows linearly.
#include "generators/qsl_slots.h"
#include "qsl/qsl.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using sx::bench::MakeSlotChain;
using sx::bench::SetValue;

// Each round builds the chain afresh (untimed) and times the resolve that turns the last slot by
// a degree.
void BM_ResolveSlots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int resolved = 0;
    int rounds = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        std::vector<unsigned long> angles;
        const unsigned long model = MakeSlotChain(count, angles);
        SetValue(model, angles.back(), angles.size() % 2 == 1 ? 121 : 241);
        kernelShare.ResumeTiming(state);
        benchmark::DoNotOptimize(qslResolve(model));
        kernelShare.PauseTiming(state);
        resolved += qslGetLastError(model) == QSL_NO_ERROR ? 1 : 0;
        ++rounds;
        qslDeleteModel(model);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.counters["resolved"] = rounds == 0 ? 0 : static_cast<double>(resolved) / rounds;
    state.counters["per_slot"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ResolveSlots)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

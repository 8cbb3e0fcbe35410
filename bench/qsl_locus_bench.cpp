// The constraint solver through its C API on distances between loci: N pairs of segments held
// parallel at a segment-segment distance, each pair with a node held at a node-segment distance
// from its first segment, built distorted (the second segment skewed, the node off its value)
// and resolved from there.
#include "qsl/qsl.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kSpacing = 40;
constexpr double kLength = 20;
constexpr double kGap = 10;
constexpr double kOffset = 5;

unsigned long Pairs(int count) {
    const unsigned long model = qslCreateModel();
    for (int i = 0; i < count; ++i) {
        const double y = kSpacing * i;
        const unsigned long a = qslAddNode(model, 0, y, nullptr);
        const unsigned long b = qslAddNode(model, kLength, y, nullptr);
        qslAddConstraint(model, a, 0, 0, QSL_UNMOVABLE, 0);
        qslAddConstraint(model, b, 0, 0, QSL_UNMOVABLE, 0);
        const unsigned long base = qslAddSegment(model, a, b);
        const unsigned long skewed = qslAddSegment(model, qslAddNode(model, 1, y + 6, nullptr),
                                                   qslAddNode(model, kLength - 1, y + 9, nullptr));
        qslAddConstraint(model, base, skewed, 0, QSL_PARALLEL, 0);
        qslSetDimensionValue(model, qslAddDistance(model, base, skewed, QSL_DISTANCE, 0), kGap,
                             QSL_EQUAL);
        const unsigned long node = qslAddNode(model, kLength / 2, y - 2, nullptr);
        qslSetDimensionValue(model, qslAddDistance(model, node, base, QSL_DISTANCE, 0), kOffset,
                             QSL_EQUAL);
    }
    return model;
}

void BM_ResolveParallelPairs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        const unsigned long model = Pairs(count);
        kernelShare.ResumeTiming(state);
        if (!qslResolve(model))
            state.SkipWithError("the pairs did not resolve");
        kernelShare.PauseTiming(state);
        qslDeleteModel(model);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.counters["per_pair"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ResolveParallelPairs)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

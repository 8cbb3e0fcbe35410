// The constraint solver through its C API: models of N distorted rectangles (horizontal and
// vertical sides, a width and a height, one fixed corner each) and a chain of fixed-length
// segments, resolved from their distorted start; one drag step on a solved model; and the
// building (with the deletion) and the deletion of the rectangle models on their own. The
// building and the resolve also report the heap blocks they take per rectangle.
#include "generators/qsl_rectangles.h"
#include "peak_heap.h"
#include "qsl/qsl.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using sx::bench::HeapBlocks;
using sx::bench::kRectangleHeight;
using sx::bench::kRectangleSpacing;
using sx::bench::kRectangleWidth;
using sx::bench::MakeQslRectangles;
using Built = sx::bench::QslRectangles;

Built Chain(int segments) {
    Built built{qslCreateModel(), {}};
    const unsigned long m = built.model;
    unsigned long previous = qslAddNode(m, 0, 0, nullptr);
    qslAddConstraint(m, previous, 0, 0, QSL_UNMOVABLE, 0);
    for (int i = 1; i <= segments; ++i) {
        const double wobble = (i % 3 - 1) * 1.5;
        const unsigned long next =
            qslAddNode(m, 10.0 * i + wobble, 2.0 * (i % 2) + wobble, nullptr);
        qslSetDimensionValue(
            m, qslAddDistance(m, qslAddSegment(m, previous, next), 0, QSL_DISTANCE, 0), 10,
            QSL_EQUAL);
        previous = next;
    }
    built.corners.push_back(previous);
    return built;
}

void ReportPerItem(benchmark::State& state, int items, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(items),
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// The heap blocks taken in the timed work, per rectangle and iteration.
void ReportHeapBlocks(benchmark::State& state, long long blocks, int rectangles) {
    state.counters["heap_blocks_per_rectangle"] = benchmark::Counter(
        static_cast<double>(blocks) / rectangles, benchmark::Counter::kAvgIterations);
}

void BM_ResolveRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    long long blocks = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        Built built = MakeQslRectangles(count);
        const long long before = HeapBlocks();
        kernelShare.ResumeTiming(state);
        if (!qslResolve(built.model))
            state.SkipWithError("the rectangles did not resolve");
        kernelShare.PauseTiming(state);
        blocks += HeapBlocks() - before;
        qslDeleteModel(built.model);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    ReportPerItem(state, count, "per_rectangle");
    ReportHeapBlocks(state, blocks, count);
}
BENCHMARK(BM_ResolveRectangles)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_ResolveChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        Built built = Chain(count);
        kernelShare.ResumeTiming(state);
        if (!qslResolve(built.model))
            state.SkipWithError("the chain did not resolve");
        kernelShare.PauseTiming(state);
        qslDeleteModel(built.model);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
}
BENCHMARK(BM_ResolveChain)->Arg(1000)->Unit(benchmark::kMillisecond);

// One drag step on a solved model: the free corner of the middle rectangle moves a little, and
// the model is resolved while dragging.
void BM_DragStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Built built = MakeQslRectangles(count);
    if (!qslResolve(built.model))
        state.SkipWithError("the rectangles did not resolve");
    const unsigned long corner = built.corners[built.corners.size() / 2];
    const double x = kRectangleSpacing * (count / 2) + kRectangleWidth;
    int step = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const double shift = (step++ % 2 == 0) ? 0.5 : -0.5;
        qslSetDrag(built.model, true);
        qslSetNodePosition(built.model, corner, x + shift, kRectangleHeight + shift);
        if (!qslResolve(built.model))
            state.SkipWithError("the drag step did not resolve");
        qslSetDrag(built.model, false);
    }
    kernelShare.Report(state);
    qslDeleteModel(built.model);
}
BENCHMARK(BM_DragStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    long long blocks = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = HeapBlocks();
        Built built = MakeQslRectangles(count);
        blocks += HeapBlocks() - before;
        qslDeleteModel(built.model);
    }
    kernelShare.Report(state);
    ReportPerItem(state, count, "per_rectangle");
    ReportHeapBlocks(state, blocks, count);
}
BENCHMARK(BM_BuildRectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The deletion of a built model on its own. Deleting takes far less time than the building
// paused around it, so the iterations are fixed: run to the usual minimum time, the bench would
// build thousands of models.
void BM_DeleteRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        Built built = MakeQslRectangles(count);
        kernelShare.ResumeTiming(state);
        qslDeleteModel(built.model);
    }
    kernelShare.Report(state);
    ReportPerItem(state, count, "per_rectangle");
}
BENCHMARK(BM_DeleteRectangles)->Arg(1000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRectangles)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

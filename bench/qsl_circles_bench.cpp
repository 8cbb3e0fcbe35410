// The constraint solver through its C API on circles whose radius nothing fixes: N arcs, each
// with a fixed chord between its ends, whose ends are moved before every resolve, so that every
// arc is re-placed with a radius of its own choosing.
#include "qsl/qsl.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kSpacing = 30;
constexpr double kChord = 8;

struct Arc {
    unsigned long start;
    unsigned long end;
    double x;
};

void BM_ResolveFreeArcs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const unsigned long model = qslCreateModel();
    std::vector<Arc> arcs;
    arcs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = kSpacing * i;
        const unsigned long centre = qslAddNode(model, x, 0, nullptr);
        const unsigned long start = qslAddNode(model, x + 5, 0, nullptr);
        const unsigned long end = qslAddNode(model, x, 5, nullptr);
        qslAddArc(model, centre, start, end);
        const unsigned long chord = qslAddDistance(model, start, end, QSL_DISTANCE, 0);
        qslSetDimensionValue(model, chord, kChord, QSL_EQUAL);
        arcs.push_back({start, end, x});
    }
    qslResolve(model);
    int round = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        const double shift = round++ % 2 == 0 ? 1.0 : -1.0;
        for (const Arc& arc : arcs) {
            qslSetNodePosition(model, arc.start, arc.x + 6 + shift, shift);
            qslSetNodePosition(model, arc.end, arc.x - shift, 6 - shift);
        }
        kernelShare.ResumeTiming(state);
        benchmark::DoNotOptimize(qslResolve(model));
    }
    kernelShare.Report(state);
    state.counters["resolved"] = qslIsResolved(model) ? 1 : 0;
    qslDeleteModel(model);
}

} // namespace

BENCHMARK(BM_ResolveFreeArcs)->Arg(1000)->Unit(benchmark::kMillisecond);

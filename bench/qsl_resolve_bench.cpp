// The constraint solver through its C API: models of N distorted rectangles (horizontal and
// vertical sides, a width and a height, one fixed corner each) and a chain of fixed-length
// segments, resolved from their distorted start; one drag step on a solved model; and the
// building of the rectangle models on their own.
#include "qsl/qsl.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kWidth = 10;
constexpr double kHeight = 7;
constexpr double kSpacing = 40;

// A model and the free corner of each rectangle (the one a drag step moves).
struct Built {
    unsigned long model = 0;
    std::vector<unsigned long> corners;
};

void Fix(unsigned long model, unsigned long dimension, double value) {
    qslSetDimensionValue(model, dimension, value, QSL_EQUAL);
}

unsigned long Side(unsigned long model, unsigned long a, unsigned long b, QSLEntityType direction) {
    const unsigned long segment = qslAddSegment(model, a, b);
    qslAddConstraint(model, segment, 0, 0, direction, 0);
    return segment;
}

Built Rectangles(int count) {
    Built built{qslCreateModel(), {}};
    const unsigned long m = built.model;
    built.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = kSpacing * i;
        const unsigned long a = qslAddNode(m, x, 0, nullptr);
        const unsigned long b = qslAddNode(m, x + 11.0, 1.5, nullptr);
        const unsigned long c = qslAddNode(m, x + 9.5, 8.7, nullptr);
        const unsigned long d = qslAddNode(m, x + 1.2, 6.9, nullptr);
        const unsigned long bottom = Side(m, a, b, QSL_HORIZONTAL);
        const unsigned long right = Side(m, b, c, QSL_VERTICAL);
        Side(m, c, d, QSL_HORIZONTAL);
        Side(m, d, a, QSL_VERTICAL);
        qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0);
        Fix(m, qslAddDistance(m, bottom, 0, QSL_DISTANCE, 0), kWidth);
        Fix(m, qslAddDistance(m, right, 0, QSL_DISTANCE, 0), kHeight);
        built.corners.push_back(c);
    }
    return built;
}

Built Chain(int segments) {
    Built built{qslCreateModel(), {}};
    const unsigned long m = built.model;
    unsigned long previous = qslAddNode(m, 0, 0, nullptr);
    qslAddConstraint(m, previous, 0, 0, QSL_UNMOVABLE, 0);
    for (int i = 1; i <= segments; ++i) {
        const double wobble = (i % 3 - 1) * 1.5;
        const unsigned long next =
            qslAddNode(m, 10.0 * i + wobble, 2.0 * (i % 2) + wobble, nullptr);
        Fix(m, qslAddDistance(m, qslAddSegment(m, previous, next), 0, QSL_DISTANCE, 0), 10);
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

void BM_ResolveRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Built built = Rectangles(count);
        state.ResumeTiming();
        if (!qslResolve(built.model))
            state.SkipWithError("the rectangles did not resolve");
        state.PauseTiming();
        qslDeleteModel(built.model);
        state.ResumeTiming();
    }
    ReportPerItem(state, count, "per_rectangle");
}
BENCHMARK(BM_ResolveRectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ResolveChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Built built = Chain(count);
        state.ResumeTiming();
        if (!qslResolve(built.model))
            state.SkipWithError("the chain did not resolve");
        state.PauseTiming();
        qslDeleteModel(built.model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResolveChain)->Arg(1000)->Unit(benchmark::kMillisecond);

// One drag step on a solved model: the free corner of the middle rectangle moves a little, and
// the model is resolved while dragging.
void BM_DragStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Built built = Rectangles(count);
    if (!qslResolve(built.model))
        state.SkipWithError("the rectangles did not resolve");
    const unsigned long corner = built.corners[built.corners.size() / 2];
    const double x = kSpacing * (count / 2) + kWidth;
    int step = 0;
    for (auto _ : state) {
        const double shift = (step++ % 2 == 0) ? 0.5 : -0.5;
        qslSetDrag(built.model, true);
        qslSetNodePosition(built.model, corner, x + shift, kHeight + shift);
        if (!qslResolve(built.model))
            state.SkipWithError("the drag step did not resolve");
        qslSetDrag(built.model, false);
    }
    qslDeleteModel(built.model);
}
BENCHMARK(BM_DragStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Built built = Rectangles(count);
        qslDeleteModel(built.model);
    }
    ReportPerItem(state, count, "per_rectangle");
}
BENCHMARK(BM_BuildRectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

#include "generators/polygon_outlines.h"
#include "geo/Geo.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <malloc.h>
#include <map>
#include <utility>
#include <vector>

// Common part, union and difference of two outlines of n vertices each, on smooth outlines and
// on random-spike outlines, the second centred 0.15 R and 0.1 R away from the first. Each run
// also times the widely used polygon-clipping library on the same whole-unit vertices and
// reports Geo's time as a ratio to it ("vs_clipper"); both are timed in the thread's CPU time,
// so that other work on the machine does not skew the ratio. The result's outline count, vertex
// count and area are reported so that a change of the operations that alters their results
// shows.

namespace {

using outlines::PairShape;

const outlines::Pair& OperandsOf(PairShape shape, int n) {
    static std::map<std::pair<PairShape, int>, outlines::Pair> made;
    auto found = made.find({shape, n});
    if (found == made.end())
        found = made.emplace(std::make_pair(shape, n), outlines::OverlappingPair(shape, n)).first;
    return found->second;
}

ClipperLib::Path PathOf(const outlines::Outline& o) {
    ClipperLib::Path path;
    // The repeated last vertex is left out: the library closes paths itself.
    for (int i = 0; i + 1 < outlines::Vertices(o); ++i)
        path.emplace_back(static_cast<ClipperLib::cInt>(o[2 * i]),
                          static_cast<ClipperLib::cInt>(o[2 * i + 1]));
    return path;
}

geolist_ref GeoResult(char op, polygon& a, polygon& b) {
    switch (op) {
    case '&':
        return a && b;
    case '|':
        return a || b;
    default:
        return a - b;
    }
}

ClipperLib::ClipType ClipperOp(char op) {
    switch (op) {
    case '&':
        return ClipperLib::ctIntersection;
    case '|':
        return ClipperLib::ctUnion;
    default:
        return ClipperLib::ctDifference;
    }
}

// Seconds on the monotonic clock, which is read without a call into the kernel: the thread's CPU
// clock is such a call, and four of them per iteration cost the small cases a few percent of
// their time in the kernel. Run pinned to a quiet core, the medians of many runs are the same.
double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds of one run of the clipping library on the same operands.
double ClipperSeconds(const ClipperLib::Path& a, const ClipperLib::Path& b, char op) {
    double start = Seconds();
    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperOp(op), solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    benchmark::DoNotOptimize(solution.data());
    return Seconds() - start;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Keeps freed memory in the process, so that neither library's time depends on whether the
// allocator happened to hand memory back to the system (and fault it in again) in between.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// Each iteration runs Geo and then the clipping library, so that both meet the same state of
// the machine; the ratio is that of their median times.
void SetOperation(benchmark::State& state, PairShape shape, char op) {
    KeepFreedMemory();
    const outlines::Pair& o = OperandsOf(shape, static_cast<int>(state.range(0)));
    outlines::Outline xa = o.a;
    outlines::Outline xb = o.b;
    polygon a;
    polygon b;
    a.load(xa.data(), static_cast<short>(outlines::Vertices(xa)));
    b.load(xb.data(), static_cast<short>(outlines::Vertices(xb)));
    ClipperLib::Path path_a = PathOf(o.a);
    ClipperLib::Path path_b = PathOf(o.b);
    GeoError() = 0;
    std::vector<double> geo_seconds;
    std::vector<double> clipper_seconds;
    geolist_ref result;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        double start = Seconds();
        result = GeoResult(op, a, b);
        geo_seconds.push_back(Seconds() - start);
        benchmark::DoNotOptimize(result.count());
        clipper_seconds.push_back(ClipperSeconds(path_a, path_b, op));
    }
    kernelShare.Report(state);
    double area = 0;
    int vertices = 0;
    for (short i = 0; i < result.count(); ++i) {
        polygon outline(result[i]);
        area += std::fabs(outline.area());
        vertices += outline.count();
    }
    state.counters["outlines"] = result.count();
    state.counters["vertices"] = vertices;
    state.counters["area"] = area;
    state.counters["geo_error"] = GeoError();
    state.counters["geo_ms"] = 1e3 * Median(geo_seconds);
    state.counters["clipper_ms"] = 1e3 * Median(clipper_seconds);
    state.counters["vs_clipper"] = Median(geo_seconds) / Median(clipper_seconds);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(SetOperation, smooth_common, PairShape::kSmooth, '&')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, smooth_union, PairShape::kSmooth, '|')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, smooth_difference, PairShape::kSmooth, '-')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, spikes_common, PairShape::kSpikes, '&')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, spikes_union, PairShape::kSpikes, '|')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, spikes_difference, PairShape::kSpikes, '-')->Apply(Sizes);

} // namespace

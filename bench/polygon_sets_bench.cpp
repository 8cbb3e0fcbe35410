#include "generators/polygon_outlines.h"
#include "geo/Geo.h"

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <chrono>
#include <cmath>
#include <map>
#include <utility>

// Common part, union and difference of two outlines of n vertices each, on smooth outlines and
// on random-spike outlines, the second centred 0.15 R and 0.1 R away from the first. Each run
// also times the widely used polygon-clipping library on the same whole-unit vertices and
// reports Geo's time as a ratio to it ("vs_clipper").

namespace {

enum class Shape { kSmooth, kSpikes };

constexpr double kRadius = 1e6;

// Vertices rounded to whole units, so that both libraries see the same outlines.
outlines::Outline Rounded(outlines::Outline o) {
    for (double& v : o)
        v = std::round(v);
    return o;
}

struct Operands {
    outlines::Outline a;
    outlines::Outline b;
};

const Operands& OperandsOf(Shape shape, int n) {
    static std::map<std::pair<Shape, int>, Operands> made;
    auto found = made.find({shape, n});
    if (found != made.end())
        return found->second;
    outlines::Random random(static_cast<std::uint64_t>(n));
    double dx = 0.15 * kRadius;
    double dy = 0.1 * kRadius;
    Operands o = shape == Shape::kSmooth ? Operands{outlines::Smooth(n, 0, 0, kRadius),
                                                    outlines::Smooth(n, dx, dy, kRadius)}
                                         : Operands{outlines::Spikes(n, 0, 0, kRadius, random),
                                                    outlines::Spikes(n, dx, dy, kRadius, random)};
    return made.emplace(std::make_pair(shape, n), Operands{Rounded(o.a), Rounded(o.b)})
        .first->second;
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

// Mean seconds per operation of the clipping library, over enough runs to take a tenth of a
// second.
double ClipperSeconds(const Operands& o, char op) {
    ClipperLib::Path a = PathOf(o.a);
    ClipperLib::Path b = PathOf(o.b);
    int runs = 0;
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        ClipperLib::Clipper clipper;
        clipper.AddPath(a, ClipperLib::ptSubject, true);
        clipper.AddPath(b, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperOp(op), solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.data());
        ++runs;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 0.1);
    return elapsed / runs;
}

void SetOperation(benchmark::State& state, Shape shape, char op) {
    const Operands& o = OperandsOf(shape, static_cast<int>(state.range(0)));
    outlines::Outline xa = o.a;
    outlines::Outline xb = o.b;
    polygon a;
    polygon b;
    a.load(xa.data(), static_cast<short>(outlines::Vertices(xa)));
    b.load(xb.data(), static_cast<short>(outlines::Vertices(xb)));
    GeoError() = 0;
    double seconds = 0;
    int outlines_found = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        geolist_ref result = GeoResult(op, a, b);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outlines_found = result.count();
        benchmark::DoNotOptimize(result.count());
    }
    state.counters["outlines"] = outlines_found;
    state.counters["geo_error"] = GeoError();
    state.counters["vs_clipper"] =
        seconds / static_cast<double>(state.iterations()) / ClipperSeconds(o, op);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(SetOperation, smooth_common, Shape::kSmooth, '&')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, smooth_union, Shape::kSmooth, '|')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, smooth_difference, Shape::kSmooth, '-')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, spikes_common, Shape::kSpikes, '&')->Apply(Sizes);
BENCHMARK_CAPTURE(SetOperation, spikes_union, Shape::kSpikes, '|')->Apply(Sizes);

} // namespace

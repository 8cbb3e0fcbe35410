// The tools' path geometry on a generated star path of 10,000 vertices in the
// simulated host: signed distances of a grid of points (every segment's strip
// tested per point) and the self-crossing search of a last segment drawn
// through the middle, which the host intersects with the segments it meets.
#include "generators/StarPolygon.h"

#include "PathShape.h"

#include "HostRoutines.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kRadius = 10000;
constexpr int kVertices = 10000;

struct StarPath {
    explicit StarPath(bool closed, bool crossingEnd) {
        HostCallbackProc cb = host.Callback();
        const intptr_t polygon = HostCreatePolygon(cb);
        std::vector<PlanXY> points = StarPolygon(kVertices, kRadius);
        if (crossingEnd)
            points.push_back({-points.back().x, -points.back().y});
        for (const PlanXY& p : points) {
            Vector2D point(p.x, p.y);
            HostAddPolygonVertex(cb, polygon, reinterpret_cast<intptr_t>(&point), 0, 0.0, 0);
        }
        HostSetPolygonClosed(cb, polygon, closed);
        shape.Load(cb, polygon);
    }

    simhost::SimHost host;
    PathShape shape;
};

void BM_PathSignedDistance(benchmark::State& state) {
    const StarPath path(true, false);
    std::vector<Vector2D> grid;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j)
            grid.push_back({i * kRadius / 2, j * kRadius / 2});
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        for (const Vector2D& p : grid)
            benchmark::DoNotOptimize(path.shape.SignedDistance(p));
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_PathSignedDistance)->Unit(benchmark::kMillisecond);

void BM_PathFindSelfCrossing(benchmark::State& state) {
    const StarPath path(false, true);
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        int32_t segment = 0;
        Vector2D crossing;
        benchmark::DoNotOptimize(path.shape.FindSelfCrossing(segment, crossing));
    }
    kernelShare.Report(state);
}
BENCHMARK(BM_PathFindSelfCrossing)->Unit(benchmark::kMillisecond);

} // namespace

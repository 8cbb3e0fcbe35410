// The roof framer's polygon on generated star polygons of 10 to 10,000
// vertices: the plan inside test over a grid of points, and the insertion
// of every crossing of a path through the middle, against the simulated
// host that intersects the lines.
#include "generators/StarPolygon.h"

#include "Polygon3D.h"

#include "HostCallback.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kRadius = 10000;

MathUtils::CPolygon3D PolygonOf(int vertices) {
    MathUtils::CPolygon3D polygon;
    for (const PlanXY& p : StarPolygon(vertices, kRadius))
        polygon.AddPlanPoint({p.x, p.y});
    return polygon;
}

void BM_ContainsPlanPoint(benchmark::State& state) {
    const MathUtils::CPolygon3D polygon = PolygonOf(static_cast<int>(state.range(0)));
    std::vector<Vector2D> grid;
    for (int i = -10; i <= 10; ++i) {
        for (int j = -10; j <= 10; ++j)
            grid.push_back({i * kRadius / 10, j * kRadius / 10});
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        for (const Vector2D& p : grid)
            benchmark::DoNotOptimize(polygon.ContainsPlanPoint(p, 0.001));
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_ContainsPlanPoint)->RangeMultiplier(10)->Range(10, 10000);

void BM_InsertCrossingsWithPolygons(benchmark::State& state) {
    simhost::SimHost host;
    const HostCallbackProc saved = gHostCallback;
    SetHostCallback(host.Callback());
    MathUtils::PolygonList polygons;
    polygons.push_back(
        std::make_unique<MathUtils::CPolygon3D>(PolygonOf(static_cast<int>(state.range(0)))));
    const std::vector<Vector2D> path = {{-2 * kRadius, 1}, {0, 3}, {2 * kRadius, 7}};
    size_t inserted = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        std::vector<Vector2D> crossed = path;
        MathUtils::InsertCrossingsWithPolygons(crossed, polygons);
        inserted = crossed.size() - path.size();
    }
    kernelShare.Report(state);
    state.counters["crossings"] = static_cast<double>(inserted);
    SetHostCallback(saved);
}
BENCHMARK(BM_InsertCrossingsWithPolygons)->RangeMultiplier(10)->Range(10, 10000);

} // namespace

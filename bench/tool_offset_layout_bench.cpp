// The offset engine of the offsetting tool and the layout of the path copy
// tool on generated paths in the simulated host: a job offsetting a star
// polygon of 10,000 vertices (the host's offset routine, then the clean-up of
// the piece), the tool's own miter offset of the same path, and copies laid
// out along an open path of 10,000 segments, drawn as outlines and made.
#include "generators/StarPolygon.h"

#include "OffsetEngine.h"
#include "OffsetJob.h"
#include "PathLayout.h"
#include "PathShape.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kVertices = 10000;
constexpr double kRadius = 10000;

intptr_t NewPolygon(HostCallbackProc cb, const std::vector<PlanXY>& points, bool closed) {
    const intptr_t polygon = HostCreatePolygon(cb);
    for (const PlanXY& p : points) {
        const Vector2D point(p.x, p.y);
        HostAddPolygonVertex(cb, polygon, HostAddress(point), 0, 0.0, 0);
    }
    HostSetPolygonClosed(cb, polygon, closed);
    return polygon;
}

// Deletes the objects that follow the object in its list.
void DeleteAfter(HostCallbackProc cb, intptr_t object) {
    for (intptr_t next = HostGetNextObject(cb, object); next != 0;
         next = HostGetNextObject(cb, object))
        HostDeleteObject(cb, next, 0);
}

void BM_OffsetJobOnStarPath(benchmark::State& state) {
    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
    SetHostCallback(cb);
    const intptr_t path = NewPolygon(cb, StarPolygon(kVertices, kRadius), true);
    OffsetJob* job = NewOffsetJob(cb);
    InitOffsetJob(*job, 1, OffsetSettings{25, 0, 0});
    PushOffsetItem(*job, path, 5);
    // A click outside the star: the offset goes out by the distance to it.
    job->point = Vector2D(2 * kRadius, 0);
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        RunOffsetJob(cb, *job);
        kernelShare.PauseTiming(state);
        DeleteAfter(cb, path);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    ReleaseOffsetJob(cb, job);
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_OffsetJobOnStarPath)->Unit(benchmark::kMillisecond);

void BM_MiterOffsetOfStarPath(benchmark::State& state) {
    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
    PathShape path;
    path.Load(cb, NewPolygon(cb, StarPolygon(kVertices, kRadius), true));
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Offset(25, false));
        kernelShare.PauseTiming(state);
        DeleteAfter(cb, path.Handle());
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_MiterOffsetOfStarPath)->Unit(benchmark::kMillisecond);

// An open zig-zag of 10,000 segments of length 100 or so.
std::vector<PlanXY> ZigZag() {
    std::vector<PlanXY> points;
    for (int i = 0; i <= kVertices; ++i)
        points.push_back({100.0 * i, i % 2 == 0 ? 0.0 : 30.0});
    return points;
}

void BM_LayoutAlongPath(benchmark::State& state) {
    const bool preview = state.range(0) != 0;
    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
    SetHostCallback(cb);
    const Vector2D a(0, -100), b(20, -80);
    const intptr_t source = HostCreateLine(cb, HostAddress(a), HostAddress(b));
    const intptr_t path = NewPolygon(cb, ZigZag(), false);
    CopySourceSet sources;
    sources.count = 1;
    sources.handles[0] = source;
    sources.reference = a;
    const CopyLayout layout{true, preview, Rect2D(0, -80, 20, -100), &sources, cb};
    size_t placed = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        double interval = 150;
        LayoutAlongPath(path, interval, 0, 0, layout);
        kernelShare.PauseTiming(state);
        // Four edges per outline, or a copy each.
        placed = preview ? host.Tool().feedback.size() / 4 : host.Doc().AllObjects().size() - 2;
        host.Tool().feedback.clear();
        // The copies go before the source.
        for (intptr_t copy = HostGetPreviousObject(cb, source); copy != 0;
             copy = HostGetPreviousObject(cb, source))
            HostDeleteObject(cb, copy, 0);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.counters["copies"] = static_cast<double>(placed);
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_LayoutAlongPath)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

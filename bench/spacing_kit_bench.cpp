// SpacingKit's computation for 10,000 selected objects in the simulated
// host: both visits of the selection (reference objects, then the records
// with their boxes and the reference box) and the moves of every axis, in
// plan (x spaced with equal gaps, y aligned on the centres) and in 3D
// (x, y and z spaced by their low edges, boxes from the objects' vertices).
// The moves are computed, not applied.
#include "AlignComputation.h"
#include "HandleArray.h"

#include "simhost/ShapeGeometry.h"
#include "simhost/SimHost.h"

#include "HostCallback.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 10000;

// Rectangles of varied sizes on a scattered grid, every one selected; one in
// fifty locked.
void Populate(simhost::SimHost& host) {
    simhost::Document& doc = host.Doc();
    for (int i = 0; i < kObjects; ++i) {
        const intptr_t object = doc.CreateObject(simhost::kRectangleObject);
        doc.AddToContainer(object, doc.ActiveLayer());
        simhost::HostObject& rect = *doc.Find(object);
        const double left = (i * 7919) % 100000;
        const double bottom = (i * 104729) % 50000;
        rect.bounds = {bottom + 10 + i % 37, left, bottom, left + 20 + i % 53};
        rect.selected = true;
        rect.locked = i % 50 == 0;
    }
}

void BM_SpacingComputation(benchmark::State& state) {
    const bool plan = state.range(0) != 0;
    const HostCallbackProc saved = gHostCallback;
    auto host = std::make_unique<simhost::SimHost>();
    Populate(*host);
    SetHostCallback(host->Callback());
    int16_t records = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        SpacingKit::AlignState align;
        align.planFlag = plan ? 1 : 0;
        align.tieBreak = plan ? 1 : 0;
        for (int axis = 0; axis < SpacingKit::kAxes; ++axis) {
            align.mode[axis] = SpacingKit::kDistribute;
            align.distributeMode[axis] = 0;
        }
        if (plan) {
            align.distributeMode[SpacingKit::kX] = SpacingKit::kEqualGaps;
            align.mode[SpacingKit::kY] = SpacingKit::kAlign;
            align.alignReference[SpacingKit::kY] = 1;
            align.mode[SpacingKit::kZ] = SpacingKit::kLeave;
        }
        SpacingKit::SetWorkingTransform(align);
        HandleArray list(sizeof(SpacingKit::AlignRecord), 2, 0, false, kObjects, true);
        align.records = &list;
        SpacingKit::CollectSelection(align);
        SpacingKit::ComputeAlignMoves(align);
        SpacingKit::ComputeDistributeMoves(align);
        records = list.Count();
        benchmark::DoNotOptimize(align.span);
    }
    kernelShare.Report(state);
    SetHostCallback(saved);
    state.counters["records"] = records;
}
BENCHMARK(BM_SpacingComputation)->ArgName("plan")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

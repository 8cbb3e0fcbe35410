// Converting an object-model solid into a healed kit B-rep: a block of 1,000 and of 10,000 faces
// whose pockets bring seams to split and whose tiles list their loops in mixed order.
#include "generators/pocketed_block.h"
#include "peak_heap.h"

#include "CvMessageLogger.h"
#include "CvNlibObjectToTSLib.h"

#include "IwBrep.h"
#include "IwContext.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ConvertBrep(benchmark::State& state) {
    const int tiles = sx::bench::PocketedBlock::TilesFor(static_cast<unsigned>(state.range(0)));
    const std::unique_ptr<CvNlibBrep> block = sx::bench::PocketedBlock::Make(tiles);
    if (!block) {
        state.SkipWithError("the block could not be built");
        return;
    }
    long long peak = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        IwContext context(1000, 200, 200, 200);
        CvNullLogger logger;
        CvNlibObjectToTSLib toKit(context, logger);
        toKit.Set3DTolerance(0.001);
        const long long base = sx::bench::ResetPeakHeap();
        IwBrep* out = nullptr;
        if (toKit.ConvertBrep(block.get(), out) != 1000) {
            state.SkipWithError("conversion failed");
            return;
        }
        peak = sx::bench::PeakHeap() - base;
        delete out;
    }
    kernelShare.Report(state);
    state.counters["faces"] = 3.0 * tiles * tiles + 5;
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

} // namespace

BENCHMARK(BM_ConvertBrep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

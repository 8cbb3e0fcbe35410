// The roof framer's whole run on a generated 40-face hipped roof with every
// member family on (rafters, joists, purlins, plates, trimmers, ridges, hips
// and valleys), in the simulated host, for both rafter layouts. Each run
// starts from a freshly loaded drawing; the goal is well under 100 ms.
#include "generators/hipped_roof.h"

#include "simhost/DocumentJson.h"
#include "simhost/SimHost.h"

#include "HostCallback.h"
#include "RafterKitSystem.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void Select(data::tagSizeList& list, double width, double depth) {
    list.Append({25.4, width, 25.4, depth});
    list.selected = 0;
}

data::tagFramerData EveryFamily(bool aligned) {
    data::tagFramerData settings;
    for (bool* enabled :
         {&settings.rafters.enabled, &settings.beams.enabled, &settings.plates.enabled,
          &settings.purlins.enabled, &settings.ridges.enabled, &settings.trimmers.enabled,
          &settings.hipValleys.enabled})
        *enabled = true;
    Select(settings.rafters.sizes, 50, 150);
    Select(settings.rafters.dormerSizes, 50, 100);
    Select(settings.beams.joistSizes, 50, 200);
    Select(settings.beams.beamSizes, 50, 150);
    Select(settings.plates.sizes, 100, 50);
    Select(settings.purlins.sizes, 75, 150);
    Select(settings.ridges.sizes, 50, 250);
    Select(settings.trimmers.sizes, 50, 150);
    Select(settings.hipValleys.sizes, 50, 250);
    settings.rafters.minSpacing = 600;
    settings.rafters.maxSpacing = 800;
    settings.SetAlignRafters(aligned);
    settings.purlins.startHeight = 600;
    return settings;
}

void BM_FrameHippedRoof(benchmark::State& state) {
    const std::string drawing = hipped_roof::HippedRoofDrawing(40);
    const bool aligned = state.range(0) != 0;
    const HostCallbackProc saved = gHostCallback;
    std::unique_ptr<simhost::SimHost> host;
    std::unique_ptr<RafterKit::CRafterKitSystem> system;
    intptr_t roof = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        // One simulated host at a time: the next is made only once the last
        // is gone.
        system.reset();
        host.reset();
        host = std::make_unique<simhost::SimHost>();
        SetHostCallback(host->Callback());
        std::string error;
        if (!simhost::LoadDrawingJson(*host, drawing, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        roof = host->Doc().FindByName("Roof");
        system = std::make_unique<RafterKit::CRafterKitSystem>(EveryFamily(aligned), 0.001);
        kernelShare.ResumeTiming(state);
        system->Run({roof});
    }
    kernelShare.Report(state);
    size_t members = 0;
    if (host) {
        for (const intptr_t object : host->Doc().Find(host->Doc().EditContainer())->members)
            members += host->Doc().Find(object)->plugin.pluginName == "FramingMember" ? 1 : 0;
    }
    system.reset();
    SetHostCallback(saved);
    state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_FrameHippedRoof)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

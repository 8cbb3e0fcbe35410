// IGES read straight into kit arrays (every trimmed surface converted into a healed one-face kit
// B-rep) beside the object-model read of the same file into an importer that only counts: a
// generated exchange file of at least 1,000 trimmed faces. Bytes and faces per second, and the
// peak heap of one read.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvHeaderInfo.h"
#include "CvMessageLogger.h"
#include "CvNlibIgesRead.h"
#include "CvNlibImporterInterface.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr unsigned kFaces = 1000;

struct GeneratedFile {
    std::string path;
    std::size_t bytes = 0;
    // The trimmed surfaces the file holds.
    unsigned faces = 0;
};

unsigned CountTrimmedSurfaces(const std::vector<sx::bench::IgesEntity>& entities) {
    return static_cast<unsigned>(std::count_if(
        entities.begin(), entities.end(), [](const auto& entity) { return entity.type == 144; }));
}

// The exchange file of at least kFaces trimmed surfaces, made once: its size is estimated from
// a small one and grown until it holds enough.
const GeneratedFile& File() {
    static const GeneratedFile file = [] {
        std::vector<sx::bench::IgesEntity> entities;
        const std::size_t sample = 1 << 20;
        sx::bench::GenerateIgesExchangeFile(sample, 20261214, &entities);
        std::size_t bytes = sample * kFaces / std::max(1u, CountTrimmedSurfaces(entities));
        for (;;) {
            entities.clear();
            const std::string text =
                sx::bench::GenerateIgesExchangeFile(bytes, 20261214, &entities);
            if (const unsigned faces = CountTrimmedSurfaces(entities); faces >= kFaces)
                return GeneratedFile{sx::bench::WriteScratchFile("kit_read.igs", text), text.size(),
                                     faces};
            bytes += bytes / 20;
        }
    }();
    return file;
}

template <class T> void DeleteAll(IwTA<T*>& objects) {
    for (unsigned long i = 0; i < objects.GetSize(); ++i)
        delete objects[i];
    objects.RemoveAll();
}

void Report(benchmark::State& state, const GeneratedFile& file, long long peakBytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
    state.counters["faces"] = file.faces;
    state.counters["faces_per_s"] = benchmark::Counter(static_cast<double>(file.faces) *
                                                           static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

void KitRead(benchmark::State& state) {
    const GeneratedFile& file = File();
    const IwContext context(1000, 200, 200, 200);
    long long peakBytes = 0;
    unsigned long madeBreps = 0;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        CvNullLogger logger;
        CvHeaderInfo header;
        IwTA<IwCurve*> curves;
        IwTA<IwSurface*> surfaces;
        IwTA<IwBrep*> breps;
        if (CvTSLibIgesRead(context, file.path.c_str(), logger, CvImportOptions(), header, nullptr,
                            &curves, &surfaces, &breps, nullptr, nullptr) != 1000)
            state.SkipWithError("the generated file did not read");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
        madeBreps = breps.GetSize();
        DeleteAll(curves);
        DeleteAll(surfaces);
        DeleteAll(breps);
    }
    Report(state, file, peakBytes);
    // A trimmed surface that cannot be trimmed arrives as its pieces.
    state.counters["breps_made"] = static_cast<double>(madeBreps);
}

void ObjectModelRead(benchmark::State& state) {
    const GeneratedFile& file = File();
    const CvStdString name(file.path.c_str());
    long long peakBytes = 0;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        unsigned points = 0, curves = 0, surfaces = 0, trimmed = 0, breps = 0, brepFaces = 0;
        CvNlibImporterCounter importer(points, curves, surfaces, trimmed, breps, brepFaces);
        CvNullLogger logger;
        if (CvNlibIgesRead(name, nullptr, nullptr, false, importer, logger, nullptr) != 1000)
            state.SkipWithError("the generated file did not read");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    Report(state, file, peakBytes);
}

} // namespace

BENCHMARK(KitRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectModelRead)->Unit(benchmark::kMillisecond);

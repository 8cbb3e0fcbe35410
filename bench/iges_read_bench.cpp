// IGES import end to end (file model, processing, transfer) into an importer that counts what it
// receives: a generated closed body of 10,000 planar faces and the generated exchange files of 10
// and 100 MB.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvMessageLogger.h"
#include "CvNlibIgesRead.h"
#include "CvNlibImporterInterface.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

namespace {

struct GeneratedFile {
    std::string path;
    std::size_t bytes = 0;
};

// The generated file of the argument, made once: 0 the body, else the exchange file of about that
// many megabytes.
const GeneratedFile& File(int argument) {
    static std::map<int, GeneratedFile> files;
    auto found = files.find(argument);
    if (found == files.end()) {
        GeneratedFile file;
        if (argument == 0) {
            file.path = sx::bench::ScratchPath("body.igs");
            file.bytes = sx::bench::WriteIgesBody(file.path, 10000);
        } else {
            file.path = sx::bench::ScratchPath("exchange_" + std::to_string(argument) + "mb.igs");
            file.bytes = sx::bench::WriteIgesExchangeFile(
                file.path, static_cast<std::size_t>(argument) << 20, 20261213);
        }
        found = files.emplace(argument, file).first;
    }
    return found->second;
}

void IgesRead(benchmark::State& state) {
    const GeneratedFile& file = File(static_cast<int>(state.range(0)));
    const CvStdString name(file.path.c_str());
    long long peakBytes = 0;
    unsigned points = 0, curves = 0, surfaces = 0, trimmed = 0, breps = 0, faces = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        points = curves = surfaces = trimmed = breps = faces = 0;
        CvNlibImporterCounter importer(points, curves, surfaces, trimmed, breps, faces);
        CvNullLogger logger;
        if (CvNlibIgesRead(name, nullptr, nullptr, false, importer, logger, nullptr) != 1000)
            state.SkipWithError("the generated file did not read");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
    state.counters["file_MB"] = static_cast<double>(file.bytes) / (1 << 20);
    state.counters["objects"] = points + curves + surfaces + trimmed + breps;
    state.counters["brep_faces"] = faces;
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

} // namespace

// 0: the body of 10,000 faces; 10 and 100: the exchange files of that many megabytes.
BENCHMARK(IgesRead)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

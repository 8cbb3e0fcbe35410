// SAT import end to end: a generated version-700 body of 20,000 faces read from its file,
// converted into one B-rep and handed to an importer that counts what it receives.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvMessageLogger.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr unsigned kFaces = 20000;

struct BodyFile {
    std::string path;
    std::size_t bytes = 0;
};

// The text is built in memory and written once; its length serves as the file size, and the text
// itself is released when the initializer returns.
const BodyFile& Body() {
    static const BodyFile file = [] {
        const std::string text = sx::bench::GenerateSatBody(kFaces);
        return BodyFile{sx::bench::WriteScratchFile("body.sat", text), text.size()};
    }();
    return file;
}

void SatImportBody(benchmark::State& state) {
    const BodyFile& file = Body();
    long long peakBytes = 0;
    // These two outlive the loop because the B-rep count is checked after each import and the face
    // count of the last pass is reported at the end.
    unsigned breps = 0;
    unsigned faces = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        unsigned points = 0, curves = 0, surfaces = 0, trimmed = 0;
        // Zeroed on every pass so that the check for exactly one B-rep judges this import alone,
        // not a count left by the pass before.
        breps = faces = 0;
        CvNlibImporterCounter importer(points, curves, surfaces, trimmed, breps, faces);
        CvNullLogger logger;
        CvNlibStack workspace;
        const CvImportOptions options;
        // Requiring one B-rep besides the status keeps an import that succeeds but delivers
        // nothing, or several bodies, from being timed as valid. The face count is only reported,
        // not compared with kFaces.
        if (CvNlibSatRead(CvStdString(file.path.c_str()), nullptr, workspace(), importer, logger,
                          options, nullptr) != 1000 ||
            breps != 1)
            state.SkipWithError("the generated body did not read as one B-rep");
        // The largest growth of any pass is kept, not a sum or an average.
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
    state.counters["file_MB"] = static_cast<double>(file.bytes) / (1 << 20);
    state.counters["faces"] = faces;
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

} // namespace

BENCHMARK(SatImportBody)->Unit(benchmark::kMillisecond);

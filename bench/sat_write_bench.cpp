// SAT export end to end: the B-rep of a generated version-700 body of 20,000 faces, read once
// beforehand, written back to a SAT file through the write entry point.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibSat.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr unsigned kFaces = 20000;

// The body read from its generated file, kept for the whole run.
struct ReadBody {
    // Any failure shows in status alone: if the file cannot be written, the constructor returns
    // early with status still 0, which differs from the success value 1000, and the benchmark is
    // skipped.
    ReadBody() {
        const std::string path = sx::bench::ScratchPath("body.sat");
        if (sx::bench::WriteSatBody(path, kFaces) == 0)
            return;
        double tolerance = 0.0;
        CvStdVector<CvNlibPoint*> points;
        CvStdVector<CvNlibCurve*> curves;
        CvStdVector<CvNlibSurface*> surfaces;
        CvStdVector<CvNlibTrimmedSurface*> trimmed;
        status = CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance, points,
                               curves, surfaces, trimmed, breps, nullptr);
    }
    // The vector holds plain pointers, so the B-reps are deleted here, while workspace still
    // exists: members are destroyed only after this body has run. A copy of the struct would
    // delete them a second time.
    ~ReadBody() {
        for (CvNlibBrep* brep : breps)
            delete brep;
    }

    CvNlibStack workspace;
    CvStdVector<CvNlibBrep*> breps;
    long status = 0;
};

void SatExportBody(benchmark::State& state) {
    // Being static, the body is read once even though the library may call this function several
    // times while it settles the number of passes.
    static const ReadBody body;
    if (body.status != 1000 || body.breps.size() != 1) {
        state.SkipWithError("the generated body did not read as one B-rep");
        return;
    }
    // Creates an empty file just to obtain its path, which every pass then writes to.
    const std::string path = sx::bench::WriteScratchFile("written.sat", "");
    CvExportOptions options;
    options.satVersion = 700;
    // These four lists stay empty, so the B-rep is the only geometry handed to the writer.
    const CvStdVector<CvNlibPoint*> points;
    const CvStdVector<CvNlibCurve*> curves;
    const CvStdVector<CvNlibSurface*> surfaces;
    const CvStdVector<CvNlibTrimmedSurface*> trimmed;
    long long peakBytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        if (CvNlibSatWrite(path.c_str(), 1e-6, options, points, curves, surfaces, trimmed,
                           body.breps, nullptr) != 1000)
            state.SkipWithError("the body could not be written");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    // The size can only be taken after the loop, since the file is empty until the first write.
    // The throughput therefore refers to the SAT output, unlike a read's, which refers to its
    // input.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    // Indexing the first B-rep relies on the check above that there is exactly one.
    state.counters["faces"] = body.breps[0]->CountFaces();
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

} // namespace

BENCHMARK(SatExportBody)->Unit(benchmark::kMillisecond);

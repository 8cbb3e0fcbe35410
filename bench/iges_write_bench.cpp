// IGES export end to end, in megabytes written per second: a generated closed body of 10,000
// planar faces, and the objects of the generated 10 MB exchange file of trimmed faces, each read
// once untimed and then written with CvNlibIgesWrite.

#include "bench_files.h"
#include "generators/exchange_files.h"

#include "CvMessageLogger.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr unsigned kFaces = 10000;

// Objects read from a generated file by read, owned.
struct Objects {
    // The reader runs in the constructor body, once the members below hold their defaults, so it
    // can fill the lists through the reference; what it returns replaces the initial status.
    template <class Read> explicit Objects(Read read) { status = read(*this); }
    // The lists hold raw pointers, deleted here before any member is destroyed, so the workspace
    // used for reading outlives the objects.
    ~Objects() {
        DeleteAll(points);
        DeleteAll(curves);
        DeleteAll(surfaces);
        DeleteAll(trimmed);
        DeleteAll(breps);
    }
    template <class T> static void DeleteAll(CvStdVector<T*>& list) {
        for (unsigned i = 0; i < list.size(); ++i)
            delete list[i];
    }

    CvNlibStack workspace;
    // 1000 means success; with any other value WriteObjects skips the benchmark.
    long status = 0;
    // The same tolerance goes to the readers and to the writer.
    double tolerance = 0.001;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
};

// The body is made on the first call and kept until the process ends; later calls return the same
// objects.
const Objects& Body() {
    static const Objects body([](Objects& objects) {
        const std::string path =
            sx::bench::WriteScratchFile("body.sat", sx::bench::GenerateSatBody(kFaces));
        CvNlibSimpleImporter importer(objects.tolerance, objects.points, objects.curves,
                                      objects.surfaces, objects.trimmed, objects.breps);
        CvNullLogger logger;
        long status = CvNlibSatRead(CvStdString(path.c_str()), nullptr, objects.workspace(),
                                    importer, logger, CvImportOptions(), nullptr);
        // A read that succeeds with the wrong shape must still count as failed: status 1000 with
        // two B-reps returns 1001, while a failed read keeps its own status.
        if (status != 1000 || objects.breps.size() != 1 ||
            objects.breps[0]->GetClosedShells().size() != 1)
            return status == 1000 ? 1001L : status;
        // A SAT lump does not say which shell is outer; the IGES solid needs it said.
        const CvNlibBrep* read = objects.breps[0];
        // The new solid is built from a shell reached through the old B-rep, so that one is
        // deleted only after Create. The solid takes its slot even when Create fails, which leaves
        // it to the destructor.
        auto* solid = new CvNlibBrep(read->GetComponents());
        const auto& outer = read->GetClosedShells()[0];
        status = solid->Create(*outer.first, outer.second, CvNlibShellPairs());
        delete read;
        objects.breps[0] = solid;
        return status;
    });
    return body;
}

const Objects& TrimmedFaces() {
    static const Objects faces([](Objects& objects) {
        const std::string path = sx::bench::ScratchPath("exchange_10mb.igs");
        // Zero bytes written means failure, turned into a status other than 1000.
        if (sx::bench::WriteIgesExchangeFile(path, std::size_t{10} << 20, 20261214) == 0)
            return 2001L;
        return CvNlibIgesRead(path.c_str(), objects.workspace(), false, objects.tolerance,
                              objects.points, objects.curves, objects.surfaces, objects.trimmed,
                              objects.breps, nullptr);
    });
    return faces;
}

// The caller's argument is evaluated before this body starts, so generating and reading the input
// stay outside the timed loop.
void WriteObjects(benchmark::State& state, const Objects& objects) {
    if (objects.status != 1000) {
        state.SkipWithError("the generated input did not read");
        return;
    }
    const std::string path = sx::bench::WriteScratchFile("written.igs", "");
    std::uintmax_t bytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        if (CvNlibIgesWrite(path.c_str(), objects.tolerance, objects.points, objects.curves,
                            objects.surfaces, objects.trimmed, objects.breps, nullptr) != 1000) {
            state.SkipWithError("the write failed");
            return;
        }
        // Only the last size survives the loop, and the total below multiplies it by the
        // iterations: 3 writes of 2,000,000 bytes count as 6,000,000.
        bytes = std::filesystem::file_size(path);
    }
    kernelShare.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["written_MB"] = static_cast<double>(bytes) / (1 << 20);
}

void IgesWriteBrep(benchmark::State& state) {
    WriteObjects(state, Body());
    // This runs even after a skipped benchmark, when the list may be empty, hence the size test
    // before indexing.
    state.counters["faces"] = Body().breps.size() == 1 ? Body().breps[0]->CountFaces() : 0;
}

void IgesWriteTrimmedFaces(benchmark::State& state) {
    WriteObjects(state, TrimmedFaces());
    state.counters["trimmed_surfaces"] = TrimmedFaces().trimmed.size();
}

} // namespace

BENCHMARK(IgesWriteBrep)->Unit(benchmark::kMillisecond);
BENCHMARK(IgesWriteTrimmedFaces)->Unit(benchmark::kMillisecond);

// A face on a surface of revolution trimmed by many curves (an outer loop and 8 holes, each a
// composite of four quadratic parameter-space curves of the argument's Bezier spans each): the
// SAT writer, which carries every trim curve into the parameters of the surface's NURBS form,
// and the kit's clean-up of the face read into a kit B-rep, whose seam split meets the seam with
// every edge span by span.

#include "bench_files.h"
#include "generators/exchange_files.h"

#include "CvHeaderInfo.h"
#include "CvMessageLogger.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr unsigned kHoles = 8;

std::string FacePath(unsigned spans) {
    const std::string name = "revolved_" + std::to_string(spans) + ".igs";
    const std::string path = sx::bench::ScratchPath(name);
    if (!std::filesystem::exists(path))
        sx::bench::WriteScratchFile(name, sx::bench::GenerateIgesRevolvedFace(kHoles, spans));
    return path;
}

// The face read through the object model.
struct ObjectFace {
    explicit ObjectFace(unsigned spans) {
        CvStdVector<CvNlibPoint*> points;
        CvStdVector<CvNlibCurve*> curves;
        CvStdVector<CvNlibSurface*> surfaces;
        status = CvNlibIgesRead(FacePath(spans).c_str(), workspace(), false, tolerance, points,
                                curves, surfaces, trimmed, nullptr);
    }
    ~ObjectFace() {
        for (CvNlibTrimmedSurface* s : trimmed)
            delete s;
    }

    CvNlibStack workspace;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    double tolerance = 0.0;
    long status = 0;
};

void RevolvedFaceSatWrite(benchmark::State& state) {
    const ObjectFace face(static_cast<unsigned>(state.range(0)));
    if (face.status != 1000 || face.trimmed.size() != 1) {
        state.SkipWithError("the generated face did not read as one trimmed surface");
        return;
    }
    const std::string path = sx::bench::WriteScratchFile("revolved.sat", "");
    CvExportOptions options;
    options.satVersion = 700;
    const CvStdVector<CvNlibPoint*> points;
    const CvStdVector<CvNlibCurve*> curves;
    const CvStdVector<CvNlibSurface*> surfaces;
    const CvStdVector<CvNlibBrep*> breps;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        if (CvNlibSatWrite(path.c_str(), 1e-6, options, points, curves, surfaces, face.trimmed,
                           breps, nullptr) != 1000) {
            state.SkipWithError("the face could not be written");
            return;
        }
    }
    kernelShare.Report(state);
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
}

void RevolvedFaceKitClean(benchmark::State& state) {
    const IwContext context(1000, 200, 200, 200);
    CvNullLogger logger;
    CvHeaderInfo header;
    IwTA<IwBrep*> breps;
    if (CvTSLibIgesRead(context, FacePath(static_cast<unsigned>(state.range(0))).c_str(), logger,
                        CvImportOptions(), header, nullptr, nullptr, nullptr, &breps, nullptr,
                        nullptr) != 1000 ||
        breps.GetSize() != 1) {
        state.SkipWithError("the generated face did not read as one kit B-rep");
        return;
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        IwBrep* clean = nullptr;
        if (CvTSLibBrepClean(context, breps[0], breps[0]->GetTolerance(), clean) != 1000) {
            state.SkipWithError("the face could not be cleaned");
            break;
        }
        delete clean;
    }
    kernelShare.Report(state);
    delete breps[0];
}

} // namespace

BENCHMARK(RevolvedFaceSatWrite)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(RevolvedFaceKitClean)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The kit road's work on one B-rep: the closed body of 1,000 and of 10,000 planar faces made
// once from its generated IGES file into a kit B-rep, then tessellated
// face by face into a callback that counts the polygons, and written through the kit-side IGES
// and SAT writes, each with its peak heap and the size of the file it writes; the tessellation
// also with the heap blocks it takes per face.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvHeaderInfo.h"
#include "CvLargePageHeap.h"
#include "CvMessageLogger.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibSatWrite.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwContext.h"
#include "IwFace.h"
#include "IwPolygonOutputCallback.h"
#include "IwTess.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// The file of the generated body of at least faceCount faces, written the first time a benchmark
// asks for it.
const std::string& BodyFile(unsigned faceCount) {
    static std::map<unsigned, std::string> files;
    auto [at, made] = files.try_emplace(faceCount);
    if (made)
        at->second = sx::bench::WriteScratchFile("body_" + std::to_string(faceCount) + ".igs",
                                                 sx::bench::GenerateIgesBody(faceCount));
    return at->second;
}

// The generated body of at least faceCount faces as one kit B-rep in context, its faces in
// faces; null when it cannot be read. The body is read into the object model and converted,
// which takes seconds where the kit-side read of 10,000 faces takes many minutes.
std::unique_ptr<IwBrep> ReadBody(const IwContext& context, unsigned faceCount,
                                 IwTA<IwFace*>& faces) {
    const std::string& path = BodyFile(faceCount);
    CvNlibStack workspace;
    double tolerance = 0.0;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
    const CvPointerVectorGuard<CvNlibPoint> pointGuard(points);
    const CvPointerVectorGuard<CvNlibCurve> curveGuard(curves);
    const CvPointerVectorGuard<CvNlibSurface> surfaceGuard(surfaces);
    const CvPointerVectorGuard<CvNlibTrimmedSurface> trimmedGuard(trimmed);
    const CvPointerVectorGuard<CvNlibBrep> brepGuard(breps);
    if (CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves, surfaces,
                       trimmed, breps, nullptr) != 1000 ||
        breps.size() != 1)
        return nullptr;
    CvNullLogger logger;
    CvNlibObjectToTSLib toKit(context, logger);
    IwBrep* kit = nullptr;
    if (toKit.Set3DTolerance(tolerance) != 1000 || toKit.ConvertBrep(breps[0], kit) != 1000)
        return nullptr;
    std::unique_ptr<IwBrep> body(kit);
    return body->GetFaces(faces) == IW_SUCCESS ? std::move(body) : nullptr;
}

// Counts the polygons handed to it.
class PolygonCounter : public IwPolygonOutputCallback {
public:
    long OutputPolygon(const IwFace&, const IwTA<IwVector3d>&, const IwTA<IwVector3d>&,
                       const IwTA<IwVector2d>&) override {
        ++polygons;
        return 1000;
    }

    unsigned long polygons = 0;
};

void BM_KitTessellate(benchmark::State& state) {
    const IwContext context(1000, 200, 200, 200);
    IwTA<IwFace*> faces;
    const std::unique_ptr<IwBrep> body =
        ReadBody(context, static_cast<unsigned>(state.range(0)), faces);
    if (!body) {
        state.SkipWithError("the generated body did not read into the kit");
        return;
    }
    const IwCurveTessDriver curves(0, 0.01, 15.0, 0.0, 0.0, 0);
    const IwSurfaceTessDriver surfaces(0.01, 15.0, 0.0, 0.0, 0.0, 0.0);
    long long peak = 0;
    long long madeBlocks = 0;
    unsigned long polygons = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long base = sx::bench::ResetPeakHeap();
        const long long blocks = sx::bench::HeapBlocks();
        IwTess tess(context, curves, surfaces);
        PolygonCounter counter;
        if (tess.Phase1SetupBrep(body.get()) != 1000) {
            state.SkipWithError("the body's edges could not be sampled");
            return;
        }
        for (unsigned long i = 0; i < faces.GetSize(); ++i) {
            if (tess.Phase2CreateFacePolygons(faces[i]) != 1000 ||
                tess.OutputFacePolygons(faces[i], counter) != 1000 ||
                tess.Phase3DeleteFacePolygons(faces[i]) != 1000) {
                state.SkipWithError("a face could not be tessellated");
                return;
            }
        }
        polygons = counter.polygons;
        peak = std::max(peak, sx::bench::PeakHeap() - base);
        madeBlocks = sx::bench::HeapBlocks() - blocks;
    }
    kernelShare.Report(state);
    state.counters["faces"] = static_cast<double>(faces.GetSize());
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["heap_blocks_per_face"] =
        static_cast<double>(madeBlocks) / static_cast<double>(faces.GetSize());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

// Writes the body of state.range(0) faces through write into a file of the given name. The body
// and the writes live on the large-page heap, as in the converter program, whose main holds it
// for the whole conversion, so that the figures are those of the program's write.
template <class Write> void WriteBody(benchmark::State& state, const char* name, Write write) {
    const CvLargePageHeap largePages(CvLargePageHeap::kLargeFromStart);
    const IwContext context(1000, 200, 200, 200);
    IwTA<IwFace*> faces;
    const std::unique_ptr<IwBrep> body =
        ReadBody(context, static_cast<unsigned>(state.range(0)), faces);
    if (!body) {
        state.SkipWithError("the generated body did not read into the kit");
        return;
    }
    IwTA<IwBrep*> breps;
    breps.Add(body.get());
    const std::string path = (sx::bench::ScratchFolder() / name).string();
    CvNullLogger logger;
    long long peak = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long base = sx::bench::ResetPeakHeap();
        if (write(path.c_str(), logger, breps) != 1000) {
            state.SkipWithError("the body was not written");
            return;
        }
        peak = std::max(peak, sx::bench::PeakHeap() - base);
    }
    kernelShare.Report(state);
    state.counters["faces"] = static_cast<double>(faces.GetSize());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_KitIgesWrite(benchmark::State& state) {
    WriteBody(state, "kit_body.igs",
              [](const char* path, CvNullLogger& logger, IwTA<IwBrep*>& breps) {
                  return CvTSLibIgesWrite(path, logger, CvExportOptions(), CvHeaderInfo(), nullptr,
                                          nullptr, nullptr, nullptr, &breps, nullptr, nullptr);
              });
}

void BM_KitSatWrite(benchmark::State& state) {
    WriteBody(state, "kit_body.sat",
              [](const char* path, CvNullLogger& logger, IwTA<IwBrep*>& breps) {
                  CvHeaderInfo header;
                  return CvTSLibSatWrite(path, logger, CvExportOptions(), header, nullptr, nullptr,
                                         nullptr, nullptr, &breps, nullptr, nullptr);
              });
}

} // namespace

BENCHMARK(BM_KitTessellate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitIgesWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSatWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

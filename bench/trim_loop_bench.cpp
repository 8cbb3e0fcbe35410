// Repair of trim loops: CleanUp of a parameter-space and of a model-space loop of many curved
// pieces (the argument) round a circle on a plane patch, every third joint open by a small gap
// and the others overshooting each other, so that the intersection removal and the gap filling
// both work.
#include "CvMessageLogger.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "nlib/nlib.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// The plane patch (10 u, 10 v, 0) over the unit square.
IwBSplineSurface* Plane(const IwContext& context) {
    stacks ws{};
    N_inurbs(&ws);
    const double knots[4] = {0, 0, 1, 1};
    double w0[2] = {1, 1};
    double w1[2] = {1, 1};
    double* weights[2] = {w0, w1};
    point p0[2] = {{0, 0, 0}, {0, 10, 0}};
    point p1[2] = {{10, 0, 0}, {10, 10, 0}};
    point* points[2] = {p0, p1};
    const double range[2] = {0, 1};
    surface* record = S_getsus(&ws);
    IwBSplineSurface* made = nullptr;
    if (N_igs128(1, 1, 1, 1, knots, knots, weights, points, range, range, record, &ws) == 0)
        made = new (context) IwBSplineSurface(record);
    N_enurbs(&ws);
    return made;
}

IwVector3d Corner(long k, long count) {
    const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count);
    return {0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.0};
}

// Piece k bulges out between corners k and k + 1; its ends are moved along their tangents by
// shift: back for a gap at the joint (every third), forward for an overshoot. In model space
// (dim 3) it lies where the patch carries it.
IwBSplineCurve* Piece(const IwContext& context, long k, long count, unsigned dim) {
    const double shift = 0.002;
    const IwVector3d a = Corner(k, count);
    const IwVector3d b = Corner(k + 1, count);
    const IwVector3d middle = (a + b) * 0.5;
    IwVector3d out = middle - IwVector3d(0.5, 0.5, 0.0);
    out.Unitize();
    const IwVector3d bulge = middle + out * (0.1 * a.DistanceBetween(b));
    IwVector3d startTangent = a - bulge;
    IwVector3d endTangent = b - bulge;
    startTangent.Unitize();
    endTangent.Unitize();
    const double startShift = k % 3 == 0 ? -shift : shift;
    const double endShift = (k + 1) % 3 == 0 ? -shift : shift;
    IwTA<IwVector3d> points;
    points.Add(a + startTangent * startShift);
    points.Add(bulge);
    points.Add(b + endTangent * endShift);
    IwTA<double> knots;
    knots.Add(0.0);
    knots.Add(1.0);
    IwTA<unsigned long> multiplicities;
    multiplicities.Add(3);
    multiplicities.Add(3);
    if (dim == 3) {
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            points[i] *= 10.0;
    }
    IwBSplineCurve* piece = nullptr;
    IwBSplineCurve::CreateCanonical(context, dim, 2, points, knots, multiplicities, nullptr, piece);
    return piece;
}

template <class Loop, unsigned Dim> void BM_TrimLoopCleanUp(benchmark::State& state) {
    const long count = state.range(0);
    IwContext context(1000, 200, 200, 200);
    CvNullLogger logger;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        CvTSLibContext trimming(context, logger, 0.01, 1e-4);
        CvTSLibSurface surface(trimming);
        surface.SetupSurface(Plane(context));
        CvStdVector<IwBSplineCurve*> curves;
        for (long k = 0; k < count; ++k)
            curves.push_back(Piece(context, k, count, Dim));
        curves.IsOkay();
        Loop loop(trimming, &surface);
        loop.SetupTrimLoop(curves);
        kernelShare.ResumeTiming(state);
        const long status = loop.CleanUp();
        if (status != 1000)
            state.SkipWithError("CleanUp failed");
        benchmark::DoNotOptimize(status);
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_TrimLoopCleanUp<CvTSLibTrimLoop2d, 2>)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrimLoopCleanUp<CvTSLibTrimLoop3d, 3>)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

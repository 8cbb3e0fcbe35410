// The inner loop of healing: evaluating the kit's B-spline curves and surfaces and solving for
// the feet of points on them, on non-rational cubics of many spans (the argument).
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include "nlib/nlib.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Curves and surfaces both reach this as an IwObject pointer, so one deleter serves the unique_ptr
// of either.
struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};

// A uniform clamped cubic knot vector of spans spans over [0, spans].
std::vector<double> CubicKnots(long spans) {
    // Four equal knots at each end clamp the cubic to its end control points. For 4 spans the
    // result is 0 0 0 0 1 2 3 4 4 4 4, that is spans + 7 knots.
    std::vector<double> knots(4, 0.0);
    for (long i = 1; i < spans; ++i)
        knots.push_back(static_cast<double>(i));
    knots.insert(knots.end(), 4, static_cast<double>(spans));
    return knots;
}

// A cubic winding along x like a coil spring, one turn every eight spans.
std::unique_ptr<IwBSplineCurve, Deleter> Coil(const IwContext& context, long spans) {
    stacks ws{};
    N_inurbs(&ws);
    const std::vector<double> knots = CubicKnots(spans);
    // The highest control point index, not the count: 16 spans give n = 18, so 19 points, and the
    // last knot index n + 4 = 22 matches the 23 knots from CubicKnots.
    const long n = spans + 2;
    curve* record = S_getcus(&ws);
    hpoint* points = nullptr;
    double* kv = nullptr;
    // The record gets its degree and index limits before U_curbre yields pointers to its point and
    // knot arrays, which are then filled in place.
    U_curchk(record, 3, n, n + 4, "coil", &ws);
    U_curbre(record, nullptr, &points, nullptr, nullptr, &kv);
    for (long i = 0; i <= n; ++i) {
        // Eight control points make a full turn while x advances by 4. The weight of 1.0 on each
        // point keeps the curve non-rational.
        const double a = 0.25 * M_PI * i;
        points[i] = hpoint{0.5 * i, std::cos(a), std::sin(a), 1.0};
    }
    std::copy(knots.begin(), knots.end(), kv);
    // Built while ws, the workspace that record was taken from, is still open; N_enurbs ends it
    // only afterwards.
    std::unique_ptr<IwBSplineCurve, Deleter> coil(new (context) IwBSplineCurve(3, record));
    N_enurbs(&ws);
    return coil;
}

// A bicubic hilly sheet of spans by spans, its net one unit apart in x and y.
std::unique_ptr<IwBSplineSurface, Deleter> Hills(const IwContext& context, long spans) {
    stacks ws{};
    N_inurbs(&ws);
    const std::vector<double> knots = CubicKnots(spans);
    // The same n and knots serve both directions: 8 spans give n = 10, a net of 11 by 11 points.
    const long n = spans + 2;
    surface* record = S_getsus(&ws);
    hpoint** net = nullptr;
    double* ku = nullptr;
    double* kv = nullptr;
    U_surchk(record, 3, 3, n, n, n + 4, n + 4, "hills", &ws);
    U_surbre(record, nullptr, nullptr, &net, nullptr, nullptr, nullptr, nullptr, &ku, &kv);
    for (long i = 0; i <= n; ++i)
        for (long j = 0; j <= n; ++j)
            net[i][j] = hpoint{double(i), double(j), std::sin(0.7 * i) * std::cos(0.4 * j), 1.0};
    std::copy(knots.begin(), knots.end(), ku);
    std::copy(knots.begin(), knots.end(), kv);
    std::unique_ptr<IwBSplineSurface, Deleter> hills(new (context) IwBSplineSurface(record));
    N_enurbs(&ws);
    return hills;
}

constexpr int kSamples = 1000;
constexpr int kSolves = 20;

void BM_CurveEvaluation(benchmark::State& state) {
    IwContext context(1000, 200, 200, 200);
    const auto coil = Coil(context, state.range(0));
    const IwExtent1d interval = coil->GetNaturalInterval();
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // Room for the point and its first and second derivatives, matching the order 2 asked of
        // Evaluate.
        IwVector3d out[3];
        for (int i = 0; i <= kSamples; ++i)
            coil->Evaluate(interval.Evaluate(double(i) / kSamples), 2, 0, out);
        benchmark::DoNotOptimize(out);
    }
    kernelShare.Report(state);
    // The sample loop includes both ends of the interval, hence 1001 evaluations per iteration.
    state.SetItemsProcessed(state.iterations() * (kSamples + 1));
}

void BM_CurvePointSolve(benchmark::State& state) {
    IwContext context(1000, 200, 200, 200);
    const auto coil = Coil(context, state.range(0));
    const IwExtent1d interval = coil->GetNaturalInterval();
    std::vector<IwVector3d> targets;
    for (int i = 0; i < kSolves; ++i) {
        IwVector3d p;
        // The middles of 20 equal parts, at fractions 0.025, 0.075 and so on up to 0.975, keep the
        // targets away from the curve's ends.
        coil->EvaluatePoint(interval.Evaluate((i + 0.5) / kSolves), p);
        // The offset, about 0.024 long, takes the target off the curve while leaving a foot close
        // by.
        targets.push_back(p + IwVector3d(0.01, 0.02, -0.01));
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        for (const IwVector3d& target : targets) {
            // A fresh array for each solve keeps earlier solutions out of it; making and
            // destroying the array is part of the measured time.
            IwTA<IwCurveSolution> solutions;
            coil->GlobalPointSolve(interval, IW_SO_PERPENDICULAR_FEET, target, 1e-6, IW_SR_NEAREST,
                                   solutions);
            benchmark::DoNotOptimize(solutions.GetData());
        }
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * kSolves);
}

void BM_SurfaceEvaluation(benchmark::State& state) {
    IwContext context(1000, 200, 200, 200);
    const auto hills = Hills(context, state.range(0));
    const IwExtent2d domain = hills->GetNaturalUVDomain();
    constexpr int kGrid = 31;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        IwVector3d out[4];
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j)
                hills->Evaluate(domain.Evaluate(double(i) / kGrid, double(j) / kGrid), 1, 1, 0, 0,
                                0, out);
        benchmark::DoNotOptimize(out);
    }
    kernelShare.Report(state);
    // 32 by 32 samples with the domain's borders included, so 1024 evaluations per iteration.
    state.SetItemsProcessed(state.iterations() * (kGrid + 1) * (kGrid + 1));
}

void BM_SurfacePointSolve(benchmark::State& state) {
    IwContext context(1000, 200, 200, 200);
    const auto hills = Hills(context, state.range(0));
    const IwExtent2d domain = hills->GetNaturalUVDomain();
    std::vector<IwVector3d> targets;
    for (int i = 0; i < kSolves; ++i) {
        IwVector3d p;
        // The targets follow the domain's falling diagonal, so u and v both change: the first lies
        // at fractions 0.025 and 0.975, which for 8 spans is (0.2, 7.8).
        hills->EvaluatePoint(domain.Evaluate((i + 0.5) / kSolves, 1.0 - (i + 0.5) / kSolves), p);
        // Lifted along z rather than along the normal, so on a slope the foot lies beside the
        // point the target was made from.
        targets.push_back(p + IwVector3d(0, 0, 0.05));
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        for (const IwVector3d& target : targets) {
            IwTA<IwSurfaceSolution> solutions;
            hills->GlobalPointSolve(domain, IW_SO_PERPENDICULAR_FEET, target, 1e-6, nullptr,
                                    IW_SR_NEAREST, solutions);
            benchmark::DoNotOptimize(solutions.GetData());
        }
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * kSolves);
}

} // namespace

BENCHMARK(BM_CurveEvaluation)->Arg(16)->Arg(256);
BENCHMARK(BM_CurvePointSolve)->Arg(16)->Arg(256);
// The argument counts spans per direction, so the sheets have 64 and 4096 patches.
BENCHMARK(BM_SurfaceEvaluation)->Arg(8)->Arg(64);
BENCHMARK(BM_SurfacePointSolve)->Arg(8)->Arg(64);

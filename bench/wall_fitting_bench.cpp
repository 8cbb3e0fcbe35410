// The wall fitting on a generated drawing: a row of straight walls under a
// saw-tooth roof of many planar faces (each rising 1000 over its width, then
// stepping down), so that every wall gets a peak pair at each step and the
// ridge lines come from every pair of faces.
#include "WallFitting.h"

#include "HostCallback.h"
#include "simhost/DocumentJson.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kFaceWidth = 1000;
constexpr int kWalls = 20;

std::string Point(double x, double y, double z) {
    return R"({"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "z": )" +
           std::to_string(z) + "}";
}

std::string SawToothDrawing(int faces) {
    const double length = faces * kFaceWidth;
    std::string walls, roof;
    for (int i = 0; i < kWalls; ++i) {
        const double y = -4000 + i * 8000.0 / kWalls;
        walls += std::string(i ? "," : "") +
                 R"({"type": 68, "selected": true, "shape": {"start": {"x": 0, "y": )" +
                 std::to_string(y) + R"(}, "end": {"x": )" + std::to_string(length) + R"(, "y": )" +
                 std::to_string(y) +
                 R"(}, "wall": {"heights": [2500, 0, 2500, 0], "thickness": 200}}})";
    }
    for (int i = 0; i < faces; ++i) {
        const double x0 = i * kFaceWidth, x1 = x0 + kFaceWidth;
        roof += std::string(i ? "," : "") +
                R"({"type": 25, "shape": {"closed": true, "points3D": [)" + Point(x0, -5000, 3000) +
                "," + Point(x1, -5000, 4000) + "," + Point(x1, 5000, 4000) + "," +
                Point(x0, 5000, 3000) + "]}}";
    }
    return R"({"hostVersion": [9, 9, 0, 0], "header": {"type": 1, "members": [)"
           R"({"type": 31, "name": "Walls", "members": [)" +
           walls + R"(]}, {"type": 31, "name": "Roof", "members": [)" + roof + "]}]}}";
}

void BM_FitWallsUnderSawToothRoof(benchmark::State& state) {
    const std::string drawing = SawToothDrawing(static_cast<int>(state.range(0)));
    simhost::SimHost host;
    SetHostCallback(host.Callback());
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        std::string error;
        if (!simhost::LoadDrawingJson(host, drawing, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const intptr_t roof = host.Doc().FindByName("Roof");
        kernelShare.ResumeTiming(state);
        FitWallsToSources(roof, 0, 0, 500, 0);
    }
    kernelShare.Report(state);
    state.SetItemsProcessed(state.iterations() * kWalls);
}
BENCHMARK(BM_FitWallsUnderSawToothRoof)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

// The constraint solver on models with symmetries, played from text scripts: a model whose
// search cannot succeed (a tangent circle and an arc, then a symmetry about the tangent line and
// two distances), and ladders of N mirrored node pairs about a vertical axis, with fixed-length
// rungs along one side (2 + 2N nodes), which the search solves up to three pairs and cuts off
// above that; without the rungs (an outline) every size solves.
#include "qsl/qsl.h"

#include "bench_files.h"
#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const char* const kTangentThenSymmetry =
    "O=Node(0,0)\nP=Node(3,0)\nQ=Node(1,2)\nR=Node(-5,4)\nS=Node(5,4)\n"
    "C=Circle(O,P)\nA=Arc(O,P,Q)\nL=Segment(R,S)\nT=Tangent(C,L)\n"
    "D1=Radius(C)\nD1=Value(3)\nD2=Angle(A)\nD2=Value(60)\nD3=NSDistance(Q,L)\nD3=Weight(3)\n"
    "Resolve()\n"
    "M=Symmetry(P,Q,L)\nD4=HorizonatlDistance(P,Q)\nD5=VerticalDistance(R,S)\nResolve()\n";

std::string MirroredLadder(int pairs, bool rungs) {
    std::string nodes = "A=Node(0,0)\nB=Node(0.3,20)\nX=Segment(A,B)\nV=Vertical(X)\n";
    std::string segments;
    std::string symmetries;
    std::string distances;
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        const double y = 2 * i + 1;
        const double w = 3 + i % 3;
        nodes += "L" + n + "=Node(" + std::to_string(-w + 0.2 * (i % 2)) + "," +
                 std::to_string(y + 0.1) + ")\n";
        nodes +=
            "R" + n + "=Node(" + std::to_string(w - 0.1) + "," + std::to_string(y - 0.2) + ")\n";
        symmetries += "M" + n + "=Symmetry(L" + n + ",R" + n + ",X)\n";
        if (i > 0) {
            const std::string p = std::to_string(i - 1);
            segments += "SL" + p + "=Segment(L" + p + ",L" + n + ")\n";
            segments += "SR" + p + "=Segment(R" + p + ",R" + n + ")\n";
            if (rungs)
                distances += "D" + p + "=Distance(L" + p + ",L" + n + ")\nD" + p + "=Value(2.5)\n";
        }
    }
    return nodes + segments + "SB=Segment(L0,R0)\n" + symmetries + distances + "Resolve()\n";
}

void Play(benchmark::State& state, const std::string& script) {
    // The player leaves each resolve's positions in "temp.res" in the working folder: the
    // scratch folder takes the file and goes with it.
    std::filesystem::current_path(sx::bench::ScratchFolder());
    bool resolved = false;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const unsigned long model = qslCreateModel();
        std::string text = script;
        qslStartPlaybackFromString(model, text);
        resolved = qslIsResolved(model);
        qslDeleteModel(model);
    }
    kernelShare.Report(state);
    state.counters["resolved"] = resolved ? 1 : 0;
}

void BM_ResolveTangentThenSymmetry(benchmark::State& state) {
    Play(state, kTangentThenSymmetry);
}

void BM_ResolveMirroredLadder(benchmark::State& state) {
    Play(state, MirroredLadder(static_cast<int>(state.range(0)), true));
}

void BM_ResolveMirroredOutline(benchmark::State& state) {
    Play(state, MirroredLadder(static_cast<int>(state.range(0)), false));
}

} // namespace

BENCHMARK(BM_ResolveTangentThenSymmetry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveMirroredLadder)->Arg(3)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveMirroredOutline)->Arg(9)->Unit(benchmark::kMillisecond);

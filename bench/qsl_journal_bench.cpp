// The text script of the constraint solver: a model of N distorted rectangles is dumped once,
// then the dump is played back from its file into a fresh model (the names and handles of a
// file playback restart, so every round plays the same script the same way).
#include "generators/qsl_rectangles.h"
#include "qsl/qsl.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void BM_PlayDumpedRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const sx::bench::QslRectangles built = sx::bench::MakeQslRectangles(count);
    std::string dump;
    qslDump2String(built.model, &dump);
    qslDeleteModel(built.model);
    const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                         ("qsl_journal_bench_" + std::to_string(getpid()) + ".txt");
    std::ofstream(script, std::ios::binary) << dump << '\n';

    for (auto _ : state) {
        const unsigned long model = qslCreateModel();
        if (!qslStartPlayback(model, script.c_str()))
            state.SkipWithError("the dump could not be played");
        state.PauseTiming();
        qslDeleteModel(model);
        state.ResumeTiming();
    }
    std::filesystem::remove(script);
    state.counters["per_rectangle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["script_bytes"] = static_cast<double>(dump.size());
}
BENCHMARK(BM_PlayDumpedRectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

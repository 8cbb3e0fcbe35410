// The text script of the constraint solver: a model of N distorted rectangles is dumped once,
// then the dump is played back from its file into a fresh model (the names and handles of a
// file playback restart, so every round plays the same script the same way).
#include "generators/qsl_rectangles.h"
#include "qsl/qsl.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The dump of N rectangles in a script file of its own, removed with the object.
class DumpedRectangles {
public:
    explicit DumpedRectangles(int count)
        : path_(std::filesystem::temp_directory_path() /
                ("qsl_journal_bench_" + std::to_string(getpid()) + "_" + std::to_string(count) +
                 ".txt")) {
        const sx::bench::QslRectangles built = sx::bench::MakeQslRectangles(count);
        std::string dump;
        qslDump2String(built.model, &dump);
        qslDeleteModel(built.model);
        std::ofstream(path_, std::ios::binary) << dump << '\n';
        bytes_ = dump.size();
    }
    ~DumpedRectangles() { std::filesystem::remove(path_); }
    DumpedRectangles(const DumpedRectangles&) = delete;
    DumpedRectangles& operator=(const DumpedRectangles&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::size_t bytes() const { return bytes_; }

private:
    std::filesystem::path path_;
    std::size_t bytes_ = 0;
};

// Building, dumping and writing a model is setup: done once per process for each size rather
// than for every run of the case, so that the process's time goes to the playback.
const DumpedRectangles& Script(int count) {
    static std::map<int, DumpedRectangles> scripts;
    return scripts.try_emplace(count, count).first->second;
}

void BM_PlayDumpedRectangles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const DumpedRectangles& script = Script(count);
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const unsigned long model = qslCreateModel();
        if (!qslStartPlayback(model, script.path().c_str()))
            state.SkipWithError("the dump could not be played");
        kernelShare.PauseTiming(state);
        qslDeleteModel(model);
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.counters["per_rectangle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["script_bytes"] = static_cast<double>(script.bytes());
}
BENCHMARK(BM_PlayDumpedRectangles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

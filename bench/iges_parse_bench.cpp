// The IGES parse (80-column lines, free-formatted parameters and numbers into the file model)
// over generated exchange files of 10 and 100 MB: repeated in this process, and once in a fresh
// process per iteration (iges_parse_once), where every page the parse uses is touched first.

#include "bench_files.h"
#include "fresh_process.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvMessageLogger.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The generated file of about this many megabytes, made once.
const std::string& IgesFile(int megabytes, std::size_t& bytes) {
    static std::map<int, std::pair<std::string, std::size_t>> files;
    auto found = files.find(megabytes);
    if (found == files.end()) {
        const std::string path =
            sx::bench::ScratchPath("exchange_" + std::to_string(megabytes) + "mb.igs");
        const std::size_t size = sx::bench::WriteIgesExchangeFile(
            path, static_cast<std::size_t>(megabytes) << 20, 20261213);
        found = files.emplace(megabytes, std::make_pair(path, size)).first;
    }
    bytes = found->second.second;
    return found->second.first;
}

void IgesParse(benchmark::State& state) {
    std::size_t bytes = 0;
    const CvStdString name(IgesFile(static_cast<int>(state.range(0)), bytes).c_str());
    long long peakBytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        CvIgesFile file;
        CvNullLogger logger;
        CvIgesFileReader reader(file, name, logger, nullptr);
        if (reader.Read() != 1000)
            state.SkipWithError("the generated file did not read");
        benchmark::DoNotOptimize(file.CountDirectoryEntities());
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

// The parse of the file in a fresh process (iges_parse_once).
void IgesParseFreshProcess(benchmark::State& state) {
    std::size_t bytes = 0;
    const std::string path = IgesFile(static_cast<int>(state.range(0)), bytes);
    sx::bench::TimeInFreshProcess(state, IGES_PARSE_ONCE, path, bytes,
                                  "the parse in a fresh process failed");
}

} // namespace

BENCHMARK(IgesParse)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(IgesParseFreshProcess)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

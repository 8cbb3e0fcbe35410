// SAT read (here and as the first work of a fresh process) and write of a generated file of
// 200,000 records with spline subtypes.

#include "bench_files.h"
#include "fresh_process.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvSatFile.h"
#include "CvSatStandardASCIIInput.h"
#include "CvSatStandardASCIIOutput.h"
#include "CvStdString.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned kRecords = 200000;

struct SatInput {
    std::string path;
    std::size_t bytes = 0;
};

// The function-local static generates the file on the first call and hands the same path and size
// to every later one, so all three benchmarks work on one file. Call it ahead of the timed loop,
// or the generation is charged to whichever benchmark runs first.
const SatInput& SatFile() {
    static const SatInput input = [] {
        const std::string path = (sx::bench::ScratchFolder() / "records.sat").string();
        return SatInput{path, sx::bench::WriteSatFile(path, kRecords, 20261213)};
    }();
    return input;
}

void SatRead(benchmark::State& state) {
    const SatInput& input = SatFile();
    long long peakBytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // Taken before the input and the file model are constructed, so the difference at the end
        // of the pass counts their memory too.
        const long long before = sx::bench::ResetPeakHeap();
        // Both objects live for one pass: each read starts from an empty model, and tearing that
        // model down falls within the timed body.
        CvSatStandardASCIIInput in;
        CvSatFile file;
        // 1000 is the success status throughout, and a failed Open keeps Read from being tried.
        if (in.Open(CvStdString(input.path.c_str())) != 1000 || file.Read(in) != 1000)
            state.SkipWithError("the generated file did not read");
        benchmark::DoNotOptimize(file.GetNumberEntities());
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    // The library divides the total by the run's time, so the size is multiplied by the passes: 10
    // passes over a 50 MB file count as 500 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes));
    state.counters["file_MB"] = static_cast<double>(input.bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

// The read of the file in a fresh process (sat_read_once).
void SatReadFreshProcess(benchmark::State& state) {
    const SatInput& input = SatFile();
    sx::bench::TimeInFreshProcess(state, SAT_READ_ONCE, input.path, input.bytes,
                                  "the read in a fresh process failed");
}

void SatWrite(benchmark::State& state) {
    const SatInput& input = SatFile();
    // The model is read once outside the loop, and every pass writes that same model.
    CvSatStandardASCIIInput in;
    CvSatFile file;
    if (in.Open(CvStdString(input.path.c_str())) != 1000 || file.Read(in) != 1000) {
        state.SkipWithError("the generated file did not read");
        return;
    }
    // A path of its own leaves the generated input intact for the benchmarks that read it.
    const std::string path = input.path + ".out";
    long long peakBytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        CvSatStandardASCIIOutput out;
        // Close is part of the checked and timed work, so a pass counts as written only when
        // finishing the file succeeds as well.
        if (out.Open(CvStdString(path.c_str())) != 1000 || file.Write(out) != 1000 ||
            out.Close() != 1000)
            state.SkipWithError("the file did not write");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    // The rate is based on the size of the generated input, not of the written file, which gives
    // it the same base as the read's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes));
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

} // namespace

BENCHMARK(SatRead)->Unit(benchmark::kMillisecond);
// With manual time the result comes from the seconds set on the state for each pass, not from this
// process's own clock.
BENCHMARK(SatReadFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SatWrite)->Unit(benchmark::kMillisecond);

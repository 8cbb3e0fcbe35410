// The converter end to end: the generated 10 MB IGES exchange file converted to SAT, and that
// SAT file converted back to IGES, each timed in MB/s of its input.

#include "bench_files.h"
#include "generators/exchange_files.h"

#include "SxConversion.h"
#include "SxConvertLog.h"

#include "CvMessageLogger.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Converts input into output once per iteration; the input's size counts as processed.
void Convert(benchmark::State& state, const std::string& input, const std::string& output) {
    SxConvertRequest request;
    request.input = input;
    request.output = output;
    SxConvertResult result;
    for (auto _ : state) {
        CvNullLogger logger;
        SxConvertLog log(logger, nullptr);
        if (SxConvert(request, log, nullptr, result) != 1000) {
            state.SkipWithError("the conversion failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * result.inputBytes));
    state.counters["input_MB"] = static_cast<double>(result.inputBytes) / (1 << 20);
    // What went in, by kind, and how much of it a reader of the output gets back (the
    // converter's summary says which kinds come back as another, such as trimmed surfaces as
    // one-face sheet bodies in SAT).
    state.counters["read_objects"] = result.read.Total();
    state.counters["written_objects"] = result.written.Total();
    state.counters["not_given_back"] = result.lost.Total();
    state.counters["trimmed_surfaces"] = result.read.trimmedSurfaces;
    state.counters["breps"] = result.read.breps;
    state.counters["brep_faces"] = result.read.brepFaces;
    state.counters["curves"] = result.read.curves;
}

const std::string& IgesInput() {
    static const std::string path = sx::bench::WriteScratchFile(
        "exchange_10mb.igs", sx::bench::GenerateIgesExchangeFile(10u << 20, 20261213));
    return path;
}

std::string ScratchPath(const char* name) {
    return (std::filesystem::path(IgesInput()).parent_path() / name).string();
}

void ConvertIgesToSat(benchmark::State& state) {
    Convert(state, IgesInput(), ScratchPath("exchange_10mb.sat"));
}

// Reads the SAT file the first benchmark wrote.
void ConvertSatToIges(benchmark::State& state) {
    Convert(state, ScratchPath("exchange_10mb.sat"), ScratchPath("exchange_10mb_back.igs"));
}

} // namespace

BENCHMARK(ConvertIgesToSat)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertSatToIges)->Unit(benchmark::kMillisecond);

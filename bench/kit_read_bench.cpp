// IGES read straight into kit arrays (every trimmed surface converted into a healed one-face kit
// B-rep) beside the object-model read of the same file into an importer that only counts: a
// generated exchange file of at least 1,000 trimmed faces, and files of 100 and 1,000 trimmed
// faces laid out the way another kernel writes them. Bytes and faces per second, and the peak
// heap of one read.

#include "bench_files.h"
#include "generators/exchange_files.h"
#include "peak_heap.h"

#include "CvHeaderInfo.h"
#include "CvMessageLogger.h"
#include "CvNlibIgesRead.h"
#include "CvNlibImporterInterface.h"
#include "CvTSLibIgesRead.h"
#include "CvTranslationOptions.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kFaces = 1000;
constexpr unsigned kSeed = 20261214;
// Every line of the generated files: 80 columns and the line end.
constexpr std::size_t kLineBytes = 81;

struct GeneratedFile {
    std::string path;
    std::size_t bytes = 0;
    // The trimmed surfaces the file holds.
    unsigned faces = 0;
};

// Where the faces of a generated file end: the generator adds whole faces, each beginning with
// its B-spline surface (128), while its directory and parameter sections are smaller than the
// target, and a smaller target gives the same faces up to where it stops.
struct FaceEnds {
    unsigned headerLines = 0;
    unsigned startLines = 0;
    unsigned globalLines = 0;
    unsigned directoryLines = 0;
    // The directory and parameter lines of the file up to the end of each face.
    std::vector<std::pair<unsigned, unsigned>> ends;

    std::size_t SectionBytes(std::size_t face) const {
        return kLineBytes * (ends[face].first + ends[face].second);
    }
    // The faces a file of the given target holds; 0 when this file is too small to tell.
    unsigned FacesOf(std::size_t targetBytes) const {
        for (std::size_t face = 0; face < ends.size(); ++face)
            if (SectionBytes(face) >= targetBytes)
                return static_cast<unsigned>(face + 1);
        return 0;
    }
};

// The faces of the generated file at path, from its start, global and directory sections.
FaceEnds ReadFaceEnds(const std::string& path) {
    FaceEnds file;
    std::ifstream in(path, std::ios::binary);
    char line[kLineBytes + 1];
    char type[9] = {};
    unsigned parameterLines = 0;
    while (in.read(line, kLineBytes) && line[72] != 'P') {
        if (line[72] == 'S' || line[72] == 'G') {
            ++(line[72] == 'S' ? file.startLines : file.globalLines);
            ++file.headerLines;
        } else if (++file.directoryLines % 2 == 1) {
            std::copy(line, line + 8, type);
            if (std::atoi(type) == 128 && file.directoryLines > 1)
                file.ends.emplace_back(file.directoryLines - 1, parameterLines);
        } else {
            line[32] = '\0';
            parameterLines += static_cast<unsigned>(std::atoi(line + 24));
        }
    }
    if (file.directoryLines > 0)
        file.ends.emplace_back(file.directoryLines, parameterLines);
    return file;
}

// Copies bytes bytes from offset in from to the end of to.
void CopyRange(std::ifstream& from, std::size_t offset, std::size_t bytes, std::ofstream& to) {
    std::vector<char> chunk(std::min<std::size_t>(bytes, std::size_t{1} << 18));
    from.seekg(static_cast<std::streamoff>(offset));
    while (bytes > 0 && from) {
        const std::size_t part = std::min(bytes, chunk.size());
        from.read(chunk.data(), static_cast<std::streamsize>(part));
        to.write(chunk.data(), static_cast<std::streamsize>(part));
        bytes -= part;
    }
}

// Writes to path the file a target holding faces faces gives: the first faces of the larger
// generated file at made, with its own terminate line; its size in bytes.
std::size_t WriteFirstFaces(const std::string& made, const FaceEnds& file, unsigned faces,
                            const std::string& path) {
    const auto [directoryLines, parameterLines] = file.ends[faces - 1];
    std::ifstream from(made, std::ios::binary);
    std::ofstream to(path, std::ios::binary);
    const std::size_t directory = kLineBytes * file.headerLines;
    CopyRange(from, 0, directory + kLineBytes * directoryLines, to);
    CopyRange(from, directory + kLineBytes * file.directoryLines, kLineBytes * parameterLines, to);
    char counts[80];
    std::snprintf(counts, sizeof counts, "S%7uG%7uD%7uP%7u", file.startLines, file.globalLines,
                  directoryLines, parameterLines);
    char terminate[kLineBytes + 1];
    std::snprintf(terminate, sizeof terminate, "%-72.72sT%7u\n", counts, 1u);
    to.write(terminate, kLineBytes);
    return to ? static_cast<std::size_t>(to.tellp()) : 0;
}

// The exchange file of at least kFaces trimmed surfaces, made once: its size is estimated from
// a small one and grown by steps until it holds enough. A file as large as the estimate and a
// few steps more is generated, written as it is made, and the file of the chosen size cut from
// it, so that no size is generated twice and no file is held in memory.
const GeneratedFile& File() {
    static const GeneratedFile file = [] {
        const std::string made = sx::bench::ScratchPath("kit_read_made.igs");
        FaceEnds ends;
        // Generates the file of the given target at made and finds its faces; false when it
        // cannot be written, and the benchmarks then get an empty path that no read accepts.
        const auto generate = [&](std::size_t target) {
            if (sx::bench::WriteIgesExchangeFile(made, target, kSeed) == 0)
                return false;
            ends = ReadFaceEnds(made);
            return true;
        };
        const std::size_t sample = 1 << 20;
        if (!generate(sample))
            return GeneratedFile{};
        std::size_t bytes = sample * kFaces / std::max(1u, ends.FacesOf(sample));
        for (;;) {
            const unsigned faces = ends.FacesOf(bytes);
            if (faces == 0) {
                if (!generate(bytes + bytes / 10))
                    return GeneratedFile{};
                continue;
            }
            if (faces >= kFaces) {
                const std::string path = sx::bench::ScratchPath("kit_read.igs");
                GeneratedFile result{path, WriteFirstFaces(made, ends, faces, path), faces};
                std::filesystem::remove(made);
                return result;
            }
            bytes += bytes / 20;
        }
    }();
    return file;
}

template <class T> void DeleteAll(IwTA<T*>& objects) {
    for (unsigned long i = 0; i < objects.GetSize(); ++i)
        delete objects[i];
    objects.RemoveAll();
}

void Report(benchmark::State& state, const GeneratedFile& file, long long peakBytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
    state.counters["faces"] = file.faces;
    state.counters["faces_per_s"] = benchmark::Counter(static_cast<double>(file.faces) *
                                                           static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(file.bytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

// The file of faces trimmed surfaces laid out the way another kernel writes them, written the
// first time a benchmark asks for it.
const GeneratedFile& KernelFacesFile(unsigned faces) {
    static std::map<unsigned, GeneratedFile> files;
    auto [at, made] = files.try_emplace(faces);
    if (made) {
        const std::string text = sx::bench::GenerateIgesKernelFaces(faces, kSeed);
        at->second = GeneratedFile{
            sx::bench::WriteScratchFile("kernel_faces_" + std::to_string(faces) + ".igs", text),
            text.size(), faces};
    }
    return at->second;
}

void ReadIntoKit(benchmark::State& state, const GeneratedFile& file) {
    const IwContext context(1000, 200, 200, 200);
    long long peakBytes = 0;
    unsigned long madeBreps = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        CvNullLogger logger;
        CvHeaderInfo header;
        IwTA<IwCurve*> curves;
        IwTA<IwSurface*> surfaces;
        IwTA<IwBrep*> breps;
        if (CvTSLibIgesRead(context, file.path.c_str(), logger, CvImportOptions(), header, nullptr,
                            &curves, &surfaces, &breps, nullptr, nullptr) != 1000)
            state.SkipWithError("the generated file did not read");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
        madeBreps = breps.GetSize();
        DeleteAll(curves);
        DeleteAll(surfaces);
        DeleteAll(breps);
    }
    kernelShare.Report(state);
    Report(state, file, peakBytes);
    // A trimmed surface that cannot be trimmed arrives as its pieces.
    state.counters["breps_made"] = static_cast<double>(madeBreps);
}

void ReadIntoObjectModel(benchmark::State& state, const GeneratedFile& file) {
    const CvStdString name(file.path.c_str());
    long long peakBytes = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        const long long before = sx::bench::ResetPeakHeap();
        unsigned points = 0, curves = 0, surfaces = 0, trimmed = 0, breps = 0, brepFaces = 0;
        CvNlibImporterCounter importer(points, curves, surfaces, trimmed, breps, brepFaces);
        CvNullLogger logger;
        if (CvNlibIgesRead(name, nullptr, nullptr, false, importer, logger, nullptr) != 1000)
            state.SkipWithError("the generated file did not read");
        peakBytes = std::max(peakBytes, sx::bench::PeakHeap() - before);
    }
    kernelShare.Report(state);
    Report(state, file, peakBytes);
}

void KitRead(benchmark::State& state) {
    ReadIntoKit(state, File());
}
void ObjectModelRead(benchmark::State& state) {
    ReadIntoObjectModel(state, File());
}

// The other kernel's layout, the two reads side by side at each size.
void KitReadKernelFaces(benchmark::State& state) {
    ReadIntoKit(state, KernelFacesFile(static_cast<unsigned>(state.range(0))));
}
void ObjectModelReadKernelFaces(benchmark::State& state) {
    ReadIntoObjectModel(state, KernelFacesFile(static_cast<unsigned>(state.range(0))));
}

} // namespace

BENCHMARK(KitRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectModelRead)->Unit(benchmark::kMillisecond);
BENCHMARK(KitReadKernelFaces)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectModelReadKernelFaces)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The converter end to end: the generated 10 MB IGES exchange file converted to SAT, and that
// SAT file converted back to IGES, each timed in MB/s of its input; once through the conversion
// entry point, and once as the sxconvert program run in a process of its own. Then a generated
// assembly of a plant's shape (a hundred small closed bodies placed by instances, 27,300 faces
// placed) converted to SAT at a tenth, a half and the whole of its size, timed per placed face,
// which stays the same at every size when the conversion takes time in proportion to the faces,
// and the faces of the same assemblies measured by the developer's area check, as read and as
// written to SAT with every placement a body of its own, and a sphere's wedge as written to SAT.
// Also the road to SAT through the object model beside the road through the kit on files laid
// out the way another kernel writes them, on the project's own exchange file, and on a closed
// B-rep of 10,086 planar faces.

#include "bench_files.h"
#include "generators/exchange_files.h"

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxFaceAreas.h"
#include "SxKitConversion.h"

#include "CvMessageLogger.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Converts input into output once per iteration, through the kit when kit is true; the input's
// size counts as processed. Gives what the last conversion read.
SxObjectCounts Convert(benchmark::State& state, const std::string& input, const std::string& output,
                       bool kit = false) {
    SxConvertRequest request;
    request.input = input;
    request.output = output;
    SxConvertResult result;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        CvNullLogger logger;
        SxConvertLog log(logger, nullptr);
        std::ostringstream summary;
        if ((kit ? SxConvertViaKit(request, log, nullptr, summary, result)
                 : SxConvert(request, log, nullptr, result)) != 1000) {
            state.SkipWithError("the conversion failed");
            return result.read;
        }
    }
    kernelShare.Report(state);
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
    state.counters["surfaces"] = result.read.surfaces;
    const std::string comesBack = SxComesBackAs(SxFormatOf(output), result.written);
    if (!comesBack.empty())
        state.SetLabel("read back: " + comesBack);
    return result.read;
}

// What the IGES to SAT conversion read, which the SAT to IGES conversion reads back.
SxObjectCounts& IgesRead() {
    static SxObjectCounts counts;
    return counts;
}

// Runs the converter program on input and output once per iteration, its output and messages
// discarded: the whole work a user waits for, from the process start to its exit, timed in the
// CPU time of that process, with the kernel's share of it as a counter.
void RunProgram(benchmark::State& state, const std::string& input, const std::string& output) {
    std::vector<std::string> words{SXCONVERT_PROGRAM, input, output};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    sx::bench::CpuSeconds spent;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the converter program failed");
            break;
        }
        const double user = sx::bench::Seconds(usage.ru_utime);
        const double kernel = sx::bench::Seconds(usage.ru_stime);
        state.SetIterationTime(user + kernel);
        spent.user += user;
        spent.kernel += kernel;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["input_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["kernel_pct"] = sx::bench::KernelPercent(spent);
}

const std::string& IgesInput() {
    static const std::string path = [] {
        std::string made = sx::bench::ScratchPath("exchange_10mb.igs");
        sx::bench::WriteIgesExchangeFile(made, 10u << 20, 20261213);
        return made;
    }();
    return path;
}

void ConvertIgesToSat(benchmark::State& state) {
    IgesRead() = Convert(state, IgesInput(), sx::bench::ScratchPath("exchange_10mb.sat"));
}

// Reads the SAT file the first benchmark wrote, in which the IGES file's surfaces and trimmed
// surfaces are one-face sheet bodies: its label says how many of its B-reps were which.
void ConvertSatToIges(benchmark::State& state) {
    const SxObjectCounts read = Convert(state, sx::bench::ScratchPath("exchange_10mb.sat"),
                                        sx::bench::ScratchPath("exchange_10mb_back.igs"));
    const SxObjectCounts& iges = IgesRead();
    if (read.breps != iges.breps + iges.surfaces + iges.trimmedSurfaces)
        return;
    std::string label = "B-reps read: " + std::to_string(iges.surfaces) + " surfaces and " +
                        std::to_string(iges.trimmedSurfaces) +
                        " trimmed surfaces of the IGES file as one-face sheet bodies";
    if (iges.breps > 0)
        label += ", " + std::to_string(iges.breps) + " B-reps as B-reps";
    state.SetLabel(label);
}

void ProgramIgesToSat(benchmark::State& state) {
    RunProgram(state, IgesInput(), sx::bench::ScratchPath("program_10mb.sat"));
}

// Reads the SAT file the first program run wrote.
void ProgramSatToIges(benchmark::State& state) {
    RunProgram(state, sx::bench::ScratchPath("program_10mb.sat"),
               sx::bench::ScratchPath("program_10mb_back.igs"));
}

// Bodies of the whole assembly, and the placements of its product.
constexpr unsigned kAssemblyBodies = 100;
constexpr unsigned kAssemblyPlacements = 26;

// The assembly of the argument's number of bodies, written the first time it is asked for; empty
// when it cannot be written.
std::string AssemblyInput(benchmark::State& state) {
    const auto bodies = static_cast<unsigned>(state.range(0));
    const std::string input = sx::bench::ScratchPath("assembly_" + std::to_string(bodies) + ".igs");
    if (!std::filesystem::exists(input) &&
        sx::bench::WriteIgesAssembly(input, bodies, kAssemblyPlacements) == 0) {
        state.SkipWithError("the assembly could not be written");
        return std::string();
    }
    return input;
}

// The counters of a run over the placed faces of the assembly of the argument's number of bodies,
// of which read counts placedFaces: their number and the time per face.
void CountPlacedFaces(benchmark::State& state, unsigned placedFaces) {
    const unsigned faces =
        sx::bench::IgesAssemblyFaces(static_cast<unsigned>(state.range(0)), kAssemblyPlacements);
    if (placedFaces != faces && !state.error_occurred())
        state.SkipWithError("the assembly did not read whole");
    state.counters["placed_faces"] = faces;
    state.counters["seconds_per_face"] = benchmark::Counter(
        faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The assembly of the argument's number of bodies converted to SAT, with the time per placed face.
void ConvertAssemblyToSat(benchmark::State& state) {
    const std::string input = AssemblyInput(state);
    if (input.empty())
        return;
    const SxObjectCounts read =
        Convert(state, input,
                sx::bench::ScratchPath("assembly_" + std::to_string(state.range(0)) + ".sat"));
    CountPlacedFaces(state, read.assemblyFaces);
}

// Measures every face of path in each iteration; the number of faces measured, or none when a
// face could not be measured (the benchmark is then skipped with the reason).
unsigned MeasureAreasOf(benchmark::State& state, const std::string& path) {
    SxAreaResult result;
    for (auto _ : state) {
        CvNullLogger logger;
        SxConvertLog log(logger, nullptr);
        if (SxMeasureAreas(path, log, nullptr, result) != 1000 || result.unmeasured != 0) {
            state.SkipWithError("the faces could not be measured");
            return 0;
        }
    }
    return static_cast<unsigned>(result.faces.size());
}

// The developer's area measure over every placed face of the same assemblies: the time per face
// stays the same at every size, and a few times that of the conversion.
void MeasureAssemblyAreas(benchmark::State& state) {
    const std::string input = AssemblyInput(state);
    if (input.empty())
        return;
    CountPlacedFaces(state, MeasureAreasOf(state, input));
}

// Converts input to the SAT file written (in the scratch folder) through the object model; its
// path, or empty (the benchmark is then skipped) when it cannot be converted.
std::string WrittenSat(benchmark::State& state, const std::string& input,
                       const std::string& written) {
    SxConvertRequest request;
    request.input = input;
    request.output = sx::bench::ScratchPath(written);
    SxConvertResult converted;
    CvNullLogger convertLogger;
    SxConvertLog convertLog(convertLogger, nullptr);
    if (SxConvert(request, convertLog, nullptr, converted) != 1000) {
        state.SkipWithError("the input could not be converted");
        return std::string();
    }
    return request.output;
}

// The same measure over the SAT file converted from the assembly of the argument's number of
// bodies, where every placement is a body of its own: no face is measured once for several.
void MeasureWrittenAssemblyAreas(benchmark::State& state) {
    const std::string input = AssemblyInput(state);
    if (input.empty())
        return;
    const std::string written =
        WrittenSat(state, input, "assembly_" + std::to_string(state.range(0)) + "_written.sat");
    if (!written.empty())
        CountPlacedFaces(state, MeasureAreasOf(state, written));
}

// The same measure over a wedge of a sphere as the road to SAT writes it: a spline surface with
// a pole at each end of its meridians, and loops without parameter-space curves, which are
// dropped onto it (each first point of a loop found by the surface's own search) before the
// surface's area element is integrated over strips that reach the poles.
void MeasureWrittenSphereWedgeArea(benchmark::State& state) {
    const std::string written = WrittenSat(
        state, std::string(SX_FIXTURES) + "iges_sphere_wedge_pole_rounding.igs", "wedge.sat");
    if (!written.empty())
        MeasureAreasOf(state, written);
}

// A generated input file of the given name, written the first time a benchmark asks for it.
template <class Generate>
const std::string& GeneratedInput(const std::string& name, Generate generate) {
    static std::map<std::string, std::string> files;
    auto [at, made] = files.try_emplace(name);
    if (made)
        at->second = sx::bench::WriteScratchFile(name, generate());
    return at->second;
}

// The files laid out the way another kernel writes them: trimmed faces (state.range(0) of them;
// 0 for the 6-face solid).
const std::string& KernelInput(unsigned faces) {
    return GeneratedInput("kernel_" + std::to_string(faces) + ".igs", [faces] {
        return faces == 0 ? sx::bench::GenerateIgesKernelSolid()
                          : sx::bench::GenerateIgesKernelFaces(faces, 20261216);
    });
}

// The closed planar-faced body of at least state.range(0) faces in one B-rep.
const std::string& BodyInput(unsigned faces) {
    return GeneratedInput("body_" + std::to_string(faces) + ".igs",
                          [faces] { return sx::bench::GenerateIgesBody(faces); });
}

// The developer's area measure over the trimmed faces laid out the way another kernel writes them,
// each on a curved spline surface of its own, with the time per face.
void MeasureKernelFaceAreas(benchmark::State& state) {
    const auto faces = static_cast<unsigned>(state.range(0));
    const double measured = MeasureAreasOf(state, KernelInput(faces));
    state.counters["faces"] = measured;
    state.counters["seconds_per_face"] = benchmark::Counter(
        measured, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The road to SAT (read, clean, write) through the object model and through the kit, side by side
// on the same file.
void ObjectModelRoadToSat(benchmark::State& state) {
    const auto faces = static_cast<unsigned>(state.range(0));
    Convert(state, KernelInput(faces), sx::bench::ScratchPath("road_model.sat"));
}
void KitRoadToSat(benchmark::State& state) {
    const auto faces = static_cast<unsigned>(state.range(0));
    Convert(state, KernelInput(faces), sx::bench::ScratchPath("road_kit.sat"), true);
}
void ObjectModelRoadToSatBody(benchmark::State& state) {
    const auto faces = static_cast<unsigned>(state.range(0));
    Convert(state, BodyInput(faces), sx::bench::ScratchPath("body_model.sat"));
}
void KitRoadToSatBody(benchmark::State& state) {
    const auto faces = static_cast<unsigned>(state.range(0));
    Convert(state, BodyInput(faces), sx::bench::ScratchPath("body_kit.sat"), true);
}

// The project's own exchange file of 1 MB (trimmed faces as the project's generator writes
// them) on the same two roads.
const std::string& ExchangeInput() {
    static const std::string file = [] {
        const std::string path = sx::bench::ScratchPath("exchange_1mb.igs");
        return sx::bench::WriteIgesExchangeFile(path, 1u << 20, 20261213) == 0 ? std::string()
                                                                               : path;
    }();
    return file;
}
void ObjectModelExchangeRoadToSat(benchmark::State& state) {
    Convert(state, ExchangeInput(), sx::bench::ScratchPath("exchange_model.sat"));
}
void KitExchangeRoadToSat(benchmark::State& state) {
    Convert(state, ExchangeInput(), sx::bench::ScratchPath("exchange_kit.sat"), true);
}

// The dimpled cube fixture through the kit to SAT: as made (0), and with one dimple's ellipse
// half a unit off both its faces (1), whose image on the sphere is fitted to the ellipse's feet.
void KitDimpledCubeRoadToSat(benchmark::State& state) {
    const std::string input = std::string(SX_FIXTURES) +
                              (state.range(0) == 0 ? "sat_dimpled_cube_v700.sat"
                                                   : "sat_dimpled_cube_ellipse_off_face_v700.sat");
    Convert(state, input, sx::bench::ScratchPath("dimpled_kit.sat"), true);
}

} // namespace

BENCHMARK(ObjectModelRoadToSat)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(KitRoadToSat)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureKernelFaceAreas)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureWrittenSphereWedgeArea)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectModelExchangeRoadToSat)->Unit(benchmark::kMillisecond);
BENCHMARK(KitExchangeRoadToSat)->Unit(benchmark::kMillisecond);
BENCHMARK(KitDimpledCubeRoadToSat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The 10,086-face B-rep.
BENCHMARK(ObjectModelRoadToSatBody)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(KitRoadToSatBody)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertIgesToSat)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertSatToIges)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramIgesToSat)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramSatToIges)->UseManualTime()->Unit(benchmark::kMillisecond);
// A tenth, a half and the whole of the assembly, each over a few iterations: the first one of a
// size takes its memory from the system.
BENCHMARK(ConvertAssemblyToSat)
    ->Arg(kAssemblyBodies / 10)
    ->Arg(kAssemblyBodies / 2)
    ->Arg(kAssemblyBodies)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureAssemblyAreas)
    ->Arg(kAssemblyBodies / 10)
    ->Arg(kAssemblyBodies / 2)
    ->Arg(kAssemblyBodies)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureWrittenAssemblyAreas)
    ->Arg(kAssemblyBodies / 10)
    ->Arg(kAssemblyBodies)
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

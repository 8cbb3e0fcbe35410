// The built sxconvert program, run as a person runs it: its exit status, what it prints and the
// files it leaves.

#include "converter_run.h"
#include "cv_temp_file.h"
#include "generators/exchange_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using sx::test::kFixtures;
using sx::test::ProgramRun;
using sx::test::RunConverter;

TEST(SxConvertProgram, ConvertsWithStagesLogAndSummary) {
    const std::string output = CvTempPath("program_cube.sat");
    const ProgramRun run =
        RunConverter({"--sat-version", "700", kFixtures + "iges_cube_solid.igs", output});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Not a terminal: one plain line per stage.
    EXPECT_EQ(run.err, "sxconvert: reading\nsxconvert: processing\nsxconvert: transferring\n"
                       "sxconvert: writing\n");
    EXPECT_NE(run.out.find("read:     1 B-rep (6 faces)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("written:  1 B-rep (6 faces)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 errors in " + output + ".log"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MB/s"), std::string::npos) << run.out;
    EXPECT_EQ(CvReadWholeFile(output).rfind("700 ", 0), 0u);
    const std::string log = CvReadWholeFile(output + ".log");
    EXPECT_NE(log.find("Reading " + kFixtures + "iges_cube_solid.igs"), std::string::npos);
    EXPECT_NE(log.find("Writing " + output), std::string::npos);
}

TEST(SxConvertProgram, FailuresExitWithTheStatusTextAndNoOutput) {
    const std::string garbage = CvWriteTempFile("program_garbage.sat", "garbage\n");
    const std::string truncated =
        CvWriteTempFile("program_truncated.igs",
                        CvReadWholeFile(kFixtures + "iges_cube_solid.igs").substr(0, 2000));
    struct Case {
        std::string input;
        std::string output;
        std::string says;
    };
    for (const Case& k :
         {Case{garbage, CvTempPath("from_garbage.igs"), "status "},
          Case{truncated, CvTempPath("from_truncated.sat"), "status 201"},
          Case{kFixtures + "sat_cube_v700.sat", CvTempPath("missing/out.igs"),
               "status 2004 (Error writing file to disk)"},
          Case{kFixtures + "sat_cube_v700.sat", kFixtures + "sat_cube_v700.sat", "is the input"},
          Case{kFixtures + "sat_cube_v700.sat", CvTempPath("cube.txt"),
               "cannot tell the format"}}) {
        const ProgramRun run = RunConverter({k.input, k.output});
        EXPECT_EQ(run.exitStatus, 1) << k.input;
        EXPECT_NE(run.err.find(k.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        if (k.output != k.input) {
            EXPECT_FALSE(std::filesystem::exists(k.output)) << k.output;
        }
    }
    const ProgramRun usage = RunConverter({"only-one.igs"});
    EXPECT_EQ(usage.exitStatus, 1);
    EXPECT_NE(usage.err.find("usage: sxconvert"), std::string::npos);
}

// A file that held entities of which none could be made fails with what failed; a partial
// read goes on and says how many entities were not created; kinds that come back as another
// are named.
TEST(SxConvertProgram, SummariesSayWhatWasNotCreatedAndWhatComesBackAsWhat) {
    std::string unreadable = CvReadWholeFile(kFixtures + "sat_cube_v3000.sat");
    // At an earlier version the body record does not fit its layout.
    unreadable.replace(0, 4, "2999");
    const std::string input = CvWriteTempFile("program_unreadable.sat", unreadable);
    const std::string output = CvTempPath("program_unreadable.igs");
    const ProgramRun nothing = RunConverter({input, output});
    EXPECT_EQ(nothing.exitStatus, 1);
    EXPECT_NE(nothing.err.find("nothing could be read from " + input + ": 1 entity not created"),
              std::string::npos)
        << nothing.err;
    EXPECT_EQ(nothing.out, "");
    EXPECT_FALSE(std::filesystem::exists(output));

    // A record that cannot be read fails the conversion as well, whether it failed the entity
    // that used it or was all the file held, and so does a file whose only entity cannot be
    // made: on both roads, and when the file is only read, for its polygons or its areas.
    std::string older = CvReadWholeFile(kFixtures + "sat_exactcur_edge_v1900.sat");
    older.replace(0, 4, "1800");
    const std::string edge = CvWriteTempFile("program_unreadable_curve.sat", older);
    const std::string out = CvTempPath("program_unreadable_record.igs");
    for (const auto& [file, says] :
         {std::pair<std::string, std::string>{edge, ": 1 entity not created; 1 record could not "
                                                    "be read;"},
          {kFixtures + "sat_unreadable_record_only.sat", ": 1 record could not be read;"},
          {kFixtures + "iges_lone_boundary_without_curves.igs", ": 1 entity not created;"}}) {
        for (const std::vector<std::string>& mode : {std::vector<std::string>{file, out},
                                                     {"--kit", file, out},
                                                     {"--kit", "--polygons", file},
                                                     {"--areas", file}}) {
            SCOPED_TRACE(mode[0] + " " + mode[1]);
            std::vector<std::string> arguments{"--log", CvTempPath("program_unreadable.log")};
            arguments.insert(arguments.end(), mode.begin(), mode.end());
            const ProgramRun run = RunConverter(arguments);
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_NE(run.err.find("nothing could be read from " + file + says), std::string::npos)
                << run.err;
            // No summary: an IGES read through the kit prints only what it created.
            EXPECT_EQ(run.out.find("read:"), std::string::npos) << run.out;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }

    // A SAT body whose face cannot be made is delivered without it, and the face is counted.
    struct Partial {
        const char* fixture;
        const char* read;
        const char* notCreated;
    };
    for (const Partial& p :
         {Partial{"iges_cube_missing_curve.igs", "1 B-rep (4 faces)", "7 entities"},
          Partial{"sat_cube_missing_edge_v700.sat", "1 B-rep (5 faces)", "1 entity"}}) {
        const ProgramRun partial =
            RunConverter({kFixtures + p.fixture, CvTempPath("program_partial.sat")});
        EXPECT_EQ(partial.exitStatus, 0) << partial.err;
        EXPECT_NE(partial.out.find(std::string("read:     ") + p.read + " from " + kFixtures +
                                   p.fixture + "; " + p.notCreated + " not created"),
                  std::string::npos)
            << partial.out;
    }

    const std::string sheet = CvTempPath("program_free.sat");
    const ProgramRun free = RunConverter({kFixtures + "iges_free_surface_and_points.igs", sheet});
    EXPECT_EQ(free.exitStatus, 0) << free.err;
    EXPECT_NE(free.out.find("written:  2 points, 1 surface to " + sheet +
                            ", which gives back surfaces as one-face sheet bodies"),
              std::string::npos)
        << free.out;
}

// Boundaries without curves and an instance that is its own colour and level: on either road the
// converter reads the rest of the file, writes it and logs what it refused or left out.
TEST(SxConvertProgram, EntitiesWithoutCurvesOrLeadingBackIntoThemselvesAreReportedOnBothRoads) {
    struct Case {
        std::string fixture;
        std::string read;
        std::string logged;
    };
    for (const Case& k :
         {Case{"iges_boundary_without_curves.igs", "read:     1 curve from ",
               "Error:   Boundary refused: it has no model-space curve"},
          Case{"iges_subfigure_own_attributes.igs", "read:     1 assembly instance (0 faces) from ",
               "Warning: Subfigure instance 1 is used as an attribute while it is being "
               "processed"},
          Case{"iges_subfigure_in_own_definition.igs",
               "read:     1 assembly instance (0 faces) from ",
               "Warning: Unable to add object (DE 1, type 408) to subfigure definition"}}) {
        for (const std::string road : {"", "--kit"}) {
            SCOPED_TRACE(k.fixture + " " + road);
            const std::string output = CvTempPath("refused" + road + ".sat");
            std::vector<std::string> arguments{kFixtures + k.fixture, output};
            if (!road.empty())
                arguments.insert(arguments.begin(), road);
            const ProgramRun run = RunConverter(arguments);
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_NE(run.out.find(k.read + kFixtures + k.fixture), std::string::npos) << run.out;
            EXPECT_NE(CvReadWholeFile(output + ".log").find(k.logged), std::string::npos);
        }
    }
}

// A lone edge of a version 1900 file converts to its curve both ways, on both roads.
TEST(SxConvertProgram, LoneEdgeOfVersion1900ConvertsToItsCurve) {
    const std::string input = kFixtures + "sat_exactcur_edge_v1900.sat";
    for (const bool kit : {false, true}) {
        SCOPED_TRACE(kit ? "through the kit" : "through the object model");
        const std::string iges = CvTempPath("program_lone_edge.igs");
        const std::string sat = CvTempPath("program_lone_edge.sat");
        const ProgramRun there =
            kit ? RunConverter({"--kit", input, iges}) : RunConverter({input, iges});
        ASSERT_EQ(there.exitStatus, 0) << there.err;
        EXPECT_NE(there.out.find("read:     1 curve from " + input), std::string::npos)
            << there.out;
        EXPECT_NE(there.out.find("written:  1 curve to " + iges), std::string::npos) << there.out;
        const ProgramRun back = kit ? RunConverter({"--kit", iges, sat})
                                    : RunConverter({"--sat-version", "1900", iges, sat});
        ASSERT_EQ(back.exitStatus, 0) << back.err;
        EXPECT_NE(back.out.find("written:  1 curve to " + sat), std::string::npos) << back.out;
    }
}

// Written at version 1900, each procedural curve of the cube ends in the layout that version had
// before files holding the later layout were read too: a real, a null parameter-plane curve and
// its exact range. The file reads back whole on both roads.
TEST(SxConvertProgram, Version1900KeepsTheEarlierCurveLayout) {
    const std::string sat = CvTempPath("program_cube_1900.sat");
    const ProgramRun run =
        RunConverter({"--sat-version", "1900", kFixtures + "iges_cube_solid.igs", sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string text = CvReadWholeFile(sat);
    const auto count = [&text](const std::string& what) {
        unsigned n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("{ exactcur "), 12u);
    EXPECT_EQ(count(" 0 nullbs F 0 F 1 }"), 12u) << text;
    for (const bool kit : {false, true}) {
        const std::string iges = CvTempPath("program_cube_1900.igs");
        const ProgramRun back =
            kit ? RunConverter({"--kit", sat, iges}) : RunConverter({sat, iges});
        ASSERT_EQ(back.exitStatus, 0) << back.err;
        EXPECT_NE(back.out.find("written:  1 B-rep (6 faces) to " + iges), std::string::npos)
            << back.out;
    }
}

// A band round a cylinder whose circles' parameter-space images jump at the seam is written to
// SAT with those coedges lacking their parameter-space curves, and the log says so once.
TEST(SxConvertProgram, CoedgesWrittenWithoutParameterSpaceCurvesAreWarnedOfOnce) {
    const std::string sat = CvTempPath("program_seam_band.sat");
    const ProgramRun run = RunConverter({kFixtures + "iges_loop_across_seam.igs", sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("messages: 1 warnings, 0 errors"), std::string::npos) << run.out;
    EXPECT_NE(CvReadWholeFile(sat + ".log")
                  .find("Warning: A B-rep is written with 2 coedges without their "
                        "parameter-space curves: 2 jump across a surface's seam or at a pole, 0 "
                        "could not be converted"),
              std::string::npos);
}

TEST(SxConvertProgram, InterruptStopsAndLeavesNoOutput) {
    const std::string input =
        CvWriteTempFile("program_large.igs", sx::bench::GenerateIgesExchangeFile(4u << 20, 7));
    const std::string output = CvTempPath("program_large.sat");
    const ProgramRun run = RunConverter({input, output}, "sxconvert: reading");
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("interrupted; conversion failed: status 1001"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace

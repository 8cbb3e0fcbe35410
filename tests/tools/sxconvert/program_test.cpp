// The built sxconvert program, run as a person runs it: its exit status, what it prints and the
// files it leaves.

#include "cv_temp_file.h"
#include "generators/exchange_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kFixtures = SX_FIXTURES_DIR "/";

struct ProgramRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs the program with arguments to its end. With interruptOn, the first time the standard
// error stream shows that text the program gets a SIGINT, as from Ctrl-C.
ProgramRun RunConverter(const std::vector<std::string>& arguments,
                        const std::string& interruptOn = "") {
    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> words{SXCONVERT_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, SXCONVERT_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);

    ProgramRun run;
    bool interrupted = interruptOn.empty();
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            texts[i]->append(buffer, static_cast<std::size_t>(n));
        }
        if (!interrupted && run.err.find(interruptOn) != std::string::npos) {
            kill(pid, SIGINT);
            interrupted = true;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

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

    const ProgramRun partial = RunConverter(
        {kFixtures + "iges_cube_missing_curve.igs", CvTempPath("program_partial.sat")});
    EXPECT_EQ(partial.exitStatus, 0) << partial.err;
    EXPECT_NE(partial.out.find("read:     1 B-rep (4 faces) from " + kFixtures +
                               "iges_cube_missing_curve.igs; 7 entities not created"),
              std::string::npos)
        << partial.out;

    const std::string sheet = CvTempPath("program_free.sat");
    const ProgramRun free = RunConverter({kFixtures + "iges_free_surface_and_points.igs", sheet});
    EXPECT_EQ(free.exitStatus, 0) << free.err;
    EXPECT_NE(free.out.find("written:  2 points, 1 surface to " + sheet +
                            ", which gives back surfaces as one-face sheet bodies"),
              std::string::npos)
        << free.out;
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

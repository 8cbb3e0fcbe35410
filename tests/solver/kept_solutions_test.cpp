#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A node mirrored about a segment that starts on a node lying at the end of another segment,
// with a distance from the segment's far end to that other segment. While the model resolves,
// the lines of the symmetry's perpendicularity take in more nodes, so the refresh after the
// resolve lays its DFs out anew while the model keeps the solutions that name them.
const fs::path kScript = fs::path(SX_FIXTURES_DIR) / "solver" / "solutions" /
                         "mirror_about_a_segment_from_a_twin_end.txt";

struct Mirror {
    unsigned long model = 0;
    unsigned long a = 0;
    unsigned long c = 0;
    unsigned long d = 0;
    unsigned long s = 0;
    unsigned long t = 0;
    unsigned long symmetry = 0;
};

// The script's model up to its first resolve, built through the function interface.
Mirror BuildMirror() {
    Mirror m;
    m.model = qslCreateModel();
    m.a = qslAddNode(m.model, 0, 0, nullptr);
    const unsigned long b = qslAddNode(m.model, 10, 0, nullptr);
    m.s = qslAddSegment(m.model, m.a, b);
    m.c = qslAddNode(m.model, 10, 0, nullptr);
    m.d = qslAddNode(m.model, 5, 5, nullptr);
    m.t = qslAddSegment(m.model, m.c, m.d);
    m.symmetry = qslAddConstraint(m.model, m.a, m.c, m.t, QSL_SYMMETRY, 0);
    EXPECT_NE(qslAddDistance(m.model, m.d, m.s, QSL_NS_DISTANCE, 0), 0u);
    return m;
}

struct Change {
    const char* name;
    // Makes the change; whether the model took it.
    std::function<bool(const Mirror&)> make;
};

class KeptSolutionsTest : public ScratchFolderTest, public testing::WithParamInterface<Change> {};

// Every change after the resolve drops the kept solutions, reading each one's DF as it goes; the
// change and the resolve after it end with a status.
TEST_P(KeptSolutionsTest, AChangeAfterTheResolveFindsTheSolutionsItDrops) {
    const Mirror m = BuildMirror();
    ASSERT_TRUE(qslResolve(m.model));
    EXPECT_TRUE(GetParam().make(m));
    EXPECT_EQ(qslGetLastError(m.model), QSL_NO_ERROR);
    EXPECT_TRUE(qslResolve(m.model));
    EXPECT_EQ(qslGetLastError(m.model), QSL_NO_ERROR);
    qslDeleteModel(m.model);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptSolutionsTest,
    testing::Values(Change{"DistanceAdded",
                           [](const Mirror& m) {
                               return qslAddDistance(m.model, m.c, m.d, QSL_DISTANCE, 0) != 0;
                           }},
                    Change{"SymmetryRemoved",
                           [](const Mirror& m) { return qslRemoveObject(m.model, m.symmetry); }},
                    Change{"NodeMoved",
                           [](const Mirror& m) { return qslSetNodePosition(m.model, m.d, 6, 5); }}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

class PlayerProgramTest : public ScratchFolderTest {};

// The player program carries the same script, with a distance added after the resolve, to its
// end and reports it.
TEST_F(PlayerProgramTest, PlaysTheMirrorScriptToItsEnd) {
    fs::copy_file(kScript, "mirror.txt");
    const std::string command = std::string(QSLPLAY_PROGRAM) + " mirror.txt > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile("err.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile("err.txt");
    EXPECT_EQ(ReadFile("err.txt"), "");
    EXPECT_EQ(ReadFile("out.txt").rfind("mirror.txt: played; every rule holds, last error 0\n", 0),
              0u);
    EXPECT_NE(ReadFile("mirror.res").find("----------------------"), std::string::npos);
}

} // namespace

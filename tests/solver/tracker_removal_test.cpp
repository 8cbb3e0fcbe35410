#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(SX_FIXTURES_DIR) / "solver" / "removal";

struct Outcome {
    bool resolved = false;
    int error = 0;
    std::vector<double> positions;
};

// Plays the script into a new model and reads back what it left.
Outcome Play(std::string script) {
    const unsigned long model = qslCreateModel();
    qslStartPlaybackFromString(model, script);
    Outcome outcome{qslIsResolved(model), static_cast<int>(qslGetLastError(model)), {}};
    qslRewind(model);
    double x = 0;
    double y = 0;
    while (qslGetNextNode(model, x, y) != 0) {
        outcome.positions.push_back(x);
        outcome.positions.push_back(y);
    }
    qslDeleteModel(model);
    return outcome;
}

// The script without the object named Gone: neither made nor deleted.
std::string WithoutGone(const std::string& script) {
    std::istringstream lines(script);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Gone=", 0) != 0 && line != "Delete(Gone)")
            kept += line + "\n";
    }
    return kept;
}

// Each script makes an object named Gone whose line other rules use (a symmetry, a distance, an
// arc's angle), deletes it and resolves. Whatever the rules borrowed from the deleted line they
// give up: the model resolves as the one that never had the object.
class TrackerRemovalTest : public ScratchFolderTest,
                           public testing::WithParamInterface<const char*> {};

TEST_P(TrackerRemovalTest, RulesOnTheLineOfADeletedObjectResolveAsWithoutIt) {
    const std::string script = ReadFile(kScripts / GetParam());
    ASSERT_NE(script.find("Delete(Gone)"), std::string::npos);
    const Outcome after = Play(script);
    const Outcome never = Play(WithoutGone(script));
    EXPECT_TRUE(after.resolved);
    EXPECT_EQ(after.error, never.error);
    ASSERT_EQ(after.positions.size(), never.positions.size());
    for (std::size_t i = 0; i < after.positions.size(); ++i)
        EXPECT_NEAR(after.positions[i], never.positions[i], 1e-9) << "coordinate " << i;
}

INSTANTIATE_TEST_SUITE_P(Scripts, TrackerRemovalTest,
                         testing::Values("symmetry_about_segment.txt", "symmetry_about_node.txt",
                                         "arc_angle.txt", "arc_angle_on_a_distance_line.txt",
                                         "distance.txt"));

} // namespace

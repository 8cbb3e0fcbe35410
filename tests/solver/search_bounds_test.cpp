#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "qsl/QslModel.h"
#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

const std::filesystem::path kScripts = std::filesystem::path(SX_FIXTURES_DIR) / "solver" / "search";

// Counts the solutions a resolve applies.
struct ApplicationCounter : QslSearchObserver {
    void Pushed(const QslDimSolution&) override {}
    void Popped(const QslDimSolution&) override {}
    void Applied(const QslDimSolution&, bool) override { ++applied; }
    long applied = 0;
};

struct Outcome {
    bool resolved = false;
    QSLErrorType error = QSL_NO_ERROR;
    long applied = 0;
};

// Plays the script into a new model, counting what its resolves apply.
Outcome Play(const char* name) {
    std::string script = ReadFile(kScripts / name);
    const unsigned long model = qslCreateModel();
    ApplicationCounter counter;
    reinterpret_cast<QslModel*>(model)->SetSearchObserver(&counter);
    qslStartPlaybackFromString(model, script);
    const Outcome outcome{qslIsResolved(model), qslGetLastError(model), counter.applied};
    reinterpret_cast<QslModel*>(model)->SetSearchObserver(nullptr);
    qslDeleteModel(model);
    return outcome;
}

// The player writes its results beside the script it plays, here in a folder of the test's own.
using SearchBoundsTest = ScratchFolderTest;

// A search that cannot succeed ends after a bounded number of applications: going back after a
// stack failed to apply counts as a change of direction, and stacks that hold the same solutions
// in another order are searched once. (Without that, this script applied 109,479 solutions.)
TEST_F(SearchBoundsTest, ASymmetryAboutATangentLineEndsTheSearchSoon) {
    const Outcome outcome = Play("symmetry_about_a_tangent_line.txt");
    EXPECT_FALSE(outcome.resolved);
    EXPECT_EQ(outcome.error, QSL_CUT_OFF);
    EXPECT_LT(outcome.applied, 40000);
}

// Nodes mirrored pair by pair about a vertical axis, with rungs of one length down one side.
TEST_F(SearchBoundsTest, AMirroredLadderStillResolves) {
    const Outcome outcome = Play("mirrored_ladder_3.txt");
    EXPECT_TRUE(outcome.resolved);
    EXPECT_EQ(outcome.error, QSL_NO_ERROR);
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model_doubles.h"

namespace {

// The model's status reset, and the note that decides whether the trackers and the nodes are
// reset in one walk (lines only) or in two.
class ResettingModel : public QslModel {
public:
    using QslModel::NoteTrackerKinds;
    using QslModel::ResetGeometryStatus;
    using QslModel::Unknowns;
};

// A line that tells its own resets among the status updates it hears, as an update of no node.
class ResetLoggingLine : public FakeLinTracker {
public:
    using FakeLinTracker::FakeLinTracker;

    void ResetStatus(bool full) override {
        updates.push_back({QSL_FREE, nullptr, full});
        FakeLinTracker::ResetStatus(full);
    }
};

struct ResetNodeSpec {
    double x;
    double y;
    bool fixed;
};

// A line through two points; the joins put nodes on lines, in order, on both sides.
struct ResetLineSpec {
    g_point a;
    g_point b;
};

struct ResetLink {
    int node;
    int line;
};

struct ResetCase {
    std::string name;
    std::vector<ResetNodeSpec> nodes;
    std::vector<ResetLineSpec> lines;
    std::vector<ResetLink> joins;
};

// Everything a reset sets or tells: each line's own reset and status updates in the order they
// came, its status and pivot, each node's status, and the count of the unknowns.
struct ResetOutcome {
    std::vector<std::vector<std::pair<QSLStatusType, QslNode*>>> updates;
    std::vector<std::pair<QSLStatusType, QslNode*>> lines;
    std::vector<QSLStatusType> nodes;
    int unknowns = 0;
    int equations = 0;
    bool immovableSeen = false;
    bool repeatable = false;

    bool operator==(const ResetOutcome&) const = default;
};

class StatusResetTest : public testing::TestWithParam<ResetCase> {
protected:
    void SetUp() override {
        const ResetCase& c = GetParam();
        for (const ResetNodeSpec& spec : c.nodes) {
            nodes.push_back(NewNode(model, spec.x, spec.y));
            if (spec.fixed)
                nodes.back()->QslEntity::SetMovable(false);
        }
        for (const ResetLineSpec& spec : c.lines)
            lines.push_back(std::make_unique<ResetLoggingLine>(model, spec.a, spec.b));
        for (const ResetLink& link : c.joins)
            Join(nodes[static_cast<std::size_t>(link.node)],
                 lines[static_cast<std::size_t>(link.line)].get());
    }

    // Leaves every status, pivot and clamp other than a reset would set, then resets.
    ResetOutcome Reset(bool oneWalk) {
        QslNode* stranger = nodes.front();
        for (auto& line : lines) {
            line->SetStatus(QSL_FREE);
            line->UpdateStatus(QSL_FIXED, stranger, false);
            line->SetStatus(QSL_DIRECTION_FIXED);
            line->updates.clear();
        }
        for (QslNode* node : nodes)
            node->SetStatus(QSL_TWO_NODES_FIXED);
        model.NoteTrackerKinds(oneWalk);
        ResettingModel::Unknowns count;
        ResetOutcome outcome;
        outcome.repeatable = model.ResetGeometryStatus(&count);
        for (auto& line : lines) {
            outcome.updates.emplace_back();
            for (const auto& update : line->updates)
                outcome.updates.back().emplace_back(update.status, update.node);
            outcome.lines.emplace_back(line->GetStatus(), line->GetPivot());
        }
        for (QslNode* node : nodes)
            outcome.nodes.push_back(node->GetStatus());
        outcome.unknowns = count.unknowns;
        outcome.equations = count.equations;
        outcome.immovableSeen = count.immovableSeen;
        return outcome;
    }

    ResettingModel model;
    std::vector<QslNode*> nodes;
    std::vector<std::unique_ptr<ResetLoggingLine>> lines;
};

// The one walk must tell every line the same fixed nodes in the same order as the tracker pass
// followed by the node pass, and leave the same statuses and count.
TEST_P(StatusResetTest, OneWalkOverLinesMatchesTheTwoPasses) {
    const ResetOutcome twoPasses = Reset(false);
    const ResetOutcome oneWalk = Reset(true);
    EXPECT_EQ(oneWalk, twoPasses);
    EXPECT_TRUE(twoPasses.repeatable);
    std::size_t heard = 0;
    for (const auto& updates : twoPasses.updates)
        heard += static_cast<std::size_t>(std::count_if(
            updates.begin(), updates.end(), [](const auto& update) { return update.second; }));
    EXPECT_GT(heard, 0U) << "the case fixes no line";
}

const g_point kResetO(0, 0);
const g_point kResetX(1, 0);
const g_point kResetY(0, 1);
const g_point kResetXY(1, 1);

INSTANTIATE_TEST_SUITE_P(
    Models, StatusResetTest,
    testing::Values(
        // The line hears the first fixed node from its own reset, then both from the nodes, the
        // later node first.
        ResetCase{"TwoFixedNodesOnALine",
                  {{0, 0, true}, {5, 0, true}, {9, 0, false}},
                  {{kResetO, kResetX}},
                  {{0, 0}, {1, 0}, {2, 0}}},
        // A fixed node off its line is heard of from the node pass alone.
        ResetCase{"FixedNodeOffItsLine",
                  {{5, 3, true}, {6, 0, false}},
                  {{kResetO, kResetX}},
                  {{0, 0}, {1, 0}}},
        // The node lists the later line first; the earlier line must have been reset before the
        // node tells it.
        ResetCase{"FixedNodeOnTheFirstAndLastLines",
                  {{0, 0, true}, {3, 0, false}, {0, 4, false}, {3, 3, true}},
                  {{kResetO, kResetX},
                   {g_point(3, 0), g_point(3, 1)},
                   {g_point(0, 3), g_point(1, 3)},
                   {kResetO, kResetY}},
                  {{0, 3}, {0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}}},
        // The lines list their nodes against the model's order, and a fixed node waits for a
        // line made after the nodes that follow it.
        ResetCase{"ListsAgainstTheModelOrder",
                  {{2, 2, true}, {1, 1, false}, {0, 0, true}, {4, 0, false}},
                  {{kResetO, kResetXY}, {kResetO, kResetX}, {g_point(4, 0), g_point(2, 2)}},
                  {{2, 0}, {1, 0}, {0, 0}, {3, 1}, {2, 1}, {0, 2}, {3, 2}}},
        // A node on three lines, two of them fixed by other nodes too.
        ResetCase{"FixedNodeOnThreeLines",
                  {{1, 0, false}, {0, 0, true}, {0, 2, true}, {2, 2, true}},
                  {{kResetO, kResetX}, {kResetO, kResetY}, {kResetO, kResetXY}},
                  {{1, 2}, {1, 0}, {1, 1}, {0, 0}, {2, 1}, {3, 2}}}),
    [](const testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

} // namespace

#include <gtest/gtest.h>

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

struct NodeSpec {
    double x;
    double y;
    bool fixed;
};

// A line through two points; the joins put nodes on lines, in order, on both sides.
struct LineSpec {
    g_point a;
    g_point b;
};

struct Link {
    int node;
    int line;
};

struct Case {
    std::string name;
    std::vector<NodeSpec> nodes;
    std::vector<LineSpec> lines;
    std::vector<Link> joins;
};

// Everything a reset sets or tells: each line's status updates in the order it heard them, its
// status and pivot, each node's status, and the count of the unknowns.
struct Outcome {
    std::vector<std::vector<std::pair<QSLStatusType, QslNode*>>> updates;
    std::vector<std::pair<QSLStatusType, QslNode*>> lines;
    std::vector<QSLStatusType> nodes;
    int unknowns = 0;
    int equations = 0;
    bool immovableSeen = false;
    bool repeatable = false;

    bool operator==(const Outcome&) const = default;
};

class StatusResetTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        for (const NodeSpec& spec : c.nodes) {
            nodes.push_back(NewNode(model, spec.x, spec.y));
            if (spec.fixed)
                nodes.back()->QslEntity::SetMovable(false);
        }
        for (const LineSpec& spec : c.lines)
            lines.push_back(std::make_unique<FakeLinTracker>(model, spec.a, spec.b));
        for (const Link& link : c.joins)
            Join(nodes[static_cast<std::size_t>(link.node)],
                 lines[static_cast<std::size_t>(link.line)].get());
    }

    // Leaves every status, pivot and clamp other than a reset would set, then resets.
    Outcome Reset(bool oneWalk) {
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
        Outcome outcome;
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
    std::vector<std::unique_ptr<FakeLinTracker>> lines;
};

// The one walk must tell every line the same fixed nodes in the same order as the tracker pass
// followed by the node pass, and leave the same statuses and count.
TEST_P(StatusResetTest, OneWalkOverLinesMatchesTheTwoPasses) {
    const Outcome twoPasses = Reset(false);
    const Outcome oneWalk = Reset(true);
    EXPECT_EQ(oneWalk, twoPasses);
    EXPECT_TRUE(twoPasses.repeatable);
    std::size_t heard = 0;
    for (const auto& updates : twoPasses.updates)
        heard += updates.size();
    EXPECT_GT(heard, 0U) << "the case fixes no line";
}

const g_point kO(0, 0);
const g_point kX(1, 0);
const g_point kY(0, 1);
const g_point kXY(1, 1);

INSTANTIATE_TEST_SUITE_P(
    Models, StatusResetTest,
    testing::Values(
        // The line hears the first fixed node from its own reset, then both from the nodes, the
        // later node first.
        Case{"TwoFixedNodesOnALine",
             {{0, 0, true}, {5, 0, true}, {9, 0, false}},
             {{kO, kX}},
             {{0, 0}, {1, 0}, {2, 0}}},
        // A fixed node off its line is heard of from the node pass alone.
        Case{"FixedNodeOffItsLine", {{5, 3, true}, {6, 0, false}}, {{kO, kX}}, {{0, 0}, {1, 0}}},
        // The node lists the later line first; the earlier line must have been reset before the
        // node tells it.
        Case{"FixedNodeOnTheFirstAndLastLines",
             {{0, 0, true}, {3, 0, false}, {0, 4, false}, {3, 3, true}},
             {{kO, kX}, {g_point(3, 0), g_point(3, 1)}, {g_point(0, 3), g_point(1, 3)}, {kO, kY}},
             {{0, 3}, {0, 0}, {1, 0}, {1, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}}},
        // The lines list their nodes against the model's order, and a fixed node waits for a
        // line made after the nodes that follow it.
        Case{"ListsAgainstTheModelOrder",
             {{2, 2, true}, {1, 1, false}, {0, 0, true}, {4, 0, false}},
             {{kO, kXY}, {kO, kX}, {g_point(4, 0), g_point(2, 2)}},
             {{2, 0}, {1, 0}, {0, 0}, {3, 1}, {2, 1}, {0, 2}, {3, 2}}},
        // A node on three lines, two of them fixed by other nodes too.
        Case{"FixedNodeOnThreeLines",
             {{1, 0, false}, {0, 0, true}, {0, 2, true}, {2, 2, true}},
             {{kO, kX}, {kO, kY}, {kO, kXY}},
             {{1, 2}, {1, 0}, {1, 1}, {0, 0}, {2, 1}, {3, 2}}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

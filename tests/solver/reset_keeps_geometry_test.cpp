#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "qsl/QslCirTracker.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"

namespace {

// The status reset that keeps the geometry from before the adjustment on its walk, and the
// restore that puts it back.
class KeepingModel : public QslModel {
public:
    using QslModel::NoteTrackerKinds;
    using QslModel::ResetGeometryStatus;
    using QslModel::RestorePreAdjustmentGeometry;
};

// A segment between two nodes, or a circle about the first node through the second.
struct KeepPrimitive {
    bool circle;
    int first;
    int second;
};

struct KeepCase {
    std::string name;
    // The walk over lines only takes the trackers and nodes in one walk, the other in two.
    bool linesOnly;
    std::vector<g_point> nodes;
    std::vector<KeepPrimitive> primitives;
    std::vector<int> immovable;
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class ResetKeepsGeometryTest : public testing::TestWithParam<KeepCase> {};

// The walks go from the last object to the first: every position and locus must come back to
// the object it was taken from, the circles and the lines each in their own order.
TEST_P(ResetKeepsGeometryTest, TheRestorePutsBackWhatTheResetKept) {
    const KeepCase& c = GetParam();
    KeepingModel model;
    std::vector<QslNode*> nodes;
    for (const g_point& at : c.nodes) {
        const unsigned long handle = model.CreateNode(at.rec.x, at.rec.y, nullptr);
        nodes.push_back(static_cast<QslNode*>(model.GetNamesManager()->GetObjectAddress(handle)));
    }
    std::vector<QslLinTracker*> lines;
    std::vector<QslCirTracker*> circles;
    for (const KeepPrimitive& p : c.primitives) {
        const unsigned long first = model.GetHandle(nodes[static_cast<std::size_t>(p.first)]);
        const unsigned long second = model.GetHandle(nodes[static_cast<std::size_t>(p.second)]);
        const unsigned long handle =
            p.circle ? model.CreateCircle(first, second) : model.CreateSegment(first, second);
        ASSERT_NE(handle, 0u);
        QslTracker* tracker =
            static_cast<QslPrimitive*>(model.GetNamesManager()->GetObjectAddress(handle))
                ->GetTracker();
        if (p.circle)
            circles.push_back(static_cast<QslCirTracker*>(tracker));
        else
            lines.push_back(static_cast<QslLinTracker*>(tracker));
    }
    for (int index : c.immovable)
        nodes[static_cast<std::size_t>(index)]->SetMovable(false);
    std::vector<g_point> positions;
    for (QslNode* node : nodes)
        positions.push_back(node->GetPoint());
    std::vector<line> loci;
    for (QslLinTracker* tracker : lines)
        loci.push_back(tracker->GetLine());
    std::vector<circle> rings;
    for (QslCirTracker* tracker : circles)
        rings.push_back(tracker->GetCircle());

    model.NoteTrackerKinds(c.linesOnly);
    model.ResetGeometryStatus(nullptr, true);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->GetPoint() = g_point(100.0 + static_cast<double>(i), -7.0);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->GetLine() = line(3.0 + static_cast<double>(i), 50.0);
    for (std::size_t i = 0; i < circles.size(); ++i)
        circles[i]->GetCircle() = circle(g_point(-9.0, 1.0), 20.0 + static_cast<double>(i));
    model.RestorePreAdjustmentGeometry();

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->GetPoint().rec.x, positions[i].rec.x) << "node " << i;
        EXPECT_EQ(nodes[i]->GetPoint().rec.y, positions[i].rec.y) << "node " << i;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->GetLine().rec.ltan, loci[i].rec.ltan) << "line " << i;
        EXPECT_EQ(lines[i]->GetLine().rec.laxe, loci[i].rec.laxe) << "line " << i;
    }
    for (std::size_t i = 0; i < circles.size(); ++i) {
        EXPECT_EQ(circles[i]->GetCircle().rec.center.x, rings[i].rec.center.x) << "circle " << i;
        EXPECT_EQ(circles[i]->GetCircle().rec.center.y, rings[i].rec.center.y) << "circle " << i;
        EXPECT_EQ(circles[i]->GetCircle().rec.radius, rings[i].rec.radius) << "circle " << i;
    }
}

const std::vector<g_point> kKeepSquare = {g_point(0, 0), g_point(4, 1), g_point(5, 6),
                                          g_point(-1, 5)};

INSTANTIATE_TEST_SUITE_P(
    Models, ResetKeepsGeometryTest,
    testing::Values(
        // A fixed corner holds its two sides: the one walk resets each node after its lines.
        KeepCase{"SquareInOneWalk",
                 true,
                 kKeepSquare,
                 {{false, 0, 1}, {false, 1, 2}, {false, 2, 3}, {false, 3, 0}},
                 {0}},
        KeepCase{"SquareInTwoWalks",
                 false,
                 kKeepSquare,
                 {{false, 0, 1}, {false, 1, 2}, {false, 2, 3}, {false, 3, 0}},
                 {0}},
        // Circles among the lines, one about a fixed centre: the snapshot keeps them apart.
        KeepCase{
            "CirclesAmongLines",
            false,
            {g_point(0, 0), g_point(3, 0), g_point(7, 2), g_point(7, 5), g_point(1, 8)},
            {{false, 0, 1}, {true, 0, 2}, {false, 2, 3}, {true, 3, 4}, {false, 4, 1}, {true, 2, 1}},
            {0}}),
    [](const testing::TestParamInfo<KeepCase>& info) { return info.param.name; });

} // namespace

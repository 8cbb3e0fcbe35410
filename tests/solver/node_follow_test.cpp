#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "QslLiesOn.h"
#include "model_doubles.h"
#include "qsl/QslLinTracker.h"

namespace {

// A node moved off the free lines it lies on, as many as a node has at most and beyond: once the
// node is placed, every line follows it, turning about the node.
class NodeFollowTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        centre = NewNode(model, 0, 0);
        const int count = GetParam();
        for (int i = 0; i < count; ++i) {
            const double turn = 3.0 * i / count;
            QslNode* outer = NewNode(model, 10 * std::cos(turn), 10 * std::sin(turn));
            lines.push_back(std::make_unique<QslLinTracker>(&model, centre, outer));
            for (QslNode* node : {centre, outer})
                Join(node, lines.back().get());
            lines.back()->ResetStatus(false);
        }
        centre->SetPosition(1, 1.5, false);
    }
    void TearDown() override { model.ClearFixed(); }

    QslModel model;
    QslNode* centre = nullptr;
    std::vector<std::unique_ptr<QslLinTracker>> lines;
};

TEST_P(NodeFollowTest, EveryFreeLineTurnsAboutThePlacedNode) {
    ASSERT_TRUE(centre->Align(nullptr));
    EXPECT_EQ(centre->GetStatus(), QSL_FIXED);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->GetStatus(), QSL_PIVOTED);
        EXPECT_EQ(lines[i]->GetPivot(), centre);
        EXPECT_TRUE(QslLiesOn(centre->GetPoint(), lines[i]->GetGeometry()));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, NodeFollowTest, testing::Values(1, 4, 5, 9));

} // namespace

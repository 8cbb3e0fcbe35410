#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model_doubles.h"

namespace {

// A dimension whose status the test decides.
class ReadyDimension : public FakeDimension {
public:
    using FakeDimension::FakeDimension;
    QSLStatusType CalculateStatus() const override { return status; }

    QSLStatusType status = QSL_FREE;
};

// One dimension of a case: its kind, the nodes it joins (-1 for none), its status and whether
// it is enabled and met.
struct DimensionRow {
    QSLEntityType type;
    int start;
    int end;
    QSLStatusType status = QSL_FREE;
    bool enabled = true;
    bool implemented = true;
};

// The dimensions by their indices in the case, in the order they should have afterwards; empty
// for the order they had before.
struct Case {
    std::string name;
    std::vector<DimensionRow> dimensions;
    bool reordered;
    std::vector<int> order;
};

// The resolve notes the starting dimensions in the over-constraint check's walk and orders from
// those: the test reaches that path.
class NotingModel : public QslModel {
public:
    bool ReorderFromTheOverConstraintWalk() {
        StartingDimensions starting;
        IsOverConstrained(nullptr, &starting);
        return ReorderDimensions(std::move(starting));
    }
};

class DimensionReorderTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        model.Clear();
        for (int i = 0; i < 6; ++i)
            nodes.push_back(new FakeNode(model, i, 0));
        for (const DimensionRow& row : GetParam().dimensions) {
            auto* dimension =
                new ReadyDimension(model, row.type, NodeAt(row.start), NodeAt(row.end));
            dimension->status = row.status;
            dimension->implemented = row.implemented;
            dimension->SetEnabled(row.enabled);
            ASSERT_NE(model.AddDimension(dimension), 0u);
            made.push_back(dimension);
        }
    }

    QslNode* NodeAt(int index) const {
        return index < 0 ? nullptr : nodes[static_cast<std::size_t>(index)];
    }

    // The indices in the case of the model's dimensions, in the model's order.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (short i = 0; i < model.GetNumOfDimensions(); ++i) {
            QslDimension* listed = model.GetDimension(i);
            for (std::size_t k = 0; k < made.size(); ++k) {
                if (made[k] == listed)
                    order.push_back(static_cast<int>(k));
            }
        }
        return order;
    }

    NotingModel model;
    std::vector<QslNode*> nodes;
    std::vector<QslDimension*> made;
};

TEST_P(DimensionReorderTest, ReadyDimensionsGoFirstAndTheRestKeepTheirOrder) {
    const Case& c = GetParam();
    const std::vector<int> before = Order();
    EXPECT_EQ(model.ReorderDimensions(), c.reordered);
    EXPECT_EQ(Order(), c.order.empty() ? before : c.order);
}

TEST_P(DimensionReorderTest, TheOverConstraintWalkNotesTheSameStart) {
    const Case& c = GetParam();
    const std::vector<int> before = Order();
    EXPECT_EQ(model.ReorderFromTheOverConstraintWalk(), c.reordered);
    EXPECT_EQ(Order(), c.order.empty() ? before : c.order);
}

const Case kCases[] = {
    {"NothingReadyKeepsTheOrder",
     {{QSL_DISTANCE, 0, 1}, {QSL_ANGLE, 1, 2}, {QSL_RADIUS, 0, -1}, {QSL_TANGENT, 0, 2}},
     true,
     {}},
    {"AHeldDistanceLeadsTheRestInTheirOrder",
     {{QSL_RADIUS, 0, -1},
      {QSL_ANGLE, 1, 2},
      {QSL_DISTANCE, 0, 1},
      {QSL_DISTANCE, 1, 2, QSL_FIXED},
      {QSL_TANGENT, 0, 2}},
     true,
     {3, 0, 1, 2, 4}},
    {"AReadyAngleTakesTheAnglesChainedToItAlong",
     {{QSL_ANGLE, 0, 1, QSL_TWO_NODES_FIXED},
      {QSL_ANGLE, 4, 5},
      {QSL_ANGLE, 2, 3},
      {QSL_ANGLE, 1, 2},
      {QSL_DISTANCE, 0, 1}},
     true,
     {0, 3, 2, 1, 4}},
    {"AHeldDimensionThatIsNotMetRefusesTheOrder",
     {{QSL_DISTANCE, 0, 1, QSL_TWO_NODES_FIXED},
      {QSL_DISTANCE, 1, 2, QSL_FIXED, true, false},
      {QSL_DISTANCE, 2, 3}},
     false,
     {}},
    {"ADisabledDimensionOnTwoHeldNodesWaits",
     {{QSL_DISTANCE, 0, 1, QSL_TWO_NODES_FIXED, false},
      {QSL_DISTANCE, 2, 3},
      {QSL_DISTANCE, 1, 2, QSL_TWO_NODES_FIXED}},
     true,
     {2, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DimensionReorderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

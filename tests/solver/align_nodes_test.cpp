#include <gtest/gtest.h>

#include <vector>

#include "model_doubles.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslTrackerSolution.h"
#include "solution_doubles.h"

namespace {

// A line y = 0 that a solution has just moved to y = 2, carrying the node the solution moved, a
// node of its own, a node that crosses a vertical line, a node on a second tracker and an
// immovable node.
class AlignNodesTest : public testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        moved = Node(0, 0);
        lone = Node(10, 0);
        crossing = Node(5, 0);
        shared = Node(7, 0);
        fixed = Node(3, 0);
        fixed->SetMovable(false);
        tracker = std::make_unique<QslLinTracker>(&model, moved, lone);
        for (QslNode* node : {crossing, shared, fixed})
            Join(node, tracker.get());
        upright = std::make_unique<QslLinTracker>(&model, crossing, QSL_VERTICAL);
        other = std::make_unique<FakeLinTracker>(model, g_point(7, 0), g_point(7, 1));
        Join(shared, other.get());
        tracker->GetLine() = g_point(0, 2);
        moved->SetPosition(0, 2, false);
        reports.clear();
        df = std::make_unique<QslDF>(moved, tracker.get(), nullptr);
    }
    void TearDown() override { model.ClearFixed(); }
    QslNode* Node(double x, double y) { return NewNode(model, x, y, Record); }

    QslModel model;
    QslNode* moved = nullptr;
    QslNode* lone = nullptr;
    QslNode* crossing = nullptr;
    QslNode* shared = nullptr;
    QslNode* fixed = nullptr;
    std::unique_ptr<QslLinTracker> tracker;
    std::unique_ptr<QslLinTracker> upright;
    std::unique_ptr<FakeLinTracker> other;
    std::unique_ptr<QslDF> df;
};

// Projections are not reported; the node that follows along its entry's tracker is.
TEST_F(AlignNodesTest, TheNodesComeBackOntoTheMovedLine) {
    QslDimSolution solution(
        df.get(),
        MakeTrackerSolution(moved, 0, {nullptr, nullptr, upright.get(), nullptr, nullptr}),
        QSL_OP_FOLLOW);
    solution.mpObjectNode = moved;
    ASSERT_TRUE(tracker->AlignNodes(&solution));
    ExpectAt(moved, 0, 2);
    ExpectAt(lone, 10, 2);
    ExpectAt(crossing, 5, 2);
    ExpectAt(shared, 7, 2);
    ExpectAt(fixed, 3, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].handle, model.GetHandle(crossing));
    EXPECT_EQ(QslTracker::mFixedNodes.count(moved), 1u);
    EXPECT_EQ(tracker->GetRay(), nullptr);
}

// A node that cannot reach its entry's tracker may not pull it when it is the solution's subject.
TEST_F(AlignNodesTest, TheSubjectCannotDragItsTracker) {
    static_cast<line&>(upright->GetGeometry()) = line(0, 5);
    QslDimSolution solution(
        df.get(),
        MakeTrackerSolution(crossing, 0, {nullptr, nullptr, upright.get(), nullptr, nullptr}),
        QSL_OP_FOLLOW);
    EXPECT_FALSE(tracker->AlignNodes(&solution));
    ExpectAt(crossing, 5, 0);
    QslDimSolution other(
        df.get(),
        MakeTrackerSolution(moved, 0, {nullptr, nullptr, upright.get(), nullptr, nullptr}),
        QSL_OP_FOLLOW);
    EXPECT_TRUE(tracker->AlignNodes(&other));
    ExpectAt(crossing, 5, 2);
}

// The record's alignment goes to its DF's tracker.
TEST_F(AlignNodesTest, ARecordAlignsThroughItsTracker) {
    QslDimSolution solution(df.get(), MakeTrackerSolution(moved, 0, {}), QSL_OP_FOLLOW);
    FakeDimension dimension(model, QSL_DISTANCE, nullptr, nullptr);
    ASSERT_TRUE(solution.Align(&dimension));
    ExpectAt(lone, 10, 2);
    QslDimSolution angle(df.get(), nullptr, QSL_OP_ANGLE);
    EXPECT_FALSE(angle.Align(&dimension));
}

// A circle's centre node goes to the circle's centre first; its nodes then come back onto it.
TEST(CirAlignNodesTest, TheCentreGoesToTheCircleFirst) {
    QslModel model;
    QslNode* centre = NewNode(model, 0, 0);
    QslNode* on = NewNode(model, 5, 0);
    auto* primitive = new QslCircle;
    ASSERT_NE(primitive->Create(&model, centre, on), 0u);
    auto* ring = static_cast<QslCirTracker*>(primitive->GetTracker());
    static_cast<circle&>(ring->GetGeometry()).set(g_point(1, 0), 5);
    QslDF df(on, ring, nullptr);
    QslDimSolution solution(&df, nullptr, QSL_OP_FOLLOW);
    ASSERT_TRUE(ring->AlignNodes(&solution));
    EXPECT_NEAR(centre->x(), 1, 1e-9);
    EXPECT_NEAR(on->x(), 6, 1e-6);
    model.ClearFixed();
}

} // namespace

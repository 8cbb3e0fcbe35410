// The undo list of a solving step: whatever the step moved goes back exactly, and nothing it did
// not record is touched.
#include <gtest/gtest.h>

#include "model_doubles.h"
#include "qsl/QslCircle.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"
#include "qsl/QslUndoList.h"

namespace {

class UndoListTest : public testing::Test {
protected:
    UndoListTest() {
        auto* segment = new QslSegment;
        EXPECT_NE(segment->Create(&model, a, b, nullptr), 0u);
        through = static_cast<QslLinTracker*>(segment->GetTracker());
        auto* circle = new QslCircle;
        EXPECT_NE(circle->Create(&model, centre, rim), 0u);
        ring = static_cast<QslCirTracker*>(circle->GetTracker());
    }

    static void ExpectAt(QslNode* node, double x, double y) {
        EXPECT_EQ(node->x(), x);
        EXPECT_EQ(node->y(), y);
    }

    QslModel model;
    QslNode* a = NewNode(model, 0, 0);
    QslNode* b = NewNode(model, 10, 5);
    QslNode* centre = NewNode(model, 20, 0);
    QslNode* rim = NewNode(model, 23, 4);
    QslLinTracker* through = nullptr;
    QslCirTracker* ring = nullptr;
    QslUndoList undo;
};

TEST_F(UndoListTest, PutsBackTheFirstStateOfEveryNodeAndLocusTheStepChanged) {
    const line before = through->GetLine();
    const circle around = ring->GetCircle();
    undo.Begin();
    a->GetPoint() = g_point(1, 1);
    a->x() = 2;
    b->SetPosition(7, 7, false);
    through->GetLine() = line(g_point(0, 1), g_point(1, 3));
    ring->GetCircle().rad() = 9;
    ring->SetRadius(11);
    undo.Undo();
    ExpectAt(a, 0, 0);
    ExpectAt(b, 10, 5);
    EXPECT_EQ(through->GetLine().ltan(), line(before).ltan());
    EXPECT_EQ(through->GetLine().laxe(), line(before).laxe());
    EXPECT_EQ(ring->GetCircle().rad(), circle(around).rad());

    // Once taken back, the list records nothing more until the next step begins.
    a->GetPoint() = g_point(3, 3);
    undo.Undo();
    ExpectAt(a, 3, 3);
}

TEST_F(UndoListTest, KeptChangesStayAndTheNextStepStartsFromThem) {
    undo.Begin();
    a->GetPoint() = g_point(1, 1);
    undo.Stop();
    undo.Begin();
    a->GetPoint() = g_point(2, 2);
    undo.Undo();
    ExpectAt(a, 1, 1);
}

// A node made during the step keeps where the step left it; one deleted during the step is not
// written to when the step is taken back (the sanitizers see any such write).
TEST_F(UndoListTest, NodesMadeOrDeletedDuringTheStepAreLeftOut) {
    undo.Begin();
    QslNode* made = NewNode(model, 4, 4);
    made->GetPoint() = g_point(5, 5);
    b->GetPoint() = g_point(6, 6);
    delete b;
    rim->GetPoint() = g_point(30, 30);
    undo.Undo();
    ExpectAt(made, 5, 5);
    ExpectAt(rim, 23, 4);
}

} // namespace

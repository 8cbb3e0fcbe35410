/*
 * Checks how a node finds its place on the loci it is joined to: going to a crossing, following a
 * tracker that moved, choosing a guide, and refusing when it is held or the loci do not meet. The
 * tests join nodes to trackers, make some of them fixed, locked or immovable, and call single
 * solver steps directly; the last one goes through Resolve instead. Moves are reported into the
 * shared list reports, and the held nodes sit in the static QslTracker::mFixedNodes, so both must
 * be emptied for one case not to influence the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model_doubles.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslSegment.h"

namespace {

// Nodes on real segments and circles; trackers are fixed or made immovable by the test.
class NodePositioningTest : public testing::Test {
protected:
    // The list lives outside the fixture, so gtest's fresh fixture object per test does not empty
    // it, and the size checks would count earlier reports.
    void SetUp() override { reports.clear(); }

    QslNode* Node(double x, double y, QslPositionCallback callback = nullptr) {
        return NewNode(model, x, y, callback);
    }
    // Both end nodes are created here, so two lines made this way share no node. The check is
    // EXPECT_NE because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    QslTracker* Line(g_point a, g_point b) {
        auto* segment = new QslSegment;
        EXPECT_NE(segment->Create(&model, Node(a.x(), a.y()), Node(b.x(), b.y()), nullptr), 0u);
        return segment->GetTracker();
    }

    QslModel model;
};

TEST_F(NodePositioningTest, ANodeOnTwoRigidCrossingLinesGoesToTheCrossingAndReportsOnce) {
    QslTracker* flat = Line(g_point(0, 1), g_point(10, 1));
    QslTracker* steep = Line(g_point(3, 0), g_point(3, 10));
    // With both lines immovable neither can come to the node at (5, 5), so the node has to move to
    // where y = 1 meets x = 3.
    flat->SetMovable(false);
    steep->SetMovable(false);
    QslNode* node = Node(5, 5, Record);
    Join(node, flat);
    Join(node, steep);

    EXPECT_TRUE(node->Align(nullptr));
    EXPECT_DOUBLE_EQ(node->x(), 3);
    EXPECT_DOUBLE_EQ(node->y(), 1);
    EXPECT_EQ(node->GetStatus(), QSL_FIXED);
    // Both coordinates change, from (5, 5) to (3, 1), yet the callback must see one finished move
    // and not a stop on the first line.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].handle, model.GetHandle(node));
    EXPECT_EQ(node->GetIntersectionTracker(), flat) << "the first rigid locus, no caller";
}

TEST_F(NodePositioningTest, RigidLinesParallelWithinThePlayDoNotPlaceTheNode) {
    QslTracker* flat = Line(g_point(0, 1), g_point(10, 1));
    // The slope is 0.5 / 100 = 0.005, so in exact terms this line meets y = 1 far away at x =
    // -400. The slope counts as parallel here, which keeps the node from being thrown out to such
    // a crossing.
    QslTracker* almost = Line(g_point(0, 3), g_point(100, 3.5));
    flat->SetMovable(false);
    almost->SetMovable(false);
    QslNode* node = Node(5, 5, Record);
    Join(node, flat);
    Join(node, almost);

    EXPECT_FALSE(node->CalculatePosition(flat, almost));
    EXPECT_FALSE(node->Align(nullptr));
    EXPECT_DOUBLE_EQ(node->x(), 5);
    EXPECT_DOUBLE_EQ(node->y(), 5);
    EXPECT_TRUE(reports.empty());
}

TEST_F(NodePositioningTest, AnImmovableNodeOffTheCallingLineRefuses) {
    FakeLinTracker flat(model, g_point(0, 1), g_point(1, 1));
    QslNode* node = Node(5, 5);
    Join(node, &flat);
    node->SetMovable(false);
    // The node is 4 above the line y = 1. Naming the line as the caller means the node should come
    // to it, which an immovable node cannot do.
    EXPECT_FALSE(node->Align(&flat));
    EXPECT_EQ(node->GetStatus(), QSL_FREE) << "an alignment that fails early leaves the status";
    node->SetMovable(true);
    EXPECT_TRUE(node->Align(nullptr)) << "a free line follows the node";
    EXPECT_EQ(node->GetStatus(), QSL_FIXED);
}

// A circle about the origin through n = (5, 0) and the segment from n to its far end along the
// x axis; the line is then moved to y = 3, which crosses the circle at (4, 3) and (-4, 3).
TEST_F(NodePositioningTest, TheIntersectionAttributeKeepsTheNodeOnItsSide) {
    // The two far ends make the segment run in opposite directions along the same line, so the
    // expected side must not depend on its direction.
    for (double farX : {10.0, -10.0}) {
        SCOPED_TRACE(farX);
        QslModel local;
        auto* n = NewNode(local, 5, 0);
        auto* circle = new QslCircle;
        ASSERT_NE(circle->Create(&local, NewNode(local, 0, 0), n), 0u);
        auto* segment = new QslSegment;
        ASSERT_NE(segment->Create(&local, n, NewNode(local, farX, 0), nullptr), 0u);
        auto* ring = static_cast<QslCirTracker*>(circle->GetTracker());
        Join(NewNode(local, 0, 5), ring);
        // This has to happen while n is still at (5, 0), before the line and the node are moved,
        // as the side to keep comes from the original layout.
        ring->SetupIntersectionAttributes();
        segment->GetTracker()->SetPosition(0, 3);
        // Puts n nearer to the wrong crossing: (-4, 3) is about 3.2 away from (-5, 0) and (4, 3)
        // about 9.5. Choosing by distance alone would therefore fail the test.
        n->GetPoint() = g_point(-5, 0);

        ASSERT_TRUE(n->CalculatePosition(ring, segment->GetTracker()));
        EXPECT_NEAR(n->x(), 4, 1e-9) << "not the nearest crossing (-4, 3)";
        EXPECT_NEAR(n->y(), 3, 1e-9);
    }
}

TEST_F(NodePositioningTest, LociThatDoNotMeetPlaceTheNodeOnlyWhenTheyAreOne) {
    FakeLinTracker one(model, g_point(0, 2), g_point(1, 2));
    // Different points but the same line y = 2 as the first, so there is no single crossing
    // although any point of one lies on the other. The third line, y = 7, is parallel and apart.
    FakeLinTracker same(model, g_point(5, 2), g_point(6, 2));
    FakeLinTracker other(model, g_point(0, 7), g_point(1, 7));
    QslNode* node = Node(3, 9);
    EXPECT_TRUE(node->CalculatePosition(&one, &same));
    EXPECT_DOUBLE_EQ(node->y(), 2) << "projected onto the first";
    EXPECT_FALSE(node->CalculatePosition(&one, &other));
}

TEST_F(NodePositioningTest, AdjustabilityToleratesOneUnlockedBlockingTracker) {
    QslNode* node = Node(0, 0);
    FakeLinTracker moved(model);
    FakeLinTracker first(model);
    FakeLinTracker second(model);
    Join(node, &moved);
    EXPECT_TRUE(node->IsAdjustable(&moved)) << "one tracker";
    Join(node, &first);
    Join(node, &second);
    EXPECT_TRUE(node->IsAdjustable(&moved));
    first.SetStatus(QSL_FIXED);
    EXPECT_TRUE(node->IsAdjustable(&moved)) << "one blocking tracker, unlocked";
    // The status of first stays fixed; the lock alone turns the answer from true to false.
    node->SetLock(&first, true);
    EXPECT_FALSE(node->IsAdjustable(&moved)) << "locked on it";
    node->SetLock(&first, false);
    second.SetStatus(QSL_FIXED);
    EXPECT_FALSE(node->IsAdjustable(&moved)) << "two blocking trackers";
    node->SetMovable(false);
    // Both trackers are freed again so that nothing but the node's own immovability is left to
    // refuse.
    second.SetStatus(QSL_FREE);
    first.SetStatus(QSL_FREE);
    EXPECT_FALSE(node->IsAdjustable(&moved)) << "an immovable node";
    node->SetMovable(true);
    QslTracker::mFixedNodes.insert(node);
    EXPECT_FALSE(node->IsAdjustable(&moved)) << "a node held for the step";
    // The set is static and outlives the model, so a node left in it would be a dangling pointer
    // for later tests.
    QslTracker::SetFixedNodes(nullptr, nullptr);
}

TEST_F(NodePositioningTest, SolvingPicksTheGuideTheNodeSlidesAlong) {
    QslNode* node = Node(0, 0);
    FakeLinTracker moving(model);
    FakeLinTracker sparse(model);
    FakeLinTracker full(model);
    for (QslTracker* tracker : {static_cast<QslTracker*>(&moving),
                                static_cast<QslTracker*>(&sparse), static_cast<QslTracker*>(&full)})
        Join(node, tracker);
    // Gives full two nodes against one on sparse, which decides between two trackers that are
    // otherwise equally free.
    Join(Node(1, 1), &full);
    EXPECT_EQ(node->Solve(&moving, nullptr), &full) << "the one with more nodes";
    EXPECT_EQ(QslTracker::mFixedNodes.count(node), 1u);
    // Solve has just put the node among the held ones; without this reset the next call would
    // start with the node already held.
    QslTracker::SetFixedNodes(nullptr, nullptr);
    sparse.SetStatus(QSL_FIXED);
    EXPECT_EQ(node->Solve(&moving, nullptr), &sparse) << "a fixed one";
    QslTracker::SetFixedNodes(nullptr, nullptr);
    EXPECT_EQ(node->Solve(&moving, &full), nullptr) << "preferred, but the fixed one holds";
    QslTracker::SetFixedNodes(nullptr, nullptr);
    EXPECT_EQ(node->Solve(&moving, &full, node, nullptr, false), &full) << "the DF's own node";
    sparse.SetStatus(QSL_FREE);
    node->SetLock(&full, true);
    EXPECT_EQ(node->Solve(&moving, nullptr, nullptr, nullptr, false), &sparse) << "full is locked";
    QslTracker::SetFixedNodes(nullptr, nullptr);
}

TEST_F(NodePositioningTest, AdjustingFollowsTheMovedTrackerAndReports) {
    QslNode* node = Node(2, 5, Record);
    FakeLinTracker moved(model, g_point(0, 1), g_point(1, 1));
    Join(node, &moved);
    EXPECT_TRUE(node->Adjust(&moved));
    // One tracker gives a projection: (2, 5) drops straight down to (2, 1). Once upright is
    // joined, the same call has to satisfy both lines and lands on (4, 1).
    EXPECT_DOUBLE_EQ(node->x(), 2);
    EXPECT_DOUBLE_EQ(node->y(), 1);
    EXPECT_EQ(reports.size(), 1u);

    FakeLinTracker upright(model, g_point(4, 0), g_point(4, 1));
    Join(node, &upright);
    EXPECT_TRUE(node->Adjust(&moved)) << "onto the crossing with the other tracker";
    EXPECT_DOUBLE_EQ(node->x(), 4);
    EXPECT_DOUBLE_EQ(node->y(), 1);
    EXPECT_EQ(reports.size(), 2u);
    node->SetMovable(false);
    // The node already lies on both lines at (4, 1), but an immovable node is refused all the
    // same.
    EXPECT_FALSE(node->Adjust(&moved));
}

TEST_F(NodePositioningTest, TrackersOffTheNodeFollowUnlessFixed) {
    QslNode* node = Node(2, 5);
    FakeLinTracker through(model, g_point(0, 5), g_point(1, 5));
    FakeLinTracker away(model, g_point(0, 1), g_point(1, 1));
    Join(node, &through);
    Join(node, &away);
    // The node is at y = 5, so it is on through and 4 off away. The free tracker can follow, hence
    // success.
    EXPECT_TRUE(node->AdjustTrackers(nullptr));
    away.SetStatus(QSL_FIXED);
    EXPECT_FALSE(node->AdjustTrackers(nullptr)) << "a fixed tracker the node is off";
    // The tracker passed in is the caller and is not checked against the node, so its being fixed
    // and off the node no longer matters.
    EXPECT_TRUE(node->AdjustTrackers(&away));
    through.SetStatus(QSL_FIXED);
    EXPECT_TRUE(node->AdjustTrackers(&away)) << "a fixed tracker through the node is fine";

    FakeCirTracker ring(model, node, 3);
    Join(node, &ring);
    // Assigning through GetPoint changes the stored point without calling SetPosition, so the
    // circle is not told that its centre moved.
    node->GetPoint() = g_point(2, 6);
    ring.SetStatus(QSL_FIXED);
    EXPECT_FALSE(node->AdjustTrackers(&away)) << "a fixed circle whose centre the node left";
    ring.SetStatus(QSL_FREE);
    // At (2, 6) the node is also off the line y = 5, so this tracker has to be free too before the
    // call can succeed.
    through.SetStatus(QSL_FREE);
    EXPECT_TRUE(node->AdjustTrackers(&away)) << "a free one is handed to the model to adjust";
}

TEST_F(NodePositioningTest, UnCollapsingPullsTheNodeAlongItsLine) {
    QslTracker* line = Line(g_point(0, 0), g_point(3, 4));
    QslNode* node = Node(0, 0);
    Join(node, line);
    ASSERT_TRUE(node->UnCollapse(line));
    // The line from (0, 0) to (3, 4) has length 5 and direction (0.6, 0.8); the expected point is
    // thus exactly 1 along it from where the node started.
    EXPECT_NEAR(node->x(), 0.6, 1e-9) << "ten times the linear play, along the line";
    EXPECT_NEAR(node->y(), 0.8, 1e-9);
}

// Two arcs through the same nodes are two circles. With a node that cannot be put on them, each
// circle re-fitted asks the node to follow the other, which asks the first again. A position that
// is not a number no longer comes in through a call, so the test puts one there: the alignment
// fails instead of asking back without end.
TEST_F(NodePositioningTest, NodesAndCirclesDoNotAskEachOtherBackWithoutEnd) {
    const unsigned long centre = model.CreateNode(0, 0, nullptr);
    // The coordinates are finite but extreme: the square of 1e180 is beyond the range of a double,
    // so a squared distance becomes infinite.
    const unsigned long start = model.CreateNode(1e180, 3, nullptr);
    const unsigned long end = model.CreateNode(5, 1.5e180, nullptr);
    model.CreateNode(2, 7, nullptr);
    ASSERT_NE(model.CreateSegment(centre, start), 0u);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(model.CreateArc(centre, start, end), 0u);
    // CreateNode returns only a handle, and the point can be overwritten only through the object
    // behind it.
    auto* node = dynamic_cast<QslNode*>(model.GetNamesManager()->GetObjectAddress(centre));
    ASSERT_NE(node, nullptr);
    node->GetPoint() = g_point(0, std::nan(""));
    // Returning at all is half of the check, since endless asking back would never reach the next
    // line.
    model.Resolve();
    EXPECT_FALSE(model.IsResolved());
}

} // namespace

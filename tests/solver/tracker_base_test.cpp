/*
 * Exercises the bookkeeping that line and circle loci share: which nodes and primitives they list,
 * how a status holds nodes still, and how links are dropped when a node moves over or a locus
 * dies. The tests build nodes in the fixture's model, put them on fake trackers and read the
 * result back from the tracker, the node or both. Status, locks and movability are set by hand
 * rather than by a solve. The set of fixed nodes is static, so it outlives a single test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model_doubles.h"
#include "qsl/QslDF.h"

namespace {

class TrackerBaseTest : public testing::Test {
protected:
    void SetUp() override { model.Clear(); }

    // The leading :: is needed: without it the name would find this two-argument member and the
    // three-argument call would not compile.
    QslNode* NewNode(double x, double y) { return ::NewNode(model, x, y); }

    QslModel model;
};

TEST_F(TrackerBaseTest, ListsAnswerNullOutsideTheirRange) {
    FakeLinTracker line(model);
    QslNode* a = NewNode(0, 0);
    Join(a, &line);
    EXPECT_EQ(line.GetNode(0), a);
    EXPECT_EQ(line.GetNode(-1), nullptr);
    EXPECT_EQ(line.GetNode(1), nullptr);
    EXPECT_EQ(line.GetPrimitive(short{0}), nullptr);
    // This node was never joined to the line, so removing it must leave the count at one.
    line.RemoveNode(NewNode(1, 1));
    EXPECT_EQ(line.GetNumOfNodes(), 1);
}

TEST_F(TrackerBaseTest, ACarriedPrimitiveIsRefusedTheSecondTime) {
    FakeLinTracker line(model);
    FakeLinTracker other(model);
    // The primitive starts out with the other tracker, so the first add has to re-point it as well
    // as list it.
    FakePrimitive p(model, QSL_SEGMENT, nullptr, nullptr, nullptr, &other);
    EXPECT_TRUE(line.AddPrimitive(&p));
    EXPECT_EQ(p.GetTracker(), &line);
    EXPECT_FALSE(line.AddPrimitive(&p));
    EXPECT_EQ(line.GetNumOfPrimitives(), 1);
    EXPECT_TRUE(line.RemovePrimitive(&p));
    EXPECT_FALSE(line.RemovePrimitive(&p));
}

struct Freedom {
    QSLStatusType status;
    bool pivotFree;
    bool centreFree;
    bool otherFree;
};

TEST_F(TrackerBaseTest, FreedomOfANodeFollowsTheStatus) {
    QslNode* centre = NewNode(0, 0);
    QslNode* pivot = NewNode(2, 0);
    QslNode* other = NewNode(0, 2);
    FakeCirTracker ring(model, centre, 2);
    // The pivot is recorded first because QSL_PIVOTED holds only that node and SetStatus takes
    // nothing but a status. The pivot and the other node are never joined to the ring, so the
    // answers below do not depend on its node list.
    ring.UpdateStatus(QSL_FIXED, pivot, false);
    ASSERT_EQ(ring.GetPivot(), pivot);
    const Freedom cases[] = {
        {QSL_FREE, true, true, true},
        {QSL_PIVOTED, false, true, true},
        {QSL_FIXED, false, false, false},
        {QSL_CENTER_FIXED, true, false, true},
        {QSL_TWO_NODES_FIXED, true, true, true},
        {QSL_DIRECTION_FIXED, true, true, true},
    };
    for (const Freedom& c : cases) {
        ring.SetStatus(c.status);
        EXPECT_EQ(ring.IsFree(pivot), c.pivotFree) << c.status;
        EXPECT_EQ(ring.IsFree(centre), c.centreFree) << c.status;
        EXPECT_EQ(ring.IsFree(other), c.otherFree) << c.status;
    }
}

TEST_F(TrackerBaseTest, ResettingTheStatusRefixesFromImmovableNodesOnTheLocus) {
    FakeLinTracker line(model, g_point(0, 0), g_point(1, 0));
    QslNode* on = NewNode(5, 0);
    QslNode* off = NewNode(5, 3);
    Join(on, &line);
    Join(off, &line);
    // Naming QslEntity runs the base version and bypasses any override in the node class, so the
    // line's status is left for ResetStatus to work out.
    off->QslEntity::SetMovable(false);
    line.ResetStatus(true);
    EXPECT_EQ(line.GetStatus(), QSL_FREE) << "the immovable node is off the line";

    on->QslEntity::SetMovable(false);
    line.ResetStatus(false);
    EXPECT_EQ(line.GetStatus(), QSL_FREE) << "a partial reset does not look at the nodes";
    // The full reset takes the immovable node at (5, 0), which is on the line y = 0, as the pivot.
    // The one at (5, 3) is immovable too but 3 away, so it does not count.
    line.ResetStatus(true);
    EXPECT_EQ(line.GetStatus(), QSL_PIVOTED);
    EXPECT_EQ(line.GetPivot(), on);

    line.ResetStatus(false);
    EXPECT_EQ(line.GetPivot(), nullptr);
    line.SetMovable(false);
    EXPECT_EQ(line.GetStatus(), QSL_FIXED);
    line.ResetStatus(true);
    EXPECT_EQ(line.GetStatus(), QSL_FIXED);
    // While the line itself is immovable even a full reset leaves it fixed. Once that is lifted,
    // the immovable node on it makes it pivoted again.
    line.SetMovable(true);
    EXPECT_EQ(line.GetStatus(), QSL_PIVOTED);
}

TEST_F(TrackerBaseTest, ReplacingTheCentreLeavesTheNodesAlone) {
    QslNode* centre = NewNode(0, 0);
    QslNode* rim = NewNode(2, 0);
    QslNode* fresh = NewNode(0, 0);
    FakeCirTracker ring(model, centre, 2);
    Join(rim, &ring);
    // The centre is kept apart from the node list, so this swap shows in GetCenter only and the
    // list still holds just the rim node.
    ring.ReplaceNode(centre, fresh);
    EXPECT_EQ(ring.GetCenter(), fresh);
    EXPECT_EQ(ring.GetNumOfNodes(), 1);
    EXPECT_EQ(ring.GetNode(0), rim);

    ring.ReplaceNode(rim, centre);
    EXPECT_EQ(ring.GetNode(0), centre);
    // The ring is a local that dies before the model, so the replaced node must not keep a link to
    // it.
    rim->RemoveTracker(&ring);
}

TEST_F(TrackerBaseTest, AttachingNodesMovesEachOnceOntoTheTarget) {
    FakeLinTracker source(model);
    FakeLinTracker target(model);
    QslNode* shared = NewNode(0, 0);
    QslNode* only = NewNode(1, 0);
    Join(shared, &source);
    Join(shared, &target);
    Join(only, &source);
    // The target already holds the shared node. Appending blindly would give three entries; two
    // are expected, with the shared node still first.
    source.AttachNodes(&target);
    EXPECT_EQ(source.GetNumOfNodes(), 0);
    ASSERT_EQ(target.GetNumOfNodes(), 2);
    EXPECT_EQ(target.GetNode(0), shared);
    EXPECT_EQ(target.GetNode(1), only);
    EXPECT_FALSE(only->BelongTo(&source));
    EXPECT_TRUE(only->BelongTo(&target));
    EXPECT_EQ(source.GetCommonNode(&target), nullptr);
    Join(only, &source);
    EXPECT_EQ(source.GetCommonNode(&target), only);
}

TEST_F(TrackerBaseTest, ACircleTouchingTwoNodesIsOneContact) {
    FakeLinTracker line(model);
    QslNode* a = NewNode(0, 0);
    QslNode* b = NewNode(1, 0);
    QslNode* centre = NewNode(5, 5);
    FakeCirTracker ring(model, centre, 3);
    FakeCirTracker other(model, centre, 4);
    FakeLinTracker crossing(model);
    for (QslNode* node : {a, b}) {
        Join(node, &line);
        Join(node, &ring);
        Join(node, &crossing);
    }
    Join(b, &other);
    // The set starts with the line in it to show that old contents are replaced. The ring shares
    // both nodes with the line yet counts once, and the crossing line shares them too but is no
    // circle, which leaves 2.
    QslSet<QslTracker*, QslSerialOrder> contacts{&line};
    EXPECT_EQ(line.GetCirContacts(contacts), 2);
    EXPECT_EQ(contacts, (QslSet<QslTracker*, QslSerialOrder>{&ring, &other}));
}

TEST_F(TrackerBaseTest, TheMostDistantNodeIsTheEarlierOnATie) {
    FakeLinTracker line(model);
    QslNode* near = NewNode(0, 1);
    QslNode* far = NewNode(0, 3);
    QslNode* tie = NewNode(5, -3);
    for (QslNode* node : {near, far, tie})
        Join(node, &line);
    ::line axis(g_point(0, 0), g_point(1, 0));
    // The distances from the x axis are 1, 3 and 3. The last two nodes lie on opposite sides, so
    // the sign plays no part and the one joined first wins.
    EXPECT_EQ(line.GetMostDistantNode(axis), far);
}

TEST_F(TrackerBaseTest, ConsistencyAndClosenessFollowTheGeometry) {
    FakeLinTracker line(model, g_point(0, 0), g_point(1, 0));
    QslNode* a = NewNode(3, 0);
    Join(a, &line);
    EXPECT_TRUE(line.IsConsistent());
    a->SetPosition(3, 1, false);
    EXPECT_FALSE(line.IsConsistent());

    FakePrimitive piece(model, QSL_SEGMENT, nullptr, nullptr, nullptr, &line);
    line.AddPrimitive(&piece);
    EXPECT_TRUE(line.IsCloseToPrimitives(NewNode(0, 0)));
    // The point (1, 0) is on the line y = 0 and still refused: closeness is judged against the
    // listed primitives, not the endless line.
    EXPECT_FALSE(line.IsCloseToPrimitives(NewNode(1, 0)));
    g_point origin(0, 0);
    // The node stands at (3, 1) by now, so the answer rests on the point passed in and not on the
    // node's own place.
    EXPECT_TRUE(a->IsCloseToPrimitives(origin));
    // The piece is destroyed before the line, so it is taken off the line's list first.
    line.RemovePrimitive(&piece);
}

TEST_F(TrackerBaseTest, FixedNodesNeedTheirFirstNode) {
    QslNode* a = NewNode(0, 0);
    QslNode* b = NewNode(1, 0);
    QslTracker::SetFixedNodes(b, a);
    EXPECT_EQ(QslTracker::mFixedNodes.entities(), (std::vector<QslNode*>{a, b}))
        << "kept in their order of creation";
    EXPECT_EQ(QslTracker::mFixedNodes.count(a), 1u);
    EXPECT_FALSE(QslTracker::mFixedNodes.insert(a)) << "a member goes in once";
    EXPECT_EQ(QslTracker::mFixedNodes.erase(b), 1u);
    EXPECT_EQ(QslTracker::mFixedNodes.entities(), (std::vector<QslNode*>{a}));
    QslTracker::SetFixedNodes(a, b);
    // A null first node empties the set even though a second is given. The set was refilled just
    // before so that there is something to clear.
    QslTracker::SetFixedNodes(nullptr, b);
    EXPECT_TRUE(QslTracker::mFixedNodes.empty());
}

TEST_F(TrackerBaseTest, DeletingATrackerTakesItOffItsNodes) {
    QslNode* a = NewNode(0, 0);
    auto* line = new FakeLinTracker(model);
    Join(a, line);
    // The tracker is on the heap so that it can die before its node, which must not be left
    // pointing at freed memory.
    delete line;
    EXPECT_EQ(a->GetNumOfTrackers(), 0);
    EXPECT_EQ(a->GetNumOfDFs(), 0);
}

TEST_F(TrackerBaseTest, ADegreeOfFreedomIsFreeWhenNodeGuideAndFollowerAllow) {
    FakeLinTracker guide(model);
    FakeLinTracker follower(model);
    QslNode* a = NewNode(0, 0);
    QslNode* centre = NewNode(5, 5);
    Join(a, &guide);
    Join(a, &follower);
    QslDF df(a, &follower, &guide);
    EXPECT_TRUE(df.IsFree());
    // Each of the three conditions is closed alone and reopened before the next, so every refusal
    // has a single cause: the lock on the guide, the fixed follower, then the immovable node.
    a->SetLock(&guide, true);
    EXPECT_FALSE(df.IsFree());
    a->SetLock(&guide, false);
    follower.SetStatus(QSL_FIXED);
    EXPECT_FALSE(df.IsFree());
    follower.SetStatus(QSL_FREE);
    a->QslEntity::SetMovable(false);
    EXPECT_FALSE(df.IsFree());

    EXPECT_TRUE(df.Uses(&guide));
    EXPECT_TRUE(df.Uses(&follower));
    FakeCirTracker ring(model, centre, 2);
    EXPECT_FALSE(df.Uses(&ring));
    QslDF round(centre, &follower, &ring);
    EXPECT_FALSE(round.Uses(&follower)) << "a centre does not slide on its own circle";
}

} // namespace

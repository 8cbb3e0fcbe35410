/*
 * Drives a circle tracker through its status changes, geometry updates, merging and solving, using
 * a real model with doubles for guides and dimensions. The fixture builds circles, arcs and
 * segments through their own Create calls and then works on the trackers behind them. Nodes are
 * often moved by writing straight into their point, which leaves the stored circle stale until
 * Update, Align or SetPosition reshapes it. Many tests depend on that gap, and on each call
 * starting from the status and geometry the previous one left. Expected shapes come from small
 * coordinates whose distances can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QslLiesOn.h"
#include "model_doubles.h"
#include "qsl/QslArc.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// gtest builds a new fixture for each test, so no node, tracker or error carries over through the
// model. As a member, the model also outlives the fake trackers and dimensions that the test
// bodies declare as locals.
class CirTrackerTest : public testing::Test {
protected:
    QslNode* Node(double x, double y) { return NewNode(model, x, y); }
    // A handle of 0 from Create means failure. EXPECT is used because gtest's ASSERT macros return
    // without a value and do not compile in a function that has a result.
    QslCircle* Circle(QslNode* centre, QslNode* on) {
        auto* circle = new QslCircle;
        EXPECT_NE(circle->Create(&model, centre, on), 0u);
        return circle;
    }
    QslSegment* Segment(QslNode* a, QslNode* b) {
        auto* segment = new QslSegment;
        EXPECT_NE(segment->Create(&model, a, b, nullptr), 0u);
        return segment;
    }
    // The cast is unchecked, so the primitive must be a circle or an arc. For a segment use
    // GetTracker directly, as its tracker is a line.
    static QslCirTracker* RingOf(QslPrimitive* primitive) {
        return static_cast<QslCirTracker*>(primitive->GetTracker());
    }

    QslModel model;
};

// One step of a status walk: fix (2) or release (0) node 0..2 on the circle, the centre (3) or
// the radius dimension (4); then the expected status, pivot and second clamp (-1 for none).
struct Step {
    QSLStatusType action;
    int who;
    QSLStatusType status;
    int pivot;
    int clamp;
};

struct StatusWalk {
    // Becomes the suffix of the gtest test name, so it must be unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    // Puts the centre node on a second tracker that is already fixed. The same clamps then lead
    // further: two fixed nodes give QSL_FIXED instead of QSL_TWO_NODES_FIXED.
    bool centreHeld;
    // Steps accumulate on one tracker with no reset between them, so each expected status depends
    // on all the steps before it.
    std::vector<Step> steps;
};

constexpr QSLStatusType Fix = QSL_FIXED;
constexpr QSLStatusType Free = QSL_FREE;
// Node indices run from 0 to 2, so 3 and 4 can share the same field without clashing. A fourth
// node on the circle would need both constants moved up.
constexpr int Centre = 3;
constexpr int Dim = 4;

class CirTrackerStatusTest : public CirTrackerTest,
                             public testing::WithParamInterface<StatusWalk> {};

// Replays a walk on one circle and compares status, pivot and second clamp after every step, so a
// wrong intermediate state is reported at its own step even if the final status comes out right.
TEST_P(CirTrackerStatusTest, ClampsDriveTheStatus) {
    const StatusWalk& walk = GetParam();
    QslNode* centre = Node(0, 0);
    QslNode* nodes[] = {Node(2, 0), Node(0, 2), Node(-2, 0)};
    QslCirTracker* ring = RingOf(Circle(centre, nodes[0]));
    // The first node is already on the circle through Create; only the other two have to be joined
    // by hand.
    Join(nodes[1], ring);
    Join(nodes[2], ring);
    // Declared outside the condition so that it lives until the end of the walk, as the centre
    // stays joined to it.
    FakeLinTracker holder(model);
    if (walk.centreHeld) {
        Join(centre, &holder);
        holder.SetStatus(QSL_FIXED);
    }
    FakeDimension radius(model, QSL_RADIUS, nullptr, nullptr);
    // Turns the -1 of a step into a null pointer, which is what GetPivot and GetClamp return when
    // there is no such clamp.
    auto nodeOf = [&](int index) { return index < 0 ? nullptr : nodes[index]; };
    for (std::size_t i = 0; i < walk.steps.size(); ++i) {
        const Step& step = walk.steps[i];
        // The dimension and the centre have to be picked out before indexing, since their numbers
        // lie past the end of the node array.
        if (step.who == Dim)
            ring->UpdateStatus(step.action, &radius, false);
        else
            ring->UpdateStatus(step.action, step.who == Centre ? centre : nodes[step.who], true);
        EXPECT_EQ(ring->GetStatus(), step.status) << "step " << i;
        EXPECT_EQ(ring->GetPivot(), nodeOf(step.pivot)) << "step " << i;
        EXPECT_EQ(ring->GetClamp(), nodeOf(step.clamp)) << "step " << i;
    }
}

// The longest walk shows that clamps form a list. Nodes 0, 1, 0 are fixed, then the radius, then
// node 2. Releasing 0 removes its later clamp, so pivot 0 and clamp 1 stay. Releasing 1 leaves 0
// and 2, so the second clamp becomes 2. Releasing 0 again makes 2 the pivot beside the radius, and
// releasing the radius leaves QSL_PIVOTED about 2.
INSTANTIATE_TEST_SUITE_P(
    Walks, CirTrackerStatusTest,
    testing::Values(StatusWalk{"CentreThenNode",
                               false,
                               {{Fix, Centre, QSL_CENTER_FIXED, -1, -1},
                                {Fix, 0, QSL_FIXED, -1, -1}}},
                    StatusWalk{"TwoNodesLeaveTheCentreFree",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1}, {Fix, 1, QSL_TWO_NODES_FIXED, 0, 1}}},
                    StatusWalk{"TwoNodesAboutAHeldCentre",
                               true,
                               {{Fix, 0, QSL_PIVOTED, 0, -1}, {Fix, 1, QSL_FIXED, 0, 1}}},
                    StatusWalk{"ANodeClampedTwiceMovesTheStatusOnce",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1},
                                {Fix, 0, QSL_PIVOTED, 0, -1},
                                {Free, 0, QSL_PIVOTED, 0, -1},
                                {Free, 0, QSL_FREE, -1, -1}}},
                    StatusWalk{"RadiusThenNode",
                               false,
                               {{Fix, Dim, QSL_RADIUS_FIXED, -1, -1},
                                {Fix, 0, QSL_RADIUS_AND_NODE_FIXED, 0, -1},
                                {Fix, 1, QSL_FIXED, 0, 1},
                                {Free, 1, QSL_RADIUS_AND_NODE_FIXED, 0, -1},
                                {Free, Dim, QSL_PIVOTED, 0, -1}}},
                    StatusWalk{"RadiusThenNodeAboutAHeldCentre",
                               true,
                               {{Fix, Dim, QSL_RADIUS_FIXED, -1, -1}, {Fix, 0, QSL_FIXED, 0, -1}}},
                    StatusWalk{"ThreeNodesLeaveTheStatusAsItWas",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1},
                                {Fix, 1, QSL_TWO_NODES_FIXED, 0, 1},
                                {Fix, 2, QSL_FIXED, 0, 1},
                                {Fix, Centre, QSL_FIXED, 0, 1},
                                {Free, Centre, QSL_FIXED, 0, 1}}},
                    StatusWalk{"ReleasesPastTheFirstClampsTakeTheLatestMatch",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1},
                                {Fix, 1, QSL_TWO_NODES_FIXED, 0, 1},
                                {Fix, 0, QSL_TWO_NODES_FIXED, 0, 1},
                                {Fix, Dim, QSL_FIXED, 0, 1},
                                {Fix, 2, QSL_FIXED, 0, 1},
                                {Free, 0, QSL_FIXED, 0, 1},
                                {Free, 1, QSL_FIXED, 0, 2},
                                {Free, 0, QSL_RADIUS_AND_NODE_FIXED, 2, -1},
                                {Free, Dim, QSL_PIVOTED, 2, -1},
                                {Free, 2, QSL_FREE, -1, -1}}},
                    StatusWalk{"AReleaseWithoutItsClampChangesNothing",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1}, {Free, 1, QSL_PIVOTED, 0, -1}}},
                    StatusWalk{"CentreAndRadius",
                               false,
                               {{Fix, Centre, QSL_CENTER_FIXED, -1, -1},
                                {Fix, Dim, QSL_FIXED, -1, -1},
                                {Free, Centre, QSL_RADIUS_FIXED, -1, -1},
                                {Free, Dim, QSL_FREE, -1, -1}}},
                    StatusWalk{"TheCentreReleasedLeavesOneNode",
                               false,
                               {{Fix, 0, QSL_PIVOTED, 0, -1},
                                {Fix, Centre, QSL_FIXED, 0, -1},
                                {Free, Centre, QSL_PIVOTED, 0, -1}}}),
    [](const testing::TestParamInfo<StatusWalk>& info) { return std::string(info.param.name); });

// QSL_CENTER_FIXED needs both conditions at once: a reset with true and a centre that cannot move.
// Each is first tried alone and must leave the circle free.
TEST_F(CirTrackerTest, AFullResetFixesTheCentreOfAnImmovableCentre) {
    QslNode* centre = Node(0, 0);
    QslCirTracker* ring = RingOf(Circle(centre, Node(3, 0)));
    ring->ResetStatus(true);
    EXPECT_EQ(ring->GetStatus(), QSL_FREE);
    centre->SetMovable(false);
    ring->ResetStatus(false);
    EXPECT_EQ(ring->GetStatus(), QSL_FREE);
    ring->ResetStatus(true);
    EXPECT_EQ(ring->GetStatus(), QSL_CENTER_FIXED);
}

// GetRadius measures from the centre node to the first node on every call, while the stored circle
// changes only when it is updated. IsConsistent tells whether the two agree. The start is a 3-4-5
// triangle: (1, 1) to (4, 5) gives 5.
TEST_F(CirTrackerTest, TheRadiusFollowsTheFirstNodeNotTheStoredCircle) {
    QslNode* centre = Node(1, 1);
    QslNode* on = Node(4, 5);
    QslCirTracker* ring = RingOf(Circle(centre, on));
    auto& shape = static_cast<circle&>(ring->GetGeometry());
    EXPECT_DOUBLE_EQ(ring->GetRadius(), 5);
    EXPECT_DOUBLE_EQ(shape.rad(), 5);
    EXPECT_TRUE(ring->IsConsistent());

    // The direct write goes past the tracker. The measured radius drops to 2 at once, but the
    // stored circle keeps 5 until Update.
    on->GetPoint() = g_point(1, 3);
    EXPECT_DOUBLE_EQ(ring->GetRadius(), 2);
    EXPECT_DOUBLE_EQ(shape.rad(), 5);
    EXPECT_FALSE(ring->IsConsistent());
    ring->Update();
    EXPECT_DOUBLE_EQ(shape.rad(), 2);
    EXPECT_TRUE(ring->IsConsistent());

    centre->GetPoint() = g_point(1, 2);
    EXPECT_FALSE(ring->IsConsistent()) << "the centre node left the circle's centre";

    // The circle is put through (1, 12) about the centre node's present place (1, 2), hence radius
    // 12 - 2 = 10. The earlier centre at (1, 1) would have given 11.
    ring->SetPosition(1, 12);
    EXPECT_DOUBLE_EQ(shape.rad(), 10) << "without a radius dimension the centre stays";
    EXPECT_DOUBLE_EQ(shape.center().y(), 2);

    FakeCirTracker empty(model, centre, 3);
    EXPECT_EQ(empty.GetRadius(), 0) << "no node on the circle";
    FakeCirTracker centreless(model, nullptr, 3);
    Join(on, &centreless);
    EXPECT_EQ(centreless.GetRadius(), 0) << "no centre";
}

TEST_F(CirTrackerTest, ConcentricCirclesOfOneRadiusAreOneLocus) {
    QslNode* centre = Node(0, 0);
    QslCirTracker* ring = RingOf(Circle(centre, Node(3, 0)));
    // The radii 3 and 3.005 differ by less than the tolerance in force when -1 is passed, whereas
    // 3 and 4 do not. An explicit tolerance of 2 covers that difference of 1.
    QslCirTracker* twin = RingOf(Circle(centre, Node(0, 3.005)));
    QslCirTracker* wider = RingOf(Circle(centre, Node(0, 4)));
    // Has the same radius of 3 but its centre one unit away. Even a tolerance of 10 does not make
    // the two one locus, so the tolerance does not excuse different centres.
    QslCirTracker* elsewhere = RingOf(Circle(Node(1, 0), Node(4, 0)));
    EXPECT_TRUE(ring->IsGeoColinear(twin, -1, angle()));
    EXPECT_FALSE(ring->IsGeoColinear(wider, -1, angle()));
    EXPECT_TRUE(ring->IsGeoColinear(wider, 2, angle()));
    EXPECT_FALSE(ring->IsGeoColinear(elsewhere, 10, angle()));
    QslSegment* segment = Segment(Node(0, 0), Node(1, 1));
    EXPECT_FALSE(ring->IsGeoColinear(segment->GetTracker(), 10, angle()));
}

// The two arcs share their centre and node b, so merging has to drop duplicates: a, b and b, c
// become three nodes, and both b and the centre end up on a single tracker.
TEST_F(CirTrackerTest, DevouringTakesTheOthersArcsAndNodesAndRefusesLines) {
    QslNode* centre = Node(0, 0);
    QslNode* a = Node(5, 0);
    QslNode* b = Node(0, 5);
    QslNode* c = Node(-5, 0);
    auto* first = new QslArc;
    ASSERT_NE(first->Create(&model, centre, a, b, nullptr), 0u);
    auto* second = new QslArc;
    ASSERT_NE(second->Create(&model, centre, b, c, nullptr), 0u);
    QslCirTracker* keep = RingOf(first);
    QslSegment* segment = Segment(Node(9, 9), Node(10, 9));

    // The refusal comes first, while both trackers still have one primitive each, so the counts
    // show that a failed merge changes neither side.
    EXPECT_FALSE(keep->Devour(segment->GetTracker()));
    EXPECT_EQ(model.GetError(), QSL_TRACKERS_NOT_MERGED);
    EXPECT_EQ(segment->GetTracker()->GetNumOfPrimitives(), 1);
    EXPECT_EQ(keep->GetNumOfPrimitives(), 1);

    ASSERT_TRUE(keep->Devour(RingOf(second)));
    // The tracker is asked from the arc again, because merging has redirected the arc to the
    // surviving one.
    EXPECT_EQ(second->GetTracker(), keep);
    EXPECT_EQ(keep->GetNumOfNodes(), 3) << "a, b and c, each once; never the centre";
    EXPECT_EQ(centre->GetNumOfTrackers(), 1);
    EXPECT_EQ(b->GetNumOfTrackers(), 1);
    EXPECT_EQ(keep->GetPrimitive(b, c), second);
    EXPECT_EQ(keep->GetPrimitive(c, b), nullptr) << "an arc has its direction";
}

// A circle about the origin of radius 5 through n = (5, 0), and the segment from n to the far
// end: the x axis crosses the circle at n and at (-5, 0).
class IntersectionAttributeTest : public CirTrackerTest {
protected:
    // The circle must be made before the segment: n then has the circle as tracker 0 and the line
    // as tracker 1, the index AttributeOnTheLine relies on.
    void Build(double farX, double farY) {
        n = Node(5, 0);
        ring = RingOf(Circle(Node(0, 0), n));
        segment = Segment(n, Node(farX, farY));
    }
    QslIntersectionAttribute AttributeOnTheLine() {
        return n->CalculateIntersectionAttribute(ring, 1);
    }

    QslNode* n = nullptr;
    QslCirTracker* ring = nullptr;
    QslSegment* segment = nullptr;
};

// The attribute says whether n is the crossing nearer to the segment's far end. With the end at x
// = 10, n at 5 is 5 away and the other crossing at -5 is 15 away, so n is near. With the end at
// -10 the distances swap to 15 and 5, so n is away.
TEST_F(IntersectionAttributeTest, TheFarEndChoosesBetweenTwoCrossings) {
    Build(10, 0);
    ASSERT_EQ(n->GetTracker(1), segment->GetTracker());
    EXPECT_EQ(n->CalculateIntersectionAttribute(ring, 0), QSL_NEAREST) << "its own circle";
    EXPECT_EQ(AttributeOnTheLine(), QSL_NEAR_FAR_END);
    segment->GetEnd()->GetPoint() = g_point(-10, 0);
    EXPECT_EQ(AttributeOnTheLine(), QSL_AWAY_FROM_FAR_END);
    segment->GetEnd()->GetPoint() = g_point(-5, 0);
    EXPECT_EQ(AttributeOnTheLine(), QSL_NEAREST) << "a far end on the circle decides nothing";
}

TEST_F(IntersectionAttributeTest, ATangentKeepsTheNearCrossing) {
    // The line x = 5 touches the circle at n alone, so there is no second crossing for the far end
    // to prefer.
    Build(5, 7);
    EXPECT_EQ(AttributeOnTheLine(), QSL_NEAR_FAR_END);
}

TEST_F(IntersectionAttributeTest, ALineMissingTheCircleIsMeasuredByItsParallel) {
    Build(-10, 0);
    // A line through (0, 7) lies beyond the radius of 5 and has no crossings to compare. The
    // answer matches the one on the x axis, where n is the point further from the far end at -10.
    segment->GetTracker()->SetPosition(0, 7);
    EXPECT_EQ(AttributeOnTheLine(), QSL_AWAY_FROM_FAR_END);
}

TEST_F(IntersectionAttributeTest, TheCircleRecordsItsNodesAttributes) {
    Build(-10, 0);
    // With only n on the circle nothing is stored, and GetAttribute falls back to QSL_NEAREST
    // although a direct calculation for this layout gives QSL_AWAY_FROM_FAR_END.
    ring->SetupIntersectionAttributes();
    EXPECT_EQ(ring->GetAttribute(n, segment->GetTracker()), QSL_NEAREST)
        << "nothing is recorded for a circle with one node";

    QslNode* top = Node(0, 5);
    Join(top, ring);
    // Joining a node does not record anything by itself; the setup has to run again before the
    // lookups below can see the second node.
    ring->SetupIntersectionAttributes();
    EXPECT_EQ(ring->GetAttribute(n, segment->GetTracker()), QSL_AWAY_FROM_FAR_END);
    EXPECT_EQ(ring->GetAttribute(n, ring), QSL_NEAREST);
    EXPECT_EQ(ring->GetAttribute(top, segment->GetTracker()), QSL_NEAREST)
        << "a node on the circle alone";
    // Never joined to n, so there is no recorded pair for it and the lookup returns the default.
    QslLinTracker unrelated(&model, Node(0, 0), Node(1, 0));
    EXPECT_EQ(ring->GetAttribute(n, &unrelated), QSL_NEAREST);
}

// Each successful Align adds the node to what holds the circle, so the order matters: the first
// node may change the radius, the second has to keep it and move the centre, and aligning the
// centre then completes the status.
TEST_F(CirTrackerTest, AligningReshapesTheCircleAsFarAsItsStatusAllows) {
    QslNode* centre = Node(0, 0);
    QslNode* n = Node(5, 0);
    QslNode* m = Node(0, 5);
    QslCirTracker* ring = RingOf(Circle(centre, n));
    Join(m, ring);
    auto& shape = static_cast<circle&>(ring->GetGeometry());

    n->GetPoint() = g_point(3, 0);
    ASSERT_TRUE(ring->Align(n));
    EXPECT_EQ(ring->GetStatus(), QSL_PIVOTED);
    EXPECT_EQ(ring->GetPivot(), n);
    EXPECT_DOUBLE_EQ(shape.rad(), 3) << "about the centre node through n";

    // Here m is 4 from the origin while the radius is 3, so the centre has to move. The nodes (3,
    // 0) and (0, 4) are 5 apart, less than the diameter of 6, so a circle of radius 3 through both
    // exists.
    m->GetPoint() = g_point(0, 4);
    ASSERT_TRUE(ring->Align(m));
    EXPECT_EQ(ring->GetStatus(), QSL_TWO_NODES_FIXED);
    EXPECT_EQ(ring->GetClamp(), m);
    EXPECT_NEAR(shape.rad(), 3, 1e-9) << "the radius kept, through both nodes";
    EXPECT_TRUE(QslLiesOn(n->GetPoint(), shape));
    EXPECT_TRUE(QslLiesOn(m->GetPoint(), shape));
    EXPECT_TRUE(centre->GetPoint() == shape.center()) << "the centre node follows";
    ASSERT_TRUE(ring->Align(centre));
    EXPECT_EQ(ring->GetStatus(), QSL_FIXED);

    QslNode* hub = Node(10, 10);
    QslNode* rim = Node(12, 10);
    QslCirTracker* other = RingOf(Circle(hub, rim));
    // In the opposite order, centre first, the radius is what gives way: from (11, 11) to (12, 10)
    // it is the square root of 2.
    hub->GetPoint() = g_point(11, 11);
    ASSERT_TRUE(other->Align(hub));
    EXPECT_EQ(other->GetStatus(), QSL_CENTER_FIXED);
    ASSERT_TRUE(other->Align(rim));
    EXPECT_EQ(other->GetStatus(), QSL_FIXED);
    EXPECT_NEAR(static_cast<circle&>(other->GetGeometry()).rad(), std::sqrt(2.0), 1e-9);

    other->SetMovable(false);
    EXPECT_TRUE(other->Align(rim));
    rim->GetPoint() = g_point(20, 20);
    EXPECT_FALSE(other->Align(rim)) << "an immovable circle only tells";
}

// Adjust with a node may succeed without the node being on the circle: at (6, 0) with radius 5 a
// free circle accepts it, while a fixed one answers by position alone.
TEST_F(CirTrackerTest, AdjustingAndAdjustabilityFollowTheStatus) {
    QslNode* centre = Node(0, 0);
    QslNode* n = Node(5, 0);
    QslCirTracker* ring = RingOf(Circle(centre, n));
    EXPECT_TRUE(ring->IsAdjustable(n)) << "one node";
    n->GetPoint() = g_point(6, 0);
    EXPECT_TRUE(ring->Adjust(n)) << "a free circle is left to the adjustments after the step";
    ring->SetStatus(QSL_FIXED);
    EXPECT_FALSE(ring->Adjust(n)) << "a fixed circle only tells whether the node is on it";
    EXPECT_FALSE(ring->IsAdjustable(n));
    // Back on the circle of radius 5. The later check on the immovable circle also needs n here to
    // find it consistent.
    n->GetPoint() = g_point(0, 5);
    EXPECT_TRUE(ring->Adjust(n));

    ring->SetStatus(QSL_FREE);
    EXPECT_TRUE(ring->Adjust()) << "a free circle with nothing to meet is re-placed as it is";
    ring->SetMovable(false);
    EXPECT_TRUE(ring->Adjust()) << "an immovable circle answers whether it is consistent";
    n->GetPoint() = g_point(0, 7);
    EXPECT_FALSE(ring->Adjust());
}

// A fixed circle may still be refitted if an anchor, here the fixed node m, can hold it. When
// neither the centre nor the anchor can give way, Align fails and must leave the radius as it was.
TEST_F(CirTrackerTest, AHeldCircleIsRefittedThroughItsAnchorsOrRestored) {
    QslNode* centre = Node(0, 0);
    QslNode* n = Node(5, 0);
    QslNode* m = Node(0, 5);
    QslCirTracker* ring = RingOf(Circle(centre, n));
    Join(m, ring);
    auto& shape = static_cast<circle&>(ring->GetGeometry());
    ring->SetStatus(QSL_FIXED);
    m->SetStatus(QSL_FIXED);
    // From (6, 1) to m at (0, 5) is about 7.2, within the diameter of 10, so radius 5 can be kept
    // by moving the centre.
    n->GetPoint() = g_point(6, 1);
    ASSERT_TRUE(ring->Align(n));
    EXPECT_NEAR(shape.rad(), 5, 1e-9) << "through the anchor m with the radius kept";
    EXPECT_TRUE(QslLiesOn(n->GetPoint(), shape));
    EXPECT_TRUE(QslLiesOn(m->GetPoint(), shape));
    EXPECT_TRUE(centre->GetPoint() == shape.center()) << "the centre aligned to the circle";

    centre->SetMovable(false);
    m->SetMovable(false);
    const double radius = shape.rad();
    // The distance to m is about 9.85, still under the diameter of 10. The failure therefore comes
    // from the immovable nodes and not from a circle that could not exist.
    n->GetPoint() = g_point(9, 9);
    EXPECT_FALSE(ring->Align(n)) << "centre and anchor both immovable";
    EXPECT_DOUBLE_EQ(shape.rad(), radius);
}

// The kind of solution depends on whether the other nodes and the centre can go along with n. Each
// answer belongs to the caller, so it is held in a unique_ptr.
TEST_F(CirTrackerTest, SolvingForAMovedNodeFollowsOrReSolvesTheCircle) {
    QslNode* centre = Node(0, 0);
    QslNode* n = Node(5, 0);
    QslNode* m = Node(0, 5);
    QslCirTracker* ring = RingOf(Circle(centre, n));
    Join(m, ring);
    FakeLinTracker guide(model, g_point(5, -1), g_point(5, 1));
    FakeLinTracker holder(model, g_point(-1, 0), g_point(1, 0));
    Join(n, &guide);
    Join(centre, &holder);
    FakeDimension distance(model, QSL_DISTANCE, n, Node(9, 9));
    // Names the moving node, the tracker being solved and the guide along which the node slides.
    QslDF df(n, ring, &guide);

    std::unique_ptr<QslTrackerSolution> follow(ring->Solve(&distance, &df, false));
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->mKind, 0);
    // One entry for each node on the circle in joining order, n before m, with null where a node
    // has no other tracker to follow.
    EXPECT_EQ(follow->mTrackers, (QslVector<QslTracker*>{&guide, nullptr}))
        << "n slides along its guide, m lies on the circle only";

    // Locking the centre to its line is the only change between the two calls, so it alone turns
    // kind 0 into kind 8.
    centre->SetLock(&holder, true);
    std::unique_ptr<QslTrackerSolution> own(ring->Solve(&distance, &df, false));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->mKind, 8) << "the centre cannot go along: the circle re-solves itself";

    FakeDimension toM(model, QSL_DISTANCE, n, m);
    // Both ends of the dimension now lie on the circle; with the centre fixed as well, no solution
    // is returned.
    toM.otherNode = m;
    ring->SetStatus(QSL_CENTER_FIXED);
    EXPECT_EQ(ring->Solve(&toM, &df, false), nullptr) << "centre fixed, other node on it";
    // These settings are static, so they would outlast the local trackers and the model's nodes.
    // Clearing them keeps later tests in the same process from seeing pointers to destroyed
    // objects.
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
    QslTracker::SetFixedNodes(nullptr, nullptr);
}

} // namespace

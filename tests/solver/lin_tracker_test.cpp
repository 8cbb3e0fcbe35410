/*
 * Builds small sets of nodes, lines and circles and checks how a line tracker reacts to them,
 * first as plain geometry and then as part of the solver. The early tests cover status, alignment,
 * parallelism and merging, the middle ones refitting a line to moved nodes, and the last ones the
 * solutions returned by the Solve overloads. A test usually builds its nodes at chosen places,
 * calls one operation and compares slope, intercept, status or entries with values worked out by
 * hand. State carries over from step to step inside a test, so the order of the calls matters.
 * Some calls also leave trackers in static sets shared by the whole process, and the tests that do
 * so clear them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model_doubles.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// Googletest builds a new fixture object for each test, so errors, nodes and lines recorded in one
// test's model do not reach the next one.
class LinTrackerTest : public testing::Test {
protected:
    QslNode* Node(double x, double y) { return NewNode(model, x, y); }
    // A failed Create is reported as a test failure but the segment is still returned, so the
    // caller carries on with it. The test then fails even if its later checks pass.
    QslSegment* Segment(QslNode* a, QslNode* b) {
        auto* segment = new QslSegment;
        EXPECT_NE(segment->Create(&model, a, b, nullptr), 0u);
        return segment;
    }
    // The cast is unchecked, so this may be used only on a segment that already has a tracker and
    // whose tracker is a line. Circle trackers are reached through GetTracker directly instead.
    QslLinTracker* LineOf(QslSegment* segment) {
        return static_cast<QslLinTracker*>(segment->GetTracker());
    }

    // Declared in the base fixture, so it is built before and destroyed after the members of
    // derived fixtures whose fake trackers refer to it.
    QslModel model;
};

// One step of a status walk: fix (2) or release (0) node 0..2 or the dimension (3), with the
// direction-only flag; then the expected status and pivot (-1 for none).
struct Step {
    QSLStatusType action;
    int who;
    bool directionOnly;
    // Expected after this step with the earlier ones still in force, not the effect of the step
    // taken alone.
    QSLStatusType status;
    int pivot;
};

// A complete history for one line. The name becomes the suffix of the test's name, so it must be
// unique and made of letters and digits, and the alignment is applied before the first step.
struct StatusWalk {
    const char* name;
    QSLEntityType alignment;
    std::vector<Step> steps;
};

constexpr QSLStatusType Fix = QSL_FIXED;
constexpr QSLStatusType Free = QSL_FREE;
// One past the last node index, so a step's `who` either indexes the node array directly or
// selects the dimension.
constexpr int Dim = 3;

class LinTrackerStatusTest : public LinTrackerTest,
                             public testing::WithParamInterface<StatusWalk> {};

// Plays one walk on a line built through nodes 0 and 1, with node 2 joined afterwards. The checks
// are EXPECTs, so a walk goes on after a mismatch and reports the wrong steps by index; a wrong
// status early on can therefore also show up in later steps.
TEST_P(LinTrackerStatusTest, ClampsDriveTheStatus) {
    const StatusWalk& walk = GetParam();
    QslNode* nodes[] = {Node(0, 0), Node(1, 1), Node(2, 2)};
    QslLinTracker line(&model, nodes[0], nodes[1]);
    Join(nodes[2], &line);
    line.SetAlignment(walk.alignment);
    // Serves as the second kind of holder a line can have. The same object is passed to each
    // dimension step, so a release can be matched with the hold made before.
    FakeDimension dimension(model, QSL_PARALLEL, nullptr, nullptr);
    for (std::size_t i = 0; i < walk.steps.size(); ++i) {
        const Step& step = walk.steps[i];
        if (step.who == Dim)
            line.UpdateStatus(step.action, &dimension, step.directionOnly);
        else
            line.UpdateStatus(step.action, nodes[step.who], step.directionOnly);
        EXPECT_EQ(line.GetStatus(), step.status) << "step " << i;
        EXPECT_EQ(line.GetPivot(), step.pivot < 0 ? nullptr : nodes[step.pivot]) << "step " << i;
    }
}

// The walks show that holds are counted, not merged. In PivotThenFixed node 0 is held twice, so
// after node 1 is released the first release of node 0 leaves the line pivoted and the second
// frees it. In the longest walk, once both holds of node 1 and the dimension's are gone, a full
// and a direction-only hold of node 0 remain: pivoted. Dropping the full one leaves the direction
// fixed, dropping the other frees the line. The aligned walks differ because the slope is already
// given, so one node is enough to fix the line.
INSTANTIATE_TEST_SUITE_P(
    Walks, LinTrackerStatusTest,
    testing::Values(StatusWalk{"PivotThenFixed",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Free, 1, false, QSL_PIVOTED, 0},
                                {Free, 0, false, QSL_PIVOTED, 0},
                                {Free, 0, false, QSL_FREE, -1}}},
                    StatusWalk{"ReleaseRecomputesAboutTheRemainingNode",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Free, 0, false, QSL_PIVOTED, 1}}},
                    StatusWalk{"ReleaseMatchesTheFlag",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0}, {Free, 0, true, QSL_PIVOTED, 0}}},
                    StatusWalk{"ReleasesPastTheFirstClampsTakeTheLatestMatch",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, Dim, true, QSL_FIXED, 0},
                                {Fix, 0, true, QSL_FIXED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Free, 1, false, QSL_FIXED, 0},
                                {Free, 1, false, QSL_FIXED, 0},
                                {Free, Dim, false, QSL_PIVOTED, 0},
                                {Free, 0, false, QSL_DIRECTION_FIXED, -1},
                                {Free, 0, true, QSL_FREE, -1}}},
                    StatusWalk{"DistinctNodesKeepTheLineFixed",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Fix, 2, false, QSL_FIXED, 0},
                                {Free, 2, false, QSL_FIXED, 0}}},
                    StatusWalk{"DirectionByDimensionThenNode",
                               QSL_EMPTY,
                               {{Fix, Dim, true, QSL_DIRECTION_FIXED, -1},
                                {Fix, 0, false, QSL_FIXED, -1},
                                {Free, 0, false, QSL_DIRECTION_FIXED, -1},
                                {Free, Dim, false, QSL_FREE, -1}}},
                    StatusWalk{"NodeAndDimensionDoNotPivot",
                               QSL_EMPTY,
                               {{Fix, 0, false, QSL_PIVOTED, 0},
                                {Fix, Dim, false, QSL_FIXED, 0},
                                {Fix, 1, false, QSL_FIXED, 0},
                                {Free, 1, false, QSL_FIXED, 0}}},
                    StatusWalk{"DirectionByNode",
                               QSL_EMPTY,
                               {{Fix, 0, true, QSL_DIRECTION_FIXED, -1},
                                {Fix, 1, false, QSL_FIXED, -1},
                                {Free, 1, false, QSL_DIRECTION_FIXED, -1}}},
                    StatusWalk{"FullDimensionFixes",
                               QSL_EMPTY,
                               {{Fix, Dim, false, QSL_FIXED, -1}, {Free, Dim, true, QSL_FREE, -1}}},
                    StatusWalk{"AlignedLineFixedByOneNode",
                               QSL_VERTICAL,
                               {{Fix, 0, false, QSL_FIXED, -1},
                                {Free, 0, false, QSL_FREE, -1},
                                {Fix, 1, true, QSL_FREE, -1}}},
                    StatusWalk{"AlignedDirectionFixedStaysSo",
                               QSL_HORIZONTAL,
                               {{Fix, Dim, true, QSL_DIRECTION_FIXED, -1},
                                {Fix, 0, false, QSL_DIRECTION_FIXED, -1}}}),
    [](const testing::TestParamInfo<StatusWalk>& info) { return std::string(info.param.name); });

TEST_F(LinTrackerTest, AlignmentIsSetOnceAndConflictsAreError9) {
    QslLinTracker line(&model, Node(0, 0), Node(0, 5));
    // Setting the empty alignment on a line without one is accepted and changes nothing: both
    // slope and intercept stay unknown.
    EXPECT_TRUE(line.SetAlignment(QSL_EMPTY));
    EXPECT_EQ(line.GetAlignment(), QSL_EMPTY);
    EXPECT_EQ(line.GetNumOfUnknowns(), 2);
    // Aligning takes the slope away from the unknowns, which brings the count from 2 to 1.
    // Repeating the same alignment is accepted and does not count as a conflict.
    EXPECT_TRUE(line.SetAlignment(QSL_HORIZONTAL));
    EXPECT_TRUE(line.SetAlignment(QSL_HORIZONTAL));
    EXPECT_EQ(line.GetNumOfUnknowns(), 1);
    EXPECT_EQ(model.GetError(), QSL_NO_ERROR);
    // A refused alignment leaves the old one in place and records the error in the model, which is
    // why the absence of errors is checked just before.
    EXPECT_FALSE(line.SetAlignment(QSL_VERTICAL));
    EXPECT_EQ(line.GetAlignment(), QSL_HORIZONTAL);
    EXPECT_EQ(model.GetError(), QSL_ALIGNMENT_CONFLICT);
}

// The tolerance is compared with the spread of the nodes along an axis. With 0.5, nodes 0.1 apart
// both ways would pass as either alignment and come out vertical, while a spread of 3 by 0.1 can
// pass only as horizontal. A single node gives no direction and so no alignment.
TEST_F(LinTrackerTest, AlignmentIsFoundFromTheNodesVerticalFirst) {
    QslNode* a = Node(0, 0);
    QslLinTracker single(&model, a);
    EXPECT_EQ(single.FindAlignment(0.5), QSL_EMPTY);
    QslLinTracker clustered(&model, Node(0, 0), Node(0.1, 0.1));
    EXPECT_EQ(clustered.FindAlignment(0.5), QSL_VERTICAL);
    QslLinTracker flat(&model, Node(0, 0), Node(3, 0.1));
    EXPECT_EQ(flat.FindAlignment(0.5), QSL_HORIZONTAL);
    QslLinTracker slanted(&model, Node(0, 0), Node(3, 3));
    EXPECT_EQ(slanted.FindAlignment(0.5), QSL_EMPTY);

    QslLinTracker vertical(&model, a, QSL_VERTICAL);
    EXPECT_TRUE(vertical.IsGeoAligned(QSL_VERTICAL));
    EXPECT_TRUE(vertical.IsVertical());
    EXPECT_FALSE(vertical.IsGeoAligned(QSL_HORIZONTAL));
    // Asking whether a line is aligned to the empty alignment answers false, even for a line that
    // has a real one.
    QslLinTracker horizontal(&model, a, QSL_HORIZONTAL);
    EXPECT_TRUE(horizontal.IsGeoAligned(QSL_HORIZONTAL));
    EXPECT_FALSE(horizontal.IsGeoAligned(QSL_EMPTY));
}

TEST_F(LinTrackerTest, ConstructorsPlaceTheLineAndCarryTheirNodes) {
    QslNode* a = Node(2, 3);
    QslNode* b = Node(4, 7);
    // Through (2, 3) and (4, 7) the slope is 4 / 2 = 2 and the intercept 3 - 2 * 2 = -1.
    QslLinTracker through(&model, a, b);
    EXPECT_DOUBLE_EQ(through.GetLine().ltan(), 2);
    EXPECT_DOUBLE_EQ(through.GetLine().laxe(), -1);
    EXPECT_EQ(through.GetNumOfNodes(), 2);
    EXPECT_TRUE(a->BelongTo(&through));

    QslLinTracker loose(&model, a);
    EXPECT_DOUBLE_EQ(loose.GetLine().ltan(), 1) << "the default line, not moved through the node";
    EXPECT_DOUBLE_EQ(loose.GetLine().laxe(), 0);

    // A line built parallel to another takes over its slope and alignment but passes through its
    // own node. For a vertical line laxe is the x it stands at, hence 2 for node a; the sloped
    // copy through (4, 7) gets 7 - 2 * 4 = -1.
    QslLinTracker vertical(&model, b, QSL_VERTICAL);
    QslLinTracker parallel(&model, a, &vertical);
    EXPECT_TRUE(parallel.IsVertical());
    EXPECT_DOUBLE_EQ(parallel.GetLine().laxe(), 2);
    EXPECT_EQ(parallel.GetAlignment(), QSL_VERTICAL);
    QslLinTracker slope(&model, b, &through);
    EXPECT_DOUBLE_EQ(slope.GetLine().ltan(), 2);
    EXPECT_DOUBLE_EQ(slope.GetLine().laxe(), -1);
    EXPECT_EQ(slope.GetAlignment(), QSL_EMPTY);

    // SetPosition shifts the line without moving its node. The next Update therefore undoes the
    // shift by running the line through its first node again.
    slope.SetPosition(0, 5);
    EXPECT_DOUBLE_EQ(slope.GetLine().laxe(), 5);
    slope.Update();
    EXPECT_DOUBLE_EQ(slope.GetLine().laxe(), -1) << "back through its first node";
    // The point starts on the line. The call with false pushes it towards larger x and the call
    // with true takes the same step back, so the two must cancel out to within rounding.
    g_point point(0, -1);
    slope.UnCollapse(point, false);
    EXPECT_GT(point.x(), 0);
    slope.UnCollapse(point, true);
    EXPECT_NEAR(point.x(), 0, 1e-12);
}

TEST_F(LinTrackerTest, ParallelismByAlignmentIdentityAndHeldGeometry) {
    QslLinTracker a(&model, Node(0, 0), Node(5, 0));
    QslLinTracker b(&model, Node(0, 3), Node(5, 3));
    // Rises 0.00001 over a length of 5, a slope of 2e-6. That is close enough to pass as parallel
    // to a horizontal line once both are held.
    QslLinTracker c(&model, Node(0, 9), Node(5, 9.00001));
    EXPECT_TRUE(a.IsParallel(&a, false));
    EXPECT_FALSE(a.IsParallel(&b, true)) << "free lines are not held parallel";
    // Both lines need a held direction before the angles count: one is fully fixed and the other
    // only in direction, and that combination is enough.
    a.SetStatus(QSL_FIXED);
    b.SetStatus(QSL_DIRECTION_FIXED);
    EXPECT_TRUE(a.IsParallel(&b, true));
    EXPECT_FALSE(a.IsParallel(&b, false)) << "without angles only the geometry tells";
    c.SetStatus(QSL_FIXED);
    EXPECT_TRUE(a.IsParallel(&c, true));

    // From here on alignment decides. Line d is free and was built apart from a, yet sharing the
    // horizontal alignment makes them parallel without looking at angles.
    a.SetAlignment(QSL_HORIZONTAL);
    QslLinTracker d(&model, Node(1, 1), QSL_HORIZONTAL);
    QslLinTracker e(&model, Node(1, 1), QSL_VERTICAL);
    EXPECT_TRUE(a.IsParallel(&d, false)) << "the same alignment, whatever the status";
    EXPECT_TRUE(a.IsPerpendicular(&e));
    EXPECT_FALSE(a.IsPerpendicular(&d));
    // Even a tolerance of 45 degrees does not help lines of different alignment, and a null line
    // is answered with false instead of being read.
    EXPECT_FALSE(a.IsGeoParallel(&e, angle(45.0))) << "different alignments never are";
    EXPECT_FALSE(a.IsGeoParallel(nullptr, angle(-1.0)));
}

TEST_F(LinTrackerTest, ColinearityWantsParallelLinesOnOneInterceptOrASharedNode) {
    QslNode* shared = Node(5, 0);
    QslLinTracker a(&model, Node(0, 0), shared);
    QslLinTracker b(&model, Node(7, 0.005), Node(9, 0.005));
    QslLinTracker c(&model, Node(0, 1), Node(5, 1));
    EXPECT_TRUE(a.IsGeoColinear(&b, -1, angle(-1.0)));
    EXPECT_FALSE(a.IsGeoColinear(&c, -1, angle(-1.0)));
    EXPECT_TRUE(a.IsGeoColinear(&c, 2, angle(-1.0)));
    // The lines are still one unit apart, but a node lying on both now stands in for the matching
    // intercepts.
    Join(shared, &c);
    EXPECT_TRUE(a.IsGeoColinear(&c, -1, angle(-1.0)));
    // A generous gap of 10 cannot make up for the slope of 5: the lines must be parallel first.
    QslLinTracker steep(&model, Node(0, 0), Node(1, 5));
    EXPECT_FALSE(a.IsGeoColinear(&steep, 10, angle(-1.0)));

    // A circle's tracker is passed to show that another kind of tracker is answered with false,
    // however large the gap.
    QslNode* centre = Node(0, 0);
    auto* circle = new QslCircle;
    ASSERT_NE(circle->Create(&model, centre, Node(1, 0)), 0u);
    EXPECT_FALSE(a.IsGeoColinear(circle->GetTracker(), 10, angle(-1.0)));
}

// Asks what would happen if the given node were held too. With nothing held, one node only makes a
// pivot. Once a is the pivot, holding a again adds nothing but holding b would fix the line. On an
// aligned line the first node is already enough.
TEST_F(LinTrackerTest, WillBeUnmovableFollowsTheStatus) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(1, 0);
    QslLinTracker line(&model, a, b);
    EXPECT_FALSE(line.WillBeUnmovable(a));
    line.UpdateStatus(QSL_FIXED, a, false);
    EXPECT_FALSE(line.WillBeUnmovable(a));
    EXPECT_TRUE(line.WillBeUnmovable(b));
    line.UpdateStatus(QSL_FIXED, b, false);
    EXPECT_TRUE(line.WillBeUnmovable(a));
    QslLinTracker aligned(&model, a, QSL_VERTICAL);
    EXPECT_TRUE(aligned.WillBeUnmovable(a));
}

TEST_F(LinTrackerTest, ASegmentsTrackerTakesTheSegmentFromItsOldLine) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 0);
    QslSegment* first = Segment(a, b);
    QslSegment* second = Segment(b, c);
    QslTracker* shared = LineOf(first);
    // The second segment's old line is not touched after this. Its new tracker is read from the
    // segment again, since the merge moves the segment over.
    ASSERT_TRUE(shared->Devour(LineOf(second)));
    ASSERT_EQ(second->GetTracker(), shared);

    // Gives the segment a line of its own and takes it off the shared one. Node c was carried
    // there by this segment alone and leaves with it, while b is also an end of the first segment
    // and so ends up on both lines.
    QslTracker* own = second->CreateTracker();
    EXPECT_EQ(second->GetTracker(), own);
    EXPECT_EQ(own->GetNumOfPrimitives(), 1);
    EXPECT_EQ(shared->GetNumOfPrimitives(), 1);
    EXPECT_FALSE(c->BelongTo(shared));
    EXPECT_TRUE(b->BelongTo(shared)) << "the first segment still carries it";
    EXPECT_TRUE(b->BelongTo(own));
    // The pair is found in either order: the segment was created from b to c and is asked for as
    // c, b. A pair that no carried segment joins gives null.
    EXPECT_EQ(own->GetPrimitive(c, b), second);
    EXPECT_EQ(own->GetPrimitive(a, b), nullptr);
}

TEST_F(LinTrackerTest, DevouringMovesPrimitivesAndNodesOnceAndDeletesTheOther) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 0);
    QslNode* d = Node(12, 0);
    QslNode* loose = Node(6, 0);
    QslSegment* first = Segment(a, b);
    QslSegment* second = Segment(b, c);
    QslSegment* third = Segment(c, d);
    QslTracker* keep = LineOf(first);
    QslTracker* middle = LineOf(second);
    // This node belongs to no segment, so it can reach the merged line only if the merge moves
    // loose nodes along with the primitives.
    Join(loose, middle);
    middle->AddCoincident(loose);
    // Set on the line about to be absorbed, so the last check can tell whether the property passes
    // to the line that stays.
    middle->SetMovable(false);

    // The lines are merged one after the other, so the second merge meets a line that already
    // carries two segments. Neighbouring segments share b and c, which would be listed twice if
    // the merge added nodes without looking.
    ASSERT_TRUE(keep->Devour(middle));
    ASSERT_TRUE(keep->Devour(LineOf(third)));
    EXPECT_EQ(model.GetError(), QSL_NO_ERROR);
    for (QslSegment* segment : {first, second, third})
        EXPECT_EQ(segment->GetTracker(), keep);
    EXPECT_EQ(keep->GetNumOfPrimitives(), 3);
    // Both lists are sorted by address before they are compared, so the order in which the merge
    // appended the nodes does not matter, but a missing or doubled node does.
    std::vector<QslNode*> nodes;
    for (int i = 0; i < keep->GetNumOfNodes(); ++i)
        nodes.push_back(keep->GetNode(static_cast<short>(i)));
    std::sort(nodes.begin(), nodes.end());
    std::vector<QslNode*> expected{a, b, c, d, loose};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(nodes, expected) << "each node once";
    for (QslNode* node : {a, c, d, loose})
        EXPECT_EQ(node->GetNumOfTrackers(), 1);
    EXPECT_FALSE(keep->IsMovable()) << "an immovable line stays immovable inside the other";
}

TEST_F(LinTrackerTest, DevouringRefusesCirclesAndConflictingAlignments) {
    QslSegment* flat = Segment(Node(0, 0), Node(4, 0));
    QslSegment* upright = Segment(Node(0, 1), Node(0, 5));
    ASSERT_TRUE(flat->SetAlignment(QSL_HORIZONTAL));
    ASSERT_TRUE(upright->SetAlignment(QSL_VERTICAL));
    // The refusal has to leave the other line whole: its segment is still there afterwards, along
    // with its own alignment.
    EXPECT_FALSE(LineOf(flat)->Devour(LineOf(upright)));
    EXPECT_EQ(model.GetError(), QSL_ALIGNMENT_CONFLICT) << "the first error wins";
    EXPECT_EQ(upright->GetTracker()->GetNumOfPrimitives(), 1);

    // The fixture's model already holds the alignment conflict and keeps its first error, so the
    // merge error can only be seen in a model of its own. Other tests here make extra models for
    // the same reason.
    QslModel other;
    auto* line = new QslSegment;
    ASSERT_NE(line->Create(&other, NewNode(other, 0, 0), NewNode(other, 1, 0), nullptr), 0u);
    auto* circle = new QslCircle;
    ASSERT_NE(circle->Create(&other, NewNode(other, 5, 5), NewNode(other, 6, 5)), 0u);
    EXPECT_FALSE(line->GetTracker()->Devour(circle->GetTracker()));
    EXPECT_EQ(other.GetError(), QSL_TRACKERS_NOT_MERGED);
    EXPECT_EQ(circle->GetTracker()->GetNumOfPrimitives(), 1);
    // A line asked to absorb itself refuses.
    EXPECT_FALSE(line->GetTracker()->Devour(line->GetTracker()));
}

TEST_F(LinTrackerTest, SegmentAlignmentGoesThroughItsLine) {
    QslSegment* segment = Segment(Node(0, 0), Node(0, 5));
    // Clearing an alignment that was not set is refused with an error here, whereas the line
    // tracker itself accepts it quietly.
    EXPECT_FALSE(segment->SetAlignment(QSL_EMPTY));
    EXPECT_EQ(model.GetError(), QSL_DIMENSION_NOT_ADDED);

    QslModel fresh;
    auto* s = new QslSegment;
    ASSERT_NE(s->Create(&fresh, NewNode(fresh, 0, 0), NewNode(fresh, 0, 5), nullptr), 0u);
    EXPECT_TRUE(s->SetAlignment(QSL_VERTICAL));
    EXPECT_EQ(s->GetTracker()->GetAlignment(), QSL_VERTICAL);
    // A segment treats its alignment like a dimension, so asking for the same one twice is an
    // error. The line tracker takes the same repetition as success.
    EXPECT_FALSE(s->SetAlignment(QSL_VERTICAL));
    EXPECT_EQ(fresh.GetError(), QSL_DIMENSION_NOT_ADDED);
    // Clearing works now because there is an alignment to clear. The line loses its own as well,
    // since the segment that asked for it was the one it carried.
    EXPECT_TRUE(s->SetAlignment(QSL_EMPTY));
    EXPECT_EQ(s->GetTracker()->GetAlignment(), QSL_EMPTY) << "no carried primitive asks for it";

    QslModel conflict;
    auto* t = new QslSegment;
    ASSERT_NE(t->Create(&conflict, NewNode(conflict, 0, 0), NewNode(conflict, 0, 5), nullptr), 0u);
    ASSERT_TRUE(t->SetAlignment(QSL_VERTICAL));
    // The refused change reaches neither the line nor the segment: the segment still reports the
    // vertical alignment.
    EXPECT_FALSE(t->SetAlignment(QSL_HORIZONTAL));
    EXPECT_EQ(conflict.GetError(), QSL_ALIGNMENT_CONFLICT);
    EXPECT_EQ(t->GetAlignment(), QSL_VERTICAL);

    QslSegment loose;
    EXPECT_FALSE(loose.SetAlignment(QSL_VERTICAL)) << "no tracker, no model: refused quietly";
}

TEST_F(LinTrackerTest, AdjustingToAPlacedNodeRefitsOrShiftsTheLine) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslLinTracker line(&model, a, b);
    // Writing through GetPoint moves the node alone. The line keeps its old place until it is told
    // to adjust, and then runs through (0, 0) and (4, 4).
    b->GetPoint() = g_point(4, 4);
    EXPECT_TRUE(line.Adjust(b));
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 1) << "two free nodes: the line through both";

    QslNode* c = Node(1, 5);
    Join(c, &line);
    // Holding a turns it into the pivot, which takes away the line's freedom to shift. Adjusting
    // to c at (1, 5) can only turn it about the origin, giving a slope of 5, and b no longer has a
    // say.
    line.UpdateStatus(QSL_FIXED, a, false);
    ASSERT_EQ(line.GetPivot(), a);
    EXPECT_TRUE(line.Adjust(c));
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 5) << "pivoted: the line through the node and a";
    EXPECT_DOUBLE_EQ(line.GetLine().laxe(), 0);

    QslLinTracker vertical(&model, a, QSL_VERTICAL);
    Join(c, &vertical);
    EXPECT_TRUE(vertical.Adjust(c));
    EXPECT_TRUE(vertical.IsVertical());
    EXPECT_DOUBLE_EQ(vertical.GetLine().laxe(), 1) << "aligned: shifted through the node";

    // The line now stands at x = 1 and may not move. The answer is then a plain test of position:
    // (3, 3) is off it and (1, 3) is on it.
    vertical.SetStatus(QSL_FIXED);
    c->GetPoint() = g_point(3, 3);
    EXPECT_FALSE(vertical.Adjust(c)) << "a fixed line only tells whether the node is on it";
    c->GetPoint() = g_point(1, 3);
    EXPECT_TRUE(vertical.Adjust(c));
}

TEST_F(LinTrackerTest, ALineIsAdjustableWhileAtMostOneNodeMustStay) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslLinTracker line(&model, a, b);
    EXPECT_TRUE(line.IsAdjustable(a)) << "two free nodes";
    line.SetStatus(QSL_FIXED);
    EXPECT_FALSE(line.IsAdjustable(a));
    // Puts the line back to free, since a fixed one would answer false below whatever its nodes
    // could do.
    line.SetStatus(QSL_FREE);

    // c and d lie on a second line each and are immovable, so they cannot move along.
    QslNode* c = Node(8, 0);
    QslNode* d = Node(12, 0);
    FakeLinTracker across(model, g_point(8, 0), g_point(8, 1));
    FakeLinTracker other(model, g_point(12, 0), g_point(12, 1));
    c->SetMovable(false);
    d->SetMovable(false);
    Join(c, &line);
    Join(c, &across);
    // One node that must stay is acceptable because the line can still turn about it.
    EXPECT_TRUE(line.IsAdjustable(a)) << "c becomes the pivot";
    Join(d, &line);
    Join(d, &other);
    EXPECT_FALSE(line.IsAdjustable(a)) << "c and d cannot both stay";
    // The question is answered by a trial that marks the line as held in a static set. A mark left
    // behind would affect later calls on other lines.
    EXPECT_EQ(QslNode::mFixedTrackers.count(&line), 0u) << "the line is let go again";
    QslLinTracker aligned(&model, a, QSL_HORIZONTAL);
    Join(c, &aligned);
    Join(Node(20, 0), &aligned);
    EXPECT_FALSE(aligned.IsAdjustable(a)) << "an aligned line cannot turn about c";
}

TEST_F(LinTrackerTest, RefittingTurnsTheLineToANodeThatCannotFollow) {
    // Nodes in the order a (on the line), c (off it, immovable, on three trackers), b (on it).
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 2);
    QslLinTracker line(&model, a);
    // A line built from one node starts with slope 1, so it is laid flat here to put a and b on it
    // and leave c off it.
    line.GetLine().SetHorizontal(0);
    Join(c, &line);
    Join(b, &line);
    FakeLinTracker first(model, g_point(8, 0), g_point(8, 1));
    FakeLinTracker second(model, g_point(0, 2), g_point(1, 2));
    Join(c, &first);
    Join(c, &second);
    c->SetMovable(false);
    // The line has to reach c at (8, 2), which cannot come to it. It turns about b at (4, 0),
    // which gives 2 / 4 = 0.5, and a is then moved onto the new line. The joining order matters: b
    // is taken because it comes last among the nodes on the line.
    ASSERT_TRUE(line.Adjust());
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 0.5) << "through b, the last on the line, and c";
    EXPECT_EQ(QslNode::mFixedTrackers.count(&line), 1u);
    EXPECT_TRUE(line.IsConsistent()) << "a followed the turned line";
    // The set of held trackers is static and outlives this test, so it is emptied before the next
    // line is tried and again at the end. Otherwise it would keep the address of a line that no
    // longer exists.
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);

    QslNode* lone = Node(2, 3);
    QslLinTracker single(&model, lone);
    ASSERT_TRUE(single.Adjust());
    EXPECT_DOUBLE_EQ(single.GetLine().ltan(), 1);
    EXPECT_DOUBLE_EQ(single.GetLine().laxe(), 1) << "one node: the slope through it";
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
}

TEST_F(LinTrackerTest, AligningPivotsAFreeLineThenFixesIt) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 4);
    QslLinTracker line(&model, a, b);
    a->GetPoint() = g_point(0, 2);
    // The free line keeps its slope of 1 and shifts to pass through a's new place, so its
    // intercept becomes 2. That first node becomes the pivot.
    ASSERT_TRUE(line.Align(a));
    EXPECT_EQ(line.GetStatus(), QSL_PIVOTED);
    EXPECT_EQ(line.GetPivot(), a);
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 1) << "the slope stays";
    EXPECT_DOUBLE_EQ(line.GetLine().laxe(), 2);
    QslNode* twin = Node(0, 2);
    ASSERT_TRUE(line.Align(twin));
    EXPECT_EQ(line.GetStatus(), QSL_PIVOTED) << "a node at the pivot changes nothing";
    // The second distinct node uses up the remaining freedom: from (0, 2) to (4, 4) the slope is 2
    // / 4 = 0.5, and the line is fixed.
    ASSERT_TRUE(line.Align(b));
    EXPECT_EQ(line.GetStatus(), QSL_FIXED);
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 0.5) << "through the pivot and b";

    // An aligned line skips the pivoted stage, because one node settles the only unknown it has.
    QslLinTracker upright(&model, a, QSL_VERTICAL);
    upright.SetStatus(QSL_FREE);
    b->GetPoint() = g_point(3, 9);
    ASSERT_TRUE(upright.Align(b));
    EXPECT_EQ(upright.GetStatus(), QSL_FIXED);
    EXPECT_DOUBLE_EQ(upright.GetLine().laxe(), 3);

    QslLinTracker rigid(&model, a, b);
    rigid.SetMovable(false);
    EXPECT_TRUE(rigid.Align(b));
    EXPECT_FALSE(rigid.Align(Node(7, 7))) << "an immovable line only tells";
}

TEST_F(LinTrackerTest, AHeldLineIsRefittedAboutTheNodeThatStays) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 0);
    QslLinTracker line(&model, a, b);
    Join(c, &line);
    // Stands upright at x = 8 and is fixed, so c has exactly one place left on any slanted line:
    // where the two cross.
    FakeLinTracker across(model, g_point(8, -5), g_point(8, 5));
    Join(c, &across);
    across.SetStatus(QSL_FIXED);
    a->SetMovable(false);
    c->SetStatus(QSL_FIXED);
    line.SetStatus(QSL_FIXED);
    b->GetPoint() = g_point(4, 2);
    // The line is already fixed but may be refitted as long as one node besides b has to stay. It
    // turns about a at (0, 0) through (4, 2), and c slides up its other line to 8 * 0.5 = 4.
    ASSERT_TRUE(line.Align(b));
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), 0.5) << "about a, which cannot move";
    EXPECT_NEAR(c->y(), 4, 1e-9) << "c was put back where the line crosses its other one";

    c->SetMovable(false);
    // Remembered so that the refused attempt can be shown to leave the line as it was.
    const double slope = line.GetLine().ltan();
    b->GetPoint() = g_point(4, -3);
    EXPECT_FALSE(line.Align(b)) << "two nodes that cannot move besides b";
    EXPECT_DOUBLE_EQ(line.GetLine().ltan(), slope);
}

TEST_F(LinTrackerTest, TheSafeCentreLiesBetweenTheCircles) {
    circle first(g_point(0, 0), 1);
    circle second(g_point(10, 0), 2);
    g_point middle = QslLinTracker::GetMidPoint(first, second);
    EXPECT_NEAR(middle.x(), 4.5, 1e-9) << "the middle of the gap from 1 to 8";
    EXPECT_NEAR(middle.y(), 0, 1e-9);

    QslNode* centre1 = Node(0, 0);
    QslNode* centre2 = Node(10, 0);
    FakeCirTracker ring1(model, centre1, 1);
    FakeCirTracker ring2(model, centre2, 2);
    // The same two circles given as trackers of nodes must lead to the same point as the bare
    // circles above.
    QslSet<QslTracker*, QslSerialOrder> contacts{&ring1, &ring2};
    g_point safe = QslLinTracker::GetSafeCenter(contacts);
    EXPECT_NEAR(safe.x(), 4.5, 1e-9);
}

TEST_F(LinTrackerTest, VirtualRaysKeepNodesOnTheirSideOfTheOrigin) {
    QslNode* origin = Node(0, 0);
    QslNode* reference = Node(5, 5);
    QslNode* behind = Node(-3, -3);
    QslLinTracker line(&model, origin, reference);
    Join(behind, &line);
    // Splits the nodes of the line at the origin. With the flag true, nodes on the reference's
    // side are marked and those behind are not; the origin itself is on neither side and stays
    // unmarked.
    line.SetupVirtualRays(origin, reference, true);
    EXPECT_EQ(line.GetRay(), origin);
    EXPECT_TRUE(line.GetNorthEast(reference));
    EXPECT_FALSE(line.GetNorthEast(behind));
    EXPECT_FALSE(line.GetNorthEast(origin));

    // The foot of (3, 3.2) on y = x has both coordinates equal to (3 + 3.2) / 2 = 3.1. The point
    // (-2, -2) is on the line but on the wrong side for this node, so it comes back as (2, 2).
    g_point ahead(3, 3.2);
    g_point foot = line.GetPointOnRay(reference, &ahead);
    EXPECT_NEAR(foot.x(), 3.1, 1e-9) << "on its side: the foot on the line";
    EXPECT_NEAR(foot.y(), 3.1, 1e-9);
    g_point wrong(-2, -2);
    g_point back = line.GetPointOnRay(reference, &wrong);
    EXPECT_NEAR(back.x(), 2, 1e-9) << "reflected through the origin";
    EXPECT_NEAR(back.y(), 2, 1e-9);
    line.ResetRay();
    g_point none = line.GetPointOnRay(reference, &wrong);
    EXPECT_EQ(none.x(), 0) << "without a ray: the origin";
}

// Many nodes on both sides of the origin, made out of the order of their places: each keeps the
// side its place says for every flag and reference, and a new set-up forgets the previous one.
TEST_F(LinTrackerTest, VirtualRaysSortEveryNodeOfALongLine) {
    QslNode* origin = Node(0, 0);
    QslNode* ahead = Node(4, 4);
    QslLinTracker line(&model, origin, ahead);
    std::vector<QslNode*> nodes{ahead};
    for (const double at : {-7.0, 9.0, -1.0, 3.0, 6.0, -4.0, -8.0, 2.0}) {
        nodes.push_back(Node(at, at));
        Join(nodes.back(), &line);
    }
    // The reference is an index into the node list in order of creation: 0 is the node at 4, 1 the
    // one at -7 and 3 the one at -1.
    struct Case {
        std::size_t reference;
        bool flag;
    };
    // Both signs of the reference meet both values of the flag. The last case repeats the first
    // after others have run, so marks left from an earlier set-up would show.
    for (const Case c :
         {Case{0, true}, Case{0, false}, Case{1, true}, Case{3, false}, Case{0, true}}) {
        QslNode* reference = nodes[c.reference];
        line.SetupVirtualRays(origin, reference, c.flag);
        for (QslNode* node : nodes) {
            // The nodes lie on y = x away from the origin, so the sign of x alone tells the side.
            // With the flag false the expected marks are reversed, but the origin stays unmarked
            // in that case too.
            const bool sameSide = (node->x() > 0) == (reference->x() > 0);
            EXPECT_EQ(line.GetNorthEast(node), sameSide == c.flag)
                << "node at " << node->x() << ", reference at " << reference->x() << ", flag "
                << c.flag;
        }
        EXPECT_FALSE(line.GetNorthEast(origin));
    }
}

TEST_F(LinTrackerTest, TheSafeRegionIsWhereTheLineStillMeetsEveryCircle) {
    QslLinTracker line(&model, Node(-9, 0), Node(9, 0));
    g_point a;
    g_point b;
    EXPECT_FALSE(line.GetSafeRegion(a, b)) << "no circle touches it";

    // Across the horizontal line these circles cover y from -1 to 7, from -3 to 1 and from -12 to
    // -8. The first two share -1 to 1, the region in which the line can shift and still meet both,
    // while the first and third share nothing.
    FakeCirTracker first(model, Node(0, 3), 4);
    FakeCirTracker near(model, Node(5, -1), 2);
    FakeCirTracker far(model, Node(5, -10), 2);
    QslSet<QslTracker*, QslSerialOrder> one{&first};
    ASSERT_TRUE(line.GetSafeRegion(one, a, b));
    EXPECT_NEAR(a.y(), 7, 1e-9) << "one circle: its diameter across the line";
    EXPECT_NEAR(b.y(), -1, 1e-9);
    QslSet<QslTracker*, QslSerialOrder> two{&first, &near};
    ASSERT_TRUE(line.GetSafeRegion(two, a, b));
    EXPECT_NEAR(a.x(), 0, 1e-9);
    EXPECT_NEAR(a.y(), 1, 1e-9) << "the overlap of the two bands";
    EXPECT_NEAR(b.y(), -1, 1e-9);
    QslSet<QslTracker*, QslSerialOrder> apart{&first, &far};
    EXPECT_FALSE(line.GetSafeRegion(apart, a, b)) << "bands that do not overlap";
}

TEST_F(LinTrackerTest, APivotLiesAtTheDistanceNearANodeOrAtTheFarthestNode) {
    QslNode* a = Node(-9, 0);
    QslNode* b = Node(7, 0);
    QslLinTracker line(&model, a, b);
    g_point from(3, 4);
    // A circle of radius 5 about (3, 4) cuts the line at 3 - 3 = 0 and 3 + 3 = 6. The node at 7 is
    // one unit from the second, so that crossing wins.
    g_point pivot = line.GetPivot(from, 5);
    EXPECT_NEAR(pivot.x(), 6, 1e-9) << "of (0, 0) and (6, 0), the one nearer a node";
    EXPECT_NEAR(pivot.y(), 0, 1e-9);
    // The point is 4 above the line, so a distance of 1 does not reach it. The node at -9 is
    // farther from the point than the one at 7 and is given instead.
    g_point missing = line.GetPivot(from, 1);
    EXPECT_EQ(missing.x(), -9) << "no crossing: the node farthest from the point";

    // Joining b to a circle changes the fallback. The circle spans x from 18 to 22, so of the
    // verticals at 17 - 4 = 13 and 17 + 4 = 21 only the second can meet it.
    FakeCirTracker ring(model, Node(20, 0), 2);
    Join(b, &ring);
    g_point from2(17, 9);
    g_point onCircle = line.GetPivot(from2, 4);
    EXPECT_NEAR(onCircle.x(), 21, 1e-9) << "on the first circle, the vertical x = 17 + 4";
}

// The line of segment a-b; a also lies on a guide and b on a follower of its own.
class LinTrackerSolveTest : public LinTrackerTest {
protected:
    void SetUp() override {
        a = Node(0, 0);
        b = Node(4, 0);
        line = LineOf(Segment(a, b));
        // Gives both nodes a second tracker through their present place, so that when the line
        // moves each has somewhere to slide.
        Join(a, &guide);
        Join(b, &follower);
    }
    // Solving leaves trackers and nodes in static sets. They are emptied before the fixture's own
    // fake trackers are destroyed, so the next test does not start with their addresses.
    void TearDown() override {
        QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
        QslTracker::SetFixedNodes(nullptr, nullptr);
    }

    QslNode* a = nullptr;
    QslNode* b = nullptr;
    QslLinTracker* line = nullptr;
    FakeLinTracker guide{model, g_point(0, -1), g_point(0, 1)};
    FakeLinTracker follower{model, g_point(4, -1), g_point(4, 1)};
};

TEST_F(LinTrackerSolveTest, EachNodeIsReplacedOnATrackerOrTheLineTurnsAboutOne) {
    FakeDimension distance(model, QSL_DISTANCE, a, Node(9, 9));
    QslDF df(a, line, &guide);
    // The caller owns the returned solution, hence the unique_ptr. Null means that no solution was
    // found.
    std::unique_ptr<QslTrackerSolution> follow(line->Solve(&distance, &df, false));
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->mKind, 0);
    EXPECT_EQ(follow->mpSubject, a);
    // The entries follow the order of the line's nodes: a is placed on the guide and b on its
    // follower. GetSubject reads the same entries by node and gives null for a node that is not on
    // the line.
    EXPECT_EQ(follow->mTrackers, (QslVector<QslTracker*>{&guide, &follower}));
    EXPECT_EQ(line->GetSubject(b, follow.get()), &follower);
    EXPECT_EQ(line->GetSubject(Node(1, 1), follow.get()), nullptr);

    // With b unable to follow, the second solution keeps it in place and turns the line. That also
    // changes the line, which now has b as its pivot.
    b->SetMovable(false);
    std::unique_ptr<QslTrackerSolution> turn(line->Solve(&distance, &df, false));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->mKind, 1) << "b stays: the line turns about it";
    EXPECT_EQ(line->GetPivot(), b);
    line->SetAlignment(QSL_HORIZONTAL);
    EXPECT_EQ(line->Solve(&distance, &df, false), nullptr) << "an aligned line cannot turn";
}

// The distance is laid on the line itself, and the loose node has no tracker besides that line.
// Nothing fixes its place along the line, so there is no solution.
TEST_F(LinTrackerSolveTest, AnOwnLineNeedsTheNodeOnAnotherTracker) {
    QslNode* loose = Node(2, 0);
    Join(loose, line);
    FakeDimension own(model, QSL_DISTANCE, loose, a);
    own.tracker = line;
    QslDF df(loose, nullptr, line);
    EXPECT_EQ(line->Solve(&own, &df, false), nullptr);
}

TEST_F(LinTrackerSolveTest, TurningAndShiftingTheLine) {
    std::unique_ptr<QslTrackerSolution> turn(line->Solve(a, &guide, a));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->mKind, 1);
    // The entry of the node the line turns about is null, because that node is not placed again,
    // while b still needs its follower.
    EXPECT_EQ(turn->mTrackers, (QslVector<QslTracker*>{nullptr, &follower}));
    line->SetStatus(QSL_FIXED);
    EXPECT_EQ(line->Solve(a, &guide, a), nullptr) << "a held line does not turn";
    line->SetStatus(QSL_FREE);

    // This overload takes the tracker first and an optional node. Given a, it reports the same
    // kind as a turn and makes a the pivot.
    std::unique_ptr<QslTrackerSolution> shift(line->Solve(&guide, a, false));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->mKind, 1) << "a node given";
    EXPECT_EQ(shift->mTrackers, (QslVector<QslTracker*>{nullptr, &follower}));
    EXPECT_EQ(line->GetPivot(), a);
    b->SetMovable(false);
    // The last argument tells whether a node that must stay may become the pivot. Without that
    // permission b blocks the solution; with it the line turns about b.
    EXPECT_EQ(line->Solve(&guide, nullptr, false), nullptr) << "b stays and no pivot allowed";
    std::unique_ptr<QslTrackerSolution> pivoted(line->Solve(&guide, nullptr, true));
    ASSERT_NE(pivoted, nullptr);
    EXPECT_EQ(pivoted->mKind, 1);
    EXPECT_EQ(line->GetPivot(), b);
}

TEST_F(LinTrackerSolveTest, MovingTheLineBetweenHeldTrackers) {
    std::unique_ptr<QslTrackerSolution> two(line->Solve(&guide, nullptr, nullptr));
    ASSERT_NE(two, nullptr);
    // Kind 11 is the answer with one tracker given and kind 10 the answer when a third one is
    // added. The third is then also among the held trackers.
    EXPECT_EQ(two->mKind, 11);
    EXPECT_EQ(two->mpSubject, nullptr);
    EXPECT_EQ(two->mTrackers, (QslVector<QslTracker*>{&guide, &follower}));
    EXPECT_EQ(QslNode::mFixedTrackers.size(), 2u);

    FakeLinTracker third{model, g_point(9, -1), g_point(9, 1)};
    std::unique_ptr<QslTrackerSolution> three(line->Solve(&guide, nullptr, &third));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->mKind, 10);
    EXPECT_EQ(QslNode::mFixedTrackers.count(&third), 1u);

    b->SetMovable(false);
    EXPECT_EQ(line->Solve(&guide, nullptr, nullptr), nullptr) << "b can neither follow nor hold";
    // The immovable b blocked the move while the line was free. As the pivot it becomes the point
    // to turn about, and its entry is null because it does not move.
    line->UpdateStatus(QSL_FIXED, b, false);
    ASSERT_EQ(line->GetStatus(), QSL_PIVOTED);
    std::unique_ptr<QslTrackerSolution> pivoted(line->Solve(&guide, nullptr, nullptr));
    ASSERT_NE(pivoted, nullptr) << "the line turns about b";
    EXPECT_EQ(pivoted->mTrackers, (QslVector<QslTracker*>{&guide, nullptr}));

    // Neither node has a second tracker, so both entries are null. This is still a solution and
    // not a refusal: nodes with nothing else to obey can go along with the line.
    QslNode* c = Node(1, 1);
    QslNode* d = Node(2, 2);
    std::unique_ptr<QslTrackerSolution> lone(
        LineOf(Segment(c, d))->Solve(&guide, nullptr, nullptr));
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->mKind, 11);
    EXPECT_EQ(lone->mTrackers, (QslVector<QslTracker*>{nullptr, nullptr}));
}

TEST_F(LinTrackerSolveTest, MovingTheLineWhileTwoNodesSlideAlongTheirGuides) {
    std::unique_ptr<QslTrackerSolution> solution(line->Solve(a, &guide, b, &follower));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mKind, 14);
    EXPECT_EQ(solution->mTrackers, (QslVector<QslTracker*>{&guide, &follower}));
    // The held trackers are copied into a set with the serial order so that they can be compared
    // as a whole. The line itself is held as well as the two guides.
    EXPECT_EQ((QslSet<QslTracker*, QslSerialOrder>(QslNode::mFixedTrackers.begin(),
                                                   QslNode::mFixedTrackers.end())),
              (QslSet<QslTracker*, QslSerialOrder>{line, &guide, &follower}));

    // Unlike the overload above, this one needs both nodes to slide, so making b the pivot does
    // not rescue the solution.
    line->UpdateStatus(QSL_FIXED, b, false);
    b->SetMovable(false);
    EXPECT_EQ(line->Solve(a, &guide, b, &follower), nullptr) << "even a pivot must follow here";
}

TEST_F(LinTrackerSolveTest, ADFAnswersTheEntryOfTheDimensionsOtherNode) {
    FakeDimension distance(model, QSL_DISTANCE, a, b);
    QslDF df(a, line, &guide);
    // The solution is made first because the DF only looks up an entry in it: the one for the
    // dimension's other node, here b on its follower.
    std::unique_ptr<QslTrackerSolution> solution(line->Solve(&guide, nullptr, nullptr));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(df.GetSubject(&distance, solution.get()), nullptr) << "no other node";
    // Until the other node is set there is nothing to look up, so the same call gives null before
    // this line and the follower after it.
    distance.otherNode = b;
    EXPECT_EQ(df.GetSubject(&distance, solution.get()), &follower);
    FakeCirTracker ring(model, Node(20, 0), 2);
    // The dimension and the solution stay the same and only the DF's first tracker becomes a
    // circle, which shows that the lookup depends on that tracker being a line.
    QslDF onCircle(a, &ring, &guide);
    EXPECT_EQ(onCircle.GetSubject(&distance, solution.get()), nullptr) << "not a line";
}

} // namespace

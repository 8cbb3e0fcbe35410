/*
 * Drives the distance objects directly: models are built through the C API, handles are turned
 * into objects, and the tests then call Solve, Adjust and the DF enumeration as single steps.
 * Solve takes the DF to continue after, or null to begin, and returns the next possible move or
 * null when none is left; Adjust carries a move out on the trackers' lines. What is offered
 * depends on the state of those trackers, so the tests change alignment, pivot or status between
 * calls. The refusal and axis tests go back to qslAddDistance and look at the error code and at
 * the lines left on the nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "api_fixture.h"
#include "geo/line.h"
#include "geo/tolerance.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNNOrthoDistance.h"
#include "qsl/QslNSDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslSSDistance.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// The distances with their enumerations and fields in view.
class OpenSSDistance : public QslSSDistance {
public:
    using QslSSDistance::mpDF1;
    using QslSSDistance::mpDF2;
    using QslSSDistance::mpDF3;
};

// The using-declarations only widen access and nothing is overridden, so the tests run the base
// class's own code. mpOwnTracker is the line made for the node itself; it is null when the node
// already has a line held parallel to the segment.
class OpenNSDistance : public QslNSDistance {
public:
    using QslNSDistance::GetNextDF;
    using QslNSDistance::mpDF1;
    using QslNSDistance::mpDF2;
    using QslNSDistance::mpImplementationNode;
    using QslNSDistance::mpOwnTracker;
};

class LocusDistanceTest : public QslApiTest {
protected:
    // The solves called here hold trackers in the process-wide sets, as a search step would.
    void TearDown() override {
        Inside().ClearFixed();
        QslApiTest::TearDown();
    }
    QslSegment* SegmentObject(unsigned long segment) { return Object<QslSegment>(segment); }
    // The cast is unchecked: the handle must be a segment whose tracker is a QslLinTracker. The
    // tracker is looked up on each call, so the result follows the segment's current line.
    QslLinTracker* TrackerOf(unsigned long segment) {
        return static_cast<QslLinTracker*>(SegmentObject(segment)->GetTracker());
    }
    // Create returns 0 when it refuses. The object is then deleted here and the caller gets null;
    // the reason stays readable through qslGetLastError.
    OpenSSDistance* Between(unsigned long first, unsigned long second) {
        auto* distance = new OpenSSDistance;
        if (distance->Create(&Inside(), SegmentObject(first), SegmentObject(second)) != 0)
            return distance;
        delete distance;
        return nullptr;
    }
    OpenNSDistance* From(unsigned long node, unsigned long segment) {
        auto* distance = new OpenNSDistance;
        if (distance->Create(&Inside(), Object<QslNode>(node), SegmentObject(segment)) != 0)
            return distance;
        delete distance;
        return nullptr;
    }
    // The segment (0,0)-(5,0) on one line with (5,0)-(10,0): a line through three nodes.
    unsigned long SegmentOnAThreeNodeLine() {
        const unsigned long middle = Node(5, 0);
        const unsigned long segment = qslAddSegment(model, Node(0, 0), middle);
        qslAddConstraint(model, segment, qslAddSegment(model, middle, Node(10, 0)), 0, QSL_COLINEAR,
                         0);
        return segment;
    }
    void Horizontal(unsigned long segment) {
        qslAddConstraint(model, segment, 0, 0, QSL_HORIZONTAL, 0);
    }
};

TEST_F(LocusDistanceTest, SegmentsMustLieOnDifferentParallelLines) {
    const unsigned long base = Segment(0, 0, 10, 0);
    // Directions (10,0) and (10,3), with no parallel constraint between the two.
    const unsigned long skew = Segment(0, 4, 10, 7);
    EXPECT_EQ(Between(base, skew), nullptr);
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);

    const unsigned long along = Segment(12, 0, 20, 0);
    qslAddConstraint(model, base, along, 0, QSL_COLINEAR, 0);
    qslResolve(model);
    EXPECT_EQ(Between(base, along), nullptr) << "one line";
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);
}

TEST_F(LocusDistanceTest, TrackerMovesComeOnlyForHeldLinesFirstThenSecond) {
    const unsigned long low = Segment(0, 0, 10, 0);
    const unsigned long high = Segment(0, 4, 10, 4);
    // Parallel is enough to create the distance but not to move a line: the lines can still turn
    // together, so Solve offers nothing until Horizontal fixes their direction.
    qslAddConstraint(model, low, high, 0, QSL_PARALLEL, 0);
    OpenSSDistance* distance = Between(low, high);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->Solve(nullptr), nullptr) << "two free lines";

    Horizontal(low);
    Horizontal(high);
    QslDimSolution* first = distance->Solve(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDF(), distance->mpDF1);
    QslDimSolution* second = distance->Solve(first->GetDF());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDF(), distance->mpDF2);
    EXPECT_EQ(distance->Solve(second->GetDF()), nullptr) << "no circles, no search under way";
    // The caller owns what Solve returns.
    delete first;
    delete second;
}

TEST_F(LocusDistanceTest, AdjustPutsTheMovedLineAtTheValueOnTheRecordedSide) {
    const unsigned long low = Segment(0, 0, 10, 0);
    const unsigned long high = Segment(2, 4, 12, 4);
    Horizontal(low);
    Horizontal(high);
    OpenSSDistance* distance = Between(low, high);
    ASSERT_NE(distance, nullptr);
    distance->SetValue(6, QSL_EQUAL);

    QslDimSolution lowMoves(distance->mpDF1, nullptr, QSL_OP_FOLLOW);
    ASSERT_TRUE(distance->Adjust(&lowMoves));
    // The high line stays at y = 4 and the low one was recorded below it, so it goes to 4 - 6 =
    // -2.
    EXPECT_NEAR(TrackerOf(low)->GetLine().laxe(), -2, 1e-9) << "below the high line";
    EXPECT_NEAR(TrackerOf(low)->GetLine().ltan(), 0, 1e-9);

    QslDimSolution highMoves(distance->mpDF2, nullptr, QSL_OP_FOLLOW);
    ASSERT_TRUE(distance->Adjust(&highMoves));
    // The result is 0 + 6, not -2 + 6 = 4: the previous Adjust moved the low segment's line but
    // not its end nodes, and the high line is placed from such a node, still at y = 0.
    EXPECT_NEAR(TrackerOf(high)->GetLine().laxe(), 6, 1e-9) << "above the low segment's end";
}

TEST_F(LocusDistanceTest, AContactSolutionReplacesTheExtraOneAndSlidesTheGuideFirst) {
    const unsigned long low = Segment(0, 0, 10, 0);
    const unsigned long highStart = Node(0, 4);
    const unsigned long highEnd = Node(10, 4);
    const unsigned long high = qslAddSegment(model, highStart, highEnd);
    // The circle around (10,9) passes through the high segment's end (10,4), so its radius is 5
    // and a horizontal line touches or cuts it for y from 4 to 14. That range is the band used
    // below.
    qslAddCircle(model, Node(10, 9), highEnd);
    qslAddConstraint(model, low, high, 0, QSL_PARALLEL, 0);
    OpenSSDistance* distance = Between(low, high);
    ASSERT_NE(distance, nullptr);
    distance->SetValue(6, QSL_EQUAL);
    // The contacts are read by Solve, so a segment-distance move handed to Adjust before the first
    // Solve has to fail.
    QslDimSolution stray(distance->mpDF3, nullptr, QSL_OP_SEGMENT_DISTANCE);
    EXPECT_FALSE(distance->Adjust(&stray)) << "no contacts read yet: no band";

    QslDimSolution* first = distance->Solve(distance->mpDF2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mOpCode, QSL_OP_SEGMENT_DISTANCE);
    EXPECT_EQ(first->GetDF(), distance->mpDF3) << "the low line moves along the high one";
    QslDimSolution* extra = distance->GetExtraSolution();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetDF(), distance->mpDF3);

    // Solving again with an extra solution already stored must leave one stored. The test deletes
    // the two returned solutions but not the extra ones, which stay with the distance.
    QslDimSolution* again = distance->Solve(distance->mpDF2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(distance->GetExtraSolution(), nullptr);
    ASSERT_TRUE(distance->Adjust(again));
    // The band's edges are 9 - 5 = 4 and 9 + 5 = 14, and 14 is farther from the low line at 0. The
    // low line then follows at 14 - 6 = 8, which works only if the high line moves first.
    EXPECT_NEAR(TrackerOf(high)->GetLine().laxe(), 14, 1e-9)
        << "the high line goes to the band's edge farther from the low line";
    EXPECT_NEAR(TrackerOf(low)->GetLine().laxe(), 8, 1e-9)
        << "the low line is placed from the moved high line, below it";
    EXPECT_NEAR(TrackerOf(low)->GetLine().ltan(), 0, 1e-9);
    delete first;
    delete again;
}

TEST_F(LocusDistanceTest, NodeDFsComeInPairsWithContactTwinsAfterTheFirstPair) {
    const unsigned long ab = SegmentOnAThreeNodeLine();
    OpenNSDistance* distance = From(Node(3, 4), ab);
    ASSERT_NE(distance, nullptr);
    ASSERT_EQ(TrackerOf(ab)->GetNumOfNodes(), 3);

    bool twin = true;
    EXPECT_EQ(distance->GetNextDF(nullptr, &twin), distance->mpDF1);
    EXPECT_EQ(distance->GetNextDF(distance->mpDF1, &twin), distance->mpDF2);
    std::vector<bool> twins;
    QslDF* last = nullptr;
    // The three nodes on the line give two DFs each, six after mpDF2. The first node's pair has no
    // twin; in each later pair the contact twin comes first, hence false, false, true, false,
    // true, false.
    for (QslDF* df = distance->GetNextDF(distance->mpDF2, &twin); df != nullptr;
         df = distance->GetNextDF(df, &twin)) {
        twins.push_back(twin);
        last = df;
    }
    EXPECT_EQ(twins, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_TRUE(distance->IsLastDF(last));
    EXPECT_FALSE(distance->IsLastDF(distance->mpDF2));

    // An aligned line cannot turn about a node, so the six node DFs drop out and mpDF2 becomes the
    // last one. The same distance object notices this, as the enumeration goes by the line's
    // present state.
    Horizontal(ab);
    EXPECT_EQ(distance->GetNextDF(distance->mpDF2, &twin), nullptr) << "an aligned line";
    EXPECT_TRUE(distance->IsLastDF(distance->mpDF2));
}

TEST_F(LocusDistanceTest, ANodeDistanceSkipsHeldLinesAndContactTwinsWithoutCircles) {
    const unsigned long ab = SegmentOnAThreeNodeLine();
    const unsigned long node = Node(3, 4);
    OpenNSDistance* distance = From(node, ab);
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(distance->mpOwnTracker, nullptr);

    QslDimSolution* along = distance->Solve(nullptr);
    ASSERT_NE(along, nullptr);
    EXPECT_EQ(along->GetDF(), distance->mpDF1) << "the node's own line moves first";
    delete along;

    // Called for its effect on the tracker, which now has its pivot at the node; the returned
    // solution is not needed and is deleted at once. A line pivoted there cannot move away from
    // the node, so mpDF1 is no longer offered.
    delete distance->mpOwnTracker->Solve(TrackerOf(ab), Object<QslNode>(node), false);
    ASSERT_EQ(distance->mpOwnTracker->GetPivot(), Object<QslNode>(node));
    QslDimSolution* segmentMoves = distance->Solve(nullptr);
    ASSERT_NE(segmentMoves, nullptr);
    EXPECT_EQ(segmentMoves->GetDF(), distance->mpDF2) << "a line pivoted at the node is skipped";
    delete segmentMoves;

    bool twin = false;
    // The inner call gives the first node's first DF and the outer one its second. The DF after
    // that opens the second node's pair and is therefore a contact twin.
    QslDF* secondOfFirst = distance->GetNextDF(distance->GetNextDF(distance->mpDF2, &twin), &twin);
    QslDF* contactTwin = distance->GetNextDF(secondOfFirst, &twin);
    ASSERT_TRUE(twin);
    QslDimSolution* turn = distance->Solve(secondOfFirst);
    ASSERT_NE(turn, nullptr);
    // The DFs of a pair lie next to each other in memory, so contactTwin + 1 is the second node's
    // other DF.
    EXPECT_EQ(turn->GetDF(), contactTwin + 1) << "no circles: the contact twin is passed over";
    EXPECT_EQ(turn->mOpCode, QSL_OP_TURN);
    delete turn;

    // The node's own line is still pivoted from above, so with the segment's line fixed neither
    // line can move.
    TrackerOf(ab)->SetStatus(QSL_FIXED);
    EXPECT_EQ(distance->Solve(nullptr), nullptr) << "a fixed segment line offers no node turns";
}

TEST_F(LocusDistanceTest, ANodeBeyondAnEndIsHeldByTheNearerEndThenTheOther) {
    const unsigned long segment = Segment(0, 0, 10, 0);
    const unsigned long node = Node(14, 3);
    OpenNSDistance* distance = From(node, segment);
    ASSERT_NE(distance, nullptr);
    // From (14,3) the line is 3 away, the end (10,0) is 5 away and the start (0,0) about 14.3. The
    // value 2 matches none of them, so the condition starts unmet.
    distance->SetValue(2, QSL_EQUAL);
    EXPECT_NEAR(distance->GetImplementedValue(), 3, 1e-9) << "to the line";
    EXPECT_FALSE(distance->IsConditionImplemented()) << "5 from the nearer end";

    bool add = true;
    // The auxiliary distance takes over the value 2 between the node and the nearer end, and the
    // original is disabled while it exists. The flag passed in comes back false.
    QslDimension* nearer = distance->CreateImplementationDim(&add);
    ASSERT_NE(nearer, nullptr);
    EXPECT_FALSE(add);
    EXPECT_FALSE(distance->IsEnabled());
    EXPECT_EQ(nearer->GetOtherNode(Object<QslNode>(node)), SegmentObject(segment)->GetEnd());
    EXPECT_DOUBLE_EQ(nearer->GetValue(nullptr), 2);
    EXPECT_NEAR(distance->GetImplementedValue(), 5, 1e-9) << "the auxiliary distance's measure";
    EXPECT_EQ(distance->CreateImplementationDim(&add), nullptr) << "one at a time";

    // Swaps the nearer end for the other one. With both ends used up, the next call returns null.
    QslDimension* farther = distance->UpdateImplementationDim();
    ASSERT_NE(farther, nullptr);
    EXPECT_EQ(farther->GetOtherNode(Object<QslNode>(node)), SegmentObject(segment)->GetStart());
    EXPECT_EQ(distance->UpdateImplementationDim(), nullptr) << "no third end";

    // Enables the distance again and clears both the auxiliary dimension and its node, so the
    // measure goes back from the end to the line: 3.
    distance->RemoveImplementationDim();
    EXPECT_TRUE(distance->IsEnabled());
    EXPECT_EQ(distance->GetImplementationDim(), nullptr);
    EXPECT_EQ(distance->mpImplementationNode, nullptr);
    EXPECT_NEAR(distance->GetImplementedValue(), 3, 1e-9);
}

TEST_F(LocusDistanceTest, EquationsCountTheNodesOwnParallelLine) {
    const unsigned long segment = Segment(0, 0, 10, 0);
    OpenNSDistance* loose = From(Node(3, 4), segment);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(loose->mpOwnTracker, nullptr);
    // A disabled distance counts 0 equations, so it is enabled first. The count is 2 while the
    // direction of the node's own line is free, and 1 once that line is aligned.
    loose->SetEnabled(true);
    EXPECT_EQ(loose->GetNumOfEquations(), 2);
    loose->mpOwnTracker->SetAlignment(QSL_HORIZONTAL);
    EXPECT_EQ(loose->GetNumOfEquations(), 1) << "an aligned own line";
    loose->SetEnabled(false);
    EXPECT_EQ(loose->GetNumOfEquations(), 0);

    const unsigned long start = Node(0, 6);
    const unsigned long parallel = qslAddSegment(model, start, Node(10, 6));
    qslAddConstraint(model, segment, parallel, 0, QSL_PARALLEL, 0);
    // The node already lies on a line held parallel to the segment, so no line is made: mpDF1
    // works on that existing tracker and only one equation is left.
    OpenNSDistance* onLine = From(start, segment);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->mpOwnTracker, nullptr) << "the node's line is held parallel already";
    EXPECT_EQ(onLine->mpDF1->mpTracker, TrackerOf(parallel));
    onLine->SetEnabled(true);
    EXPECT_EQ(onLine->GetNumOfEquations(), 1);
}

// Refused distances leave no distance and no line behind and report why.
struct LocusRefusal {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    // Builds the model and returns the two handles the distance is asked for.
    std::pair<unsigned long, unsigned long> (*build)(unsigned long model);
    QSLEntityType type;
    QSLErrorType error;
};

// The two ends of a new segment from (1,1) to (6,6) held along an axis.
std::pair<unsigned long, unsigned long> AlignedEnds(unsigned long model, QSLEntityType axis) {
    const unsigned long start = qslAddNode(model, 1, 1, nullptr);
    const unsigned long end = qslAddNode(model, 6, 6, nullptr);
    qslAddConstraint(model, qslAddSegment(model, start, end), 0, 0, axis, 0);
    return {start, end};
}

// The cases are set up before a model exists, so each one carries a function that builds its
// objects in the fixture's model when the test runs.
class LocusRefusalTest : public LocusDistanceTest,
                         public testing::WithParamInterface<LocusRefusal> {};

TEST_P(LocusRefusalTest, IsRefusedWithItsCode) {
    const auto [first, second] = GetParam().build(model);
    auto* node = Object<QslNode>(first);
    ASSERT_NE(node, nullptr);
    // Counted after the build and before the request, so lines the case made itself do not matter.
    // The first handle must be a node in each case; the second may be a segment.
    const int trackers = node->GetNumOfTrackers();
    EXPECT_EQ(qslAddDistance(model, first, second, GetParam().type, 0), 0u);
    EXPECT_EQ(qslGetLastError(model), GetParam().error);
    EXPECT_EQ(node->GetNumOfTrackers(), trackers) << "no line left behind";
}

// Pairs whose distance could only be 0, a node with its own segment's line or with itself, give
// QSL_CREATION_REFUSED. A type that does not suit the pair gives QSL_UNKNOWN_OBJECT: a non-axis
// type for two nodes, or a difference across the line that already holds both nodes level or
// upright.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocusRefusalTest,
    testing::Values(
        LocusRefusal{"NodeOnTheSegmentsLine",
                     [](unsigned long m) {
                         const unsigned long start = qslAddNode(m, 0, 0, nullptr);
                         const unsigned long end = qslAddNode(m, 10, 0, nullptr);
                         return std::pair{start, qslAddSegment(m, start, end)};
                     },
                     QSL_DISTANCE, QSL_CREATION_REFUSED},
        LocusRefusal{"OneNodeTwice",
                     [](unsigned long m) {
                         const unsigned long node = qslAddNode(m, 1, 2, nullptr);
                         return std::pair{node, node};
                     },
                     QSL_VERTICAL_DISTANCE, QSL_CREATION_REFUSED},
        LocusRefusal{
            "NoAxisType",
            [](unsigned long m) {
                return std::pair{qslAddNode(m, 1, 2, nullptr), qslAddNode(m, 4, 7, nullptr)};
            },
            QSL_NS_DISTANCE, QSL_UNKNOWN_OBJECT},
        LocusRefusal{"VerticalAlongOneHorizontalLine",
                     [](unsigned long m) { return AlignedEnds(m, QSL_HORIZONTAL); },
                     QSL_VERTICAL_DISTANCE, QSL_UNKNOWN_OBJECT},
        LocusRefusal{"HorizontalAlongOneVerticalLine",
                     [](unsigned long m) { return AlignedEnds(m, QSL_VERTICAL); },
                     QSL_HORIZONATL_DISTANCE, QSL_UNKNOWN_OBJECT}),
    [](const testing::TestParamInfo<LocusRefusal>& info) { return std::string(info.param.name); });

struct AxisCase {
    const char* name;
    QSLEntityType type;
    // The expected difference between (1,2) and (4,7): 7 - 2 = 5 vertically, 4 - 1 = 3
    // horizontally.
    double value;
};

class AxisDistanceTest : public LocusDistanceTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(AxisDistanceTest, MeasuresItsOwnDifferenceAndReportsItsType) {
    const unsigned long a = Node(1, 2);
    const unsigned long b = Node(4, 7);
    const unsigned long distance = qslAddDistance(model, a, b, GetParam().type, 0);
    ASSERT_NE(distance, 0u);
    auto* ortho = Object<QslNNOrthoDistance>(distance);
    ASSERT_NE(ortho, nullptr);
    EXPECT_EQ(ortho->GetType(), GetParam().type);
    EXPECT_DOUBLE_EQ(ortho->GetImplementedValue(), GetParam().value);
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfTrackers(), 1) << "a line made for each node";

    Set(distance, 9);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(ortho->GetImplementedValue(), 9, GeoSnap());

    ASSERT_TRUE(qslRemoveObject(model, distance));
    // The nodes had no lines before the distance, so removing it must bring the count back to 0.
    // The ortho pointer is not used past the removal.
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfTrackers(), 0) << "its lines go with it";
    EXPECT_EQ(Object<QslNode>(b)->GetNumOfTrackers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisDistanceTest,
                         testing::Values(AxisCase{"Vertical", QSL_VERTICAL_DISTANCE, 5},
                                         AxisCase{"Horizontal", QSL_HORIZONATL_DISTANCE, 3}),
                         [](const testing::TestParamInfo<AxisCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LocusDistanceTest, AnAxisDistanceUsesTheLinesItsNodesHave) {
    const unsigned long low = Node(0, 0);
    const unsigned long top = Node(0, 8);
    const unsigned long upright = qslAddSegment(model, low, top);
    qslAddConstraint(model, upright, 0, 0, QSL_VERTICAL, 0);
    // One segment with a second handle of 0 asks for the distance between its own ends, here 8 -
    // 0. A vertical distance runs between horizontal lines, so the lower node gains one beside the
    // upright.
    const unsigned long across = qslAddDistance(model, upright, 0, QSL_VERTICAL_DISTANCE, 0);
    ASSERT_NE(across, 0u) << "one vertical line: the y difference";
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, across), 8);
    EXPECT_EQ(Object<QslNode>(low)->GetNumOfTrackers(), 2) << "a horizontal line added";

    const unsigned long right = Node(6, 3);
    // A horizontal distance runs between vertical lines. The lower node is already on the upright,
    // so that line is taken and the node's count stays at 2.
    const unsigned long apart = qslAddDistance(model, low, right, QSL_HORIZONATL_DISTANCE, 0);
    ASSERT_NE(apart, 0u);
    EXPECT_EQ(Object<QslNNOrthoDistance>(apart)->GetTracker(Object<QslNode>(low)),
              TrackerOf(upright))
        << "the upright's own line";
    EXPECT_EQ(Object<QslNode>(low)->GetNumOfTrackers(), 2) << "no vertical line added";
}

} // namespace

/*
 * Checks the parallel and normal dimensions between two lines: which line a parallel offers to
 * turn, when it has nothing to offer, and how it is listed and deleted along with its lines. The
 * tests build segments through the public API and then reach the inner objects by handle. A
 * parallel is created on segments but works on their trackers, the lines beneath them, and a
 * colinear constraint can replace those. Tests therefore ask for a segment's tracker again after
 * such a change.
 */
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"
#include "qsl/QslParallel.h"
#include "qsl/QslSegment.h"

namespace {

class ParallelTest : public QslApiTest {
protected:
    // The solves called here hold trackers in the process-wide sets, as a search step would.
    void TearDown() override {
        // Must come before the base TearDown, while the model and the trackers held in those sets
        // still exist.
        Inside().ClearFixed();
        QslApiTest::TearDown();
    }
    // Reads the segment's tracker at the time of the call, so two segments made colinear yield the
    // same pointer.
    QslLinTracker* TrackerOf(unsigned long segment) {
        return static_cast<QslLinTracker*>(Object<QslSegment>(segment)->GetTracker());
    }
    unsigned long Parallel(unsigned long a, unsigned long b) {
        return qslAddConstraint(model, a, b, 0, QSL_PARALLEL, 0);
    }
};

TEST_F(ParallelTest, RecordsTurnAboutEachNodeAndSkipHeldLines) {
    // Only the first line is tilted, by 1 in 10, so the pair starts out not parallel and Solve has
    // a turn to propose.
    const unsigned long first = Segment(0, 0, 10, 1);
    const unsigned long second = Segment(0, 5, 10, 5);
    auto* parallel = Object<QslParallel>(Parallel(first, second));
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->GetType(), QSL_PARALLEL);
    EXPECT_EQ(parallel->GetStart(), Object<QslSegment>(first)) << "the segments, not the lines";
    // A null argument counts as the first line, so the answer is the second.
    EXPECT_EQ(parallel->GetOtherTracker(nullptr), TrackerOf(second));
    EXPECT_EQ(parallel->GetOtherTracker(TrackerOf(second)), TrackerOf(first));
    EXPECT_DOUBLE_EQ(parallel->GetImplementedValue(), 1) << "not parallel yet";
    EXPECT_FALSE(parallel->SetValue(5, QSL_EQUAL));

    QslDimSolution* turn = parallel->Solve(nullptr);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->mOpCode, QSL_OP_TURN);
    EXPECT_EQ(turn->GetDF()->mpTracker, TrackerOf(first));
    EXPECT_EQ(turn->GetDF()->mpNode, Object<QslSegment>(first)->GetStart());
    // Each solution that Solve returns belongs to the caller.
    delete turn;

    qslAddConstraint(model, first, 0, 0, QSL_HORIZONTAL, 0);
    turn = parallel->Solve(nullptr);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetDF()->mpTracker, TrackerOf(second)) << "an aligned line is passed over";
    delete turn;

    // The first line is already held by its horizontal constraint; fixing the direction of the
    // second leaves no line that could turn.
    TrackerOf(second)->SetStatus(QSL_DIRECTION_FIXED);
    EXPECT_EQ(parallel->Solve(nullptr), nullptr) << "no turn, no circles: nothing to offer";
}

TEST_F(ParallelTest, LinesInFurtherChainsEndWithTheStopSolution) {
    const unsigned long first = Segment(0, 0, 10, 0);
    const unsigned long second = Segment(0, 5, 10, 5);
    auto* parallel = Object<QslParallel>(Parallel(first, second));
    ASSERT_NE(parallel, nullptr);
    TrackerOf(first)->SetStatus(QSL_FIXED);
    TrackerOf(second)->SetStatus(QSL_FIXED);
    EXPECT_EQ(parallel->Solve(nullptr), nullptr) << "one parallel per line";

    // With both lines fixed, the answer changes from null to the stop solution only once each line
    // has a second parallel, here to lines at y 9 and y -3.
    Parallel(first, Segment(0, 9, 10, 9));
    Parallel(second, Segment(0, -3, 10, -3));
    QslDimSolution* stop = parallel->Solve(nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->mOpCode, QSL_OP_COINCIDE);
    EXPECT_EQ(stop->GetDF(), QslDimension::mpStopDF);
    delete stop;
}

TEST_F(ParallelTest, AChainOfParallelsHoldsLinesParallel) {
    const unsigned long a = Segment(0, 0, 10, 0);
    const unsigned long b = Segment(0, 5, 10, 6);
    const unsigned long c = Segment(0, 9, 10, 12);
    // No parallel is attached to d, so it serves as the counterexample to the chain a, b, c.
    const unsigned long d = Segment(0, 20, 10, 30);
    Parallel(a, b);
    Parallel(b, c);
    EXPECT_TRUE(TrackerOf(a)->IsParallelConstrained(TrackerOf(c))) << "through b";
    EXPECT_TRUE(TrackerOf(c)->IsParallel(TrackerOf(a), false));
    EXPECT_FALSE(TrackerOf(a)->IsParallelConstrained(TrackerOf(d)));
    EXPECT_FALSE(TrackerOf(a)->IsGeoColinear(TrackerOf(b), 100, angle(-1.0)))
        << "held parallel: never one line";
}

TEST_F(ParallelTest, ParallelsFollowTheirSegmentsAndGoWithTheirLines) {
    const unsigned long first = Segment(0, 0, 10, 0);
    const unsigned long second = Segment(0, 5, 10, 5);
    const unsigned long parallel = Parallel(first, second);
    ASSERT_NE(parallel, 0u);
    // Both parallels join the same two segments, and the first line lists each of them.
    EXPECT_NE(Parallel(first, second), 0u) << "ends that are segments never compare the same";
    EXPECT_EQ(TrackerOf(first)->GetNumOfParallels(), 2);

    const unsigned long along = Segment(12, 0, 20, 0);
    ASSERT_NE(qslAddConstraint(model, first, along, 0, QSL_COLINEAR, 0), 0u);
    qslResolve(model);
    // Fetched again because the colinear constraint may have put the first segment on another
    // tracker. The parallel must have followed it there.
    QslLinTracker* merged = TrackerOf(first);
    EXPECT_EQ(Object<QslParallel>(parallel)->GetOtherTracker(TrackerOf(second)), merged);

    const int dimensions = qslGetNumOfDimensions(model);
    ASSERT_TRUE(qslRemoveObject(model, second));
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions - 2) << "the second line took both";
    EXPECT_EQ(merged->GetNumOfParallels(), 0);
}

TEST_F(ParallelTest, ALineThatGoesDeletesTheParallelsItLists) {
    const unsigned long first = Segment(0, 0, 10, 0);
    const unsigned long second = Segment(0, 5, 10, 5);
    auto* parallel = Object<QslParallel>(Parallel(first, second));
    ASSERT_NE(parallel, nullptr);
    // This line carries no segment and is not an end of the parallel. It merely lists it, which is
    // enough for the parallel to be deleted with the line.
    auto* line = new QslLinTracker(&Inside(), Object<QslNode>(Node(0, 9)));
    line->AddParallel(parallel);
    const int dimensions = qslGetNumOfDimensions(model);
    delete line;
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions - 1);
    EXPECT_EQ(TrackerOf(first)->GetNumOfParallels(), 0) << "it left both of its lines";
    EXPECT_EQ(TrackerOf(second)->GetNumOfParallels(), 0);

    const unsigned long third = Segment(0, 8, 10, 8);
    Parallel(first, third);
    ASSERT_NE(qslAddConstraint(model, first, third, 0, QSL_COLINEAR, 0), 0u);
    ASSERT_EQ(TrackerOf(first), TrackerOf(third)) << "one line now lists the parallel twice";
    EXPECT_EQ(TrackerOf(first)->GetNumOfParallels(), 2);
    // The parallel sits twice in the list of one line but must be deleted once: the count returns
    // to what it was before the second parallel was made.
    qslRemoveObject(model, first);
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions - 1);
}

TEST_F(ParallelTest, ANormalMeasuresTheAngleBetweenItsLines) {
    const unsigned long flat = Segment(0, 0, 10, 0);
    const unsigned long upright = Segment(3, -2, 3, 8);
    auto* normal = new QslNormal;
    // Unlike the parallels above, a normal is created directly on the two trackers, so its start
    // is a tracker and not a segment.
    ASSERT_NE(normal->Create(&Inside(), TrackerOf(flat), TrackerOf(upright)), 0u);
    EXPECT_EQ(normal->GetType(), QSL_NORMAL);
    EXPECT_DOUBLE_EQ(normal->GetValue(nullptr), 90);
    EXPECT_NEAR(normal->GetImplementedValue(), 90, 1e-9);
    EXPECT_TRUE(normal->IsImplemented());
    EXPECT_EQ(TrackerOf(flat)->GetNumOfParallels(), 0) << "not listed by its lines";
    EXPECT_EQ(normal->GetStart(), TrackerOf(flat));

    auto* twice = new QslNormal;
    EXPECT_EQ(twice->Create(&Inside(), TrackerOf(flat), TrackerOf(flat)), 0u);
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);
    // A refused dimension was not taken over by the model, so the test deletes it.
    delete twice;
}

} // namespace

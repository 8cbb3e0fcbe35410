/*
 * Exercises the C API calls that add, read, change, merge and remove distances and constraints,
 * and checks what they do to trackers, alignments, conditions and node movability. Each test
 * builds geometry by handle in its own model, then looks up the object behind a handle where the
 * API does not show enough. Refused requests are table rows of a preparing step, a failing request
 * and its error code, all run by one parameterised body. Zero means that no object was made, so
 * most handles are asserted non-zero before their objects are used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model_doubles.h"
#include "qsl/QslArc.h"
#include "qsl/QslCircle.h"
#include "qsl/QslCoincident.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslSegment.h"
#include "qsl/qsl.h"

namespace {

// A fresh model per test; rules are made and read through the C API, and the test looks inside
// only to see trackers and flags.
class RulesApiTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so no handle, tracker or error code of one model
    // is seen by the next test.
    void SetUp() override { model = qslCreateModel(); }
    void TearDown() override { qslDeleteModel(model); }

    unsigned long Node(double x, double y) { return qslAddNode(model, x, y, nullptr); }
    // The model handle is the model's address held as an integer, so the reference is good only
    // until TearDown deletes the model.
    QslModel& Inside() { return *reinterpret_cast<QslModel*>(model); }
    // Gives null when the object under the handle is not a Kind. Most callers dereference the
    // result at once, so they must pass a live handle of the right kind.
    template <typename Kind> Kind* Object(unsigned long handle) {
        return dynamic_cast<Kind*>(Inside().GetNamesManager()->GetObjectAddress(handle));
    }
    // Looks the tracker up afresh on each call. Constraints join and split trackers, so a pointer
    // kept from before such a change may no longer be the segment's own.
    QslTracker* TrackerOf(unsigned long segment) {
        return Object<QslSegment>(segment)->GetTracker();
    }
    // Takes the type first, unlike qslAddConstraint, so that b can be left out for constraints on
    // one object. The third handle and the last argument are always 0 here; a test that needs
    // another value calls the API itself.
    unsigned long Constraint(QSLEntityType type, unsigned long a, unsigned long b = 0) {
        return qslAddConstraint(model, a, b, 0, type, 0);
    }
    unsigned long model = 0;
};

TEST_F(RulesApiTest, DistancesReadTheirMeasureWhileReferencesAndTheirValueOnceSet) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(3, 4);
    const unsigned long c = Node(0, 5);
    const unsigned long centre = Node(10, 10);
    const unsigned long segment = qslAddSegment(model, a, b);
    const unsigned long arc = qslAddArc(model, centre, Node(13, 10), Node(10, 13));
    const unsigned long circle = qslAddCircle(model, centre, Node(10, 12));

    // These three are added with value 0 and given no value yet, so they read the geometry: a to c
    // is 5 along y, and a to b is the 3-4-5 triangle.
    const unsigned long nodes = qslAddDistance(model, a, c, QSL_DISTANCE, 0);
    const unsigned long length = qslAddDistance(model, segment, 0, QSL_DISTANCE, 0);
    const unsigned long chord = qslAddDistance(model, arc, 0, QSL_DISTANCE, 0);
    ASSERT_NE(nodes, 0u);
    ASSERT_NE(length, 0u);
    ASSERT_NE(chord, 0u);
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, nodes), 5);
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, length), 5);
    // The arc's ends (13,10) and (10,13) differ by 3 on each axis, so the straight chord is sqrt(9
    // + 9), about 4.24. The length along the arc would be about 4.71.
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, chord), 3 * std::sqrt(2.0));
    EXPECT_EQ(qslGetDimensionValueString(model, nodes), "");
    EXPECT_EQ(qslGetNumOfDimensions(model), 3);

    EXPECT_TRUE(qslSetDimensionValue(model, nodes, 7.5, QSL_EQUAL));
    // The nodes are still 5 apart. Once a value is set the getter returns that value and no longer
    // the measure.
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, nodes), 7.5);
    std::string bracket = ">=2&&<=9";
    EXPECT_TRUE(qslSetDimensionValue(model, length, bracket));
    // The bracket comes back rewritten with two decimals, so the text read is not the text that
    // was set.
    EXPECT_EQ(qslGetDimensionValueString(model, length), ">=2.00&&<=9.00");
    std::string refused = ">5x";
    // True says only that the handle named a dimension. The unreadable text changes nothing: the
    // old bracket stays and no error is recorded, so a caller must read the value back to learn
    // whether it was taken.
    EXPECT_TRUE(qslSetDimensionValue(model, length, refused))
        << "the dimension refuses, not the model";
    EXPECT_EQ(qslGetDimensionValueString(model, length), ">=2.00&&<=9.00");
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);

    qslSetWeight(model, nodes, 3);
    EXPECT_EQ(qslGetWeight(model, nodes), 3);
    EXPECT_EQ(qslGetWeight(model, length), 0);

    EXPECT_EQ(qslAddDistance(model, circle, 0, QSL_DISTANCE, 0), 0u) << "a circle has no ends";
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);
}

// The handles here are of live objects of the wrong kind, apart from 999, which was never issued.
TEST_F(RulesApiTest, ValuesAndWeightsOfWrongHandlesAreError12) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(0, 4);
    const unsigned long segment = qslAddSegment(model, a, b);
    const unsigned long fixed = Constraint(QSL_UNMOVABLE, a);
    ASSERT_NE(fixed, 0u);

    // The constraint exists, yet it is reported as unknown, because the lookup for a value wants a
    // dimension that can carry one.
    EXPECT_FALSE(qslSetDimensionValue(model, fixed, 1.0, QSL_EQUAL));
    EXPECT_EQ(qslGetLastError(model), QSL_UNKNOWN_OBJECT);
    std::string text = "3";
    EXPECT_FALSE(qslSetDimensionValue(model, segment, text));
    // Zero is the failure result here and looks just like a measured zero, so only the error code
    // tells them apart.
    EXPECT_EQ(qslGetDimensionValue(model, a), 0.0);
    EXPECT_EQ(qslGetLastError(0), QSL_UNKNOWN_MODEL) << "a failing getter sets the process error";
    EXPECT_EQ(qslGetDimensionValueString(model, 999), "");
    EXPECT_EQ(qslGetWeight(model, segment), 0);

    // A weight is accepted on a constraint handle although a value is not.
    qslSetWeight(model, fixed, 4);
    EXPECT_EQ(qslGetWeight(model, fixed), 4);
}

// Each refusal on a fresh model: no handle, the code, and nothing issued or attached by the
// refused request itself (what a case prepares first is made before the count is taken).
struct Handles {
    // The segment runs from a to b, so a row can pair a node with its own segment. The loose node
    // belongs to no segment or circle, which makes it free for coincidence rows.
    unsigned long a, b, segment, circle, loose;
};

// The steps are plain function pointers, so the lambdas in the table can capture nothing and get
// the model and handles as arguments.
struct Refusal {
    const char* name;
    void (*prepare)(unsigned long model, const Handles& h);
    unsigned long (*request)(unsigned long model, const Handles& h);
    QSLErrorType code;
};

// Fills the prepare step of rows whose very first request must fail. The test calls prepare
// without a null check, so each row needs a function there.
void Nothing(unsigned long, const Handles&) {}

// The parameter interface is mixed in beside the fixture, which lets the parameterised body use
// the same model and helpers as the plain tests.
class RulesRefusalTest : public RulesApiTest, public testing::WithParamInterface<Refusal> {};

TEST_P(RulesRefusalTest, GivesItsCodeAndLeavesNothingBehind) {
    const Refusal& c = GetParam();
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(0, 4);
    // Braced initialisers run from left to right, so the loose node is made last and has the
    // highest handle of the set.
    const Handles h{a, b, qslAddSegment(model, a, b), qslAddCircle(model, Node(9, 9), Node(9, 11)),
                    Node(1, 1)};
    c.prepare(model, h);
    // The prepare steps drop the handles they get, so the error code is the only sign that one
    // failed. Without this check a row could pass for the wrong reason.
    ASSERT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    const int dimensions = qslGetNumOfDimensions(model);
    // Counts on the nodes themselves catch a request that attached something to them before it
    // gave up, which the model's dimension count alone could miss.
    const int dimaints = Object<QslNode>(a)->GetNumOfDimaints();
    const short trackers = Object<QslNode>(h.loose)->GetNumOfTrackers();
    // Handles are issued in sequence, so this node marks the place just before the request. If it
    // gets 20, the next node must get 21; a 22 would show that the refused request used one up.
    const unsigned long before = Node(5, 5);

    EXPECT_EQ(c.request(model, h), 0u);
    EXPECT_EQ(qslGetLastError(model), c.code);
    EXPECT_EQ(Node(6, 6), before + 1) << "no handle was issued";
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions);
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfDimaints(), dimaints);
    EXPECT_EQ(Object<QslNode>(h.loose)->GetNumOfTrackers(), trackers);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RulesRefusalTest,
    testing::Values(Refusal{"TheSameDistanceTwice",
                            [](unsigned long m, const Handles& h) {
                                qslAddDistance(m, h.a, h.b, QSL_DISTANCE, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                // The nodes are swapped and the value is 5 instead of 0, so the
                                // duplicate is recognised by its pair of nodes in either order,
                                // whatever the value.
                                return qslAddDistance(m, h.b, h.a, QSL_DISTANCE, 5);
                            },
                            QSL_DUPLICATE_DIMENSION},
                    Refusal{"ADistanceFromANodeToItself", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddDistance(m, h.a, h.a, QSL_DISTANCE, 0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"ANodeDistanceOfNoAxis", Nothing,
                            [](unsigned long m, const Handles& h) {
                                // Both nodes exist. The code is about the type, which does not fit
                                // a distance between two nodes.
                                return qslAddDistance(m, h.a, h.b, QSL_NS_DISTANCE, 0);
                            },
                            QSL_UNKNOWN_OBJECT},
                    Refusal{"AVerticalDistanceAlongOneHorizontalLine",
                            [](unsigned long m, const Handles& h) {
                                // The segment is drawn from (0,0) to (0,4), yet the horizontal
                                // constraint is accepted. The distance is then refused for the
                                // alignment of the line, not for the positions, which are still 4
                                // apart in y.
                                qslAddConstraint(m, h.segment, 0, 0, QSL_HORIZONTAL, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                return qslAddDistance(m, h.b, h.a, QSL_VERTICAL_DISTANCE, 0);
                            },
                            QSL_UNKNOWN_OBJECT},
                    Refusal{"ANodeDistanceFromItsOwnSegment", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddDistance(m, h.segment, h.a, QSL_DISTANCE, 0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"ASegmentDistanceFromItself", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddDistance(m, h.segment, h.segment, QSL_DISTANCE, 0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"ASegmentParallelToItself", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddConstraint(m, h.segment, h.segment, 0, QSL_PARALLEL,
                                                        0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"AConstraintOnNothing", Nothing,
                            [](unsigned long m, const Handles& h) {
                                // The loose node has the highest handle and only one more node is
                                // made before the request, so 50 further on nothing has been
                                // issued.
                                return qslAddConstraint(m, h.loose + 50, 0, 0, QSL_VERTICAL, 0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"AConcentricConstraint", Nothing,
                            [](unsigned long m, const Handles& h) {
                                // The same circle is given twice, and the code is the coincidence
                                // one, unlike the segment made parallel to itself.
                                return qslAddConstraint(m, h.circle, h.circle, 0, QSL_CONCENTRIC,
                                                        0);
                            },
                            QSL_COINCIDENCE_FAILED},
                    Refusal{"ANormalConstraint", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddConstraint(m, h.segment, h.segment, 0, QSL_NORMAL, 0);
                            },
                            QSL_COINCIDENCE_FAILED},
                    Refusal{"AnAlignmentAskedTwice",
                            [](unsigned long m, const Handles& h) {
                                qslAddConstraint(m, h.segment, 0, 0, QSL_VERTICAL, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                return qslAddConstraint(m, h.segment, 0, 0, QSL_VERTICAL, 0);
                            },
                            QSL_DIMENSION_NOT_ADDED},
                    Refusal{"AConflictingAlignment",
                            [](unsigned long m, const Handles& h) {
                                qslAddConstraint(m, h.segment, 0, 0, QSL_VERTICAL, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                // The segment is already vertical, so the other axis is a
                                // conflict, while asking for the same axis again, as in the row
                                // above, is merely not added.
                                return qslAddConstraint(m, h.segment, 0, 0, QSL_HORIZONTAL, 0);
                            },
                            QSL_ALIGNMENT_CONFLICT},
                    Refusal{"ANodeFixedTwice",
                            [](unsigned long m, const Handles& h) {
                                qslAddConstraint(m, h.a, 0, 0, QSL_UNMOVABLE, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                // The last argument differs from the first request's 0, which
                                // shows that the repeat is refused whatever is passed there.
                                return qslAddConstraint(m, h.a, 0, 0, QSL_UNMOVABLE, 2);
                            },
                            QSL_DIMENSION_NOT_ADDED},
                    Refusal{"ANodeCoincidentWithItsOwnSegment", Nothing,
                            [](unsigned long m, const Handles& h) {
                                // Node a is an end of the segment and so is on its line already.
                                return qslAddConstraint(m, h.a, h.segment, 0, QSL_COINCIDENT, 0);
                            },
                            QSL_COINCIDENCE_FAILED},
                    Refusal{"ACoincidenceAskedTwice",
                            [](unsigned long m, const Handles& h) {
                                qslAddConstraint(m, h.loose, h.circle, 0, QSL_COINCIDENT, 0);
                            },
                            [](unsigned long m, const Handles& h) {
                                // Swapping the two operands does not make it a new coincidence.
                                return qslAddConstraint(m, h.circle, h.loose, 0, QSL_COINCIDENT, 0);
                            },
                            QSL_COINCIDENCE_FAILED},
                    Refusal{"ASegmentColinearWithItself", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddConstraint(m, h.segment, h.segment, 0, QSL_COLINEAR,
                                                        0);
                            },
                            QSL_CREATION_REFUSED},
                    Refusal{"ASegmentColinearWithACircle", Nothing,
                            [](unsigned long m, const Handles& h) {
                                return qslAddConstraint(m, h.segment, h.circle, 0, QSL_COLINEAR, 0);
                            },
                            QSL_CREATION_REFUSED}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(RulesApiTest, ADistanceStartsAtTheNodeWithFewerTrackersAndPicksItsLine) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(5, 0);
    const unsigned long c = Node(10, 0);
    const unsigned long d = Node(3, 7);
    const unsigned long ab = qslAddSegment(model, a, b);
    // Gives b a second tracker. Without this segment a and b would have one each, and the choice
    // of start below would not be decided by the count.
    qslAddSegment(model, b, d);

    const unsigned long along = qslAddDistance(model, b, a, QSL_DISTANCE, 0);
    auto* shared = Object<QslNNDistance>(along);
    EXPECT_EQ(shared->GetStart(), Object<QslNode>(a)) << "a has one tracker, b two";
    EXPECT_EQ(shared->GetTracker(nullptr), TrackerOf(ab)) << "the line they share";

    // Node c is on no segment, but it lies on y = 0 like a and b. The distance therefore takes the
    // line of ab and puts c on it instead of making a new line.
    const unsigned long extended = qslAddDistance(model, a, c, QSL_DISTANCE, 0);
    EXPECT_EQ(Object<QslNNDistance>(extended)->GetTracker(nullptr), TrackerOf(ab));
    EXPECT_TRUE(Object<QslNode>(c)->BelongTo(TrackerOf(ab))) << "c lies on the line of ab";

    // Two nodes at one position give no direction from which an existing line could be picked.
    const unsigned long same = Node(3, 7);
    const unsigned long apart = qslAddDistance(model, d, same, QSL_DISTANCE, 0);
    QslTracker* own = Object<QslNNDistance>(apart)->GetTracker(nullptr);
    EXPECT_TRUE(Object<QslNode>(same)->BelongTo(own));
    EXPECT_NE(own, TrackerOf(ab)) << "coincident positions get a line of their own";
    // The pointer in own must not be used after this, since the line goes with its distance.
    EXPECT_TRUE(qslRemoveObject(model, apart));
    EXPECT_EQ(Object<QslNode>(same)->GetNumOfTrackers(), 0) << "its own line went with it";
}

TEST_F(RulesApiTest, AMergeOntoACommonLineFreesTheDistancesOwnLine) {
    const unsigned long a = Node(0, 9);
    const unsigned long b = Node(0, 0);
    const unsigned long c = Node(5, 0);
    const unsigned long bc = qslAddSegment(model, b, c);
    // From (0,9) to (5,0) the distance slopes and measures about 10.30. No segment lies along it,
    // so it needs a line of its own.
    const unsigned long distance = qslAddDistance(model, a, c, QSL_DISTANCE, 0);
    QslTracker* own = Object<QslNNDistance>(distance)->GetTracker(nullptr);
    ASSERT_NE(own, TrackerOf(bc));

    // The first node is kept and the second is merged into it. The distance now joins b and c,
    // which already share the line of bc.
    EXPECT_TRUE(qslMergeNodes(model, b, a));
    EXPECT_EQ(Object<QslNNDistance>(distance)->GetTracker(nullptr), TrackerOf(bc));
    // A count of 2 on either node would mean that the distance's old line was still attached.
    EXPECT_EQ(Object<QslNode>(b)->GetNumOfTrackers(), 1);
    EXPECT_EQ(Object<QslNode>(c)->GetNumOfTrackers(), 1);
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, distance), 5);
}

TEST_F(RulesApiTest, AlignmentsAlignTheLineAndComeAndGoWithTheConstraint) {
    const unsigned long a = Node(0, 0);
    // The offsets in x lie on both sides of the tolerance: ab leans by 0.005 and counts as
    // upright, bc leans by 0.015 and does not.
    const unsigned long b = Node(0.005, 10);
    const unsigned long c = Node(0.02, 20);
    const unsigned long ab = qslAddSegment(model, a, b);
    const unsigned long bc = qslAddSegment(model, b, c);
    const unsigned long upright = Constraint(QSL_VERTICAL, ab);
    ASSERT_NE(upright, 0u);
    auto* constraint = Object<QslConstraint>(upright);
    EXPECT_TRUE(constraint->IsImplemented());
    EXPECT_EQ(TrackerOf(ab)->GetAlignment(), QSL_VERTICAL);

    // The constraint is accepted although the geometry does not meet it yet. The alignment is set
    // on the line all the same, and that is enough to join the two segments at b.
    const unsigned long next = Constraint(QSL_VERTICAL, bc);
    ASSERT_NE(next, 0u);
    EXPECT_FALSE(Object<QslConstraint>(next)->IsImplemented()) << "0.015 apart in x";
    EXPECT_EQ(TrackerOf(ab), TrackerOf(bc)) << "aligned alike end to end: colinear";

    // Disabling one constraint takes away only its own alignment. With ab no longer vertical the
    // reason for the shared tracker is gone, so the segments split until it is enabled again.
    constraint->SetEnabled(false);
    EXPECT_EQ(Object<QslSegment>(ab)->GetAlignment(), QSL_EMPTY);
    EXPECT_NE(TrackerOf(ab), TrackerOf(bc));
    constraint->SetEnabled(true);
    EXPECT_EQ(Object<QslSegment>(ab)->GetAlignment(), QSL_VERTICAL);
    EXPECT_EQ(TrackerOf(ab), TrackerOf(bc));

    // Removal undoes the join just as disabling does, and ab keeps the alignment that its own
    // constraint gives.
    EXPECT_TRUE(qslRemoveObject(model, next));
    EXPECT_EQ(Object<QslSegment>(bc)->GetAlignment(), QSL_EMPTY);
    EXPECT_NE(TrackerOf(ab), TrackerOf(bc));
    EXPECT_EQ(TrackerOf(ab)->GetAlignment(), QSL_VERTICAL);
}

TEST_F(RulesApiTest, AFixedNodeIsImmovableUntilTheConstraintGoesAlsoAfterAMerge) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(1, 1);
    const unsigned long fixed = Constraint(QSL_UNMOVABLE, a);
    ASSERT_NE(fixed, 0u);
    EXPECT_FALSE(Object<QslNode>(a)->IsMovable());
    auto* constraint = Object<QslConstraint>(fixed);
    constraint->SetEnabled(false);
    EXPECT_TRUE(Object<QslNode>(a)->IsMovable());
    constraint->SetEnabled(true);
    EXPECT_FALSE(Object<QslNode>(a)->IsMovable());

    // Node b was free until now. It takes over the fixing from a, and the constraint object stays
    // the same, so the pointer above is still good.
    EXPECT_TRUE(qslMergeNodes(model, b, a));
    QslNode* kept = Object<QslNode>(b);
    EXPECT_FALSE(kept->IsMovable());
    constraint->SetEnabled(false);
    EXPECT_TRUE(kept->IsMovable()) << "the constraint follows the kept node";
    // Enabled again first, so that the node is freed by the removal below and not by the earlier
    // disabling.
    constraint->SetEnabled(true);
    EXPECT_TRUE(qslRemoveObject(model, fixed));
    EXPECT_TRUE(kept->IsMovable());
}

TEST_F(RulesApiTest, ACoincidentNodeJoinsThePrimitivesTrackerAndIsACondition) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    const unsigned long loose = Node(3, 1);
    const unsigned long ab = qslAddSegment(model, a, b);
    const unsigned long on = Constraint(QSL_COINCIDENT, loose, ab);
    ASSERT_NE(on, 0u);
    QslTracker* line = TrackerOf(ab);
    EXPECT_TRUE(Object<QslNode>(loose)->BelongTo(line));
    // The two ends of the segment and the loose node.
    ASSERT_EQ(line->GetNumOfNodes(), 3);
    auto* coincident = Object<QslCoincident>(on);
    ASSERT_NE(coincident, nullptr);
    // The return value of RemoveCondition serves as the test for being listed. The condition is
    // put back straight away so that the model is as it was.
    EXPECT_TRUE(Inside().RemoveCondition(coincident)) << "a segment's coincidence is listed";
    Inside().AddCondition(coincident);

    // Sharing the tracker is not enough: the node at (3,1) is still one unit off the line y = 0.
    EXPECT_FALSE(coincident->IsConditionImplemented()) << "one unit off, on one tracker only";
    // Starts as true so that the check below proves that the call cleared it.
    bool add = true;
    QslDimension* tie = coincident->CreateImplementationDim(&add);
    ASSERT_NE(tie, nullptr);
    EXPECT_FALSE(add);
    // From (3,1) the end a is sqrt(10), about 3.16, away and b is sqrt(50), about 7.07, so a is
    // tried first.
    EXPECT_EQ(tie->GetOtherNode(Object<QslNode>(loose)), Object<QslNode>(a)) << "the nearer end";
    EXPECT_DOUBLE_EQ(tie->GetValue(nullptr), 0);
    // Each condition has two ends to offer. The update moves on to the second one, and a further
    // call gives null, which a caller must take as nothing left to try.
    tie = coincident->UpdateImplementationDim();
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetOtherNode(Object<QslNode>(loose)), Object<QslNode>(b)) << "then the other";
    EXPECT_EQ(coincident->UpdateImplementationDim(), nullptr) << "only once";

    // The node has not moved, so the change of answer comes from the flag alone.
    coincident->SetEnabled(false);
    EXPECT_TRUE(coincident->IsConditionImplemented()) << "disabled counts as implemented";
    coincident->SetEnabled(true);
    EXPECT_TRUE(qslRemoveObject(model, on));
    EXPECT_FALSE(Object<QslNode>(loose)->BelongTo(line));
    EXPECT_EQ(line->GetNumOfNodes(), 2);
}

TEST_F(RulesApiTest, ANodeOnACircleAndTwoNodesTogether) {
    const unsigned long centre = Node(0, 0);
    const unsigned long circle = qslAddCircle(model, centre, Node(5, 0));
    const unsigned long loose = Node(0, 5);
    // The circle is given first and the node second, the reverse of the order used for the
    // segment, and both are accepted.
    const unsigned long on = Constraint(QSL_COINCIDENT, circle, loose);
    ASSERT_NE(on, 0u);
    // Unlike the coincidence with a segment, this one is not in the model's list of conditions, so
    // there is nothing to remove.
    EXPECT_FALSE(Inside().RemoveCondition(Object<QslCoincident>(on))) << "no condition";
    EXPECT_TRUE(Object<QslNode>(loose)->BelongTo(Object<QslCircle>(circle)->GetTracker()));

    const unsigned long x = Node(7, 7);
    const unsigned long y = Node(7, 8);
    const unsigned long together = Constraint(QSL_COINCIDENT, x, y);
    ASSERT_NE(together, 0u);
    QSLEntityType type = QSL_EMPTY;
    unsigned long start = 0, end = 0;
    // The walk has to be rewound before its first step. It gives the coincidence of the two nodes
    // first, although the one on the circle was made earlier.
    qslRewind(model);
    EXPECT_EQ(qslGetNextDimension(model, type, start, end), together);
    EXPECT_EQ(type, QSL_COINCIDENT);
    // True again means only that the handle is a dimension; the 3 is ignored.
    EXPECT_TRUE(qslSetDimensionValue(model, together, 3.0, QSL_EQUAL));
    EXPECT_EQ(qslGetDimensionValue(model, together), 0.0) << "a coincidence keeps 0";
    // The nodes are at (7,7) and (7,8), one unit apart, so the zero distance is not met.
    EXPECT_FALSE(Object<QslDimension>(together)->IsImplemented());
}

TEST_F(RulesApiTest, ColinearSegmentsShareOneTrackerUntilTheConstraintGoes) {
    // The three segments lie at y = 0, 1 and 5. What is tested is the sharing of a tracker, not
    // positions, and no node is moved.
    const unsigned long ab = qslAddSegment(model, Node(0, 0), Node(4, 0));
    const unsigned long cd = qslAddSegment(model, Node(6, 1), Node(9, 1));
    const unsigned long ef = qslAddSegment(model, Node(0, 5), Node(9, 5));
    const unsigned long first = Constraint(QSL_COLINEAR, ab, cd);
    const unsigned long second = Constraint(QSL_COLINEAR, cd, ef);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(TrackerOf(ab), TrackerOf(cd));
    EXPECT_EQ(TrackerOf(cd), TrackerOf(ef));
    EXPECT_EQ(TrackerOf(ab)->GetNumOfNodes(), 6);
    // Holds although ab and cd are one unit apart in y: the shared tracker is what counts here.
    EXPECT_TRUE(Object<QslConstraint>(first)->IsImplemented());

    // cd is still tied to ef by the second constraint, so only ab leaves, taking its 2 nodes and
    // leaving 4.
    EXPECT_TRUE(qslRemoveObject(model, first));
    EXPECT_NE(TrackerOf(ab), TrackerOf(cd)) << "ab is counted by no other constraint";
    EXPECT_EQ(TrackerOf(cd), TrackerOf(ef));
    EXPECT_EQ(TrackerOf(ab)->GetNumOfNodes(), 2);
    EXPECT_EQ(TrackerOf(cd)->GetNumOfNodes(), 4);

    const unsigned long again = Constraint(QSL_COLINEAR, ef, ab);
    // Closes a ring of three constraints: cd with ef, ef with ab, ab with cd. Any one can now go
    // without parting the segments.
    const unsigned long third = Constraint(QSL_COLINEAR, ab, cd);
    ASSERT_NE(again, 0u);
    ASSERT_NE(third, 0u);
    EXPECT_TRUE(qslRemoveObject(model, third)) << "ab and cd are both still counted";
    EXPECT_EQ(TrackerOf(ab), TrackerOf(cd)) << "split, then joined again through ef";
    EXPECT_EQ(TrackerOf(cd), TrackerOf(ef));
    EXPECT_EQ(TrackerOf(ab)->GetNumOfNodes(), 6);

    // Only the constraint between ef and ab is left, so cd is the one that leaves this time.
    EXPECT_TRUE(qslRemoveObject(model, second));
    EXPECT_EQ(TrackerOf(ab), TrackerOf(ef));
    EXPECT_NE(TrackerOf(cd), TrackerOf(ef));
    EXPECT_EQ(TrackerOf(cd)->GetNumOfNodes(), 2);
}

TEST_F(RulesApiTest, ArcsOnDifferentCentresKeepTheirCentresTogether) {
    const unsigned long c1 = Node(0, 0);
    // The centres are 0.5 apart, so the arcs cannot share a tracker without something that draws
    // the centres together.
    const unsigned long c2 = Node(0.5, 0);
    const unsigned long first = qslAddArc(model, c1, Node(5, 0), Node(0, 5));
    const unsigned long second = qslAddArc(model, c2, Node(-5, 0), Node(0, -5));
    const unsigned long colinear = Constraint(QSL_COLINEAR, first, second);
    ASSERT_NE(colinear, 0u);
    EXPECT_EQ(Object<QslArc>(first)->GetTracker(), Object<QslArc>(second)->GetTracker());
    // The count is 1, so the colinear constraint itself is not counted as a dimension.
    EXPECT_EQ(qslGetNumOfDimensions(model), 1) << "the zero distance between the centres";
    // The helper distance must go together with the constraint that made it, or the centres would
    // stay tied after the arcs are parted.
    EXPECT_TRUE(qslRemoveObject(model, colinear));
    EXPECT_EQ(qslGetNumOfDimensions(model), 0);
    EXPECT_NE(Object<QslArc>(first)->GetTracker(), Object<QslArc>(second)->GetTracker());
}

} // namespace

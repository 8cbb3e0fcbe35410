/*
 * Builds small sketches through the qsl API, asks for a symmetry of two entities about an element,
 * then looks inside the model at what the request created. The handle from qslAddConstraint is the
 * key to everything after it: the fixture turns it into an object, or asks whether two nodes are
 * now paired about that element. Symmetries of segments, arcs and circles are checked through the
 * node pairs they break down into. Except where qslResolve is called, nothing is solved, so the
 * checks concern lines, feet, pairs and counts rather than final positions.
 */
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "geo/tolerance.h"
#include "qsl/QslDimension.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"
#include "qsl/QslParallel.h"
#include "qsl/QslSegment.h"
#include "qsl/QslSymmetry.h"

namespace {

class SymmetryTest : public QslApiTest {
protected:
    unsigned long Symmetry(unsigned long a, unsigned long b, unsigned long element) {
        return qslAddConstraint(model, a, b, element, QSL_SYMMETRY, 0);
    }
    QslNode* N(unsigned long node) { return Object<QslNode>(node); }
    QslEntity* E(unsigned long entity) { return Object<QslEntity>(entity); }
    // The answer depends on the element as well as the nodes, but not on the order of the nodes: a
    // pair requested as (p, q) is also found as (q, p).
    bool Paired(unsigned long a, unsigned long b, unsigned long element) {
        return Inside().IsNodeSymmetrySet(N(a), N(b), E(element));
    }
};

TEST_F(SymmetryTest, APointSymmetryPutsItsNodesOnOneLineThroughTheCentre) {
    const unsigned long p = Node(0, 0);
    const unsigned long q = Node(6, 3);
    // The midpoint of p and q is (3, 1.5), so the centre at (3, 1) is off their line. Sharing a
    // line afterwards is therefore the work of the symmetry and not of the drawing.
    const unsigned long centre = Node(3, 1);
    const unsigned long symmetry = Symmetry(p, q, centre);
    ASSERT_NE(symmetry, 0u);
    EXPECT_EQ(Object<QslConstraint>(symmetry)->GetType(), QSL_SYMMETRY);
    QslTracker* line = N(centre)->GetCommonLinTracker(N(p));
    ASSERT_NE(line, nullptr) << "a line made through the centre and the first node";
    EXPECT_TRUE(N(q)->BelongTo(line));
    EXPECT_TRUE(Paired(q, p, centre));
    EXPECT_FALSE(Paired(p, q, q)) << "only about its own element";

    const unsigned long r = Node(2, 8);
    const unsigned long s = Node(4, 0);
    const unsigned long hub = Node(3, 4);
    // The segment has to exist before the symmetry is requested. It gives hub and r a common line,
    // which the symmetry must reuse, so the hub's tracker count stays the same while s joins that
    // line.
    qslAddSegment(model, hub, r);
    QslTracker* shared = N(hub)->GetCommonLinTracker(N(r));
    const short before = N(hub)->GetNumOfTrackers();
    ASSERT_NE(Symmetry(r, s, hub), 0u);
    EXPECT_EQ(N(hub)->GetNumOfTrackers(), before) << "the segment's line serves";
    EXPECT_TRUE(N(s)->BelongTo(shared));

    ASSERT_TRUE(qslRemoveObject(model, symmetry));
    // No segment was drawn on p, so the line made for the symmetry was its only tracker and the
    // count falls to zero. The node itself survives the removal.
    EXPECT_EQ(N(p)->GetNumOfTrackers(), 0) << "its line goes with it";
    EXPECT_FALSE(Paired(p, q, centre));
}

TEST_F(SymmetryTest, AnAxisSymmetryMakesAFootAndAPerpendicularThatGoWithIt) {
    const unsigned long axis = Segment(0, -5, 0, 5);
    const unsigned long p = Node(-3, 1);
    const unsigned long q = Node(4, 2);
    // Both counts are taken once the axis and the nodes exist, so any difference later comes from
    // the symmetry alone.
    const int nodes = Inside().GetNumOfNodes();
    const int dimensions = qslGetNumOfDimensions(model);
    const unsigned long symmetry = Symmetry(p, q, axis);
    ASSERT_NE(symmetry, 0u);
    auto* node = Object<QslNNSymmetry>(symmetry);
    ASSERT_NE(node->GetFoot(), nullptr);
    EXPECT_EQ(node->GetCenter(), node->GetFoot());
    EXPECT_EQ(Inside().GetNumOfNodes(), nodes + 1) << "the foot is listed";
    // The line from (-3, 1) to (4, 2) crosses x = 0 near y = 1.43, while its midpoint is at x =
    // 0.5. An x of 0 shows that the foot lies on the axis and is not the midpoint.
    EXPECT_NEAR(node->GetFoot()->x(), 0, 1e-9);
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions + 1) << "the perpendicular is listed";
    ASSERT_NE(node->GetNormal(), nullptr);
    EXPECT_NE(Inside().GetHandle(node->GetNormal()), 0u);

    // Removing the symmetry must also take the foot and the perpendicular with it, and detach both
    // from p. Anything left behind would show up in one of these four counts.
    ASSERT_TRUE(qslRemoveObject(model, symmetry));
    EXPECT_EQ(Inside().GetNumOfNodes(), nodes);
    EXPECT_EQ(qslGetNumOfDimensions(model), dimensions);
    EXPECT_EQ(N(p)->GetNumOfTrackers(), 0);
    EXPECT_EQ(N(p)->GetNumOfDimaints(), 0);
}

TEST_F(SymmetryTest, DimensionsOnAMergedLineFollowItToTheLineThatTookItOver) {
    const unsigned long bottom = Node(0, -5);
    const unsigned long top = Node(0, 5);
    const unsigned long axis = qslAddSegment(model, bottom, top);
    const unsigned long symmetry = Symmetry(Node(-3, 1), Node(4, 2), axis);
    ASSERT_NE(symmetry, 0u);
    // The length and the symmetry are attached before the merge, so both start out on the line
    // that is about to disappear and have to be moved to the surviving one.
    const unsigned long length = Length(axis);
    const unsigned long upper = Segment(0, 8, 0, 12);
    // This first merge gives the line of upper two segments against one on the axis's line. The
    // next call then has a clear loser, and it is the line that carries the dimensions.
    ASSERT_NE(qslAddConstraint(model, upper, Segment(0, 15, 0, 20), 0, QSL_COLINEAR, 0), 0u);
    ASSERT_NE(qslAddConstraint(model, upper, axis, 0, QSL_COLINEAR, 0), 0u)
        << "the axis's line, with fewer segments, is taken over";

    QslTracker* line = Object<QslSegment>(axis)->GetTracker();
    EXPECT_EQ(Object<QslSegment>(upper)->GetTracker(), line);
    EXPECT_EQ(Object<QslNNSymmetry>(symmetry)->GetNormal()->GetStart(), line);
    EXPECT_EQ(Object<QslDimension>(length)->GetTracker(nullptr), line);
    // The axis already runs from y = -5 to y = 5, so 10 agrees with the drawing. The resolve tests
    // that the moved dimensions still work on the merged line.
    Set(length, 10);
    EXPECT_TRUE(qslResolve(model)) << qslGetLastError(model);
}

TEST_F(SymmetryTest, AFootOnAnAxisParallelToTheNodesLineIsTheOrigin) {
    const unsigned long axis = Segment(5, 3, 15, 3);
    // Both nodes lie on y = 1 and the axis on y = 3, so the two lines never meet and there is no
    // crossing to place the foot on. The symmetry is created all the same, with its foot at (0,
    // 0), which is not on the axis.
    const unsigned long symmetry = Symmetry(Node(6, 1), Node(9, 1), axis);
    ASSERT_NE(symmetry, 0u);
    QslNode* foot = Object<QslNNSymmetry>(symmetry)->GetFoot();
    ASSERT_NE(foot, nullptr);
    EXPECT_DOUBLE_EQ(foot->x(), 0);
    EXPECT_DOUBLE_EQ(foot->y(), 0);
}

TEST_F(SymmetryTest, ElementsAndPairsOfTheWrongKindAreRefused) {
    const unsigned long p = Node(0, 0);
    const unsigned long q = Node(4, 0);
    const unsigned long circle = qslAddCircle(model, Node(2, 5), Node(2, 7));
    const unsigned long segment = Segment(0, 9, 4, 9);

    EXPECT_EQ(Symmetry(p, segment, Node(1, 1)), 0u) << "a node and a segment";
    EXPECT_EQ(Symmetry(p, q, 999), 0u) << "an element that is nothing";
    // This has to be read before the circle case below, which does record a code.
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR) << "neither records a code";
    EXPECT_EQ(Symmetry(p, q, circle), 0u) << "a circle as element";
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);
    EXPECT_EQ(Symmetry(p, p, Node(1, 1)), 0u) << "a node with itself";
    EXPECT_EQ(N(p)->GetNumOfDimaints(), 0);

    const unsigned long other = Segment(0, 12, 4, 12);
    const unsigned long registered = Symmetry(segment, other, circle);
    EXPECT_NE(registered, 0u) << "registered before its node symmetries are refused";
    // A nonzero handle does not prove that a symmetry took effect. For two segments about a circle
    // the constraint object exists, but it is not implemented.
    EXPECT_FALSE(Object<QslConstraint>(registered)->IsImplemented());
}

TEST_F(SymmetryTest, SegmentEndsPairByTheElementAndTheOrientations) {
    const unsigned long a = Node(-5, 1), b = Node(-1, 3);
    const unsigned long c = Node(1, 1), d = Node(5, 3);
    const unsigned long e = Node(1, -3), f = Node(5, -1);
    const unsigned long first = qslAddSegment(model, a, b);
    const unsigned long axis = Segment(0, -5, 0, 5);
    ASSERT_NE(Symmetry(first, qslAddSegment(model, c, d), axis), 0u);
    // All three segments run in direction (4, 2). The mirror image of a is (5, 1), which is nearer
    // to d than to c, yet a pairs with c: orientation decides, not distance.
    EXPECT_TRUE(Paired(a, c, axis)) << "equal orientations about an axis: start with start";
    EXPECT_TRUE(Paired(b, d, axis));

    const unsigned long centre = Node(0, 0);
    ASSERT_NE(Symmetry(first, qslAddSegment(model, e, f), centre), 0u);
    EXPECT_TRUE(Paired(a, f, centre)) << "equal orientations about a node: start with end";
    EXPECT_TRUE(Paired(b, e, centre));
}

TEST_F(SymmetryTest, AnExistingNodeSymmetryDecidesThePairs) {
    const unsigned long a = Node(-5, 1), b = Node(-1, 3);
    const unsigned long c = Node(1, 1), d = Node(5, 3);
    const unsigned long axis = Segment(0, -5, 0, 5);
    // This request has to come first. Without it the same two segments pair start with start, as
    // in the test above; with a and d already paired, only b and c are left to match.
    ASSERT_NE(Symmetry(a, d, axis), 0u);
    ASSERT_NE(Symmetry(qslAddSegment(model, a, b), qslAddSegment(model, c, d), axis), 0u);
    EXPECT_TRUE(Paired(b, c, axis)) << "start with end, whatever the orientations";
}

TEST_F(SymmetryTest, ArcEndsPairStartWithStartAboutANodeAndCrossedAboutASegment) {
    const unsigned long a = Node(-2, 0), b = Node(-4, 2);
    const unsigned long c = Node(6, 0), d = Node(4, 2);
    const unsigned long leftCentre = Node(-4, 0), rightCentre = Node(4, 0);
    const unsigned long left = qslAddArc(model, leftCentre, a, b);
    const unsigned long right = qslAddArc(model, rightCentre, c, d);
    const unsigned long centre = Node(0, 0);
    // Both arcs start to the right of their centre and end above it. A half turn about a node
    // keeps the sense in which an arc runs, so start meets start; a mirror reverses it, so start
    // meets end.
    ASSERT_NE(Symmetry(left, right, centre), 0u);
    EXPECT_TRUE(Paired(a, c, centre));
    EXPECT_TRUE(Paired(b, d, centre));
    EXPECT_TRUE(Paired(leftCentre, rightCentre, centre));

    const unsigned long axis = Segment(0, -5, 0, 5);
    ASSERT_NE(Symmetry(left, right, axis), 0u);
    EXPECT_TRUE(Paired(a, d, axis));
    EXPECT_TRUE(Paired(b, c, axis));
}

TEST_F(SymmetryTest, TwoCirclesMirrorTheirCentresAndMatchTheirRadii) {
    const unsigned long leftCentre = Node(-4, 1);
    const unsigned long leftRim = Node(-4, 3);
    const unsigned long rightCentre = Node(5, 2);
    const unsigned long rightRim = Node(5, 7);
    const unsigned long left = qslAddCircle(model, leftCentre, leftRim);
    const unsigned long right = qslAddCircle(model, rightCentre, rightRim);
    const unsigned long bottom = Node(0, -5);
    const unsigned long top = Node(0, 5);
    const unsigned long axis = qslAddSegment(model, bottom, top);
    // With both ends fixed the axis cannot move, so the circles have to do the adjusting. They
    // start with radii 2 and 5 and with centres that do not mirror each other.
    Fix(bottom);
    Fix(top);
    const unsigned long symmetry = Symmetry(left, right, axis);
    ASSERT_NE(symmetry, 0u);
    EXPECT_TRUE(Paired(leftCentre, rightCentre, axis));
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(At(rightCentre).x, -At(leftCentre).x, GeoSnap());
    EXPECT_NEAR(At(rightCentre).y, At(leftCentre).y, GeoSnap());
    EXPECT_NEAR(Distance(leftCentre, leftRim), Distance(rightCentre, rightRim), GeoSnap());
    EXPECT_TRUE(Object<QslConstraint>(symmetry)->IsImplemented());
}

} // namespace

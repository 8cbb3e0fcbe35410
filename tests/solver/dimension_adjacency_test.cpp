/*
 * Checks three static questions on QslDimension: whether two dimensions are adjacent when both
 * relate trackers (AA), when one relates trackers and the other nodes (AN), and when both relate
 * nodes (NN). SetUp draws the same shapes for each test, the helpers turn C handles into dimension
 * objects, and the test asks about pairs of them. Answers depend on what has been added to the
 * model so far, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "qsl/QslDimension.h"
#include "qsl/qsl.h"

namespace {

// Three horizontal segments one above the other, a slanted one and a loose node; the tests
// relate them by parallels, angles and distances made through the C API.
class DimensionAdjacencyTest : public QslApiTest {
protected:
    void SetUp() override {
        QslApiTest::SetUp();
        low = Level(0);
        middle = Level(5);
        high = Level(9);
        slanted = Segment(20, 0, 24, 3);
        loose = Node(30, 30);
    }
    // The line is held level by a constraint as well as by its equal y values.
    unsigned long Level(double y) {
        const unsigned long segment = Segment(0, y, 10, y);
        qslAddConstraint(model, segment, 0, 0, QSL_HORIZONTAL, 0);
        return segment;
    }
    unsigned long Parallel(unsigned long a, unsigned long b) {
        return qslAddConstraint(model, a, b, 0, QSL_PARALLEL, 0);
    }
    QslDimension* Dimension(unsigned long handle) {
        QslDimension* dimension = Object<QslDimension>(handle);
        // A missing object is recorded as a failure and the null is still returned, because a
        // fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(dimension, nullptr) << handle;
        return dimension;
    }
    // The start (0) or end (1) node of a segment.
    unsigned long End(unsigned long segment, int which) {
        // Starts as zeros, so an entry NodesOf does not fill reads as handle 0.
        unsigned long nodes[3] = {};
        NodesOf(segment, nodes);
        return nodes[which];
    }

    unsigned long low = 0;
    unsigned long middle = 0;
    unsigned long high = 0;
    unsigned long slanted = 0;
    unsigned long loose = 0;
};

TEST_F(DimensionAdjacencyTest, TwoTrackerDimensionsAreAdjacentWhenTheyShareATracker) {
    QslDimension* lowMiddle = Dimension(Parallel(low, middle));
    QslDimension* middleSlanted = Dimension(Parallel(middle, slanted));
    QslDimension* highSlanted = Dimension(Parallel(high, slanted));
    EXPECT_TRUE(QslDimension::IsAdjacentAA(lowMiddle, middleSlanted));
    EXPECT_TRUE(QslDimension::IsAdjacentAA(middleSlanted, highSlanted));
    // The pairs are low-middle and high-slanted: the middle-slanted parallel links them in a
    // chain, but a chain is not a shared tracker.
    EXPECT_FALSE(QslDimension::IsAdjacentAA(lowMiddle, highSlanted));
    EXPECT_FALSE(QslDimension::IsAdjacentAA(lowMiddle, Dimension(Length(low))))
        << "a distance relates no two trackers";
}

TEST_F(DimensionAdjacencyTest, TrackersAndNodesMeetThroughTheTrackerOrANode) {
    QslDimension* parallel = Dimension(Parallel(low, slanted));
    QslDimension* angle =
        Dimension(qslAddAngular(model, middle, slanted, End(middle, 1), End(slanted, 1), 0));
    QslDimension* onLow = Dimension(Length(low));
    QslDimension* onHigh = Dimension(Length(high));
    // No segment runs from middle's end to the loose node, so this distance can meet the angle
    // only through the node they both name.
    QslDimension* fromMiddle =
        Dimension(qslAddDistance(model, End(middle, 1), loose, QSL_DISTANCE, 0));
    EXPECT_TRUE(QslDimension::IsAdjacentAN(parallel, onLow)) << "the distance's line";
    EXPECT_FALSE(QslDimension::IsAdjacentAN(parallel, onHigh));
    EXPECT_FALSE(QslDimension::IsAdjacentAN(parallel, fromMiddle)) << "a parallel has no nodes";
    EXPECT_TRUE(QslDimension::IsAdjacentAN(angle, fromMiddle)) << "a node of the angle";
    EXPECT_FALSE(QslDimension::IsAdjacentAN(angle, onHigh));
}

// Distances on two parallel lines are adjacent through a line that joins a node of each at
// right angles to both; a slanted join, or none, does not make them so.
TEST_F(DimensionAdjacencyTest, NodeDimensionsMeetThroughANodeOrAPerpendicularJoin) {
    QslDimension* onLow = Dimension(Length(low));
    QslDimension* onMiddle = Dimension(Length(middle));
    QslDimension* onHigh = Dimension(Length(high));
    QslDimension* fromLow = Dimension(qslAddDistance(model, End(low, 0), loose, QSL_DISTANCE, 0));
    EXPECT_TRUE(QslDimension::IsAdjacentNN(onLow, fromLow)) << "a shared node";
    EXPECT_FALSE(QslDimension::IsAdjacentNN(onLow, onMiddle)) << "nothing joins them";

    // Runs from (0,0) to (0,5), at right angles to both lines; the same pair was not adjacent just
    // before it was added.
    const unsigned long upright = qslAddSegment(model, End(low, 0), End(middle, 0));
    qslAddConstraint(model, upright, 0, 0, QSL_VERTICAL, 0);
    EXPECT_TRUE(QslDimension::IsAdjacentNN(onLow, onMiddle));
    // Asked both ways round, since the join must count whichever dimension comes first.
    EXPECT_TRUE(QslDimension::IsAdjacentNN(onMiddle, onLow));

    // Runs from (10,5) to (0,9), so it joins a node of each line but is perpendicular to neither.
    qslAddSegment(model, End(middle, 1), End(high, 0));
    EXPECT_FALSE(QslDimension::IsAdjacentNN(onMiddle, onHigh)) << "a slanted join";
}

} // namespace

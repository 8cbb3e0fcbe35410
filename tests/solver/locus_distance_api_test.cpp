/*
 * Checks where qslResolve leaves nodes and segments that carry a QSL_DISTANCE dimension. Each test
 * builds its objects, holds the reference segment's ends with Fix, adds the distance, gives it a
 * value with Set and resolves. The outcome is read back as node coordinates, and Ends,
 * LineDistance and Skew work out distance and direction from those, so the checks after a resolve
 * do not rest on what the dimension reports about itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "api_fixture.h"
#include "geo/tolerance.h"
#include "qsl/qsl.h"

namespace {

// Distances between segments, from nodes to segments and along the axes, built and resolved
// through the C API from distorted starts.
class LocusDistanceApiTest : public QslApiTest {
protected:
    void Ends(unsigned long segment, unsigned long& start, unsigned long& end) {
        unsigned long nodes[3] = {0, 0, 0};
        NodesOf(segment, nodes);
        start = nodes[0];
        end = nodes[1];
    }
    // The distance of the point from the line through the segment's ends, and the cross product
    // of the two segments' directions (0 for parallel segments).
    double LineDistance(Point p, unsigned long segment) {
        unsigned long a = 0;
        unsigned long b = 0;
        Ends(segment, a, b);
        const Point s = At(a);
        const Point e = At(b);
        const double length = std::hypot(e.x - s.x, e.y - s.y);
        // The cross product over the segment's length; fabs drops the side. For the segment
        // (0,0)-(20,0) and the point (1,10) it gives |20 * 10 - 0 * 1| / 20 = 10. The two ends
        // must differ, or the length is 0.
        return std::fabs((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x)) / length;
    }
    double Skew(unsigned long first, unsigned long second) {
        unsigned long a = 0, b = 0, c = 0, d = 0;
        Ends(first, a, b);
        Ends(second, c, d);
        const Point p = At(a), q = At(b), r = At(c), s = At(d);
        const double u = std::hypot(q.x - p.x, q.y - p.y);
        const double v = std::hypot(s.x - r.x, s.y - r.y);
        // Dividing by both lengths leaves the sine of the angle, so one tolerance fits long and
        // short segments. Directions (20,0) and (18,3) give 60 / (20 * 18.25), about 0.16.
        return ((q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x)) / (u * v);
    }
};

TEST_F(LocusDistanceApiTest, ANodeEndsAtItsDistanceFromAFixedSegment) {
    const unsigned long start = Node(0, 0);
    const unsigned long end = Node(20, 0);
    const unsigned long segment = qslAddSegment(model, start, end);
    Fix(start);
    Fix(end);
    const unsigned long node = Node(7, 3);
    const unsigned long distance = qslAddDistance(model, node, segment, QSL_DISTANCE, 0);
    ASSERT_NE(distance, 0u);
    EXPECT_NEAR(qslGetDimensionValue(model, distance), 3, 1e-9) << "a reference measures";
    Set(distance, 8);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(std::fabs(At(node).y), 8, GeoSnap());
    EXPECT_NEAR(At(end).x, 20, 1e-9);
}

TEST_F(LocusDistanceApiTest, ANodeBeyondAnEndEndsAtItsDistanceFromThatEnd) {
    const unsigned long start = Node(0, 0);
    const unsigned long end = Node(10, 0);
    const unsigned long segment = qslAddSegment(model, start, end);
    Fix(start);
    Fix(end);
    const unsigned long node = Node(14, 3);
    // The foot of (14,3) on the line lies past the end at x = 10, so the end node counts: the line
    // is 3 away, the end hypot(4, 3) = 5.
    Set(qslAddDistance(model, segment, node, QSL_DISTANCE, 0), 5);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_GT(At(node).x, 10) << "still beyond the end";
    EXPECT_NEAR(Distance(node, end), 5, GeoSnap()) << "held through the end node";
}

TEST_F(LocusDistanceApiTest, ParallelSegmentsEndAtTheirDistance) {
    const unsigned long base = Segment(0, 0, 20, 0);
    const unsigned long other = Segment(1, 4, 19, 7);
    unsigned long a = 0;
    unsigned long b = 0;
    Ends(base, a, b);
    Fix(a);
    Fix(b);
    // The segments start with directions (20,0) and (18,3), and a distance between segments not
    // held parallel is refused, so this constraint comes first.
    ASSERT_NE(qslAddConstraint(model, base, other, 0, QSL_PARALLEL, 0), 0u);
    const unsigned long distance = qslAddDistance(model, base, other, QSL_DISTANCE, 0);
    ASSERT_NE(distance, 0u);
    Set(distance, 10);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    unsigned long c = 0;
    unsigned long d = 0;
    Ends(other, c, d);
    EXPECT_NEAR(LineDistance(At(c), base), 10, GeoSnap());
    EXPECT_NEAR(LineDistance(At(d), base), 10, GeoSnap());
    // LineDistance ignores the side, so ends at y = 10 and y = -10 would pass both checks above;
    // the direction check tells that apart.
    EXPECT_NEAR(Skew(base, other), 0, GeoDif());
}

TEST_F(LocusDistanceApiTest, ANodeDistanceFollowsTheNodesParallelLineWhileItLasts) {
    // The node's own line parallel to the segment gives way to a segment held parallel and
    // comes back when that segment goes.
    const unsigned long start = Node(0, 0);
    const unsigned long end = Node(20, 2);
    const unsigned long segment = qslAddSegment(model, start, end);
    Fix(start);
    Fix(end);
    const unsigned long node = Node(5, 6);
    const unsigned long distance = qslAddDistance(model, node, segment, QSL_DISTANCE, 0);
    ASSERT_NE(distance, 0u);
    Set(distance, 4);
    EXPECT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const unsigned long far = Node(12, 9);
    // The new segment starts at the measured node, so holding it parallel puts its far end at
    // distance 4 as well.
    const unsigned long other = qslAddSegment(model, node, far);
    const unsigned long parallel = qslAddConstraint(model, segment, other, 0, QSL_PARALLEL, 0);
    ASSERT_NE(parallel, 0u);
    EXPECT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(LineDistance(At(node), segment), 4, GeoSnap());
    EXPECT_NEAR(LineDistance(At(far), segment), 4, GeoSnap());
    EXPECT_TRUE(qslRemoveObject(model, parallel));
    EXPECT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(LineDistance(At(node), segment), 4, GeoSnap());
    EXPECT_TRUE(qslRemoveObject(model, other));
    // With the segment gone too, a new value must still move the node.
    Set(distance, 7);
    EXPECT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(LineDistance(At(node), segment), 7, GeoSnap());
}

} // namespace

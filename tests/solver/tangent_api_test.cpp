/*
 * Tests tangency between two circles and between a circle and a segment, from the request through
 * to the solved sketch. The usual path is to draw nodes and curves, fix some of them, request the
 * tangency, call qslResolve and measure the result from node positions. Other tests skip the
 * resolve and drive a tangency object directly with hand-made degrees of freedom and statuses, so
 * that one adjustment can be seen alone. Circles must be drawn before the tangency is requested,
 * because their position at that moment decides whether they are to touch from outside or from
 * inside.
 */
#include <cmath>
#include <utility>

#include "api_fixture.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/g_point.h"
#include "geo/tolerance.h"
#include "qsl/QslCCTangent.h"
#include "qsl/QslCSTangent.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslNode.h"

namespace {

// Keeps the handles of a circle and its two defining nodes. No radius is stored; it is measured
// from centre to rim when needed, so it follows whatever a resolve has done. The members are
// filled by position, so their order matters to the brace initialisers.
struct Circle {
    unsigned long handle;
    unsigned long centre;
    unsigned long rim;
};

// Tangencies built and resolved through the C API.
class TangentApiTest : public QslApiTest {
protected:
    // A circle about (x, y) through the point r to its right.
    Circle MakeCircle(double x, double y, double r) {
        const unsigned long centre = Node(x, y);
        // A negative r is accepted and puts the rim to the left of the centre; the measured radius
        // is still positive.
        const unsigned long rim = Node(x + r, y);
        return {qslAddCircle(model, centre, rim), centre, rim};
    }
    // A circle about (x, y) through the fixed node (px, py).
    Circle PivotedCircle(double x, double y, double px, double py) {
        const unsigned long centre = Node(x, y);
        const unsigned long rim = Node(px, py);
        // Only the rim node is held. The centre stays free, so the circle can turn about the node
        // or change its radius.
        Fix(rim);
        return {qslAddCircle(model, centre, rim), centre, rim};
    }
    // Fixing both nodes pins the position and the radius together. Fixing the centre alone would
    // leave the radius free.
    void FixCircle(const Circle& c) {
        Fix(c.centre);
        Fix(c.rim);
    }
    unsigned long Tangent(unsigned long a, unsigned long b) {
        return qslAddConstraint(model, a, b, 0, QSL_TANGENT, 0);
    }
    double Radius(const Circle& c) { return Distance(c.centre, c.rim); }
    // A segment between two fixed nodes.
    unsigned long FixedSegment(double x1, double y1, double x2, double y2) {
        const unsigned long a = Node(x1, y1);
        const unsigned long b = Node(x2, y2);
        Fix(a);
        Fix(b);
        return qslAddSegment(model, a, b);
    }
    // Makes the circle tangent to a fixed circle of radius 3 about (0, 6) and to a fixed segment
    // along y = 0, resolves, and checks that it touches both.
    void TouchFixedCircleAndFloor(const Circle& circle) {
        const unsigned long floor = FixedSegment(-20, 0, 20, 0);
        const Circle fixed = MakeCircle(0, 6, 3);
        FixCircle(fixed);
        // Each caller starts clear of the fixed circle: from (7, 4) to (0, 6) is about 7.28, more
        // than 2 + 3. The contact is therefore from outside, which the r + 3 below relies on. An
        // ASSERT that fails here ends this helper but not the test that called it.
        ASSERT_NE(Tangent(circle.handle, floor), 0u);
        ASSERT_NE(Tangent(circle.handle, fixed.handle), 0u);
        ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
        const double r = Radius(circle);
        EXPECT_NEAR(ToLine(circle.centre, -20, 0, 20, 0), r, GeoSnap());
        EXPECT_NEAR(Distance(circle.centre, fixed.centre), r + 3, GeoSnap());
    }
    // The distance from the node to the unbounded line through (x1, y1) and (x2, y2).
    double ToLine(unsigned long node, double x1, double y1, double x2, double y2) {
        const Point p = At(node);
        // The cross product of the line's direction with the offset to the node, divided by the
        // line's length. For (7, 4) against y = 0 from x = -20 to 20 it gives 160 / 40 = 4. The
        // result has no sign, and the two points must differ or the division is by zero.
        return std::fabs((x2 - x1) * (y1 - p.y) - (x1 - p.x) * (y2 - y1)) /
               std::hypot(x2 - x1, y2 - y1);
    }
};

TEST_F(TangentApiTest, HowTheCirclesLieFixesTheConfigurationAndTheValue) {
    // The value is the centre distance at which the circles would touch: the sum of the radii from
    // outside, their difference otherwise. Row one gives 3 + 4 = 7 although the centres are 10
    // apart. Equal radii count as the first enveloping the second, with value 0.
    const struct {
        const char* what;
        double d;
        double r1;
        double r2;
        QslTangentAttribute configuration;
        double value;
    } cases[] = {
        {"apart", 10, 3, 4, TangentOutside, 7},
        {"touching from outside", 10, 4, 6, TangentOutside, 10},
        {"small inside large", 2, 3, 8, TangentInside, 5},
        {"large around small", 2, 8, 3, TangentEnvelops, 5},
        {"equal radii, each centre inside the other", 1, 5, 5, TangentEnvelops, 0},
        {"both above the distance, first smaller", 1, 4, 5, TangentInside, 1},
    };
    for (const auto& c : cases) {
        // The pointer difference is the row's index, so each pair lies 100 higher than the last
        // and the rows stay apart in one shared model. Both circles get the same y, which leaves d
        // as their distance.
        const double y = 100 * (&c - cases);
        const Circle first = MakeCircle(0, y, c.r1);
        const Circle second = MakeCircle(c.d, y, c.r2);
        const unsigned long handle = Tangent(first.handle, second.handle);
        ASSERT_NE(handle, 0u) << c.what;
        auto* tangent =
            dynamic_cast<QslCCTangent*>(Inside().GetNamesManager()->GetObjectAddress(handle));
        ASSERT_NE(tangent, nullptr) << c.what;
        EXPECT_EQ(tangent->GetType(), QSL_TANGENT) << c.what;
        EXPECT_EQ(tangent->GetConfiguration(), c.configuration) << c.what;
        EXPECT_NEAR(qslGetDimensionValue(model, handle), c.value, 1e-9) << c.what;
        // Either outcome is accepted, a refusal or a call that leaves the value unchanged. No row
        // expects 3, so reading 3 back could only mean that the value had been overwritten.
        EXPECT_FALSE(qslSetDimensionValue(model, handle, 3.0, QSL_EQUAL) &&
                     qslGetDimensionValue(model, handle) == 3.0)
            << c.what << ": the value follows the radii";
    }
}

TEST_F(TangentApiTest, TangencyRequestsThatAreRefused) {
    const Circle circle = MakeCircle(0, 0, 2);
    const unsigned long a = Node(10, 0);
    const unsigned long b = Node(20, 0);
    const unsigned long segment = qslAddSegment(model, a, b);
    const unsigned long other = qslAddSegment(model, Node(0, 10), Node(10, 20));
    EXPECT_EQ(Tangent(segment, other), 0u) << "two segments";
    EXPECT_EQ(Tangent(a, circle.handle), 0u) << "a node";
    EXPECT_EQ(Tangent(circle.handle, 0), 0u) << "one entity";
    const Circle second = MakeCircle(20, 20, 3);
    ASSERT_NE(Tangent(circle.handle, second.handle), 0u);
    // Swapping the arguments does not make a new pair: the tangency just created between these
    // circles counts as the same one.
    EXPECT_EQ(Tangent(second.handle, circle.handle), 0u) << "the same pair";
    EXPECT_EQ(qslGetLastError(model), QSL_DUPLICATE_DIMENSION);
}

// With both centres held and the partner fixed, the tangency resizes the circle.
TEST_F(TangentApiTest, AResizeGivesTheRadiusOfEachConfiguration) {
    // Expected radii follow from the centre distance d: outside d - r2 = 10 - 4 = 6, inside r2 - d
    // = 8 - 2 = 6, enveloping d + r2 = 2 + 3 = 5.
    const struct {
        const char* what;
        double d;
        double r1;
        double r2;
        double expected;
    } cases[] = {
        {"outside", 10, 3, 4, 6},
        {"inside", 2, 3, 8, 6},
        {"envelops", 2, 8, 3, 5},
    };
    for (const auto& c : cases) {
        // A new model for each row keeps fixed nodes and tangencies of the previous row out of
        // this one. Handles from the old model must not be used after this.
        qslDeleteModel(model);
        model = qslCreateModel();
        const Circle first = MakeCircle(0, 0, c.r1);
        const Circle second = MakeCircle(c.d, 0, c.r2);
        // The rim is left free on purpose. With its centre held and the partner fixed, the radius
        // is the one thing that can still change.
        Fix(first.centre);
        FixCircle(second);
        ASSERT_NE(Tangent(first.handle, second.handle), 0u) << c.what;
        ASSERT_TRUE(qslResolve(model)) << c.what << ": error " << qslGetLastError(model);
        EXPECT_NEAR(Radius(first), c.expected, GeoSnap()) << c.what;
        EXPECT_NEAR(Radius(second), c.r2, 1e-9) << c.what;
    }
}

// A circle through a fixed node turns about it, keeping its radius, until it touches the other.
TEST_F(TangentApiTest, ACircleThroughAFixedNodeTurnsToTouchItsPartner) {
    const Circle fixed = MakeCircle(0, 0, 2);
    FixCircle(fixed);
    // The radius is 2.5, so contact needs a centre distance of 4.5; it starts at about 6.95. The
    // held node is about 6.08 from the origin, so turning about it can bring the centre anywhere
    // from 3.58 to 8.58 away, and 4.5 is within reach without a resize.
    const Circle turning = PivotedCircle(6, 3.5, 6, 1);
    ASSERT_NE(Tangent(turning.handle, fixed.handle), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Radius(turning), 2.5, GeoSnap());
    EXPECT_NEAR(Distance(turning.centre, fixed.centre), 4.5, GeoSnap());
}

TEST_F(TangentApiTest, ARadiusThatWouldNotBePositiveIsRefused) {
    const Circle first = MakeCircle(0, 0, 3);
    const Circle second = MakeCircle(10, 0, 4);
    Fix(first.centre);
    FixCircle(second);
    ASSERT_NE(Tangent(first.handle, second.handle), 0u);
    // The fixed circle now covers the other's centre: touching from outside needs a radius
    // below zero.
    qslSetNodePosition(model, second.centre, 1, 0);
    qslSetNodePosition(model, second.rim, 5, 0);
    // A radius of 3 would already touch from inside, since 4 - 3 = 1 is the new centre distance.
    // The resolve still fails, because the tangency keeps the outside configuration it got when it
    // was created. The failed attempt must leave the first circle's radius as it was.
    EXPECT_FALSE(qslResolve(model));
    EXPECT_NEAR(Radius(first), 3, 1e-9);
}

TEST_F(TangentApiTest, ACircleTangentToTwoCirclesResolves) {
    const Circle left = MakeCircle(0, 0, 2);
    const Circle right = MakeCircle(12, 0, 3);
    // The fixed centres are 12 apart, so (r + 2) + (r + 3) must be at least 12 and r at least 3.5.
    // Starting from 2.5, the circle cannot satisfy both tangencies by moving alone.
    const Circle free = MakeCircle(6, 7, 2.5);
    FixCircle(left);
    FixCircle(right);
    ASSERT_NE(Tangent(free.handle, left.handle), 0u);
    ASSERT_NE(Tangent(free.handle, right.handle), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const double r = Radius(free);
    EXPECT_GT(r, GeoSnap());
    EXPECT_NEAR(Distance(free.centre, left.centre), r + 2, GeoSnap());
    EXPECT_NEAR(Distance(free.centre, right.centre), r + 3, GeoSnap());
}

// A circle through a fixed node grows or shrinks about it until it touches both fixed circles.
TEST_F(TangentApiTest, ACircleThroughAFixedNodeTangentToTwoCirclesResolves) {
    const Circle left = MakeCircle(0, 0, 2);
    const Circle right = MakeCircle(12, 0, 3);
    FixCircle(left);
    FixCircle(right);
    const Circle free = PivotedCircle(6, 7, 6, 4);
    ASSERT_NE(Tangent(free.handle, left.handle), 0u);
    ASSERT_NE(Tangent(free.handle, right.handle), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const double r = Radius(free);
    EXPECT_NEAR(Distance(free.centre, left.centre), r + 2, GeoSnap());
    EXPECT_NEAR(Distance(free.centre, right.centre), r + 3, GeoSnap());
    // The held node and two outside contacts leave one positive radius. The centre drops from (6,
    // 7) to about (5.50, 0.51), so the held node, at first below the centre, ends up above it.
    EXPECT_NEAR(r, 3.522, GeoSnap()) << "the circle near the gap, through the node";
}

// The same with a fixed circle and a fixed segment.
TEST_F(TangentApiTest, ACircleThroughAFixedNodeTangentToACircleAndASegmentResolves) {
    const Circle circle = PivotedCircle(7, 4, 7, 2);
    TouchFixedCircleAndFloor(circle);
    // Two circles through (7, 2) touch both partners from outside: one of radius 2.607 about
    // (4.46, 2.61) and one of radius about 11.68. The smaller one, closer to where the circle
    // started, is expected.
    EXPECT_NEAR(Radius(circle), 2.607, GeoSnap());
}

TEST_F(TangentApiTest, ACircleAndASegmentMakeACircleSegmentTangency) {
    const Circle circle = MakeCircle(0, 0, 2);
    const unsigned long segment = qslAddSegment(model, Node(-5, 4), Node(5, 4));
    // Both argument orders must give the same object, with the circle as its start. A caller can
    // then rely on which end is which, however the request was written.
    for (const auto& [first, second] :
         {std::pair{circle.handle, segment}, std::pair{segment, circle.handle}}) {
        const unsigned long handle = Tangent(first, second);
        ASSERT_NE(handle, 0u);
        auto* tangent =
            dynamic_cast<QslCSTangent*>(Inside().GetNamesManager()->GetObjectAddress(handle));
        ASSERT_NE(tangent, nullptr);
        EXPECT_EQ(tangent->GetStart(), Inside().GetNamesManager()->GetObjectAddress(circle.handle));
        EXPECT_EQ(tangent->GetType(), QSL_TANGENT);
        // The value is the circle's radius, 2, and not the distance of 4 between its centre and
        // the segment.
        EXPECT_NEAR(qslGetDimensionValue(model, handle), 2, 1e-9) << "the radius";
        EXPECT_TRUE(Inside().RemoveCondition(tangent)) << "a condition while apart";
        // Clears the pair so that the swapped request in the next round does not meet an existing
        // tangency between the same two entities.
        qslRemoveObject(model, handle);
    }
    // A segment that ends on the circle is never implemented through its end.
    const unsigned long touching = qslAddSegment(model, circle.rim, Node(2, 8));
    auto* tangent = dynamic_cast<QslCSTangent*>(
        Inside().GetNamesManager()->GetObjectAddress(Tangent(circle.handle, touching)));
    ASSERT_NE(tangent, nullptr);
    // The segment lies on x = 2 and starts at the rim node (2, 0), so it already touches the
    // circle at its own end. RemoveCondition answers false here, unlike for the separate segment
    // above.
    EXPECT_FALSE(Inside().RemoveCondition(tangent));
}

TEST_F(TangentApiTest, ACircleTangentToAFixedSegmentResolves) {
    const unsigned long segment = FixedSegment(-10, 5, 10, 5);
    // The line is 5 from the centre and the radius is 2. Nothing on the circle is fixed, so it may
    // move or grow, and the test asks only that distance and radius agree.
    const Circle circle = MakeCircle(1, 0, 2);
    ASSERT_NE(Tangent(circle.handle, segment), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(ToLine(circle.centre, -10, 5, 10, 5), Radius(circle), GeoSnap());
}

TEST_F(TangentApiTest, ACircleTangentToACircleAndASegmentResolves) {
    TouchFixedCircleAndFloor(MakeCircle(7, 4, 2));
}

TEST_F(TangentApiTest, ACircleTangentToTwoCrossingSegmentsResolves) {
    const unsigned long floor = FixedSegment(0, 0, 20, 0);
    const unsigned long wall = FixedSegment(0, 0, 0, 20);
    const Circle circle = MakeCircle(6, 4, 2);
    ASSERT_NE(Tangent(circle.handle, floor), 0u);
    ASSERT_NE(Tangent(circle.handle, wall), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const double r = Radius(circle);
    EXPECT_NEAR(ToLine(circle.centre, 0, 0, 20, 0), r, GeoSnap());
    EXPECT_NEAR(ToLine(circle.centre, 0, 0, 0, 20), r, GeoSnap());
    // ToLine has no sign, so a circle in any of the four corners would pass the two checks above.
    // The signs of the centre's coordinates are what rule out the other three.
    EXPECT_GT(At(circle.centre).x, 0) << "inside the corner it started in";
    EXPECT_GT(At(circle.centre).y, 0);
}

TEST_F(TangentApiTest, ACentreOnAFixedLineStaysOnIt) {
    const unsigned long axis = FixedSegment(-20, 3, 20, 3);
    const unsigned long wall = FixedSegment(10, -20, 10, 20);
    const Circle circle = MakeCircle(2, 3, 2);
    ASSERT_NE(qslAddConstraint(model, circle.centre, axis, 0, QSL_COINCIDENT, 0), 0u);
    // The centre starts 8 from the wall with a radius of 2. Sliding along y = 3 and growing would
    // both give contact; leaving the line would not be accepted.
    ASSERT_NE(Tangent(circle.handle, wall), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(At(circle.centre).y, 3, GeoSnap());
    EXPECT_NEAR(ToLine(circle.centre, 10, -20, 10, 20), Radius(circle), GeoSnap());
}

TEST_F(TangentApiTest, WithBoundedSupportACircleBeyondTheSegmentTouchesItsNearerEnd) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    Fix(a);
    Fix(b);
    const unsigned long segment = qslAddSegment(model, a, b);
    const Circle circle = MakeCircle(16, 3, 2);
    Fix(circle.rim);
    ASSERT_NE(Tangent(circle.handle, segment), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const Point centre = At(circle.centre);
    // ToLine would measure to the unbounded line y = 0, which the circle could touch where there
    // is no segment. The distance to b tests contact with the end itself.
    EXPECT_NEAR(Distance(circle.centre, b), Radius(circle), GeoSnap())
        << "touches at the segment's end (" << centre.x << ", " << centre.y << ")";
}

TEST_F(TangentApiTest, ACircleWithAFixedCentreTakesItsDistanceToTheLineAsRadius) {
    const unsigned long floor = FixedSegment(-20, 0, 20, 0);
    const Circle circle = MakeCircle(7, 4, 2);
    Fix(circle.centre);
    ASSERT_NE(Tangent(circle.handle, floor), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    // With the centre held at (7, 4) the radius has to grow from 2 to the height above the floor,
    // 4.
    EXPECT_NEAR(Radius(circle), 4, GeoSnap());
    EXPECT_NEAR(At(circle.centre).x, 7, 1e-9);
}

// The third tangency on a circle rebuilds it against all three partners at once.
TEST_F(TangentApiTest, ACircleTangentToThreePartnersResolves) {
    const struct {
        const char* what;
        bool secondIsCircle;
    } cases[] = {{"a line, a wall and a circle", false}, {"two circles and a line", true}};
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const unsigned long floor = FixedSegment(-20, 0, 20, 0);
        const Circle b = MakeCircle(0, 6, 3);
        FixCircle(b);
        // In the second row the circle starts at (6, -3), below the floor, while both fixed
        // circles stay above y = 3. A circle touching the floor from below could never reach them,
        // so a solution has to bring it across.
        const Circle circle = MakeCircle(c.secondIsCircle ? 6 : 8, c.secondIsCircle ? -3 : 3,
                                         c.secondIsCircle ? 1 : 2);
        unsigned long second = 0;
        Circle d{};
        // The rows differ in order as well as in kind: the floor completes the set in one and
        // circle b in the other, so the rebuild is triggered once by a segment and once by a
        // circle.
        if (c.secondIsCircle) {
            d = MakeCircle(12, 5, 2);
            FixCircle(d);
            second = d.handle;
            ASSERT_NE(Tangent(circle.handle, b.handle), 0u) << c.what;
            ASSERT_NE(Tangent(circle.handle, second), 0u) << c.what;
            ASSERT_NE(Tangent(circle.handle, floor), 0u) << c.what;
        } else {
            second = FixedSegment(12, -20, 12, 20);
            ASSERT_NE(Tangent(circle.handle, floor), 0u) << c.what;
            ASSERT_NE(Tangent(circle.handle, second), 0u) << c.what;
            ASSERT_NE(Tangent(circle.handle, b.handle), 0u) << c.what;
        }
        ASSERT_TRUE(qslResolve(model)) << c.what << ": error " << qslGetLastError(model);
        const double r = Radius(circle);
        EXPECT_GT(r, GeoSnap()) << c.what;
        EXPECT_NEAR(ToLine(circle.centre, -20, 0, 20, 0), r, GeoSnap()) << c.what;
        const double toB = Distance(circle.centre, b.centre);
        // Contact from outside gives a centre distance of r + 3, contact from inside gives |r -
        // 3|. Either one is accepted.
        EXPECT_TRUE(std::fabs(toB - r - 3) < GeoSnap() ||
                    std::fabs(toB - std::fabs(r - 3)) < GeoSnap())
            << c.what << ": " << toB << " from B with radius " << r;
        if (c.secondIsCircle) {
            const double toD = Distance(circle.centre, d.centre);
            EXPECT_TRUE(std::fabs(toD - r - 2) < GeoSnap() ||
                        std::fabs(toD - std::fabs(r - 2)) < GeoSnap())
                << c.what << ": " << toD << " from D with radius " << r;
        } else {
            EXPECT_NEAR(ToLine(circle.centre, 12, -20, 12, 20), r, GeoSnap()) << c.what;
        }
    }
}

// The second tangency rebuilds the segment's line along a common tangent of both circles: an
// outer one when both centres lie on the same side of the segment, an inner one otherwise.
TEST_F(TangentApiTest, ASegmentTangentToTwoCirclesKeepsTheirSides) {
    const struct {
        const char* what;
        double by;
        double qy;
    } cases[] = {{"both below: outer tangent", 2, 6}, {"one on each side: inner tangent", 10, 5}};
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const Circle a = MakeCircle(0, 0, 3);
        const Circle b = MakeCircle(20, c.by, 2);
        FixCircle(a);
        FixCircle(b);
        const unsigned long p = Node(1, 5);
        const unsigned long q = Node(19, c.qy);
        const unsigned long segment = qslAddSegment(model, p, q);
        // True when the circle's centre lies to the left of the direction from p to q. In the
        // first row a gives 18 * (-5) - 1 * (-1) = -89, hence false. The nodes are read on each
        // call, so calls before and after the resolve can be compared.
        auto side = [&](const Circle& k) {
            const Point from = At(p);
            const Point to = At(q);
            const Point o = At(k.centre);
            return (to.x - from.x) * (o.y - from.y) - (to.y - from.y) * (o.x - from.x) > 0;
        };
        const bool sideA = side(a);
        const bool sideB = side(b);
        ASSERT_NE(Tangent(a.handle, segment), 0u) << c.what;
        ASSERT_NE(Tangent(b.handle, segment), 0u) << c.what;
        ASSERT_TRUE(qslResolve(model)) << c.what << ": error " << qslGetLastError(model);
        // The ends are read again because the circles are fixed and the segment is what moved.
        // ToLine extends it without limit, so the point of contact may lie beyond p or q.
        const Point from = At(p);
        const Point to = At(q);
        EXPECT_NEAR(ToLine(a.centre, from.x, from.y, to.x, to.y), 3, GeoSnap()) << c.what;
        EXPECT_NEAR(ToLine(b.centre, from.x, from.y, to.x, to.y), 2, GeoSnap()) << c.what;
        EXPECT_EQ(side(a), sideA) << c.what;
        EXPECT_EQ(side(b), sideB) << c.what;
    }
}

// A move of a centre by the distance holds that circle at its radius until the tangency gives the
// saved status back; a circle held at its radius already is left as it is.
TEST_F(TangentApiTest, VirtualSizingHoldsTheRadiusUntilTheStatusIsRestored) {
    const Circle first = MakeCircle(0, 0, 3);
    const Circle second = MakeCircle(10, 0, 4);
    auto* tangent = Object<QslCCTangent>(Tangent(first.handle, second.handle));
    ASSERT_NE(tangent, nullptr);
    auto* circle = dynamic_cast<QslCirTracker*>(Object<QslPrimitive>(first.handle)->GetTracker());
    QslNode* centre = circle->GetCenter();
    // The node being moved is the first circle's centre, and the tracker comes from the tangency
    // and not from the circle. That is what makes this a move by the distance and not a resize.
    QslDF move(centre, tangent->GetTracker(nullptr), nullptr);
    const struct {
        QSLStatusType before;
        QSLStatusType held;
    } cases[] = {
        {QSL_FREE, QSL_RADIUS_FIXED},
        {QSL_PIVOTED, QSL_RADIUS_AND_NODE_FIXED},
        {QSL_RADIUS_FIXED, QSL_RADIUS_FIXED},
    };
    for (const auto& c : cases) {
        circle->SetStatus(c.before);
        QslDimSolution solution(&move, nullptr, QSL_OP_SHIFT_GROUP);
        tangent->SetVirtualSized(&solution);
        EXPECT_EQ(circle->GetStatus(), c.held) << c.before;
        // The rows share one tangency, so each restore also has to leave it ready to save the next
        // status. It is given the same node that the solution moved.
        tangent->RestoreStatus(centre);
        EXPECT_EQ(circle->GetStatus(), c.before) << c.before << ": restored";
    }
    // A solution that moves a circle's own tracker holds nothing.
    circle->SetStatus(QSL_FREE);
    // Here the degree of freedom names the circle's own tracker. Holding the radius would block
    // the very resize being asked for, so the status has to stay free.
    QslDF own(centre, circle, nullptr);
    QslDimSolution resize(&own, nullptr, QSL_OP_RADIAL);
    tangent->SetVirtualSized(&resize);
    EXPECT_EQ(circle->GetStatus(), QSL_FREE);
}

// A resize keeps what the circle's status holds (its held nodes, its radius) and touches the
// partner on the side the configuration gives: from outside, from inside, or around it.
TEST_F(TangentApiTest, AResizeKeepsWhatTheStatusHolds) {
    enum Hold { kPivot, kTwoNodes, kRadius, kRadiusAndNode };
    const struct {
        const char* what;
        double x1, r1, x2, r2; // centres on y = 0; a negative radius puts the rim on the left
        bool second;           // the second circle is the one resized
        Hold hold;
        QSLStatusType status;
    } cases[] = {
        {"pivoted, apart", 0, 3, 10, 4, false, kPivot, QSL_PIVOTED},
        {"two nodes held, apart", 0, 3, 10, 4, false, kTwoNodes, QSL_TWO_NODES_FIXED},
        {"radius held, apart", 0, 3, 10, 4, false, kRadius, QSL_RADIUS_FIXED},
        {"radius and node held, apart", 0, 3, 10, 4, false, kRadiusAndNode,
         QSL_RADIUS_AND_NODE_FIXED},
        {"radius held, first inside", 1, -2, 4, 8, false, kRadius, QSL_RADIUS_FIXED},
        {"two nodes held, first inside", 1, -2, 4, 8, false, kTwoNodes, QSL_TWO_NODES_FIXED},
        {"radius and node held, second around", 1, -2, 4, 8, true, kRadiusAndNode,
         QSL_RADIUS_AND_NODE_FIXED},
    };
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const Circle first = MakeCircle(c.x1, 0, c.r1);
        const Circle second = MakeCircle(c.x2, 0, c.r2);
        const Circle& own = c.second ? second : first;
        const Circle& partner = c.second ? first : second;
        const double ownRadius = Radius(own);
        // Every centre is on y = 0, so this node is the topmost point of the circle to be resized.
        // It lies on the circle from the start and can serve as the second held node without
        // changing the shape.
        const unsigned long top = Node(At(own.centre).x, ownRadius);
        auto* tangent = Object<QslCCTangent>(Tangent(first.handle, second.handle));
        ASSERT_NE(tangent, nullptr) << c.what;
        // The radial degree of freedom of the first circle, then of the second.
        QslDimSolution* radial = tangent->Solve(tangent->GetStopDF());
        ASSERT_NE(radial, nullptr) << c.what;
        if (c.second) {
            QslDimSolution* next = tangent->Solve(radial->GetDF());
            delete radial;
            radial = next;
            ASSERT_NE(radial, nullptr) << c.what;
        }
        QslDF* df = radial->GetDF();
        delete radial;
        // The proposals hold trackers in the solver's shared sets, which outlive this model.
        Inside().ClearFixed();
        auto* tracker =
            dynamic_cast<QslCirTracker*>(Object<QslPrimitive>(own.handle)->GetTracker());
        // Guards the choice made above: the proposal must belong to the circle whose status is
        // about to be set.
        ASSERT_EQ(df->mpTracker, tracker) << c.what;
        QslNode* rim = Object<QslNode>(own.rim);
        // The order builds up the status. Holding one node turns free into pivoted and a fixed
        // radius into radius and node; a second node turns pivoted into two nodes. Setting the
        // radius status last would overwrite what the node had added.
        if (c.hold == kRadius || c.hold == kRadiusAndNode)
            tracker->SetStatus(QSL_RADIUS_FIXED);
        if (c.hold != kRadius)
            tracker->UpdateStatus(QSL_FIXED, rim, false);
        if (c.hold == kTwoNodes)
            tracker->UpdateStatus(QSL_FIXED, Object<QslNode>(top), false);
        ASSERT_EQ(tracker->GetStatus(), c.status) << c.what;

        QslDimSolution resize(df, nullptr, QSL_OP_RADIAL);
        // Adjust is called directly, with no resolve around it, so the geometry read below is the
        // result of this single step.
        ASSERT_TRUE(tangent->Adjust(&resize)) << c.what;
        auto& built = static_cast<circle&>(tracker->GetGeometry());
        g_point centre = built.center();
        g_point through = rim->GetPoint();
        const double r = built.rad();
        EXPECT_NEAR(GeoDistance(centre, through), r, GeoSnap()) << c.what << ": through its node";
        // Two held nodes leave the centre just their bisector to move on, so the radius has to
        // give: in the row that starts apart, nodes (3, 0) and (0, 3) lead to a radius of about
        // 3.42. In the other rows, the pivoted one included, the radius must survive.
        if (c.hold == kTwoNodes) {
            g_point held = Object<QslNode>(top)->GetPoint();
            EXPECT_NEAR(GeoDistance(centre, held), r, GeoSnap()) << c.what;
        } else {
            EXPECT_NEAR(r, ownRadius, GeoSnap()) << c.what << ": keeps its radius";
        }
        g_point other = Object<QslNode>(partner.centre)->GetPoint();
        const double d = GeoDistance(centre, other);
        const double R = Radius(partner);
        if (tangent->GetConfiguration() == TangentOutside) {
            EXPECT_NEAR(d, r + R, GeoSnap()) << c.what;
        } else {
            EXPECT_NEAR(d, std::fabs(r - R), GeoSnap()) << c.what;
            // The difference of radii is the same whichever circle is larger, so the distance
            // check cannot tell inside from around. This one can: the resized circle is the larger
            // exactly when it is the second.
            EXPECT_EQ(r > R, c.second) << c.what << ": the second circle stays around the first";
        }
    }
}

// A circle resized against a fixed wall x = 5 keeps what its status holds; a centre held on a
// fixed line y = 3 stays on it.
TEST_F(TangentApiTest, AResizeAgainstASegmentKeepsWhatTheStatusHolds) {
    enum Hold { kNothing, kPivot, kTwoNodes, kRadiusAndNode };
    const struct {
        const char* what;
        Hold hold;
        bool axis;
        QSLStatusType status;
    } cases[] = {
        {"free, centre on a fixed line", kNothing, true, QSL_FREE},
        {"pivoted, centre on a fixed line", kPivot, true, QSL_PIVOTED},
        {"two nodes held", kTwoNodes, false, QSL_TWO_NODES_FIXED},
        {"radius and node held", kRadiusAndNode, false, QSL_RADIUS_AND_NODE_FIXED},
    };
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const unsigned long wall = FixedSegment(5, -20, 5, 20);
        const unsigned long centre = Node(2, 3);
        const unsigned long rim = Node(2, 5);
        // The circle about (2, 3) has radius 2, so (0, 3) is on it as well as the rim (2, 5). Its
        // centre is 3 from the wall, so each row starts out of contact.
        const unsigned long left = Node(0, 3);
        const unsigned long ring = qslAddCircle(model, centre, rim);
        if (c.axis) {
            const unsigned long axis = FixedSegment(-20, 3, 20, 3);
            ASSERT_NE(qslAddConstraint(model, centre, axis, 0, QSL_COINCIDENT, 0), 0u) << c.what;
            // No resolve runs in this test, so the status of the axis line is set by hand, as the
            // circle's is below.
            Object<QslPrimitive>(axis)->GetTracker()->SetStatus(QSL_FIXED);
        }
        auto* tangent = Object<QslCSTangent>(Tangent(ring, wall));
        ASSERT_NE(tangent, nullptr) << c.what;
        auto* tracker = dynamic_cast<QslCirTracker*>(Object<QslPrimitive>(ring)->GetTracker());
        if (c.hold == kRadiusAndNode)
            tracker->SetStatus(QSL_RADIUS_FIXED);
        if (c.hold != kNothing)
            tracker->UpdateStatus(QSL_FIXED, Object<QslNode>(rim), false);
        if (c.hold == kTwoNodes)
            tracker->UpdateStatus(QSL_FIXED, Object<QslNode>(left), false);
        ASSERT_EQ(tracker->GetStatus(), c.status) << c.what;

        QslDF df(nullptr, tracker, nullptr);
        QslDimSolution resize(&df, nullptr, QSL_OP_TANGENT);
        ASSERT_TRUE(tangent->Adjust(&resize)) << c.what;
        auto& built = static_cast<circle&>(tracker->GetGeometry());
        g_point middle = built.center();
        const double r = built.rad();
        // The wall is the line x = 5, so the distance to it is the difference in x.
        EXPECT_NEAR(std::fabs(middle.x() - 5), r, GeoSnap()) << c.what << ": touches the wall";
        if (c.axis) {
            EXPECT_NEAR(middle.y(), 3, GeoSnap()) << c.what << ": the centre stays on its line";
        }
        // The pivoted row is left out because its radius cannot stay at 2: a centre on y = 3 that
        // is equally far from (2, 5) and the wall lies at x = 17/6, giving a radius of about 2.17.
        // Two held nodes also force a change, to about 2.52.
        if (c.hold == kNothing || c.hold == kRadiusAndNode) {
            EXPECT_NEAR(r, 2, GeoSnap()) << c.what << ": keeps its radius";
        }
        for (unsigned long held : {rim, left}) {
            // The rim is held in each row but the free one, while the left node is held just in
            // the row with two nodes.
            if (held == rim ? c.hold != kNothing : c.hold == kTwoNodes) {
                g_point p = Object<QslNode>(held)->GetPoint();
                EXPECT_NEAR(GeoDistance(middle, p), r, GeoSnap()) << c.what << ": through " << held;
            }
        }
    }
}

// A circle through a fixed node cannot keep its radius between two fixed lines: the second
// tangency rebuilds it touching both, about the bisector its centre lies nearer to.
TEST_F(TangentApiTest, ACircleThroughAFixedNodeTouchesTwoCrossingSegments) {
    const unsigned long floor = FixedSegment(0, 0, 20, 0);
    const unsigned long wall = FixedSegment(0, 0, 0, 20);
    const unsigned long centre = Node(4, 4);
    // The radius starts at about 1.41. Touching both lines at that size would put the centre near
    // (1.41, 1.41), almost 3.9 from the held node, so the circle has to grow. On the bisector the
    // radius equals t for a centre (t, t), which gives t = 8 - sqrt(30), about 2.52, or t = 8 +
    // sqrt(30), about 13.48; the checks accept either.
    const unsigned long rim = Node(3, 5);
    const Circle circle{qslAddCircle(model, centre, rim), centre, rim};
    Fix(rim);
    ASSERT_NE(Tangent(circle.handle, floor), 0u);
    ASSERT_NE(Tangent(circle.handle, wall), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    const double r = Radius(circle);
    EXPECT_NEAR(ToLine(centre, 0, 0, 20, 0), r, GeoSnap());
    EXPECT_NEAR(ToLine(centre, 0, 0, 0, 20), r, GeoSnap());
    EXPECT_GT(At(centre).x, 0) << "inside the corner it started in";
    EXPECT_GT(At(centre).y, 0);
}

} // namespace

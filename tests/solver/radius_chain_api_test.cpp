/*
 * Exercises radial and length dimensions through the C API: a test draws nodes and primitives in
 * the fixture's model, gives dimensions a value or ties one to another, resolves, and compares
 * what the model then measures with the expected numbers. The value setter is overloaded, so the
 * type of its argument decides whether a dimension gets a number, a text or the handle of another
 * dimension to equal. Dimensions tied this way form a chain that is met or unmet as a whole.
 * Outcomes are compared within GeoSnap(), while nodes that were fixed must stay put to 1e-9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "api_fixture.h"
#include "geo/tolerance.h"
#include "qsl/qsl.h"

namespace {

// Circles, radii and equal dimensions built and resolved through the C API alone.
using RadiusChainApiTest = QslApiTest;

// Both arcs are drawn with radius 5 about the same centre, so the colinear constraint between them
// already holds. Once they share a locus, a radius on either arc is the radius of both, and the
// second request counts as a duplicate.
TEST_F(RadiusChainApiTest, OneRadiusPerCircleWhicheverPrimitiveCarriesIt) {
    const unsigned long centre = Node(0, 0);
    const unsigned long first = qslAddArc(model, centre, Node(5, 0), Node(0, 5));
    const unsigned long arc = qslAddArc(model, centre, Node(-5, 0), Node(0, -5));
    ASSERT_NE(qslAddConstraint(model, first, arc, 0, QSL_COLINEAR, 0), 0u) << "one locus";
    const unsigned long radius = qslAddRadial(model, first, 0);
    EXPECT_NE(radius, 0u);
    EXPECT_DOUBLE_EQ(qslGetDimensionValue(model, radius), 5) << "a reference measures";
    EXPECT_EQ(qslAddRadial(model, arc, 0), 0u);
    EXPECT_EQ(qslGetLastError(model), QSL_DUPLICATE_DIMENSION);

    // The outcome of this resolve is not checked. The segment that follows has no radius to
    // measure, and its refusal must carry a different error from the duplicate above.
    qslResolve(model);
    const unsigned long segment = qslAddSegment(model, Node(10, 10), Node(20, 10));
    EXPECT_EQ(qslAddRadial(model, segment, 0), 0u);
    EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED);
}

// The same demand is met from opposite ends. With the centre fixed the rim has to give way, from
// the drawn 3-4-5 distance of 5 out to 8; with the rim node fixed it is the hub that has to move,
// from 5 to 6.5 away.
TEST_F(RadiusChainApiTest, ARadiusHoldsWithAFixedOrAFreeCentre) {
    const unsigned long centre = Node(0, 0);
    const unsigned long rim = Node(3, 4);
    const unsigned long radius = qslAddRadial(model, qslAddCircle(model, centre, rim), 0);
    Fix(centre);
    qslSetDimensionValue(model, radius, 8.0, QSL_EQUAL);
    ASSERT_TRUE(qslResolve(model));
    EXPECT_NEAR(Distance(centre, rim), 8, GeoSnap());
    EXPECT_NEAR(At(centre).x, 0, 1e-9);
    EXPECT_TRUE(qslIsResolved(model));

    const unsigned long hub = Node(30, 0);
    const unsigned long held = Node(35, 0);
    const unsigned long second = qslAddRadial(model, qslAddCircle(model, hub, held), 0);
    Fix(held);
    std::string value = "6.5";
    // The value goes in as text here, where the first circle took a double together with
    // QSL_EQUAL.
    qslSetDimensionValue(model, second, value);
    ASSERT_TRUE(qslResolve(model));
    EXPECT_NEAR(Distance(hub, held), 6.5, GeoSnap());
    EXPECT_NEAR(At(held).x, 35, 1e-9) << "the circle is re-placed through its fixed node";
    EXPECT_TRUE(qslIsResolved(model));
}

// The segments are drawn 10 and 6 long. Only the driver is given a number, 12, so the follower can
// reach 12 only through its tie to the driver.
TEST_F(RadiusChainApiTest, EqualSegmentsMeasureTheSame) {
    const unsigned long first = qslAddSegment(model, Node(0, 0), Node(10, 0));
    const unsigned long second = qslAddSegment(model, Node(0, 5), Node(6, 5));
    const unsigned long driver = Length(first);
    const unsigned long follower = Length(second);
    qslSetDimensionValue(model, driver, 12.0, QSL_EQUAL);
    // An unsigned long argument is taken as the handle of a dimension, not as a length. That is
    // why the segment's handle passed further down is refused as an unknown object.
    ASSERT_TRUE(qslSetDimensionValue(model, follower, driver));
    EXPECT_EQ(qslGetDimensionValueString(model, follower).front(), 'D') << "the driver's name";
    ASSERT_TRUE(qslResolve(model));
    EXPECT_NEAR(qslGetDimensionValue(model, follower), 12, GeoSnap());
    EXPECT_TRUE(qslIsResolved(model));

    EXPECT_FALSE(qslSetDimensionValue(model, follower, first)) << "a segment is no dimension";
    EXPECT_EQ(qslGetLastError(model), QSL_UNKNOWN_OBJECT);
}

// With all four ends fixed the lengths stay 10 and 6, so no resolve can make them equal. The chain
// is checked before the resolve, after it, and once more when one of its members is gone.
TEST_F(RadiusChainApiTest, AnUnmetChainIsUnresolved) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    const unsigned long c = Node(0, 5);
    const unsigned long d = Node(6, 5);
    for (unsigned long node : {a, b, c, d})
        Fix(node);
    const unsigned long first = Length(qslAddSegment(model, a, b));
    const unsigned long second = Length(qslAddSegment(model, c, d));
    qslSetDimensionValue(model, second, first);
    EXPECT_FALSE(qslIsResolved(model)) << "the disabled members' chain is not met";
    EXPECT_EQ(qslGetFirstNotImplemented(model), first) << "reported as its first member";
    qslResolve(model);
    EXPECT_FALSE(qslIsResolved(model));
    // After the failed resolve the test asks only that some object is reported, not which one.
    EXPECT_NE(qslGetFirstNotImplemented(model), 0u);
    qslRemoveObject(model, first);
    EXPECT_TRUE(qslIsResolved(model)) << "the chain went with its member";
}

TEST_F(RadiusChainApiTest, AFreeCircleFollowsItsMovedNodes) {
    const unsigned long fixedEnd = Node(0, 0);
    const unsigned long lineEnd = Node(20, 0);
    Fix(fixedEnd);
    Fix(lineEnd);
    const unsigned long track = qslAddSegment(model, fixedEnd, lineEnd);
    const unsigned long centre = Node(5, 5);
    const unsigned long through = Node(0, 10);
    const unsigned long onTrack = Node(10, 0);
    Fix(through);
    // As drawn, both arc ends lie sqrt(50) from the centre (5, 5), so the first resolve starts
    // from a consistent arc.
    qslAddArc(model, centre, through, onTrack);
    qslAddConstraint(model, onTrack, track, 0, QSL_COINCIDENT, 0);
    ASSERT_TRUE(qslResolve(model));
    // At (14, 0) the node is sqrt(106), about 10.3, from the drawn centre, while the fixed node is
    // still about 7.07 away. The resolve has to bring the two distances together again and keep
    // the node on the track.
    qslSetNodePosition(model, onTrack, 14, 0);
    ASSERT_TRUE(qslResolve(model));
    EXPECT_TRUE(qslIsResolved(model));
    EXPECT_NEAR(At(onTrack).y, 0, GeoSnap());
    EXPECT_NEAR(Distance(centre, through), Distance(centre, onTrack), GeoSnap());

    const unsigned long hub = Node(50, 0);
    const unsigned long start = Node(55, 0);
    const unsigned long end = Node(50, 5);
    qslAddArc(model, hub, start, end);
    // Nothing about this arc is fixed. Its ends are pulled to sqrt(65) and sqrt(50) from the hub,
    // and only the equality of the two distances is required, not where the nodes end up.
    qslSetNodePosition(model, start, 58, 1);
    qslSetNodePosition(model, end, 49, 7);
    ASSERT_TRUE(qslResolve(model));
    EXPECT_TRUE(qslIsResolved(model));
    EXPECT_NEAR(Distance(hub, start), Distance(hub, end), GeoSnap());
}

// Two chains of equal radii, each with a weighted member: each chain holds on its own, so
// neither weight needs to be switched off.
TEST_F(RadiusChainApiTest, TwoChainsWithWeightedMembersHoldTogether) {
    const unsigned long hubs[] = {Node(90, 30), Node(100, 30)};
    Fix(hubs[0]);
    Fix(hubs[1]);
    // The first pair is drawn with radii 4 and 3 and must end at 4; the second pair, also drawn 4
    // and 3, must end at 5. Each follower therefore has to change to satisfy its chain.
    const unsigned long first = qslAddRadial(model, qslAddCircle(model, hubs[0], Node(94, 30)), 0);
    const unsigned long second =
        qslAddRadial(model, qslAddCircle(model, hubs[1], Node(103, 30)), 2);
    qslSetDimensionValue(model, first, 4.0, QSL_EQUAL);
    ASSERT_TRUE(qslSetDimensionValue(model, second, first));
    const unsigned long third =
        qslAddRadial(model, qslAddCircle(model, Node(0, 40), Node(4, 40)), 0);
    const unsigned long fourth =
        qslAddRadial(model, qslAddCircle(model, Node(20, 40), Node(23, 40)), 0);
    std::string five = "5";
    qslSetDimensionValue(model, third, five);
    ASSERT_TRUE(qslSetDimensionValue(model, fourth, third));
    // This weight is set on an existing dimension, after it was tied, whereas the second radius
    // got its weight when it was created.
    qslSetWeight(model, fourth, 4);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    const std::map<unsigned long, double> expected = {
        {first, 4}, {second, 4}, {third, 5}, {fourth, 5}};
    for (const auto& [radius, value] : expected)
        EXPECT_NEAR(qslGetDimensionValue(model, radius), value, GeoSnap()) << radius;
}

} // namespace

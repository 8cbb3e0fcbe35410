/*
 * Checks how a circle tracker finds a new centre and radius when a node moves, when the circle
 * must touch lines or other circles, and which other trackers it names for a solve. The fixture
 * builds a circle of radius 5 with three nodes on it and one off it. A test first sets the
 * tracker's status, through fixed nodes, a fixed radius or a held centre, then calls Adjust or
 * Solve and compares the outcome with hand-worked geometry. Steps within a test build on each
 * other, since the circle's shape and status carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geo/distance.h"
#include "model_doubles.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// A circle about (0, 0) through a (5, 0), b (0, 5) and d (-5, 0), with a node x off it.
class CirSolvingTest : public testing::Test {
protected:
    void SetUp() override {
        centre = Node(0, 0);
        a = Node(5, 0);
        b = Node(0, 5);
        d = Node(-5, 0);
        x = Node(20, 20);
        auto* primitive = new QslCircle;
        ASSERT_NE(primitive->Create(&model, centre, a), 0u);
        // Creating the circle also makes its tracker. Only the centre and a are passed to it, so b
        // and d have to be joined by hand, and x stays off the circle.
        ring = static_cast<QslCirTracker*>(primitive->GetTracker());
        Join(b, ring);
        Join(d, ring);
    }
    // The step's fixed sets must not outlive the trackers they name.
    void TearDown() override { model.ClearFixed(); }
    QslNode* Node(double px, double py) { return NewNode(model, px, py); }
    // Refers to the tracker's own geometry, so assigning through it, as in setting the radius,
    // changes the circle under test.
    circle& Shape() { return static_cast<circle&>(ring->GetGeometry()); }
    // Lets a test pass a temporary. Inside, the named parameter is an lvalue, so the call goes to
    // the overload below and does not recurse.
    double FromCentre(geobject&& shape) { return FromCentre(shape); }
    double FromCentre(geobject& shape) {
        g_point middle = Shape().center();
        return GeoDistance(middle, shape);
    }
    void ExpectCircle(double cx, double cy, double r) {
        EXPECT_NEAR(Shape().center().x(), cx, 1e-6);
        EXPECT_NEAR(Shape().center().y(), cy, 1e-6);
        EXPECT_NEAR(Shape().rad(), r, 1e-6);
    }
    // Holds the centre on a fixed horizontal line through it.
    void HoldCentre() {
        holder = std::make_unique<FakeLinTracker>(model, g_point(-1, 0), g_point(1, 0));
        Join(centre, holder.get());
        // The line itself may not move, which leaves the centre free to slide along the x axis and
        // nowhere else.
        holder->SetStatus(QSL_FIXED);
    }

    // Being the first member, the model is destroyed last, after the holder and the radius
    // dimension that were constructed with it.
    QslModel model;
    QslNode* centre = nullptr;
    QslNode* a = nullptr;
    QslNode* b = nullptr;
    QslNode* d = nullptr;
    QslNode* x = nullptr;
    QslCirTracker* ring = nullptr;
    std::unique_ptr<FakeLinTracker> holder;
    // Has no nodes; it is used as the cause handed to UpdateStatus when a test fixes the radius.
    FakeDimension radius{model, QSL_RADIUS, nullptr, nullptr};
};

// Adjust takes the target, the node being moved, and another node the circle must respect. Passing
// x, which is not on the circle, leaves that last demand out. For the first target, (6, 8) is 10
// from the centre, so the radius becomes 10.
TEST_F(CirSolvingTest, AFreeCircleFollowsTheMovedNode) {
    g_point p(6, 8);
    EXPECT_TRUE(ring->Adjust(p, a, centre));
    ExpectCircle(0, 0, 10);
    g_point shifted(1, 1);
    EXPECT_TRUE(ring->Adjust(shifted, centre, x));
    ExpectCircle(1, 1, 10);
    g_point moved(1, 0);
    EXPECT_TRUE(ring->Adjust(moved, centre, b));
    // The centre goes to (1, 0) while the circle must still pass through b at (0, 5), so the
    // radius is the root of 1 + 25.
    ExpectCircle(1, 0, std::sqrt(26.0));
    g_point across(6, 0);
    EXPECT_TRUE(ring->Adjust(across, a, b));
    // The target (6, 0) and b (0, 5) become the ends of a diameter: the centre is their midpoint
    // (3, 2.5) and the radius squared is 9 + 6.25.
    ExpectCircle(3, 2.5, std::sqrt(15.25));
    g_point far(0, 7);
    EXPECT_TRUE(ring->Adjust(far, a, x));
    // 7 is the target's distance from (0, 0), where the centre node was created. From the last
    // circle centre (3, 2.5) it would be about 5.41.
    EXPECT_NEAR(Shape().rad(), 7, 1e-6);
}

// With the centre held, the centre slides along its holder to where the line through the target
// and the other node meets it.
TEST_F(CirSolvingTest, AHeldCentreMovesAlongItsHolder) {
    HoldCentre();
    g_point p(6, -5);
    EXPECT_TRUE(ring->Adjust(p, a, b));
    EXPECT_NEAR(centre->x(), 3, 1e-6);
    EXPECT_NEAR(centre->y(), 0, 1e-6);
    // The line from (6, -5) to b (0, 5) crosses the x axis at x = 3, and the radius squared from
    // there is 9 + 25.
    ExpectCircle(3, 0, std::sqrt(34.0));
    // Moves the holder to y = 10. The next target and b both lie on y = 5, which is parallel to
    // it, so there is no crossing and the call must fail.
    static_cast<line&>(holder->GetGeometry()) = line(g_point(0, 10), g_point(1, 10));
    g_point onLine(3, 5);
    EXPECT_FALSE(ring->Adjust(onLine, a, b));
}

TEST_F(CirSolvingTest, AFixedNodeKeepsTheCircleThroughIt) {
    ring->UpdateStatus(QSL_FIXED, b, false);
    ASSERT_EQ(ring->GetStatus(), QSL_PIVOTED);
    g_point p(0, -20);
    EXPECT_TRUE(ring->Adjust(p, a, x));
    // With b fixed at (0, 5), the target (0, -20) is 25 away and forms a diameter with it, giving
    // a radius of 12.5.
    ExpectCircle(0, -7.5, 12.5);
    g_point p2(5, 0);
    EXPECT_TRUE(ring->Adjust(p2, a, d));
    // The target (5, 0), the other node d (-5, 0) and the pivot b (0, 5) are three points, which
    // leave one possible circle.
    ExpectCircle(0, 0, 5);
    g_point c(0, 1);
    EXPECT_TRUE(ring->Adjust(c, centre, x));
    // Moving the centre keeps the circle on the pivot, so the radius is the distance from (0, 1)
    // to (0, 5).
    ExpectCircle(0, 1, 4);
    ring->UpdateStatus(QSL_FIXED, d, false);
    ASSERT_EQ(ring->GetStatus(), QSL_TWO_NODES_FIXED);
    g_point p3(0, -5);
    EXPECT_TRUE(ring->Adjust(p3, a, x));
    // Now b and d are both fixed, and the target (0, -5) is the third point that settles the
    // circle.
    ExpectCircle(0, 0, 5);
    ring->SetStatus(QSL_FIXED);
    EXPECT_FALSE(ring->Adjust(p3, a, x));
    ring->SetStatus(QSL_DIRECTION_FIXED);
    EXPECT_FALSE(ring->Adjust(p3, a, x));
    ring->SetStatus(QSL_CENTER_FIXED);
    // The centre stays put here, so the radius alone adapts; (3, 4) is 5 from the origin.
    g_point p4(3, 4);
    EXPECT_TRUE(ring->Adjust(p4, a, x));
    ExpectCircle(0, 0, 5);
}

// A fixed radius: the target must be within reach of the other node or the pivot, and the centre
// follows at the radius.
TEST_F(CirSolvingTest, AFixedRadiusIsKept) {
    ring->UpdateStatus(QSL_FIXED, &radius, false);
    ASSERT_EQ(ring->GetStatus(), QSL_RADIUS_FIXED);
    // This target is 11 from b, more than the diameter of 10, so no circle of radius 5 passes
    // through both. The next one is about 8.54 away and fits.
    g_point tooFar(0, -6);
    EXPECT_FALSE(ring->Adjust(tooFar, a, b));
    g_point within(3, -3);
    EXPECT_TRUE(ring->Adjust(within, a, b));
    EXPECT_NEAR(Shape().rad(), 5, 1e-6);
    EXPECT_NEAR(FromCentre(b->GetPoint()), 5, 1e-6);
    g_point c(1, 1);
    EXPECT_TRUE(ring->Adjust(c, centre, x));
    ExpectCircle(1, 1, 5);
    // The steps above may have moved the centre node, so it is put back to make the next result
    // predictable: for the target (7, 0) the centre ends at x = 7 - 5 = 2.
    centre->GetPoint() = g_point(0, 0);
    g_point p(7, 0);
    EXPECT_TRUE(ring->Adjust(p, a, x));
    EXPECT_NEAR(centre->x(), 2, 1e-6);
    ExpectCircle(2, 0, 5);

    ring->UpdateStatus(QSL_FIXED, b, false);
    ASSERT_EQ(ring->GetStatus(), QSL_RADIUS_AND_NODE_FIXED);
    g_point beyond(0, -1);
    EXPECT_FALSE(ring->Adjust(beyond, a, x));
    g_point near(3, 1);
    EXPECT_TRUE(ring->Adjust(near, a, x));
    EXPECT_NEAR(Shape().rad(), 5, 1e-6);
    EXPECT_NEAR(FromCentre(b->GetPoint()), 5, 1e-6);
}

TEST_F(CirSolvingTest, AFixedRadiusWithAHeldCentreMeetsTheHolder) {
    HoldCentre();
    ring->UpdateStatus(QSL_FIXED, &radius, false);
    ASSERT_EQ(ring->GetStatus(), QSL_RADIUS_FIXED);
    g_point p(7, 3);
    EXPECT_TRUE(ring->Adjust(p, a, x));
    // The centre must lie on the x axis at distance 5 from (7, 3), which gives x = 7 - 4 or 7 + 4.
    // The expected answer, 3, is the one nearer to the old centre.
    ExpectCircle(3, 0, 5);
    // Passing through b as well would need the centre at (0, 0), the one axis point 5 from b, and
    // that is about 7.6 from the target.
    EXPECT_FALSE(ring->Adjust(p, a, b));
    // This target is 9 above the axis, out of reach for a radius of 5.
    g_point unreachable(0, 9);
    EXPECT_FALSE(ring->Adjust(unreachable, a, x));
}

// A moved node at the centre's place gives the centre no direction to follow; the circle stays
// finite.
TEST_F(CirSolvingTest, DegenerateInputStaysFinite) {
    ring->UpdateStatus(QSL_FIXED, &radius, false);
    a->GetPoint() = centre->GetPoint();
    g_point p(7, 0);
    EXPECT_TRUE(ring->Adjust(p, a, x));
    EXPECT_TRUE(std::isfinite(centre->x()) && std::isfinite(centre->y()));
    EXPECT_NEAR(Shape().rad(), 5, 1e-6);
    EXPECT_NEAR(FromCentre(p), 5, 1e-6);
    ring->SetStatus(QSL_FREE);
    // The target coincides with the other node, so a diameter between them has length 0. That is
    // why a radius of 0 is accepted below.
    g_point onOther = b->GetPoint();
    EXPECT_TRUE(ring->Adjust(onOther, a, b));
    EXPECT_TRUE(std::isfinite(Shape().rad()) && Shape().rad() >= 0);
}

// The tested circle sits at the origin with radius r, the other at (otherX, 0) with radius otherR.
// answer is the expected return value and expected the radius afterwards.
struct Meeting {
    const char* name;
    double r;
    double otherX;
    double otherR;
    bool answer;
    double expected;
};

class CirMeetingTest : public testing::TestWithParam<Meeting> {};

// Only the radius changes so that the two circles meet; it never goes negative.
TEST_P(CirMeetingTest, TheRadiusChangesSoThatTheCirclesMeet) {
    const Meeting& m = GetParam();
    QslModel model;
    QslNode* centre = NewNode(model, 0, 0);
    FakeCirTracker ring(model, centre, m.r);
    circle other(g_point(m.otherX, 0), m.otherR);
    EXPECT_EQ(static_cast<QslCirTracker&>(ring).UpdateCircle4Xme(other), m.answer);
    auto& shape = static_cast<circle&>(ring.GetGeometry());
    EXPECT_NEAR(shape.rad(), m.expected, 1e-9);
    EXPECT_NEAR(shape.center().x(), 0, 1e-9);
}

// Circles that already cross keep their radius. Apart, 5 grows to 10 - 2 = 8; inside the other, 1
// grows to 5 - 2 = 3; around it, 10 shrinks to 6 - 2 = 4, or to 1 + 3 = 4 when the origin lies
// inside the other circle. With a shared centre the call answers false and the radius stays.
INSTANTIATE_TEST_SUITE_P(Cases, CirMeetingTest,
                         testing::Values(Meeting{"Crossing", 5, 6, 3, true, 5},
                                         Meeting{"Apart", 5, 10, 2, true, 8},
                                         Meeting{"InsideTheOther", 1, 2, 5, true, 3},
                                         Meeting{"AroundTheOther", 10, 6, 2, true, 4},
                                         Meeting{"AroundTheOtherOverItsCentre", 10, 1, 3, true, 4},
                                         Meeting{"SameCentre", 5, 0, 2, false, 5}),
                         [](const auto& info) { return info.param.name; });

// Each node on the circle also lies on a line of its own.
class CirRadiusSolveTest : public CirSolvingTest {
protected:
    void SetUp() override {
        // The base step has to come first, because the lines are built through the nodes it
        // creates.
        CirSolvingTest::SetUp();
        for (QslNode* node : {a, b, d}) {
            lines.push_back(std::make_unique<FakeLinTracker>(model, node->GetPoint(),
                                                             g_point(node->x() + 1, 7)));
            Join(node, lines.back().get());
        }
    }

    // Holds the lines in the order a, b, d, which the expected tracker lists rely on. As a member
    // of the derived class it is destroyed before the model in the base.
    std::vector<std::unique_ptr<FakeLinTracker>> lines;
};

// Solve hands back a solution the caller must delete, or null. Its tracker list has one slot for a
// node on the circle, holding the line the node slides along, or null if the node stays.
TEST_F(CirRadiusSolveTest, NodesSlideAlongTheirLinesAndAtMostTwoStay) {
    std::unique_ptr<QslTrackerSolution> solution(ring->Solve());
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mKind, 8);
    EXPECT_EQ(solution->mpSubject, nullptr);
    EXPECT_EQ(solution->mTrackers,
              (QslVector<QslTracker*>{lines[0].get(), lines[1].get(), lines[2].get()}));
    a->SetMovable(false);
    b->SetMovable(false);
    solution.reset(ring->Solve());
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mTrackers, (QslVector<QslTracker*>{nullptr, nullptr, lines[2].get()}));
    // With a, b and d all immovable, the three points already determine the circle, so no solution
    // is left.
    d->SetMovable(false);
    EXPECT_EQ(ring->Solve(), nullptr);
    d->SetMovable(true);
    b->SetMovable(true);
    ring->SetStatus(QSL_CENTER_FIXED);
    EXPECT_EQ(ring->Solve(), nullptr);
}

// The three-tracker solve needs a centre that can go along.
TEST_F(CirRadiusSolveTest, TheCircleMovesBetweenHeldTrackersOnlyWithItsCentre) {
    std::unique_ptr<QslTrackerSolution> solution(ring->Solve(lines[0].get(), nullptr, nullptr));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mKind, 11);
    // A centre held on a line can still slide, so a solution remains; locking it to that line is
    // what removes the solution.
    HoldCentre();
    solution.reset(ring->Solve(lines[0].get(), nullptr, nullptr));
    EXPECT_NE(solution, nullptr);
    centre->SetLock(holder.get(), true);
    EXPECT_EQ(ring->Solve(lines[0].get(), nullptr, nullptr), nullptr);
    // The lock is released first so that the next refusal can come only from the centre being
    // immovable.
    centre->SetLock(holder.get(), false);
    centre->SetMovable(false);
    EXPECT_EQ(ring->Solve(lines[0].get(), nullptr, nullptr), nullptr);
}

// A node-node distance with both DFs on the circle: the other nodes follow a line shared with a
// DF's node, else a tracker of their own; the DFs' nodes stay.
TEST_F(CirRadiusSolveTest, BothDistanceNodesOnTheCircle) {
    FakeLinTracker shared(model, d->GetPoint(), g_point(-9, 9));
    // d now lies on two lines, its own and the one it shares with far. The solution must choose
    // the shared one because far is a node of the second DF.
    Join(d, &shared);
    QslNode* far = Node(-9, 9);
    Join(far, &shared);
    QslDF first(a, ring, lines[0].get());
    QslDF second(far, ring, &shared);
    std::unique_ptr<QslTrackerSolution> solution(ring->Solve(b, &first, &second));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mKind, 0);
    // The slots are for a, b and d: a belongs to the first DF, b is the node passed to Solve, and
    // d follows the shared line.
    EXPECT_EQ(solution->mTrackers, (QslVector<QslTracker*>{nullptr, nullptr, &shared}));
    EXPECT_EQ(QslTracker::mFixedNodes.count(a), 1u);
    EXPECT_EQ(QslTracker::mFixedNodes.count(far), 1u);
    EXPECT_EQ(QslNode::mFixedTrackers.count(&shared), 1u);
    centre->SetMovable(false);
    EXPECT_EQ(ring->Solve(b, &first, &second), nullptr);
}

// Tangent to two lines: a free circle keeps its radius on the hint's side; between parallel
// lines it sits on their midline.
TEST_F(CirSolvingTest, TangentToTwoLines) {
    line floor(0, 0);
    line wall(g_point(0, 0), g_point(0, 1));
    Shape().rad() = 2;
    g_point hint(1, 1);
    EXPECT_TRUE(ring->Adjust(floor, wall, hint));
    // Circles of radius 2 touching both axes have centres at (2, 2) and its mirror images; the
    // hint (1, 1) picks the quadrant.
    ExpectCircle(2, 2, 2);
    line ceiling(0, 4);
    centre->GetPoint() = g_point(3, 7);
    EXPECT_TRUE(ring->Adjust(floor, ceiling, hint));
    EXPECT_NEAR(centre->y(), 2, 1e-6);
    // The lines are 4 apart, so the radius must be 2 and the centre drops from y = 7 to the
    // midline y = 2, keeping x = 3.
    ExpectCircle(3, 2, 2);
    ring->SetStatus(QSL_FIXED);
    // This form answers true for a fixed circle and leaves it unchanged, whereas the point and
    // circle forms answer false.
    EXPECT_TRUE(ring->Adjust(floor, wall, hint));
    ExpectCircle(3, 2, 2);
    ring->SetStatus(QSL_FREE);
    ring->SetMovable(false);
    EXPECT_FALSE(ring->Adjust(floor, wall, hint));
}

TEST_F(CirSolvingTest, TangentToTwoLinesThroughFixedNodes) {
    line floor(0, 0);
    line wall(g_point(0, 0), g_point(0, 1));
    g_point hint(1, 1);
    a->GetPoint() = g_point(4, 2);
    ring->UpdateStatus(QSL_FIXED, a, false);
    // A circle touching both axes has its centre at (r, r). Through (4, 2) that gives r = 2 or r =
    // 10, so the checks test the contacts and name no particular circle.
    EXPECT_TRUE(ring->Adjust(floor, wall, hint));
    EXPECT_NEAR(FromCentre(a->GetPoint()), Shape().rad(), 1e-6);
    EXPECT_NEAR(FromCentre(floor), Shape().rad(), 1e-6);
    EXPECT_NEAR(FromCentre(wall), Shape().rad(), 1e-6);

    a->GetPoint() = g_point(6, 1);
    b->GetPoint() = g_point(3, 6);
    ring->UpdateStatus(QSL_FIXED, b, false);
    ASSERT_EQ(ring->GetStatus(), QSL_TWO_NODES_FIXED);
    centre->GetPoint() = g_point(1, 1);
    EXPECT_TRUE(ring->Adjust(floor, wall, hint));
    // The centre is where y = x meets the perpendicular bisector of the two nodes. At (2, 2) both
    // nodes are the root of 17 away, and the distance to the floor is 2.
    EXPECT_NEAR(centre->x(), 2, 1e-6);
    EXPECT_NEAR(centre->y(), 2, 1e-6);
    EXPECT_NEAR(GeoDistance(centre->GetPoint(), a->GetPoint()),
                GeoDistance(centre->GetPoint(), b->GetPoint()), 1e-6);
    EXPECT_NEAR(Shape().rad(), centre->y(), 1e-6);
}

TEST_F(CirSolvingTest, TangentToTwoCirclesAndToACircleAndALine) {
    circle left(g_point(-5, 0), 1);
    circle right(g_point(5, 0), 1);
    Shape().rad() = 4;
    centre->GetPoint() = g_point(0, 1);
    // The side words are accepted in either case. Touching from outside puts the centres a
    // distance of both radii apart, hence the + 1 in the checks.
    EXPECT_TRUE(ring->Adjust(left, "outside", right, "OUTSIDE"));
    EXPECT_NEAR(FromCentre(left.center()), Shape().rad() + 1, 1e-6);
    EXPECT_NEAR(FromCentre(right.center()), Shape().rad() + 1, 1e-6);

    circle above(g_point(0, 5), 1);
    line floor(0, 0);
    Shape().rad() = 1;
    EXPECT_TRUE(ring->Adjust(above, "OUTSIDE", floor, "LEFT"));
    // The upper circle reaches down to y = 4 and the floor is y = 0, so the circle between them
    // has radius 2, replacing the starting radius of 1.
    ExpectCircle(0, 2, 2);
    ring->SetStatus(QSL_FIXED);
    EXPECT_FALSE(ring->Adjust(above, "OUTSIDE", floor, "LEFT"));
    EXPECT_FALSE(ring->Adjust(left, "OUTSIDE", right, "OUTSIDE"));
    HoldCentre();
    // The radius is now 2 and the holder is y = 0. The centre cannot be 2 above the floor there,
    // nor 3 from both (-5, 0) and (5, 0), so both calls must fail.
    ring->SetStatus(QSL_RADIUS_FIXED);
    EXPECT_FALSE(ring->Adjust(above, "OUTSIDE", floor, "LEFT"));
    EXPECT_FALSE(ring->Adjust(left, "OUTSIDE", right, "OUTSIDE"));
}

} // namespace

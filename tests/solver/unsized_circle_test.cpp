/*
 * Checks how a circle with no fixed radius is placed again so that it passes through nodes that
 * cannot move and meets the fixed lines and circles along which its other nodes can slide. The
 * fixture makes a circle of radius 5, and its helpers add those clamps and crossings around it.
 * The tests then mostly call Update, where 0 leaves the radius open, and read the centre and
 * radius back. Two tests look at the radius dimension and at the bounds per sector, and the last
 * repeats the placing on random layouts.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geo/distance.h"
#include "geo/tolerance.h"
#include "model_doubles.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslRadial.h"

namespace {

// A circle about (0, 0) through (5, 0) whose radius nothing fixes, with the nodes and fixed loci
// that the test puts around it.
class UnsizedCircleTest : public testing::Test {
protected:
    void SetUp() override {
        centre = Node(0, 0);
        primitive = new QslCircle;
        ASSERT_NE(primitive->Create(&model, centre, Node(5, 0)), 0u);
        ring = static_cast<QslCirTracker*>(primitive->GetTracker());
    }
    void TearDown() override {
        // The fixed state is cleared while the trackers still exist, and the trackers go before
        // the model they were built with.
        model.ClearFixed();
        loci.clear();
    }
    QslNode* Node(double x, double y) { return NewNode(model, x, y); }
    // A fixed line of its own through the node.
    QslLinTracker* FixedLine(QslNode* node, line l) {
        // QSL_HORIZONTAL only gets the tracker built; its line is overwritten two steps on. The
        // vector owns the tracker, and the returned pointer stays valid as the vector grows
        // because only the unique_ptr moves.
        loci.push_back(std::make_unique<QslLinTracker>(&model, node, QSL_HORIZONTAL));
        auto* tracker = static_cast<QslLinTracker*>(loci.back().get());
        tracker->GetLine() = l;
        tracker->SetStatus(QSL_FIXED);
        return tracker;
    }
    // A node on the circle that must pass through where it is.
    QslNode* Clamp(double x, double y) {
        QslNode* node = Node(x, y);
        Join(node, ring);
        // Any line through the node would do. The second point is one unit along x so that the two
        // points always differ.
        FixedLine(node, line(g_point(x, y), g_point(x + 1, y)));
        node->SetMovable(false);
        return node;
    }
    // A node on the circle that can follow along a fixed line, which the circle must then meet.
    QslNode* Crossing(line l) {
        QslNode* node = Node(0, 0);
        // The ring is joined first, so the fixed line becomes the node's tracker 1, which a test
        // below relies on.
        Join(node, ring);
        FixedLine(node, l);
        return node;
    }
    // A node on the circle that can follow along a fixed circle.
    QslNode* CrossingCircle(double cx, double cy, double r) {
        QslNode* hub = Node(cx, cy);
        // This local hides the fixture's member of the same name, so the circle under test is left
        // alone.
        auto* primitive = new QslCircle;
        EXPECT_NE(primitive->Create(&model, hub, Node(cx + r, cy)), 0u);
        primitive->GetTracker()->SetStatus(QSL_FIXED);
        QslNode* node = Node(cx - r, cy);
        Join(node, ring);
        Join(node, primitive->GetTracker());
        return node;
    }
    // The result is a reference to the live shape, so a test that needs the state before an update
    // has to copy it.
    circle& Shape() { return static_cast<circle&>(ring->GetGeometry()); }
    bool Passes(QslNode* node) {
        g_point middle = Shape().center();
        return std::fabs(GeoDistance(node->GetPoint(), middle) - Shape().rad()) < 1e-6;
    }
    // The circle meets the line or circle within the tolerance.
    bool Meets(geobject& locus) {
        // Two circles meet when their centres are no farther apart than the sum of the radii and
        // no nearer than the difference, which rules out one lying inside the other. For radii 5
        // and 2 that is a distance from 3 to 7. A line only has to be within the radius of the
        // centre.
        g_point c = Shape().center();
        const double r = Shape().rad();
        if (auto* other = dynamic_cast<circle*>(&locus)) {
            g_point hub = other->center();
            const double d = GeoDistance(c, hub);
            return d <= r + other->rad() + GeoSnap() &&
                   d >= std::fabs(r - other->rad()) - GeoSnap();
        }
        return GeoDistance(c, locus) <= r + GeoSnap();
    }

    QslModel model;
    std::vector<std::unique_ptr<QslTracker>> loci;
    QslNode* centre = nullptr;
    QslCircle* primitive = nullptr;
    QslCirTracker* ring = nullptr;
};

TEST_F(UnsizedCircleTest, ARadiusReSolvesItsCircleOncePerStepAndGivesItTheValue) {
    auto* radius = new QslRadial;
    ASSERT_NE(radius->Create(&model, primitive, true), 0u);
    EXPECT_DOUBLE_EQ(radius->GetImplementedValue(), 5);
    radius->SetValue(8, QSL_EQUAL);
    // The caller owns the solution that Solve returns, hence the unique_ptr. Handing its degree of
    // freedom back to Solve stands for a later pass of the same search step, which must yield
    // nothing.
    std::unique_ptr<QslDimSolution> solution(radius->Solve(nullptr));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->mOpCode, QSL_OP_RADIAL);
    EXPECT_EQ(radius->Solve(solution->GetDF()), nullptr) << "once per search step";
    EXPECT_TRUE(solution->Adjust(radius)) << "a free circle is re-placed with the radius";
    EXPECT_NEAR(Shape().rad(), 8, 1e-9);

    ring->SetStatus(QSL_CENTER_FIXED);
    radius->SetValue(3, QSL_EQUAL);
    EXPECT_TRUE(radius->Adjust(solution.get())) << "a held centre takes the radius directly";
    EXPECT_NEAR(Shape().rad(), 3, 1e-9);
    ring->SetStatus(QSL_RADIUS_FIXED);
    EXPECT_EQ(radius->Solve(nullptr), nullptr) << "the radius is fixed already";
    ring->SetStatus(QSL_FREE);
    // The radius is enabled before its status is set, since the status is expected to reach the
    // circle only from an enabled dimension.
    radius->SetEnabled(true);
    radius->SetStatus(QSL_FIXED, nullptr);
    EXPECT_EQ(ring->GetStatus(), QSL_RADIUS_FIXED) << "an enabled radius fixes its circle's";
}

TEST_F(UnsizedCircleTest, ClampsDecideOrRefuse) {
    // All three clamps are 5 from the origin, so the circle through them is the one the fixture
    // starts with.
    Clamp(3, 4);
    Clamp(-3, 4);
    Clamp(0, -5);
    circle before = Shape();
    EXPECT_TRUE(ring->Update(7)) << "three clamps and a given radius change nothing";
    EXPECT_DOUBLE_EQ(Shape().rad(), before.rad());
    EXPECT_TRUE(ring->Update(0)) << "the circle through the three clamps";
    EXPECT_NEAR(Shape().rad(), 5, 1e-6);
    // The point (4, 3) is on that same circle too. The update is refused all the same, so it is
    // the number of clamps that decides and not their fit.
    Clamp(4, 3);
    EXPECT_FALSE(ring->Update(0)) << "four nodes that cannot follow";
}

TEST_F(UnsizedCircleTest, TwoClampsWithARadiusTryTheMirroredCentre) {
    QslNode* a = Clamp(-4, 0);
    QslNode* b = Clamp(4, 0);
    // With radius 5 and clamps 4 to either side, the centre can be (0, 3) or (0, -3). Starting at
    // (0, 1) favours the upper one, but that is 8 from the line y = -5 and cannot reach it; the
    // lower one is only 2 away.
    centre->GetPoint() = g_point(0, 1);
    QslNode* n = Crossing(line(0.0, -5.0));
    ASSERT_TRUE(ring->Update(5));
    EXPECT_NEAR(centre->x(), 0, 1e-6);
    EXPECT_NEAR(centre->y(), -3, 1e-6);
    EXPECT_TRUE(Passes(a) && Passes(b));
    (void)n;
    FixedLine(Node(0, 0), line(0.0, 0.0));
    // The line y = 20 is 17 from the upper centre and 23 from the lower one, both more than the
    // radius of 5.
    Crossing(line(0.0, 20.0));
    EXPECT_FALSE(ring->Update(5)) << "neither side reaches both lines";
}

TEST_F(UnsizedCircleTest, AHeldCentreTakesTheFarthestTracker) {
    centre->SetMovable(false);
    Crossing(line(0.0, 7.0));
    Crossing(line(0.0, -9.0));
    // From the held centre the lines are 7 and 9 away. A radius of 9 reaches both, while 7 would
    // miss the second.
    ASSERT_TRUE(ring->Update(0));
    EXPECT_NEAR(Shape().rad(), 9, 1e-5);
    EXPECT_NEAR(centre->x(), 0, 1e-9);
    EXPECT_NEAR(centre->y(), 0, 1e-9);
    ASSERT_TRUE(ring->Update(12)) << "never below the radius asked for";
    EXPECT_NEAR(Shape().rad(), 12, 1e-9);
}

TEST_F(UnsizedCircleTest, TwoCirclesToMeetAreMetThroughTheirCentres) {
    QslNode* first = CrossingCircle(20, 0, 2);
    QslNode* second = CrossingCircle(0, 30, 3);
    ASSERT_TRUE(ring->Update(0));
    for (QslNode* node : {first, second}) {
        // Tracker 0 is the ring, joined first; tracker 1 is the fixed circle.
        QslTracker* other = node->GetTracker(1);
        EXPECT_TRUE(Meets(other->GetGeometry()));
        g_point hub = static_cast<circle&>(other->GetGeometry()).center();
        g_point middle = Shape().center();
        // Passing through the other circle's centre is more than meeting it requires: the distance
        // between the centres then equals the ring's radius, which lies between the difference and
        // the sum of the radii as long as the ring is not less than half the other's size.
        EXPECT_NEAR(GeoDistance(hub, middle), Shape().rad(), 1e-4);
    }
}

TEST_F(UnsizedCircleTest, PolarSectorsCloseOneByOne) {
    QslNode* a = Node(0, 0);
    QslLinTracker* far = FixedLine(Node(0, 10), line(0.0, 10.0));
    const int count = QslCirTracker::mInterpolationDensity;
    // Each sector around the node has a lower and an upper bound on the radius. A lower bound of
    // DBL_MAX closes the sector.
    std::vector<double> lo(count, DBL_MAX);
    std::vector<double> hi(count, DBL_MAX);
    EXPECT_FALSE(far->UpdateCenterRegion4XCircle(a, lo.data(), hi.data(), count))
        << "nothing admissible is left";
    lo.assign(count, 0);
    std::fill(lo.begin(), lo.end() - 1, DBL_MAX);
    EXPECT_TRUE(far->UpdateCenterRegion4XCircle(a, lo.data(), hi.data(), count))
        << "one open sector is enough";
    // Straight up, toward the line, the circle through the node reaches it from a radius of 5.
    lo.assign(count, 0);
    hi.assign(count, DBL_MAX);
    ASSERT_TRUE(far->UpdateCenterRegion4XCircle(a, lo.data(), hi.data(), count));
    // For a centre r above the node the line is 10 - r away, which is within r from r = 5 on. For
    // a centre r below it the line is r + 10 away, out of reach for every r. With 36 sectors these
    // are entries 27 and 9.
    EXPECT_NEAR(lo[count / 4 * 3], 5, 1e-3);
    EXPECT_GT(lo[count / 4], 1e6) << "straight down the bound runs away";
}

// The centre of a circle through one clamp, which must meet a line, is sought in sectors around
// the clamp: as many as the caller chooses, within the range the setter accepts.
TEST_F(UnsizedCircleTest, TheCentreIsSoughtInAsManySectorsAsTheCallerChooses) {
    QslNode* clamp = Clamp(0, -5);
    QslNode* follower = Crossing(line(g_point(0, 20), g_point(1, 20.3)));
    auto placed = [&](int density) {
        EXPECT_TRUE(QslCirTracker::SetIterpolationDensity(density)) << density;
        // The centre is put back before each update, so that the result depends on the density and
        // not on where the previous placement ended.
        centre->GetPoint() = g_point(-6, 1);
        EXPECT_TRUE(ring->Update(0)) << density;
        EXPECT_TRUE(Passes(clamp)) << density;
        EXPECT_TRUE(Meets(follower->GetTracker(1)->GetGeometry())) << density;
        return g_point(centre->GetPoint());
    };
    g_point fine = placed(36);
    g_point coarse = placed(3);
    EXPECT_GT(GeoDistance(fine, coarse), 1) << "three sectors place the centre elsewhere";
    for (int refused : {0, -4, 3601})
        EXPECT_FALSE(QslCirTracker::SetIterpolationDensity(refused)) << refused;
    EXPECT_EQ(QslCirTracker::mInterpolationDensity, 3) << "a refused density changes nothing";
    // The density is static and shared by all circle trackers, so going back to 36 also keeps the
    // coarse setting from reaching later tests.
    g_point again = placed(36);
    EXPECT_LT(GeoDistance(again, fine), 1e-9) << "the same sectors, the same centre";
}

// Random fixed lines and circles to meet, nodes to pass through and a held or free centre:
// whenever the circle is re-placed, it is finite, passes through its clamps and meets them all.
TEST_F(UnsizedCircleTest, ARePlacedCircleKeepsItsPromises) {
    // The seed is constant, so a failing round can be repeated with the same standard library; the
    // distribution may give other numbers under another one.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-20, 20);
    int placed = 0;
    // The remainders of the round number mix the cases: none to two clamps, one or two crossings,
    // a held centre every fourth round and a radius of 8 every fifth. Round 20 has two clamps, one
    // crossing, a held centre and the radius 8.
    for (int round = 0; round < 60; ++round) {
        QslModel local;
        std::vector<std::unique_ptr<QslTracker>> owned;
        auto node = [&](double x, double y) { return NewNode(local, x, y); };
        QslNode* hub = node(coordinate(random), coordinate(random));
        auto* primitive = new QslCircle;
        ASSERT_NE(primitive->Create(&local, hub, node(hub->x() + 5, hub->y())), 0u);
        auto* circleTracker = static_cast<QslCirTracker*>(primitive->GetTracker());
        auto fixedLine = [&](QslNode* n, line l) {
            owned.push_back(std::make_unique<QslLinTracker>(&local, n, QSL_HORIZONTAL));
            static_cast<QslLinTracker*>(owned.back().get())->GetLine() = l;
            owned.back()->SetStatus(QSL_FIXED);
        };
        std::vector<QslNode*> clamps;
        for (int i = round % 3; i > 0; --i) {
            QslNode* c = node(coordinate(random), coordinate(random));
            Join(c, circleTracker);
            fixedLine(c, line(c->GetPoint(), g_point(c->x() + 1, c->y() + 2)));
            c->SetMovable(false);
            clamps.push_back(c);
        }
        std::vector<QslTracker*> crossing;
        for (int i = 1 + round % 2; i > 0; --i) {
            QslNode* n = node(0, 0);
            Join(n, circleTracker);
            fixedLine(n, line(g_point(coordinate(random), coordinate(random)),
                              g_point(coordinate(random), coordinate(random))));
            crossing.push_back(owned.back().get());
        }
        if (round % 4 == 0)
            hub->SetMovable(false);
        const double radius = round % 5 == 0 ? 8 : 0;
        // A refusal is no failure, as a random layout may have no answer. The round is cleaned up
        // like any other and left out of the count.
        if (!circleTracker->Update(radius)) {
            local.ClearFixed();
            owned.clear();
            continue;
        }
        ++placed;
        auto& shape = static_cast<circle&>(circleTracker->GetGeometry());
        g_point c = shape.center();
        ASSERT_TRUE(std::isfinite(c.x()) && std::isfinite(c.y()) && std::isfinite(shape.rad()));
        // The centre node and the stored shape must have moved together.
        EXPECT_TRUE(hub->GetPoint() == c) << "round " << round;
        for (QslNode* clamp : clamps)
            EXPECT_NEAR(GeoDistance(clamp->GetPoint(), c), shape.rad(), GeoSnap()) << round;
        for (QslTracker* tracker : crossing)
            EXPECT_LE(GeoDistance(c, tracker->GetGeometry()), shape.rad() + GeoSnap()) << round;
        local.ClearFixed();
        owned.clear();
    }
    // Without this count an update that refused every layout would pass the test.
    EXPECT_GT(placed, 20);
}

} // namespace

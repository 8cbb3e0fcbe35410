#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "QslLiesOn.h"
#include "geo/distance.h"
#include "model_doubles.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"
#include "solution_doubles.h"

namespace {

// A dimension whose value, orientation, tracker and other node the test sets, and which counts
// the solutions it is asked to apply itself.
class Dimension : public FakeDimension {
public:
    Dimension(QslModel& model, QSLEntityType type, double value, QslTracker* own = nullptr,
              QslNode* other = nullptr, QslEntity* start = nullptr, QslEntity* end = nullptr)
        : FakeDimension(model, type, start, end) {
        measured = value;
        tracker = own;
        otherNode = other;
    }
    void GetOrientation(double& dx, double& dy, QslEntity*) const override {
        dx = ox;
        dy = oy;
    }
    bool Adjust(QslDimSolution*) override {
        ++ownApplications;
        return ownResult;
    }

    double ox = 1;
    double oy = 0;
    int ownApplications = 0;
    bool ownResult = true;
};

class DimSolutionTest : public testing::Test {
protected:
    void SetUp() override { reports.clear(); }

    QslNode* Node(double x, double y) { return NewNode(model, x, y, Record); }
    static void ExpectOn(g_point point, QslLinTracker& tracker) {
        EXPECT_TRUE(QslLiesOn(point, tracker.GetLine()));
    }

    QslModel model;
};

struct SlideCase {
    const char* name;
    double otherX;
    double ox;
    bool applied;
    double x;
};

class SlideTest : public DimSolutionTest, public testing::WithParamInterface<SlideCase> {};

// Code 2: the node slides along its guide to the distance from the other node, on the side the
// orientation names; the other node must lie on the guide.
TEST_P(SlideTest, TheNodeSlidesToTheDistanceFromTheOtherNode) {
    const SlideCase& c = GetParam();
    QslNode* node = Node(3, 0);
    QslNode* other = Node(c.otherX, c.otherX == 0 ? 0 : 1);
    QslLinTracker guide(&model, node, QSL_HORIZONTAL);
    Dimension distance(model, QSL_DISTANCE, 5, nullptr, other);
    distance.ox = c.ox;
    QslDF df(node, nullptr, &guide);
    QslDimSolution record(&df, nullptr, QSL_OP_SLIDE);
    EXPECT_EQ(record.Adjust(&distance), c.applied);
    if (!c.applied) {
        ExpectAt(node, 3, 0);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(record.mpObjectNode, nullptr);
        return;
    }
    ExpectAt(node, c.x, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(node->GetStatus(), QSL_FIXED);
    EXPECT_TRUE(record.IsUpdatedObjectNode(node));
    EXPECT_FALSE(record.IsUpdatedObjectNode(other));
    EXPECT_TRUE(record.Align(&distance));
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideTest,
                         testing::Values(SlideCase{"Forward", 0, 1, true, 5},
                                         SlideCase{"Backward", 0, -1, true, -5},
                                         SlideCase{"OtherOffTheGuide", 2, 1, false, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DimSolutionTest, CoincidenceNeverAppliesAndKindsApplyTheirOwnCodes) {
    QslNode* node = Node(0, 0);
    QslDF df(node, nullptr, nullptr);
    Dimension dimension(model, QSL_RADIUS, 1);
    QslDimSolution coincide(&df, nullptr, QSL_OP_COINCIDE);
    EXPECT_FALSE(coincide.Adjust(&dimension));
    EXPECT_EQ(dimension.ownApplications, 0);
    for (OpCode code : {QSL_OP_RADIAL, QSL_OP_SHIFT_GROUP, QSL_OP_TANGENT}) {
        QslDimSolution own(&df, nullptr, code);
        dimension.ownResult = code != QSL_OP_TANGENT;
        EXPECT_EQ(own.Adjust(&dimension), code != QSL_OP_TANGENT);
    }
    EXPECT_EQ(dimension.ownApplications, 3);
    EXPECT_TRUE(reports.empty());
}

// The copy owns a tracker solution of its own; the pivot comes from a turning solution.
TEST_F(DimSolutionTest, CopiesOwnTheirTrackerSolution) {
    QslNode* pivot = Node(0, 0);
    QslNode* node = Node(4, 1);
    QslLinTracker line(&model, pivot, node);
    line.UpdateStatus(QSL_FIXED, pivot, false);
    QslDF df(node, &line, nullptr);
    QslDimSolution turning(&df, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_TURN);
    turning.mClusterIndex = 3;
    turning.SetDimensionIndex(7);
    EXPECT_EQ(turning.mpPivot, pivot);
    QslDimSolution copy(&turning);
    EXPECT_NE(copy.mpTrackerSolution, turning.mpTrackerSolution);
    EXPECT_EQ(copy.mpTrackerSolution->mKind, 1);
    EXPECT_EQ(copy.mpTrackerSolution->mpSubject, node);
    EXPECT_EQ(copy.mpPivot, pivot);
    EXPECT_EQ(copy.mClusterIndex, 3);
    EXPECT_EQ(copy.GetDimensionIndex(), 7);
    EXPECT_EQ(copy.GetDF(), &df);
    QslDimSolution following(&df, MakeTrackerSolution(node, 0, {nullptr, nullptr}), QSL_OP_FOLLOW);
    EXPECT_EQ(following.mpPivot, nullptr);
}

// Code 0 on the dimension's own line: the line shifts parallel so that the node on its guide and
// the other node on its subject line lie the distance apart.
class FollowOwnLineTest : public DimSolutionTest {
protected:
    void SetUp() override {
        DimSolutionTest::SetUp();
        node = Node(2, 0);
        other = Node(0, 2);
        guide = std::make_unique<QslLinTracker>(&model, node, QSL_HORIZONTAL);
        subject = std::make_unique<QslLinTracker>(&model, other, QSL_VERTICAL);
        own = std::make_unique<QslLinTracker>(&model, node, other);
        df = std::make_unique<QslDF>(node, own.get(), guide.get());
    }
    std::unique_ptr<QslDimSolution> Record() {
        return std::make_unique<QslDimSolution>(
            df.get(), MakeTrackerSolution(node, 0, {nullptr, subject.get()}), QSL_OP_FOLLOW);
    }

    QslNode* node = nullptr;
    QslNode* other = nullptr;
    std::unique_ptr<QslLinTracker> guide;
    std::unique_ptr<QslLinTracker> subject;
    std::unique_ptr<QslLinTracker> own;
    std::unique_ptr<QslDF> df;
};

TEST_F(FollowOwnLineTest, TheLineShiftsToTheCandidateTheOrientationPicks) {
    for (double sign : {1.0, -1.0}) {
        Dimension distance(model, QSL_DISTANCE, 3 * std::sqrt(2.0), own.get(), other);
        distance.ox = sign;
        distance.oy = -sign;
        auto record = Record();
        ASSERT_TRUE(record->Adjust(&distance));
        ExpectAt(node, 3 * sign, 0);
        ExpectOn(g_point(0, 3 * sign), *own);
        EXPECT_EQ(record->mpObjectNode, node);
        EXPECT_EQ(record->mpOtherObjectNode, nullptr);
        ExpectAt(other, 0, 2);
    }
}

TEST_F(FollowOwnLineTest, AZeroDistanceMovesBothNodesOntoOnePoint) {
    Dimension distance(model, QSL_DISTANCE, 0, own.get(), other);
    auto record = Record();
    ASSERT_TRUE(record->Adjust(&distance));
    ExpectAt(node, 0, 0);
    ExpectAt(other, 0, 0);
    EXPECT_EQ(record->mpOtherObjectNode, other);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(FollowOwnLineTest, WithoutASubjectOrOnlyThroughTheKindItFails) {
    Dimension distance(model, QSL_DISTANCE, 3, own.get(), other);
    QslDimSolution bare(df.get(), MakeTrackerSolution(node, 0, {nullptr, nullptr}), QSL_OP_FOLLOW);
    EXPECT_FALSE(bare.Adjust(&distance));
    QslDimSolution none(df.get(), nullptr, QSL_OP_FOLLOW);
    EXPECT_FALSE(none.Adjust(&distance));
    QslDF nodeless(nullptr, own.get(), guide.get());
    QslDimSolution kinds(&nodeless, nullptr, QSL_OP_FOLLOW);
    EXPECT_TRUE(kinds.Adjust(&distance));
    EXPECT_EQ(distance.ownApplications, 1);
    ExpectAt(node, 2, 0);
    EXPECT_TRUE(reports.empty());
}

// Code 0 with a circular guide: of the guide's crossings with the parallel to the subject line
// at the distance, the node keeps the nearest; it is written without a report before the move.
TEST_F(DimSolutionTest, FollowingAlongACircleTakesTheNearestCrossing) {
    QslNode* centre = Node(0, 0);
    QslNode* node = Node(3, 4);
    QslNode* other = Node(-1, 0);
    FakeCirTracker ring(model, centre, 5);
    Join(node, &ring);
    QslLinTracker subject(&model, other, QSL_HORIZONTAL);
    QslLinTracker own(&model, node, other);
    const double slope = own.GetLine().ltan();
    Dimension distance(model, QSL_DISTANCE, 3, &own, other);
    QslDF df(node, &own, &ring);
    QslDimSolution record(&df, MakeTrackerSolution(node, 0, {nullptr, &subject}), QSL_OP_FOLLOW);
    ASSERT_TRUE(record.Adjust(&distance));
    ExpectAt(node, 4, 3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(own.GetLine().ltan(), slope, 1e-9);
    ExpectOn(g_point(4, 3), own);
}

// The crossing that lies on the segment joining the two nodes wins over the nearest one.
TEST_F(DimSolutionTest, FollowingAlongACircleKeepsToTheJoiningSegment) {
    QslNode* centre = Node(0, 0);
    QslNode* node = Node(3, 4);
    QslNode* other = Node(-11, 2);
    FakeCirTracker ring(model, centre, 5);
    Join(node, &ring);
    QslLinTracker subject(&model, other, QSL_HORIZONTAL);
    auto* joint = new QslSegment;
    ASSERT_NE(joint->Create(&model, other, node, nullptr), 0u);
    auto* own = static_cast<QslLinTracker*>(joint->GetTracker());
    ASSERT_EQ(own->GetNode(0), other);
    Dimension distance(model, QSL_DISTANCE, 1, own, other);
    QslDF df(node, own, &ring);
    QslDimSolution record(&df, MakeTrackerSolution(node, 0, {&subject, nullptr}), QSL_OP_FOLLOW);
    ASSERT_TRUE(record.Adjust(&distance));
    ExpectAt(node, -4, 3);
    ExpectOn(g_point(-11, 2), *own);
}

// Code 0 with a circular subject: the other node takes the subject's crossing with the parallel
// to the guide at the distance (written without a report), and the line shifts through it.
TEST_F(DimSolutionTest, FollowingWithACircularSubjectPutsTheOtherNodeOnItFirst) {
    QslNode* node = Node(2, 0);
    QslNode* centre = Node(0, 10);
    QslNode* other = Node(3, 6);
    QslLinTracker guide(&model, node, QSL_HORIZONTAL);
    FakeCirTracker subject(model, centre, 5);
    Join(other, &subject);
    QslLinTracker own(&model, node, other);
    Dimension distance(model, QSL_DISTANCE, 7, &own, other);
    QslDF df(node, &own, &guide);
    QslDimSolution record(&df, MakeTrackerSolution(node, 0, {nullptr, &subject}), QSL_OP_FOLLOW);
    ASSERT_TRUE(record.Adjust(&distance));
    ExpectAt(other, 4, 7);
    ExpectAt(node, 4 - 7.0 / 6, 0);
    ExpectOn(other->GetPoint(), own);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].handle, model.GetHandle(node));
}

// Code 0 where the DF's tracker is not the dimension's: the node takes the distance from the
// other node along its guide and a line tracker passes through it; a circle re-fits.
TEST_F(DimSolutionTest, FollowingAnotherTrackerSlidesTheNodeAndMovesTheTracker) {
    QslNode* node = Node(3, 0);
    QslNode* top = Node(3, 5);
    QslNode* other = Node(0, 0);
    QslLinTracker guide(&model, node, QSL_HORIZONTAL);
    QslLinTracker carried(&model, node, top);
    QslLinTracker own(&model, node, other);
    Dimension distance(model, QSL_DISTANCE, 5, &own, other);
    QslDF df(node, &carried, &guide);
    QslDimSolution record(&df, MakeTrackerSolution(node, 0, {nullptr, nullptr}), QSL_OP_FOLLOW);
    ASSERT_TRUE(record.Adjust(&distance));
    ExpectAt(node, 5, 0);
    EXPECT_TRUE(carried.GetLine().IsVertical());
    ExpectOn(g_point(5, 7), carried);

    Dimension zero(model, QSL_DISTANCE, 0, &own, other);
    ASSERT_TRUE(record.Adjust(&zero));
    ExpectAt(node, 0, 0);

    QslNode* centre = Node(10, 0);
    FakeCirTracker ring(model, centre, 10);
    ring.SetStatus(QSL_CENTER_FIXED);
    QslDF onRing(node, &ring, &guide);
    QslDimSolution refit(&onRing, MakeTrackerSolution(node, 0, {}), QSL_OP_FOLLOW);
    ASSERT_TRUE(refit.Adjust(&distance));
    ExpectAt(node, 5, 0);
    EXPECT_NEAR(static_cast<circle&>(ring.GetGeometry()).rad(), 5, 1e-9);
}

// Code 1: the line turns about its pivot until its node on the guide meets the dimension.
TEST_F(DimSolutionTest, TurningAboutTheOtherNodeMeetsTheGuideAtTheDistance) {
    QslNode* pivot = Node(0, 0);
    QslNode* node = Node(4, 1);
    QslLinTracker own(&model, pivot, node);
    own.UpdateStatus(QSL_FIXED, pivot, false);
    QslLinTracker guide(&model, node, QSL_VERTICAL);
    Dimension distance(model, QSL_DISTANCE, 5, &own, pivot);
    QslDF df(node, &own, &guide);
    for (double sign : {1.0, -1.0}) {
        distance.oy = sign;
        QslDimSolution record(&df, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_TURN);
        ASSERT_TRUE(record.Adjust(&distance));
        ExpectAt(node, 4, 3 * sign);
        ExpectOn(g_point(8, 6 * sign), own);
        ExpectAt(pivot, 0, 0);
    }
}

// The other node on the guide: the line turns until its node there is the distance away.
TEST_F(DimSolutionTest, TurningAnotherLineKeepsTheDistanceFromTheOtherNode) {
    QslNode* pivot = Node(0, 0);
    QslNode* node = Node(1, 3);
    QslNode* other = Node(0, 3);
    QslLinTracker carried(&model, pivot, node);
    carried.UpdateStatus(QSL_FIXED, pivot, false);
    QslLinTracker guide(&model, node, QSL_HORIZONTAL);
    QslLinTracker own(&model, node, other);
    Dimension distance(model, QSL_DISTANCE, 2, &own, other);
    QslDF df(node, &carried, &guide);
    QslDimSolution record(&df, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_TURN);
    ASSERT_TRUE(record.Adjust(&distance));
    ExpectAt(node, 2, 3);
    ExpectOn(g_point(4, 6), carried);

    Dimension parallel(model, QSL_PARALLEL, 0, &own, other);
    QslDimSolution kinds(&df, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_TURN);
    EXPECT_TRUE(kinds.Adjust(&parallel));
    EXPECT_EQ(parallel.ownApplications, 1);
}

// The guide's ray decides between candidates on either side of its origin; without a ray (or
// with the node as its own origin) the orientation does.
TEST_F(DimSolutionTest, TheChoiceFollowsARayElseTheClosestAngle) {
    QslNode* origin = Node(0, 0);
    QslNode* node = Node(0, 2);
    QslLinTracker guide(&model, origin, node);
    QslDF df(node, nullptr, &guide);
    QslDimSolution record(&df, nullptr, QSL_OP_SLIDE);
    g_point candidates[] = {g_point(0, -1), g_point(0, 1)};
    g_point references[] = {g_point(0, 0), g_point(0, 0)};
    EXPECT_EQ(record.SolutionChoice(candidates, references, 0, -1, node, 2), 0);
    guide.SetupVirtualRays(origin, node, true);
    EXPECT_EQ(record.SolutionChoice(candidates, references, 0, -1, node, 2), 1);
    guide.SetupVirtualRays(origin, node, false);
    EXPECT_EQ(record.SolutionChoice(candidates, references, 0, 1, node, 2), 0);
    guide.SetupVirtualRays(node, origin, true);
    EXPECT_EQ(record.SolutionChoice(candidates, references, 0, 1, node, 2), 1);
    guide.SetupVirtualRays(origin, node, true);
    g_point sameSide[] = {g_point(0, 1), g_point(0, 3)};
    g_point apart[] = {g_point(0, 0), g_point(0, 5)};
    EXPECT_EQ(record.SolutionChoice(sameSide, apart, 0, -1, node, 2), 1);
}

// Halves of a double solution on two guides: a distance with a horizontal distance sets the
// offsets; an offset longer than the distance fails without moving anything.
TEST_F(DimSolutionTest, APairIsPlacedByADistanceAndAHorizontalDistance) {
    QslNode* a = Node(1, 1);
    QslNode* b = Node(2, 2);
    QslLinTracker line(&model, a, b);
    QslDF first(a, &line, nullptr);
    QslDF second(b, nullptr, nullptr);
    Dimension distance(model, QSL_DISTANCE, 5, &line, b, a, b);
    for (double horizontal : {3.0, 6.0}) {
        Dimension across(model, QSL_HORIZONATL_DISTANCE, horizontal, nullptr, nullptr, a, b);
        QslDimSolution s1(&first, MakeTrackerSolution(nullptr, 14, {nullptr, nullptr}),
                          QSL_OP_DOUBLE);
        QslDimSolution s2(&second, MakeTrackerSolution(nullptr, 14, {nullptr, nullptr}),
                          QSL_OP_DOUBLE);
        EXPECT_EQ(s1.Adjust(&s2, &across, &distance), horizontal < 5);
    }
    ExpectAt(a, 1, 1);
    ExpectAt(b, 4, 5);
    ExpectOn(g_point(7, 9), line);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DimSolutionTest, APairOnTwoGuidesTakesBothOffsets) {
    QslNode* a = Node(0, 1);
    QslNode* b = Node(2, 3);
    QslNode* c = Node(-3, 0);
    QslNode* d = Node(-3, 4);
    QslLinTracker first(&model, a, c);
    QslLinTracker second(&model, b, d);
    QslLinTracker lower(&model, c, QSL_HORIZONTAL);
    QslLinTracker upper(&model, d, QSL_VERTICAL);
    QslDF df1(a, &first, &lower);
    QslDF df2(b, &second, &upper);
    Dimension across(model, QSL_HORIZONATL_DISTANCE, 3, nullptr, nullptr, a, b);
    Dimension up(model, QSL_VERTICAL_DISTANCE, 4, nullptr, nullptr, a, b);
    QslDimSolution s1(&df1, MakeTrackerSolution(nullptr, 14, {}), QSL_OP_DOUBLE);
    QslDimSolution s2(&df2, MakeTrackerSolution(nullptr, 14, {}), QSL_OP_DOUBLE);
    ASSERT_TRUE(s1.Adjust(&s2, &across, &up));
    EXPECT_NEAR(a->y(), 0, 1e-6);
    EXPECT_NEAR(b->x(), -3, 1e-6);
    EXPECT_NEAR(std::fabs(b->x() - a->x()), 3, 1e-6);
    EXPECT_NEAR(std::fabs(b->y() - a->y()), 4, 1e-6);
    ExpectOn(a->GetPoint(), first);
    ExpectOn(b->GetPoint(), second);
    EXPECT_EQ(s1.mpObjectNode, a);
    EXPECT_EQ(s1.mpOtherObjectNode, b);
}

// Both halves on one circle: each node takes its distance from d1's other node and the circle
// passes through all three; nodes in line with the other node leave no such circle and are
// refused without moving.
TEST_F(DimSolutionTest, APairOnOneCircleReshapesIt) {
    QslNode* centre = Node(1, 1);
    QslNode* other = Node(0, 0);
    QslNode* n1 = Node(3, 0);
    QslNode* n2 = Node(-2, 0);
    FakeCirTracker ring(model, centre, 1);
    QslDF df1(n1, &ring, nullptr);
    QslDF df2(n2, &ring, nullptr);
    Dimension d1(model, QSL_DISTANCE, 4, nullptr, other);
    Dimension d2(model, QSL_DISTANCE, 4, nullptr, other);
    QslDimSolution s1(&df1, MakeTrackerSolution(nullptr, 0, {}), QSL_OP_DOUBLE);
    QslDimSolution s2(&df2, MakeTrackerSolution(nullptr, 0, {}), QSL_OP_DOUBLE);
    EXPECT_FALSE(s1.Adjust(&s2, &d1, &d2));
    ExpectAt(n1, 3, 0);
    ExpectAt(n2, -2, 0);
    EXPECT_TRUE(reports.empty());
    n2->GetPoint() = g_point(0, 2);
    ASSERT_TRUE(s1.Adjust(&s2, &d1, &d2));
    ExpectAt(n1, 4, 0);
    ExpectAt(n2, 0, 4);
    auto& shape = static_cast<circle&>(ring.GetGeometry());
    EXPECT_NEAR(shape.center().x(), 2, 1e-6);
    EXPECT_NEAR(shape.center().y(), 2, 1e-6);
    EXPECT_NEAR(shape.rad(), 2 * std::sqrt(2.0), 1e-6);
}

// Both lines turn about their pivots to meet at the point the two distances give; the node is
// reported there without being held.
TEST_F(DimSolutionTest, TwoTurningLinesMeetWhereBothDistancesHold) {
    QslNode* p1 = Node(0, 0);
    QslNode* p2 = Node(6, 0);
    QslNode* node = Node(2, 5);
    QslLinTracker t1(&model, p1, node);
    QslLinTracker t2(&model, p2, node);
    t1.UpdateStatus(QSL_FIXED, p1, false);
    t2.UpdateStatus(QSL_FIXED, p2, false);
    QslDF df1(node, &t1, &t2);
    QslDF df2(node, &t2, &t1);
    Dimension d1(model, QSL_DISTANCE, 5, &t1, p1);
    Dimension d2(model, QSL_DISTANCE, 5, &t2, p2);
    d1.ox = 0;
    d1.oy = -1;
    QslDimSolution s1(&df1, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_DOUBLE);
    QslDimSolution s2(&df2, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_DOUBLE);
    ASSERT_TRUE(s1.Adjust(&s2, &d1, &d2));
    ExpectAt(node, 3, -4);
    ExpectOn(g_point(6, -8), t1);
    ExpectOn(g_point(0, -8), t2);
    EXPECT_EQ(s1.mpObjectNode, nullptr);
    EXPECT_EQ(node->GetStatus(), QSL_FREE);
    Dimension none(model, QSL_DISTANCE, 0, &t2, p2);
    EXPECT_FALSE(s1.Adjust(&s2, &d1, &none));
}

// One line turns about its pivot while the other shifts parallel: they meet at the turning
// distance from the pivot, where a step of the shifting distance along the shifting line reaches
// the subject line.
TEST_F(DimSolutionTest, ATurningAndAShiftingLineMeet) {
    QslNode* pivot = Node(0, 0);
    QslNode* node = Node(2, 4);
    QslNode* other = Node(6, 4);
    QslLinTracker turning(&model, pivot, node);
    QslLinTracker shifting(&model, node, other);
    turning.UpdateStatus(QSL_FIXED, pivot, false);
    FakeLinTracker subject(model, g_point(6, 0), g_point(6, 1));
    QslDF df1(node, &turning, &shifting);
    QslDF df2(node, &shifting, &turning);
    Dimension d1(model, QSL_DISTANCE, 5, &turning, pivot);
    Dimension d2(model, QSL_DISTANCE, 3, &shifting, other);
    d1.oy = 1;
    QslDimSolution s1(&df1, MakeTrackerSolution(node, 1, {nullptr, nullptr}), QSL_OP_DOUBLE);
    QslDimSolution s2(&df2, MakeTrackerSolution(node, 0, {nullptr, &subject}), QSL_OP_DOUBLE);
    ASSERT_TRUE(s1.Adjust(&s2, &d1, &d2));
    ExpectAt(node, 3, 4);
    ExpectOn(g_point(6, 8), turning);
    ExpectOn(g_point(-7, 4), shifting);
    QslDimSolution lone(&df2, MakeTrackerSolution(node, 0, {nullptr, nullptr}), QSL_OP_DOUBLE);
    EXPECT_FALSE(s1.Adjust(&lone, &d1, &d2));
}

// A tracker that answers a solution of the kind the test sets and records the translate flags it
// was asked with.
class SolvingLine : public FakeLinTracker {
public:
    using FakeLinTracker::FakeLinTracker;
    QslTrackerSolution* Solve(QslDimension*, QslDF*, bool translate) override {
        flags.push_back(translate);
        return kind < 0 ? nullptr : new QslTrackerSolution(0, nullptr, kind);
    }

    int kind = 0;
    std::vector<bool> flags;
};

struct PairCase {
    const char* name;
    int firstKind;
    int secondKind;
    bool found;
    std::vector<bool> secondFlags;
};

class DoubleSolutionTest : public DimSolutionTest, public testing::WithParamInterface<PairCase> {};

// A node on two lines satisfies two dimensions through the pair of mirrored DFs, provided one of
// the two lines turns.
TEST_P(DoubleSolutionTest, OneOfTheTwoLinesMustTurn) {
    const PairCase& c = GetParam();
    QslNode* node = Node(0, 0);
    SolvingLine first(model, g_point(0, 0), g_point(1, 0));
    SolvingLine second(model, g_point(0, 0), g_point(0, 1));
    Join(node, &first);
    Join(node, &second);
    second.kind = c.firstKind;
    first.kind = c.secondKind;
    Dimension d1(model, QSL_DISTANCE, 1, &second);
    Dimension d2(model, QSL_DISTANCE, 1, &first);
    QslDimSolution* s1 = nullptr;
    QslDimSolution* s2 = nullptr;
    EXPECT_EQ(node->CreateDoubleSolution(&d1, s1, &d2, s2), c.found);
    EXPECT_EQ(second.flags, std::vector<bool>{true});
    EXPECT_EQ(first.flags, c.secondFlags);
    std::unique_ptr<QslDimSolution> owned1(s1);
    std::unique_ptr<QslDimSolution> owned2(s2);
    if (!c.found) {
        EXPECT_EQ(s1, nullptr);
        EXPECT_EQ(s2, nullptr);
        return;
    }
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s1->mOpCode, QSL_OP_DOUBLE);
    EXPECT_EQ(s2->mOpCode, QSL_OP_DOUBLE);
    EXPECT_EQ(s1->GetDF()->mpTracker, &second);
    EXPECT_EQ(s1->GetDF()->mpGuide, &first);
    EXPECT_EQ(s2->GetDF()->mpTracker, &first);
    EXPECT_EQ(s2->GetDF()->mpGuide, &second);
    EXPECT_EQ(s1->mpTrackerSolution->mKind, c.firstKind);
    EXPECT_EQ(s2->mpTrackerSolution->mKind, c.secondKind);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleSolutionTest,
                         testing::Values(PairCase{"FirstTurns", 1, 0, true, {false}},
                                         PairCase{"SecondTurns", 0, 1, true, {true}},
                                         PairCase{"NeitherTurns", 0, 0, false, {true}},
                                         PairCase{"FirstCannotFollow", -1, 1, false, {}}),
                         [](const auto& info) { return info.param.name; });

// Two lines made parallel about the subjects of their solutions.
TEST_F(DimSolutionTest, AParallelPairTurnsBothLinesAboutTheirSubjects) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(10, 1);
    QslNode* c = Node(1, 5);
    QslNode* d = Node(10, 7);
    QslLinTracker t1(&model, a, b);
    QslLinTracker t2(&model, c, d);
    QslDF df1(a, &t1, &t2);
    QslDF df2(c, &t2, &t1);
    Dimension parallel(model, QSL_PARALLEL, 0, &t1, nullptr);
    Dimension apart(model, QSL_DISTANCE, 3, &t2, nullptr);
    QslDimSolution s1(&df1, MakeTrackerSolution(a, 0, {}), QSL_OP_DOUBLE);
    QslDimSolution s2(&df2, MakeTrackerSolution(c, 0, {}), QSL_OP_DOUBLE);
    ASSERT_TRUE(s1.Adjust(&s2, &parallel, &apart));
    EXPECT_TRUE(t1.GetLine().IsParallel(t2.GetLine()));
    ExpectOn(g_point(0, 0), t1);
    ExpectOn(g_point(1, 5), t2);
    EXPECT_NEAR(GeoDistance(t1.GetLine(), t2.GetLine()), 3, 1e-6);
    EXPECT_TRUE(reports.empty());
}

} // namespace

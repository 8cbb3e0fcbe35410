#include <cmath>
#include <memory>

#include "api_fixture.h"
#include "geo/angle.h"
#include "geo/distance.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/tolerance.h"
#include "qsl/QslAngular.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"

namespace {

// Angles between segments and arc sweeps, built and resolved through the C API.
class AngleApiTest : public QslApiTest {
protected:
    unsigned long Join(unsigned long a, unsigned long b) { return qslAddSegment(model, a, b); }
    QslAngular* Angle(unsigned long handle) { return Object<QslAngular>(handle); }
    // The angle's next proposal after the DF; the trackers it held are let go.
    std::unique_ptr<QslDimSolution> Propose(QslAngular* angle, QslDF* after) {
        std::unique_ptr<QslDimSolution> solution(angle->Solve(after));
        Inside().ClearFixed();
        return solution;
    }
    // Counter-clockwise from the ray centre->a to the ray centre->b, in [0, 360).
    double Measured(unsigned long centre, unsigned long a, unsigned long b) {
        const Point c = At(centre);
        const Point p = At(a);
        const Point q = At(b);
        double d =
            (std::atan2(q.y - c.y, q.x - c.x) - std::atan2(p.y - c.y, p.x - c.x)) * 180 / M_PI;
        return d < 0 ? d + 360 : d;
    }
};

TEST_F(AngleApiTest, RefusedForSegmentsThatCannotMakeAnAngle) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    const unsigned long c = Node(20, 0);
    const unsigned long ab = Join(a, b);
    const unsigned long bc = Join(b, c);
    ASSERT_NE(qslAddConstraint(model, ab, bc, 0, QSL_COLINEAR, 0), 0u);
    const unsigned long up = Join(Node(0, 10), Node(0, 20));
    const unsigned long across = Join(Node(5, 30), Node(15, 30));
    qslAddConstraint(model, up, 0, 0, QSL_VERTICAL, 0);
    qslAddConstraint(model, across, 0, 0, QSL_HORIZONTAL, 0);
    const unsigned long low = Join(Node(0, -10), Node(10, -9));
    const unsigned long high = Join(Node(0, -20), Node(10, -22));
    ASSERT_NE(qslAddConstraint(model, low, high, 0, QSL_PARALLEL, 0), 0u);
    const struct {
        const char* what;
        unsigned long first;
        unsigned long second;
    } cases[] = {
        {"two segments on one line", ab, bc},
        {"two aligned lines", up, across},
        {"lines held parallel", low, high},
        {"a node where a segment belongs", a, up},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qslAddAngular(model, c.first, c.second, 0, 0, 0), 0u) << c.what;
        EXPECT_EQ(qslGetLastError(model), QSL_CREATION_REFUSED) << c.what;
        qslResolve(model);
    }
    EXPECT_EQ(qslAddAngular(model, ab, 0, 0, 0, 0), 0u) << "a segment is no arc";
}

TEST_F(AngleApiTest, ASharedEndIsTheApexAndTheFarEndsCarryTheRays) {
    const unsigned long apex = Node(0, 0);
    const unsigned long east = Node(10, 0);
    const unsigned long north = Node(0, 10);
    const unsigned long first = Join(east, apex);
    const unsigned long second = Join(apex, north);
    const unsigned long handle = qslAddAngular(model, first, second, 0, 0, 0);
    ASSERT_NE(handle, 0u);
    QslAngular* angle = Angle(handle);
    ASSERT_NE(angle, nullptr);
    QslNamesManager* names = Inside().GetNamesManager();
    EXPECT_EQ(angle->GetCenterNode(), names->GetObjectAddress(apex));
    EXPECT_EQ(angle->GetStartNode(), names->GetObjectAddress(east));
    EXPECT_EQ(angle->GetEndNode(), names->GetObjectAddress(north));
    EXPECT_EQ(angle->GetVirtualCenter(), nullptr);
    EXPECT_NEAR(qslGetDimensionValue(model, handle), 90, 1e-9) << "a reference measures";

    // From the other segment the rays swap: the same corner measures the rest of the turn.
    const unsigned long mirrored = qslAddAngular(model, second, first, 0, 0, 0);
    EXPECT_EQ(mirrored, 0u) << "the same two segments";
    EXPECT_EQ(qslGetLastError(model), QSL_DUPLICATE_DIMENSION);
}

TEST_F(AngleApiTest, HintNodesCountOnlyWhenTheyNameDistinctEndsAwayFromTheApex) {
    const unsigned long apex = Node(0, 0);
    const unsigned long east = Node(10, 0);
    const unsigned long north = Node(0, 10);
    const unsigned long first = Join(apex, east);
    const unsigned long second = Join(apex, north);
    const unsigned long stray = Node(50, 50);
    const struct {
        const char* what;
        unsigned long start;
        unsigned long end;
        unsigned long expectStart;
    } cases[] = {
        {"reversed hints", north, east, north},
        {"the apex as a hint", apex, north, east},
        {"a node on neither segment", stray, north, east},
        {"one hint only", north, 0, east},
    };
    for (const auto& c : cases) {
        const unsigned long handle = qslAddAngular(model, first, second, c.start, c.end, 0);
        ASSERT_NE(handle, 0u) << c.what;
        EXPECT_EQ(Angle(handle)->GetStartNode(),
                  Inside().GetNamesManager()->GetObjectAddress(c.expectStart))
            << c.what;
        qslRemoveObject(model, handle);
    }
}

TEST_F(AngleApiTest, LinesCrossingAwayFromTheEndsGetAVirtualApex) {
    const int before = Inside().GetNumOfNodes();
    const unsigned long first = Join(Node(2, 0), Node(10, 0));
    const unsigned long second = Join(Node(0, 3), Node(0, 9));
    const int nodes = Inside().GetNumOfNodes();
    const unsigned long handle = qslAddAngular(model, first, second, 0, 0, 0);
    ASSERT_NE(handle, 0u);
    QslAngular* angle = Angle(handle);
    ASSERT_NE(angle->GetVirtualCenter(), nullptr);
    EXPECT_NEAR(angle->GetCenterNode()->x(), 0, 1e-9);
    EXPECT_NEAR(angle->GetCenterNode()->y(), 0, 1e-9);
    EXPECT_EQ(Inside().GetNumOfNodes(), nodes + 1);
    EXPECT_NEAR(qslGetDimensionValue(model, handle), 90, 1e-9);
    ASSERT_TRUE(qslRemoveObject(model, handle));
    EXPECT_EQ(Inside().GetNumOfNodes(), nodes) << "the apex goes with the dimension";
    EXPECT_EQ(nodes, before + 4);
}

TEST_F(AngleApiTest, MeasuredCounterClockwiseFromTheStartRay) {
    const unsigned long apex = Node(0, 0);
    const unsigned long first = Join(apex, Node(10, 0));
    const unsigned long up = Join(apex, Node(0, 10));
    const unsigned long down = Join(apex, Node(0, -10));
    EXPECT_NEAR(qslGetDimensionValue(model, qslAddAngular(model, first, up, 0, 0, 0)), 90, 1e-9);
    EXPECT_NEAR(qslGetDimensionValue(model, qslAddAngular(model, first, down, 0, 0, 0)), 270, 1e-9);
}

// The apex and the start ray are held; the end ray turns to the value, whether it starts a
// little off or half a turn away.
TEST_F(AngleApiTest, AnAngleBetweenFreeSegmentsResolves) {
    const struct {
        const char* what;
        double endX;
        double endY;
        double value;
    } cases[] = {
        {"distorted start", 10, 3, 60},
        {"half a turn off", -8, -12, 60},
        {"obtuse", 3, 10, 135},
        {"reflex", 6, -8, 300},
    };
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const unsigned long apex = Node(0, 0);
        const unsigned long start = Node(10, 0);
        const unsigned long end = Node(c.endX, c.endY);
        Fix(apex);
        Fix(start);
        const unsigned long handle =
            qslAddAngular(model, Join(apex, start), Join(apex, end), 0, 0, 0);
        ASSERT_NE(handle, 0u) << c.what;
        qslSetDimensionValue(model, handle, c.value, QSL_EQUAL);
        ASSERT_TRUE(qslResolve(model)) << c.what << ": error " << qslGetLastError(model);
        EXPECT_NEAR(Measured(apex, start, end), c.value, 0.01) << c.what;
    }
}

// Turning the start ray to 270 degrees from the end ray leaves its node on the same line but on
// the wrong side of the apex (the angle measures 90): the ray whose side changed is flipped.
TEST_F(AngleApiTest, AHalfTurnFlipsTheRayWhoseSideChanged) {
    const unsigned long apex = Node(0, 0);
    const unsigned long start = Node(10, 10);
    const unsigned long end = Node(-10, 10);
    Fix(apex);
    Fix(end);
    const unsigned long handle = qslAddAngular(model, Join(apex, start), Join(apex, end), 0, 0, 0);
    ASSERT_NEAR(qslGetDimensionValue(model, handle), 90, 1e-9);
    Set(handle, 270);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Measured(apex, start, end), 270, 0.01);
    EXPECT_NEAR(At(start).x, -10, GeoSnap());
    EXPECT_NEAR(At(start).y, -10, GeoSnap());
}

// The end ray turns to point straight left while its node lands straight right of the apex:
// the level ray's two sides carry different direction flags, so the repair finds the end ray.
TEST_F(AngleApiTest, AHalfTurnOnALevelRayFlipsIt) {
    const unsigned long apex = Node(0, 0);
    const unsigned long start = Node(0, 10);
    const unsigned long end = Node(10, 1);
    Fix(apex);
    Fix(start);
    const unsigned long handle = qslAddAngular(model, Join(apex, start), Join(apex, end), 0, 0, 0);
    Set(handle, 90);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Measured(apex, start, end), 90, 0.01);
    EXPECT_NEAR(At(end).x, -10, GeoSnap());
    EXPECT_NEAR(At(end).y, 0, GeoSnap());
}

TEST_F(AngleApiTest, TwoFreeSegmentsTurnAboutTheirApex) {
    const unsigned long apex = Node(1, 1);
    const unsigned long a = Node(11, 2);
    const unsigned long b = Node(4, 9);
    const unsigned long handle = qslAddAngular(model, Join(apex, a), Join(apex, b), 0, 0, 0);
    qslSetDimensionValue(model, handle, 45.0, QSL_EQUAL);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Measured(apex, a, b), 45, 0.01);
}

TEST_F(AngleApiTest, AnArcSweepResolves) {
    const unsigned long centre = Node(0, 0);
    const unsigned long start = Node(5, 0);
    const unsigned long end = Node(0, 5);
    const unsigned long arc = qslAddArc(model, centre, start, end);
    Fix(centre);
    Fix(start);
    const unsigned long sweep = qslAddAngular(model, arc, 0, 0, 0, 0);
    ASSERT_NE(sweep, 0u);
    EXPECT_NEAR(qslGetDimensionValue(model, sweep), 90, 1e-9);
    for (double value : {120.0, 60.0, 250.0}) {
        qslSetDimensionValue(model, sweep, value, QSL_EQUAL);
        ASSERT_TRUE(qslResolve(model)) << value << ": error " << qslGetLastError(model);
        EXPECT_NEAR(Measured(centre, start, end), value, GeoDif()) << value;
        const Point p = At(end);
        EXPECT_NEAR(std::hypot(p.x, p.y), 5, GeoSnap()) << "the end stays on the circle";
    }
}

// Both far ends are fixed: the rays turn about them while the apex moves along its circle.
TEST_F(AngleApiTest, ADoubleRotationMovesTheApexAlongItsLocus) {
    const unsigned long hub = Node(0, 0);
    const unsigned long rim = Node(12, 0);
    const unsigned long ring = qslAddCircle(model, hub, rim);
    Fix(hub);
    Fix(rim);
    const unsigned long left = Node(-8, 20);
    const unsigned long right = Node(8, 20);
    Fix(left);
    Fix(right);
    const unsigned long apex = Node(0, 12);
    ASSERT_NE(qslAddConstraint(model, apex, ring, 0, QSL_COINCIDENT, 0), 0u);
    const unsigned long handle = qslAddAngular(model, Join(apex, right), Join(apex, left), 0, 0, 0);
    qslSetDimensionValue(model, handle, 60.0, QSL_EQUAL);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Measured(apex, right, left), 60, 0.01);
    const Point p = At(apex);
    EXPECT_NEAR(std::hypot(p.x, p.y), 12, GeoSnap()) << "the apex stays on its circle";
}

// The same with a fixed line as the apex's locus, level or sloped. Seen along the line, the
// second ray's end lies behind the first's.
TEST_F(AngleApiTest, ADoubleRotationSlidesTheApexAlongALine) {
    const struct {
        const char* what;
        double slope;
        double value;
    } cases[] = {{"level", 0, 60},
                 {"level, narrower", 0, 45},
                 {"sloped", 0.2, 60},
                 {"sloped, narrower", 0.2, 30}};
    for (const auto& c : cases) {
        qslDeleteModel(model);
        model = qslCreateModel();
        const unsigned long west = Node(-30, -30 * c.slope);
        const unsigned long east = Node(30, 30 * c.slope);
        const unsigned long floor = Join(west, east);
        Fix(west);
        Fix(east);
        const unsigned long right = Node(8, 14);
        const unsigned long left = Node(-8, 10);
        Fix(right);
        Fix(left);
        const unsigned long apex = Node(0, 0);
        ASSERT_NE(qslAddConstraint(model, apex, floor, 0, QSL_COINCIDENT, 0), 0u) << c.what;
        const unsigned long handle =
            qslAddAngular(model, Join(apex, right), Join(apex, left), 0, 0, 0);
        qslSetDimensionValue(model, handle, c.value, QSL_EQUAL);
        ASSERT_TRUE(qslResolve(model)) << c.what << ": error " << qslGetLastError(model);
        EXPECT_NEAR(Measured(apex, right, left), c.value, 0.01) << c.what;
        const Point p = At(apex);
        EXPECT_NEAR(p.y, c.slope * p.x, GeoSnap()) << c.what << ": the apex stays on its line";
    }
}

TEST_F(AngleApiTest, AnArcWithFixedEndsMovesItsCentre) {
    const unsigned long centre = Node(0, 0);
    const unsigned long start = Node(5, 0);
    const unsigned long end = Node(0, 5);
    const unsigned long sweep =
        qslAddAngular(model, qslAddArc(model, centre, start, end), 0, 0, 0, 0);
    Fix(start);
    Fix(end);
    qslSetDimensionValue(model, sweep, 60.0, QSL_EQUAL);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(Measured(centre, start, end), 60, GeoDif());
    EXPECT_NEAR(At(end).x, 0, 1e-9);
    EXPECT_NEAR(At(end).y, 5, 1e-9);
}

// Held lines count as parallel when congruent angles join them to a third line, and as
// perpendicular when an angle of 90 joins them. The first two angles open from their start rays
// to the same end of the third segment, so 80 and 80 are congruent, 80 and 100 are not.
TEST_F(AngleApiTest, AnglesMakeHeldLinesParallelOrPerpendicular) {
    const unsigned long s1 = Segment(0, 0, 10, 0);
    const unsigned long left = Node(0, 5);
    const unsigned long right = Node(10, 6);
    const unsigned long s2 = Join(left, right);
    const unsigned long foot = Node(5, -5);
    const unsigned long s3 = Join(foot, Node(6, 20));
    auto tracker = [this](unsigned long segment) {
        return static_cast<QslLinTracker*>(Object<QslSegment>(segment)->GetTracker());
    };
    QslLinTracker* t1 = tracker(s1);
    QslLinTracker* t2 = tracker(s2);
    QslLinTracker* t3 = tracker(s3);
    const unsigned long a = qslAddAngular(model, s1, s3, 0, 0, 0);
    const unsigned long b = qslAddAngular(model, s2, s3, 0, 0, 0);
    Set(a, 80);
    Set(b, 80);
    for (QslLinTracker* t : {t1, t2, t3})
        t->SetStatus(QSL_FREE);
    EXPECT_FALSE(t1->IsParallel(t2, false)) << "free lines";
    for (QslLinTracker* t : {t1, t2, t3})
        t->SetStatus(QSL_FIXED);
    EXPECT_TRUE(t1->IsParallel(t2, false)) << "congruent angles";
    EXPECT_FALSE(t1->IsPerpendicular(t3));
    Set(b, 100);
    EXPECT_FALSE(t1->IsParallel(t2, false));
    // Started from the other end of the second segment, the angle that keeps the lines parallel
    // is the supplement.
    qslRemoveObject(model, b);
    const unsigned long c = qslAddAngular(model, s2, s3, right, foot, 0);
    ASSERT_NE(c, 0u);
    Set(c, 100);
    EXPECT_TRUE(t1->IsParallel(t2, false)) << "congruent from the other end";
    Set(c, 80);
    EXPECT_FALSE(t1->IsParallel(t2, false));
    Set(a, 90);
    EXPECT_TRUE(t1->IsPerpendicular(t3));
}

// First each ray turns about the apex, then, with the apex on a line of its own, both rays turn
// about their far ends; a fixed ray is skipped and stops the double rotation.
TEST_F(AngleApiTest, SolveProposesSingleThenDoubleRotations) {
    const unsigned long apex = Node(0, 0);
    const unsigned long first = Join(apex, Node(10, 0));
    const unsigned long second = Join(apex, Node(3, 10));
    QslAngular* angle = Angle(qslAddAngular(model, first, second, 0, 0, 0));
    QslTracker* t1 = Object<QslSegment>(first)->GetTracker();
    QslTracker* t2 = Object<QslSegment>(second)->GetTracker();
    auto next = [&](QslDF* after) { return Propose(angle, after); };
    auto one = next(nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->mOpCode, QSL_OP_TURN);
    EXPECT_EQ(one->GetDF()->mpTracker, t1);
    auto two = next(one->GetDF());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->mOpCode, QSL_OP_TURN);
    EXPECT_EQ(two->GetDF()->mpTracker, t2);
    EXPECT_EQ(next(two->GetDF()), nullptr) << "the apex lies on no other line";

    const unsigned long floor = Segment(-20, 0, 20, 0.001);
    ASSERT_NE(qslAddConstraint(model, apex, floor, 0, QSL_COINCIDENT, 0), 0u);
    auto three = next(two->GetDF());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->mOpCode, QSL_OP_ANGLE);
    ASSERT_NE(angle->GetExtraSolution(), nullptr);
    EXPECT_TRUE(angle->IsLastDF(three->GetDF()));
    EXPECT_EQ(next(three->GetDF()), nullptr);

    t1->SetStatus(QSL_FIXED);
    auto only = next(nullptr);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->GetDF()->mpTracker, t2) << "a fixed ray does not turn";
    EXPECT_EQ(next(only->GetDF()), nullptr) << "nor turns in a double rotation";
}

// A ray whose line carries a node of a circle is offered, after the two turns, a contact move:
// it turns to the value, then shifts parallel into the band the circle leaves it (through the
// centre of a single circle).
TEST_F(AngleApiTest, AContactMoveTurnsTheRayThenShiftsItOntoTheCircle) {
    const unsigned long apex = Node(0, 0);
    const unsigned long first = Join(apex, Node(10, 0));
    const unsigned long end = Node(5, 5);
    const unsigned long second = Join(apex, end);
    ASSERT_NE(qslAddCircle(model, Node(5, 8), end), 0u);
    const unsigned long handle = qslAddAngular(model, first, second, 0, 0, 0);
    QslAngular* angle = Angle(handle);
    ASSERT_NE(angle, nullptr);
    Set(handle, 60);
    QslTracker* t2 = Object<QslSegment>(second)->GetTracker();
    auto next = [&](QslDF* after) { return Propose(angle, after); };
    auto one = next(nullptr);
    ASSERT_NE(one, nullptr);
    auto two = next(one->GetDF());
    ASSERT_NE(two, nullptr);
    auto contact = next(two->GetDF());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->mOpCode, QSL_OP_RETRYABLE);
    EXPECT_EQ(contact->GetDF()->mpTracker, t2) << "only the second ray touches a circle";
    EXPECT_EQ(next(contact->GetDF()), nullptr);

    ASSERT_TRUE(angle->Adjust(contact.get()));
    EXPECT_EQ(contact->mpPivot, nullptr) << "a contact move pins no pivot";
    auto& turned = static_cast<line&>(t2->GetGeometry());
    g_point centre(5, 8);
    EXPECT_NEAR(GeoDistance(centre, turned), 0, GeoSnap()) << "through the circle's centre";
    double direction = ::angle(turned).deg();
    direction = std::fmod(direction + 360, 180);
    EXPECT_NEAR(direction, 60, 1e-6) << "at the value to the first ray";
}

} // namespace

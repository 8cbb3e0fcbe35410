/*
 * Checks whole resolves from outside: a test draws a model through the C API, resolves it, and
 * compares node positions, error codes and enabled dimensions with what the drawing demands. The
 * fixture remembers where each node was drawn, and the node callback collects reports, so the two
 * can be matched against the positions the model iterates. Where the outcome alone is not enough,
 * an observer counts the search's pushes, which tells a refusal at once from a failed search.
 * Observers are attached just before the resolve they watch and detached before they go out of
 * scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "geo/tolerance.h"
#include "model_doubles.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTicks.h"
#include "qsl/qsl.h"

namespace {

// Models built and resolved through the C API alone; the test looks inside only to see which
// dimensions a resolve switched off and to count the search's pushes.
class ResolveApiTest : public testing::Test {
protected:
    void SetUp() override {
        model = qslCreateModel();
        // The report list lives outside the fixture, so entries left by an earlier test would
        // otherwise be matched against this model's nodes.
        reports.clear();
    }
    void TearDown() override {
        qslDeleteModel(model);
        // The tick source is not part of the model and would outlive it, so a test's own clock
        // must not stay installed for the next test.
        QslSetTickSource(nullptr);
    }

    // The drawn position is stored under the new handle because ExpectReportsMatchTheNodes looks
    // it up with at(), which throws for a node created in some other way. It is not updated when a
    // test later moves the node.
    unsigned long Node(double x, double y) {
        const unsigned long node = qslAddNode(model, x, y, Record);
        start[node] = {x, y};
        return node;
    }
    // QSL_EMPTY leaves the segment without an alignment, free to take any direction.
    unsigned long Side(unsigned long a, unsigned long b, QSLEntityType direction) {
        const unsigned long segment = qslAddSegment(model, a, b);
        if (direction != QSL_EMPTY)
            qslAddConstraint(model, segment, 0, 0, direction, 0);
        return segment;
    }
    // Measures the distance between two nodes, or the length of one segment when the second handle
    // is 0. A dimension created without this value step is only a reference: it measures and
    // demands nothing.
    unsigned long Length(unsigned long first, unsigned long second, double value, int weight = 0) {
        const unsigned long dimension = qslAddDistance(model, first, second, QSL_DISTANCE, weight);
        qslSetDimensionValue(model, dimension, value, QSL_EQUAL);
        return dimension;
    }
    void Fix(unsigned long node) { qslAddConstraint(model, node, 0, 0, QSL_UNMOVABLE, 0); }

    // A rectangle of width 10 and height 7 drawn askew, its lower-left corner fixed.
    struct Rectangle {
        unsigned long a, b, c, d, bottom, right, width, height;
    };
    // Solved, the corners are (0, 0), (10, 0), (10, 7) and (0, 7). Without the height the top side
    // can still slide up and down, and r.height stays 0, which is no object's handle.
    Rectangle Askew(bool withHeight = true) {
        Rectangle r{};
        r.a = Node(0, 0);
        r.b = Node(11, 1.5);
        r.c = Node(9.5, 8.7);
        r.d = Node(1.2, 6.9);
        r.bottom = Side(r.a, r.b, QSL_HORIZONTAL);
        r.right = Side(r.b, r.c, QSL_VERTICAL);
        Side(r.c, r.d, QSL_HORIZONTAL);
        Side(r.d, r.a, QSL_VERTICAL);
        Fix(r.a);
        r.width = Length(r.bottom, 0, 10);
        if (withHeight)
            r.height = Length(r.right, 0, 7);
        return r;
    }

    // The positions the node iteration gives.
    std::map<unsigned long, Point> Positions() {
        std::map<unsigned long, Point> positions;
        // The iteration keeps its place inside the model, so it has to be rewound before each
        // walk. A handle of 0 ends it.
        qslRewind(model);
        double x = 0;
        double y = 0;
        while (unsigned long node = qslGetNextNode(model, x, y))
            positions[node] = {x, y};
        return positions;
    }
    // Walks all nodes again on each call, so it gives the current position; a handle that is not
    // in the iteration makes at() throw.
    Point At(unsigned long node) { return Positions().at(node); }

    // Every node that moved was reported, and its last report is where the iteration has it.
    void ExpectReportsMatchTheNodes() {
        std::map<unsigned long, Point> last;
        // Later reports overwrite earlier ones for the same node, so only the last position told
        // to the host is compared.
        for (const Report& report : reports)
            last[report.handle] = {report.x, report.y};
        for (const auto& [node, position] : Positions()) {
            const Point& before = start.at(node);
            const bool moved = std::hypot(position.x - before.x, position.y - before.y) > GeoSnap();
            auto found = last.find(node);
            // A node still within GeoSnap() of its drawn place may go unreported. If it was
            // reported all the same, its report is checked like the others.
            if (!moved && found == last.end())
                continue;
            ASSERT_NE(found, last.end()) << "node " << node << " moved unreported";
            EXPECT_NEAR(found->second.x, position.x, GeoSnap()) << "node " << node;
            EXPECT_NEAR(found->second.y, position.y, GeoSnap()) << "node " << node;
        }
    }

    static double Distance(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

    // The handle of a model is the address of its QslModel, unlike the handles of nodes and
    // dimensions, which are looked up through the names manager.
    QslModel& Inside() { return *reinterpret_cast<QslModel*>(model); }
    QslDimension* DimensionOf(unsigned long handle) {
        return dynamic_cast<QslDimension*>(Inside().GetNamesManager()->GetObjectAddress(handle));
    }

    unsigned long model = 0;
    std::map<unsigned long, Point> start;
};

// Counts what the search pushes onto its stack, and keeps what is on it.
class PushCounter : public QslSearchObserver {
public:
    // pushes only grows, while onStack goes down again with each pop. After a successful resolve
    // onStack therefore describes the stack that was left standing, counted by operation code.
    void Pushed(const QslDimSolution& solution) override {
        ++pushes;
        ++onStack[solution.mOpCode];
    }
    void Popped(const QslDimSolution& solution) override { --onStack[solution.mOpCode]; }
    void Applied(const QslDimSolution&, bool) override {}
    int pushes = 0;
    std::map<OpCode, int> onStack;
};

void ExpectPoint(Point actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-6);
    EXPECT_NEAR(actual.y, y, 1e-6);
}

TEST_F(ResolveApiTest, ADistortedRectangleResolvesAndReportsWhereItsNodesWent) {
    const Rectangle r = Askew();
    // Handle 999 names no node, so this call fails on purpose before the resolve, whose clean
    // error state is checked below.
    EXPECT_EQ(qslAddSegment(model, r.a, 999), 0u);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR) << "a resolve starts without an error";
    EXPECT_TRUE(qslIsResolved(model));
    EXPECT_EQ(qslGetFirstNotImplemented(model), 0u);
    ExpectPoint(At(r.a), 0, 0);
    ExpectPoint(At(r.b), 10, 0);
    ExpectPoint(At(r.c), 10, 7);
    ExpectPoint(At(r.d), 0, 7);
    ExpectReportsMatchTheNodes();

    // Solved already: a second resolve applies the kept solutions and moves nothing.
    reports.clear();
    EXPECT_TRUE(qslResolve(model));
    EXPECT_TRUE(reports.empty());
}

// The model has three dimensions: width, height and a diagonal that has no value. The final stack
// must hold one solution for each of them, the diagonal's being the disabled placeholder.
TEST_F(ResolveApiTest, ADisabledDimensionHasOnePlaceholderOnTheCompleteStack) {
    const Rectangle r = Askew();
    ASSERT_NE(qslAddDistance(model, r.a, r.c, QSL_DISTANCE, 0), 0u) << "a reference";
    PushCounter counter;
    Inside().SetSearchObserver(&counter);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    // The counter is a local variable, so the model must let go of it before the test returns.
    Inside().SetSearchObserver(nullptr);
    EXPECT_EQ(counter.onStack[QSL_OP_DISABLED], 1);
    int solutions = 0;
    for (const auto& [code, count] : counter.onStack)
        solutions += count;
    EXPECT_EQ(solutions, 3) << "one solution per dimension";
    EXPECT_EQ(qslGetNumOfDimensions(model), 3);
}

TEST_F(ResolveApiTest, RemovalsAndClearingDropTheKeptSolutions) {
    const Rectangle r = Askew();
    ASSERT_TRUE(qslResolve(model));
    ASSERT_TRUE(qslRemoveObject(model, r.height));
    // With the height gone, nothing holds the top at 7. The corner is put at y = 9 and its
    // neighbour must follow to (0, 9); a kept solution for the removed height would pull it back
    // to 7.
    ASSERT_TRUE(qslSetNodePosition(model, r.c, 10, 9));
    EXPECT_TRUE(qslResolve(model));
    ExpectPoint(At(r.d), 0, 9);

    ASSERT_TRUE(qslClear(model));
    // The old nodes went with the clear, and the handles given out from here on belong to new
    // drawn positions.
    start.clear();
    const Rectangle again = Askew();
    EXPECT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    ExpectPoint(At(again.c), 10, 7);
}

// The links are drawn between about 9.4 and 14.3 long, the last one already exactly 10. Only the
// first node is fixed and the directions are free, so many shapes satisfy the model and the test
// checks lengths instead of positions.
TEST_F(ResolveApiTest, AChainOfFixedLengthSegmentsResolves) {
    std::vector<unsigned long> nodes{Node(0, 0)};
    Fix(nodes.front());
    const Point bends[] = {{9, 3}, {17, -2}, {30, 4}, {41, 1}, {47, 9}};
    for (const Point& bend : bends) {
        const unsigned long next = Node(bend.x, bend.y);
        Length(Side(nodes.back(), next, QSL_EMPTY), 0, 10);
        nodes.push_back(next);
    }
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_NEAR(Distance(At(nodes[i - 1]), At(nodes[i])), 10, 1e-6) << "segment " << i;
    ExpectPoint(At(nodes.front()), 0, 0);
    ExpectReportsMatchTheNodes();
}

TEST_F(ResolveApiTest, AnOverConstrainedModelIsRefusedWithoutASearchUnlessItHolds) {
    const Rectangle r = Askew();
    ASSERT_TRUE(qslResolve(model));
    PushCounter counter;
    Inside().SetSearchObserver(&counter);

    // The diagonal of the solved rectangle holds: true at once.
    const unsigned long diagonal = Length(r.a, r.c, std::sqrt(149.0));
    // The width 10 and the height 7 give a diagonal of sqrt(100 + 49), so the extra dimension
    // agrees with the others and needs no push.
    EXPECT_TRUE(qslResolve(model));
    EXPECT_EQ(counter.pushes, 0);

    // A diagonal that does not hold: no solution, and no search for one.
    qslSetDimensionValue(model, diagonal, 20, QSL_EQUAL);
    // The rectangle is already fully determined with a diagonal of about 12.2, so 20 contradicts
    // it whatever is moved.
    EXPECT_FALSE(qslResolve(model));
    EXPECT_EQ(qslGetLastError(model), QSL_NO_SOLUTION);
    EXPECT_EQ(counter.pushes, 0);
    Inside().SetSearchObserver(nullptr);
}

// A reference between two nodes that, as the dimensions update at the start of a resolve, makes
// the line it is given vertical: a structure change after the status reset.
class AligningDimension : public FakeDimension {
public:
    AligningDimension(QslModel& model, QslEntity* start, QslEntity* end, QslLinTracker* line)
        : FakeDimension(model, QSL_DISTANCE, start, end), mpLine(line) {}
    // Ignores the entities passed in and acts on the line alone. Aligning it again on a later
    // update sets the same direction, so repeated calls change nothing more.
    void Update(QslEntity*, QslEntity*) override { mpLine->SetAlignment(QSL_VERTICAL); }

private:
    QslLinTracker* mpLine;
};

// The fourth side starts without an alignment and is made vertical only by the dimension added
// below, during the resolve itself. The check for too many equations has to use the count from
// after that change, not the one taken at the reset.
TEST_F(ResolveApiTest, ALineAlignedWhileTheDimensionsUpdateCountsInTheOverConstraintCheck) {
    // Left side free: 13 unknowns against 13 equations, so the model is searched ...
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(11, 1.5);
    const unsigned long c = Node(9.5, 8.7);
    const unsigned long d = Node(1.2, 6.9);
    Length(Side(a, b, QSL_HORIZONTAL), 0, 10);
    Length(Side(b, c, QSL_VERTICAL), 0, 7);
    Side(c, d, QSL_HORIZONTAL);
    const unsigned long left = Side(d, a, QSL_EMPTY);
    Fix(a);
    auto* wall = dynamic_cast<QslSegment*>(Inside().GetNamesManager()->GetObjectAddress(left));
    auto* line = dynamic_cast<QslLinTracker*>(wall->GetTracker());
    ASSERT_NE(line, nullptr);
    auto node = [this](unsigned long handle) {
        return dynamic_cast<QslNode*>(Inside().GetNamesManager()->GetObjectAddress(handle));
    };
    ASSERT_NE(Inside().AddDimension(new AligningDimension(Inside(), node(b), node(d), line)), 0u);

    // ... unless the line turns vertical after the reset counted it: 12 unknowns, refused at once.
    PushCounter counter;
    Inside().SetSearchObserver(&counter);
    EXPECT_FALSE(qslResolve(model));
    Inside().SetSearchObserver(nullptr);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_SOLUTION);
    EXPECT_EQ(counter.pushes, 0);
    // With its direction settled the line has only its position left to find, which also confirms
    // that the alignment took place.
    EXPECT_EQ(line->GetNumOfUnknowns(), 1);
}

// Three sides that cannot close into a triangle.
struct Impossible {
    unsigned long a, b, c;
};

// Sides of 1, 1 and 10 break the triangle inequality, so no placement exists. The drawn triangle
// has sides of 4 and twice about 3.6, so any partly applied solution left behind would show in the
// positions.
TEST_F(ResolveApiTest, AFailedSearchLeavesThePreAlignmentGeometry) {
    const Impossible t{Node(0, 0), Node(4, 0), Node(2, 3)};
    Fix(t.a);
    Length(Side(t.a, t.b, QSL_EMPTY), 0, 1);
    Length(Side(t.b, t.c, QSL_EMPTY), 0, 1);
    Length(Side(t.c, t.a, QSL_EMPTY), 0, 10);
    const std::map<unsigned long, Point> before = Positions();

    EXPECT_FALSE(qslResolve(model));
    const QSLErrorType error = qslGetLastError(model);
    // How the search gives up is left open; what counts is that it reports a failure and puts the
    // nodes back.
    EXPECT_TRUE(error == QSL_NO_SOLUTION || error == QSL_SOLUTION_INCOMPLETE ||
                error == QSL_CUT_OFF)
        << "error " << error;
    for (const auto& [node, position] : Positions())
        ExpectPoint(position, before.at(node).x, before.at(node).y);
}

// The triangle is the same one that cannot close, but here the time limit has to end the search,
// so exactly one error code is accepted.
TEST_F(ResolveApiTest, WhileDraggingAClockPastTheLimitCutsTheSearchOff) {
    const Impossible t{Node(0, 0), Node(4, 0), Node(2, 3)};
    Fix(t.a);
    Length(Side(t.a, t.b, QSL_EMPTY), 0, 1);
    Length(Side(t.b, t.c, QSL_EMPTY), 0, 1);
    Length(Side(t.c, t.a, QSL_EMPTY), 0, 10);
    // Being static, the counter can be used by the lambda without a capture and is still alive
    // while the clock stays installed after the test body. The separate assignment resets it when
    // the test runs again in the same process.
    static long now = 0;
    now = 0;
    // Each reading is 20 ticks after the one before, so time passes with the number of readings
    // and the result does not depend on the speed of the machine.
    QslSetTickSource([] { return now += 20; });

    qslSetDrag(model, true);
    EXPECT_FALSE(qslResolve(model));
    EXPECT_EQ(qslGetLastError(model), QSL_CUT_OFF);
}

// A bound the measure breaks, and what the measure must be after the resolve.
struct BoundCase {
    // The condition is passed as text, and low and high are the range the measure must end in. An
    // open upper end is written as 1e9, an open lower end as 0.
    const char* text;
    double low;
    double high;
};

class BoundedDistanceTest : public ResolveApiTest, public testing::WithParamInterface<BoundCase> {};

// The segment is drawn 10 long, which breaks each of the bounds in the list, for example
// >=12&&<=15. Node a is fixed and the segment horizontal, so the length can be corrected only by
// moving b along x.
TEST_P(BoundedDistanceTest, HoldsAfterTheConditionPass) {
    const BoundCase& bound = GetParam();
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    Fix(a);
    const unsigned long segment = Side(a, b, QSL_HORIZONTAL);
    const unsigned long length = qslAddDistance(model, segment, 0, QSL_DISTANCE, 0);
    std::string text = bound.text;
    ASSERT_TRUE(qslSetDimensionValue(model, length, text));

    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    const double measured = Distance(At(a), At(b));
    EXPECT_GE(measured, bound.low - GeoSnap());
    EXPECT_LE(measured, bound.high + GeoSnap());

    // Again from a broken bound: the implementation of the first resolve makes way for a new one.
    ASSERT_TRUE(qslSetNodePosition(model, b, 10, 0));
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    // Resolving twice must not leave extra dimensions behind in the count the host sees.
    EXPECT_EQ(qslGetNumOfDimensions(model), 1) << "the implementation stays the host's distance";
}

INSTANTIATE_TEST_SUITE_P(Bounds, BoundedDistanceTest,
                         testing::Values(BoundCase{">=20", 20, 1e9}, BoundCase{">20", 20, 1e9},
                                         BoundCase{"<5", 0, 5}, BoundCase{"<=4", 0, 4},
                                         BoundCase{">=12&&<=15", 12, 15}));

// Both ends of the segment are fixed on y = 0, so the node drawn at (5, 3) is the one that has to
// move. Its x is not checked.
TEST_F(ResolveApiTest, ACoincidentNodeLiesOnItsSegmentAfterTheResolve) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(10, 0);
    const unsigned long loose = Node(5, 3);
    Fix(a);
    Fix(b);
    const unsigned long segment = Side(a, b, QSL_EMPTY);
    ASSERT_NE(qslAddConstraint(model, loose, segment, 0, QSL_COINCIDENT, 0), 0u);

    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    EXPECT_NEAR(At(loose).y, 0, GeoSnap());
    ExpectReportsMatchTheNodes();
}

// Width 10, height 7 and diagonal 20 cannot hold together. The weights are 1, 1 and 2, so the
// diagonal is given up and the corner still lands on (10, 7).
TEST_F(ResolveApiTest, OnlyTheHeaviestWeightIsSwitchedOffUntilTheNextStructuralChange) {
    const Rectangle r = Askew(false);
    qslSetWeight(model, r.width, 1);
    const unsigned long height = Length(r.right, 0, 7, 1);
    const unsigned long diagonal = Length(r.a, r.c, 20, 2);

    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    EXPECT_FALSE(DimensionOf(diagonal)->IsEnabled());
    EXPECT_TRUE(DimensionOf(r.width)->IsEnabled());
    EXPECT_TRUE(DimensionOf(height)->IsEnabled());
    ExpectPoint(At(r.c), 10, 7);

    Node(50, 50);
    // No resolve follows: the diagonal must be enabled again as soon as the structure changes.
    qslAddSegment(model, r.a, Node(60, 60));
    EXPECT_TRUE(DimensionOf(diagonal)->IsEnabled()) << "a structural change switches it on";
}

// One segment added in both directions, and alignments with weights that meet end to end: a
// weighted alignment switched off deletes its implicit colinear constraints on the way, which
// must neither switch the weights back on halfway (leaving a rule on whose segment is not
// aligned) nor leave a segment holding a deleted constraint for the model's teardown.
TEST_F(ResolveApiTest, AlignmentsSwitchedOffByWeightStayOffAndTheModelGoesCleanly) {
    const unsigned long n1 = Node(0, 0);
    const unsigned long n2 = Node(10, 0.5);
    const unsigned long n3 = Node(10.3, 10);
    const unsigned long n4 = Node(0.2, 10);
    const unsigned long there = qslAddSegment(model, n2, n3);
    const unsigned long back = qslAddSegment(model, n3, n2);
    ASSERT_NE(back, 0u) << "a reversed twin is another segment";
    // The weights rise from 1 to 4 in array order, so rules[3] is the one expected to go off. The
    // first two ask opposite alignments of the twin segments between the same two nodes.
    const unsigned long rules[] = {
        qslAddConstraint(model, there, 0, 0, QSL_VERTICAL, 1),
        qslAddConstraint(model, back, 0, 0, QSL_HORIZONTAL, 2),
        qslAddConstraint(model, qslAddSegment(model, n1, n2), 0, 0, QSL_HORIZONTAL, 3),
        qslAddConstraint(model, qslAddSegment(model, n3, n4), 0, 0, QSL_VERTICAL, 4)};
    Fix(n1);
    std::string value = "12";
    qslSetDimensionValue(model, qslAddDistance(model, n1, n3, QSL_DISTANCE, 0), value);
    // The result is left unchecked, because the test is about rules and segments agreeing
    // afterwards. The second half of the check is the model's deletion in TearDown.
    qslResolve(model);

    for (unsigned long rule : rules) {
        auto* alignment =
            dynamic_cast<QslConstraint*>(Inside().GetNamesManager()->GetObjectAddress(rule));
        ASSERT_NE(alignment, nullptr);
        QslEntity* segment = nullptr;
        QslEntity* unused = nullptr;
        alignment->GetEntities(segment, unused, unused);
        // A rule that is on must show its own direction on its segment, and one that is off must
        // have left the segment without an alignment.
        const QSLEntityType expected = alignment->IsEnabled() ? alignment->GetType() : QSL_EMPTY;
        EXPECT_EQ(static_cast<QslSegment*>(segment)->GetAlignment(), expected) << "rule " << rule;
        EXPECT_EQ(alignment->IsEnabled(), rule != rules[3]) << "only the heaviest goes off";
    }
}

// The height is left out so that the corner can follow the drag upwards. It is dropped at (10.4,
// 9), off the width of 10, so the resolve must bring it back above b while keeping the sides
// aligned.
TEST_F(ResolveApiTest, ADragStepKeepsTheRectangle) {
    const Rectangle r = Askew(false);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);

    qslSetDrag(model, true);
    ASSERT_TRUE(qslSetNodePosition(model, r.c, 10.4, 9));
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);
    qslSetDrag(model, false);

    const Point a = At(r.a), b = At(r.b), c = At(r.c), d = At(r.d);
    ExpectPoint(a, 0, 0);
    EXPECT_NEAR(Distance(a, b), 10, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(b.x, c.x, 1e-6);
    EXPECT_NEAR(c.y, d.y, 1e-6);
    EXPECT_NEAR(d.x, a.x, 1e-6);
    // The bound is loose on purpose: the corner need not stay at the dropped y of 9, only clearly
    // above 7.
    EXPECT_GT(c.y, 7.5) << "the dragged corner went up";
    EXPECT_TRUE(qslIsResolved(model));
}

// Rectangles drawn so close to their dimensions that each side is already met within the snap
// tolerance: the resolve still carries every corner exactly onto the values.
struct NearlyMet {
    // The name also becomes part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    Point b, c, d;
};

void PrintTo(const NearlyMet& start, std::ostream* out) { *out << start.name; }

class NearlyMetRectangleTest : public ResolveApiTest,
                               public testing::WithParamInterface<NearlyMet> {};

// A width of 9.993 passes as 10 within the snap tolerance, so a resolve that skipped dimensions
// already met would leave the corner 0.007 off. The 1e-9 comparison catches that.
TEST_P(NearlyMetRectangleTest, EveryCornerLandsOnItsValues) {
    // This local hides the fixture's map of the same name; Node() still fills the map, and the
    // report check at the end reads it.
    const NearlyMet& start = GetParam();
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(start.b.x, start.b.y);
    const unsigned long c = Node(start.c.x, start.c.y);
    const unsigned long d = Node(start.d.x, start.d.y);
    Length(Side(a, b, QSL_HORIZONTAL), 0, 10);
    Length(Side(b, c, QSL_VERTICAL), 0, 7);
    Side(c, d, QSL_HORIZONTAL);
    Side(d, a, QSL_VERTICAL);
    Fix(a);
    ASSERT_TRUE(qslResolve(model)) << "error " << qslGetLastError(model);

    const Point expected[] = {{0, 0}, {10, 0}, {10, 7}, {0, 7}};
    const unsigned long nodes[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        const Point p = At(nodes[i]);
        EXPECT_NEAR(p.x, expected[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-9) << "corner " << i;
    }
    ExpectReportsMatchTheNodes();
}

// The starts cover a side that is too short, two that are too long, and corners that are also
// slightly off the horizontal and the vertical.
INSTANTIATE_TEST_SUITE_P(
    Starts, NearlyMetRectangleTest,
    testing::Values(NearlyMet{"WidthShort", {9.993, 0}, {9.993, 7}, {0, 7}},
                    NearlyMet{"BothLong", {10.006, 0}, {10.006, 7.004}, {0, 7.004}},
                    NearlyMet{"AlsoAskew", {9.998, -0.002}, {9.9996, 7.0038}, {0.001, 7.0038}}),
    [](const testing::TestParamInfo<NearlyMet>& info) { return std::string(info.param.name); });

} // namespace

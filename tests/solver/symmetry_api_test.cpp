#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "api_fixture.h"
#include "geo/tolerance.h"
#include "qsl/qsl.h"

namespace {

// Symmetries built and resolved through the C API from distorted starts.
class SymmetryApiTest : public QslApiTest {
protected:
    unsigned long Symmetry(unsigned long a, unsigned long b, unsigned long element,
                           int weight = 0) {
        return qslAddConstraint(model, a, b, element, QSL_SYMMETRY, weight);
    }
    void ExpectAt(unsigned long node, double x, double y) {
        const Point p = At(node);
        EXPECT_NEAR(p.x, x, GeoSnap()) << "node " << node;
        EXPECT_NEAR(p.y, y, GeoSnap()) << "node " << node;
    }
};

TEST_F(SymmetryApiTest, TheCentreOfAPointSymmetryEndsMidwayBetweenItsPair) {
    const unsigned long p = Node(2, 1);
    const unsigned long q = Node(8, 5);
    const unsigned long centre = Node(4, 6);
    Fix(p);
    Fix(q);
    ASSERT_NE(Symmetry(p, q, centre), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    ExpectAt(centre, 5, 3);
}

TEST_F(SymmetryApiTest, AFreeNodeMirrorsAFixedOneAboutAFixedCentre) {
    const unsigned long p = Node(2, 1);
    const unsigned long centre = Node(5, 3);
    const unsigned long q = Node(9, 2);
    Fix(p);
    Fix(centre);
    ASSERT_NE(Symmetry(q, p, centre), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    ExpectAt(q, 8, 5);
}

TEST_F(SymmetryApiTest, AFreeNodeMirrorsAFixedOneAcrossAFixedSegment) {
    const unsigned long bottom = Node(0, 0);
    const unsigned long top = Node(0, 10);
    const unsigned long axis = qslAddSegment(model, bottom, top);
    Fix(bottom);
    Fix(top);
    const unsigned long p = Node(-3, 2);
    Fix(p);
    const unsigned long q = Node(4, 5);
    ASSERT_NE(Symmetry(p, q, axis), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    ExpectAt(q, 3, 2);
}

// Equal distances from the centre hold as well with both nodes on one spot. Such a pair is not
// mirrored: the model is not resolved, and a resolve that succeeds has mirrored it.
TEST_F(SymmetryApiTest, NodesOnOneSideOfTheCentreAreNotMirrored) {
    const unsigned long p = Node(2, 1);
    const unsigned long centre = Node(5, 3);
    const unsigned long q = Node(2, 1);
    Fix(p);
    Fix(centre);
    ASSERT_NE(Symmetry(p, q, centre), 0u);
    EXPECT_FALSE(qslIsResolved(model));
    if (qslResolve(model))
        ExpectAt(q, 8, 5);
    else
        EXPECT_FALSE(qslIsResolved(model));
}

// Two symmetries in one model, each with a fixed and a free side: the second equal pair must
// not be stuck with a common value its fixed side cannot measure.
TEST_F(SymmetryApiTest, TwoPointSymmetriesAboutDifferentFixedCentresHoldTogether) {
    const unsigned long first = Node(0, 0);
    const unsigned long second = Node(20, 0);
    const unsigned long a = Node(-6, 1);
    const unsigned long b = Node(14, 4);
    for (unsigned long fixed : {first, second, a, b})
        Fix(fixed);
    const unsigned long p = Node(6.5, -1.5);
    const unsigned long q = Node(26.5, -3.5);
    ASSERT_NE(Symmetry(a, p, first), 0u);
    ASSERT_NE(Symmetry(b, q, second), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    ExpectAt(p, 6, -1);
    ExpectAt(q, 26, -4);
}

// Both nodes of the pair free: equal distances from the centre also hold with the two nodes on
// one spot, which is no mirror image. Each case starts with the second node on the first one's
// side of the centre.
struct FreePairCase {
    const char* name;
    Point first;
    Point second;
    bool aboutAxis;
    bool fixedElement;
    Point centre; // the centre node, or the axis through it along (1, 1)
};

void PrintTo(const FreePairCase& c, std::ostream* os) {
    *os << c.name;
}

class FreePairTest : public SymmetryApiTest, public testing::WithParamInterface<FreePairCase> {};

TEST_P(FreePairTest, EndsMirrored) {
    const FreePairCase& c = GetParam();
    const unsigned long centre = Node(c.centre.x, c.centre.y);
    unsigned long element = centre;
    std::vector<unsigned long> held = {centre};
    if (c.aboutAxis) {
        const unsigned long along = Node(c.centre.x + 4, c.centre.y + 4);
        element = qslAddSegment(model, centre, along);
        held.push_back(along);
    }
    const unsigned long p = Node(c.first.x, c.first.y);
    const unsigned long q = Node(c.second.x, c.second.y);
    if (c.fixedElement) {
        for (unsigned long node : held)
            Fix(node);
    }
    ASSERT_NE(Symmetry(p, q, element), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_TRUE(qslIsResolved(model));
    const Point a = At(p);
    const Point b = At(q);
    const Point o = At(centre);
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1.0) << "the pair collapsed";
    if (c.fixedElement)
        ExpectAt(centre, c.centre.x, c.centre.y);
    const Point mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (!c.aboutAxis) {
        EXPECT_NEAR(mid.x, o.x, GeoSnap());
        EXPECT_NEAR(mid.y, o.y, GeoSnap());
        return;
    }
    const Point e = At(held[1]);
    const Point axis = {e.x - o.x, e.y - o.y};
    EXPECT_NEAR(axis.x * (mid.y - o.y) - axis.y * (mid.x - o.x), 0, GeoSnap());
    EXPECT_NEAR(axis.x * (b.x - a.x) + axis.y * (b.y - a.y), 0, GeoSnap());
}

INSTANTIATE_TEST_SUITE_P(
    SymmetryApiTest, FreePairTest,
    testing::Values(FreePairCase{"FixedCentre", {3, 3}, {6.5, 2.6}, false, true, {5, 0}},
                    FreePairCase{"FreeCentre", {3, 3}, {6.5, 2.6}, false, false, {5, 0}},
                    FreePairCase{"FixedAxis", {1, 4}, {2, 6}, true, true, {0, 0}},
                    FreePairCase{"FreeAxis", {1, 4}, {2, 6}, true, false, {0, 0}}),
    [](const testing::TestParamInfo<FreePairCase>& info) { return info.param.name; });

// A partner at the mirrored distance but turned away from the mirrored place keeps the
// distances equal: the symmetry itself reports that it does not hold.
TEST_F(SymmetryApiTest, OnlyAMirroredPairHolds) {
    const unsigned long centre = Node(5, 0);
    Fix(centre);
    const unsigned long p = Node(2, 0);
    const unsigned long q = Node(9, 0);
    const unsigned long symmetry = Symmetry(p, q, centre);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    EXPECT_NEAR(At(p).x + At(q).x, 10, GeoSnap());
    ASSERT_TRUE(qslSetNodePosition(model, q, 5, Distance(centre, q)));
    EXPECT_FALSE(qslIsResolved(model));
    EXPECT_EQ(qslGetFirstNotImplemented(model), symmetry);
}

class SymmetryAboutAnAxisTest : public SymmetryApiTest {
protected:
    void SetUp() override {
        SymmetryApiTest::SetUp();
        const unsigned long bottom = Node(0, 0);
        const unsigned long top = Node(0, 10);
        axis = qslAddSegment(model, bottom, top);
        Fix(bottom);
        Fix(top);
    }
    unsigned long axis = 0;
};

// Two fixed nodes left of the axis and two free ones right of it, away from their mirror images.
class MirroredPairsTest : public SymmetryAboutAnAxisTest {
protected:
    void SetUp() override {
        SymmetryAboutAnAxisTest::SetUp();
        a = Node(-3, 2);
        b = Node(-5, 7);
        Fix(a);
        Fix(b);
        p = Node(4, 1);
        q = Node(6, 8);
    }
    void ExpectMirrored() {
        ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
        ExpectAt(p, 3, 2);
        ExpectAt(q, 5, 7);
    }
    unsigned long a = 0;
    unsigned long b = 0;
    unsigned long p = 0;
    unsigned long q = 0;
};

TEST_F(MirroredPairsTest, TwoNodeSymmetriesAboutOneAxisHoldTogether) {
    ASSERT_NE(Symmetry(a, p, axis), 0u);
    ASSERT_NE(Symmetry(b, q, axis), 0u);
    ExpectMirrored();
}

TEST_F(MirroredPairsTest, AFreeSegmentMirrorsAFixedOne) {
    ASSERT_NE(Symmetry(qslAddSegment(model, a, b), qslAddSegment(model, p, q), axis), 0u);
    ExpectMirrored();
}

// The first pair's free node is the second pair's first node: the search may fold it back
// onto its fixed partner, where the distances still match.
TEST_F(SymmetryAboutAnAxisTest, AChainOfSymmetriesIsNotFolded) {
    const unsigned long a = Node(-3, 2);
    Fix(a);
    const unsigned long p = Node(4, 1);
    const unsigned long centre = Node(20, 0);
    Fix(centre);
    const unsigned long r = Node(27, 1);
    ASSERT_NE(Symmetry(a, p, axis), 0u);
    ASSERT_NE(Symmetry(p, r, centre), 0u);
    if (qslResolve(model)) {
        ExpectAt(p, 3, 2);
        ExpectAt(r, 37, -2);
    } else {
        EXPECT_FALSE(qslIsResolved(model));
    }
}

// The fixed circle holds the symmetry: the free one takes its mirrored centre and its radius.
TEST_F(SymmetryAboutAnAxisTest, AFreeCircleMirrorsAFixedOne) {
    const unsigned long centre = Node(-4, 1);
    const unsigned long rim = Node(-2, 1);
    Fix(centre);
    Fix(rim);
    const unsigned long freeCentre = Node(5, 2);
    const unsigned long freeRim = Node(10, 2);
    const unsigned long fixedCircle = qslAddCircle(model, centre, rim);
    const unsigned long freeCircle = qslAddCircle(model, freeCentre, freeRim);
    ASSERT_NE(Symmetry(fixedCircle, freeCircle, axis), 0u);
    ASSERT_TRUE(qslResolve(model)) << qslGetLastError(model);
    ExpectAt(freeCentre, 4, 1);
    EXPECT_NEAR(Distance(freeCentre, freeRim), 2, GeoSnap());
}

TEST_F(SymmetryApiTest, ASymmetryKeepsWeightZeroAndItsRequestIsCaptured) {
    const unsigned long p = Node(2, 1);
    const unsigned long q = Node(8, 5);
    const unsigned long symmetry = Symmetry(p, q, Node(5, 3), 4);
    ASSERT_NE(symmetry, 0u);
    EXPECT_EQ(qslGetWeight(model, symmetry), 0);
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>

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

TEST_F(SymmetryApiTest, ASymmetryKeepsWeightZeroAndItsRequestIsCaptured) {
    const unsigned long p = Node(2, 1);
    const unsigned long q = Node(8, 5);
    const unsigned long symmetry = Symmetry(p, q, Node(5, 3), 4);
    ASSERT_NE(symmetry, 0u);
    EXPECT_EQ(qslGetWeight(model, symmetry), 0);
}

} // namespace

// Euclidean and homogeneous points and their transformation.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

using namespace nlib_test;

TEST(Points, HomogeneousConversions) {
    // The Euclidean coordinates go in beside the weight. Extraction below gives back 1, -2, 3, so
    // the weight 0.5 must be divided out again on the way.
    const hpoint h = weighted(1, -2, 3, 0.5);
    double x = 0, y = 0, z = 0, w = 0;
    ASSERT_EQ(A_exteco(&h, &x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, -2.0);
    EXPECT_DOUBLE_EQ(z, 3.0);
    ASSERT_EQ(A_extwei(&h, &w), 0);
    EXPECT_EQ(w, 0.5);
    point e{};
    ASSERT_EQ(A_euclid(&h, &e), 0);
    EXPECT_DOUBLE_EQ(e.y, -2.0);
    hpoint back{};
    ASSERT_EQ(A_weight(&e, 0.5, &back), 0);
    EXPECT_DOUBLE_EQ(back.x, h.x);
    EXPECT_DOUBLE_EQ(back.w, 0.5);
    // The record still holds weight 0.5 from the call above, so the conversion has to write the
    // weight 1 itself.
    ASSERT_EQ(A_poicpt(&e, &back), 0);
    EXPECT_DOUBLE_EQ(back.y, -2.0);
    EXPECT_EQ(back.w, 1.0);
    const hpoint atInfinity{1, 0, 0, 0};
    EXPECT_EQ(A_exteco(&atInfinity, &x, &y, &z), NLIB_BAD_WEIGHT);
    EXPECT_EQ(A_euclid(&atInfinity, &e), NLIB_BAD_WEIGHT);
    EXPECT_EQ(A_extwei(nullptr, &w), NLIB_BAD_ARGUMENT);
}

TEST(Points, Combinations) {
    const point c{1, 1, 1};
    const point x{1, 0, 0};
    const point y{0, 2, 0};
    point out{};
    // The sum is c + 3x + 0.5y = (1 + 3, 1 + 1, 1) = (4, 2, 1).
    ASSERT_EQ(A_cirpoi(&c, &x, &y, 3, 0.5, &out), 0);
    EXPECT_NEAR(distance(out, point{4, 2, 1}), 0.0, 1e-15);
    ASSERT_EQ(A_compoi(&x, 0.25, &y, 0.75, &out), 0);
    EXPECT_NEAR(distance(out, point{0.25, 1.5, 0}), 0.0, 1e-15);
}

TEST(Points, TransformationDividesByTheHomogeneousCoordinate) {
    Workspace ws;
    // The 3s are highest indices, so row[3][3] exists. The matrix starts as the identity: changing
    // that one entry gives a pure scaling by 4 below.
    rmatrix* m = S_getrma(3, 3, 0, 4, ws());
    ASSERT_NE(m, nullptr);
    const point p{1, 2, 3};
    point out{};
    rmatrix empty;
    M_inirma(&empty);
    ASSERT_EQ(A_trapoi(&p, &empty, &out), 0);
    EXPECT_EQ(distance(out, p), 0.0);
    // A divisor of 1/S scales by S.
    m->row[3][3] = 0.25;
    ASSERT_EQ(A_trapoi(&p, m, &out), 0);
    EXPECT_NEAR(distance(out, point{4, 8, 12}), 0.0, 1e-15);
    m->row[3][3] = 0.0;
    EXPECT_EQ(A_trapoi(&p, m, &out), NLIB_DEGENERATE);
    rmatrix small;
    M_inirma(&small);
    // Highest indices 2 and 2 leave no fourth row or column to take the divisor from.
    ASSERT_EQ(M_getrma(&small, 2, 2, 0, 0, ws()), 0);
    EXPECT_EQ(A_trapoi(&p, &small, &out), NLIB_BAD_SIZE);
}

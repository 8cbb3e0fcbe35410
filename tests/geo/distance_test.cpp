#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Distance : public ::testing::Test {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_F(Distance, BetweenPoints) {
    g_point a(0, 0);
    g_point b(3, 4);
    g_point c(0.005, 3);
    EXPECT_DOUBLE_EQ(GeoDistance(a, b), 5);
    EXPECT_EQ(GeoDistance(a, c), 3.0);
    EXPECT_DOUBLE_EQ(GeoDistance(&a, &b), 5);
}

TEST_F(Distance, PointAndLineInEitherOrder) {
    g_point p(0, 2);
    line diagonal(1, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(p, diagonal), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(GeoDistance(diagonal, p), std::sqrt(2.0));
    line vertical(100001.0, 1);
    g_point q(3, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(q, vertical), 2);
}

TEST_F(Distance, BetweenLinesOnlyWhenParallel) {
    line a(1, 0);
    line b(1, 2);
    line c(2, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(a, b), std::sqrt(2.0));
    EXPECT_EQ(GeoDistance(a, c), 0.0);
    EXPECT_EQ(GeoError(), 0);
}

TEST_F(Distance, MissingObjectIsAnError) {
    g_point a(0, 0);
    EXPECT_EQ(GeoDistance(&a, nullptr), 0.0);
    EXPECT_EQ(GeoError(), 3);
}

} // namespace

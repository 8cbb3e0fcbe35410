// Field-by-field comparison of NLib curve records, for tests that check that two ways of
// making a curve give the very same record.
#pragma once

#include "nlib/records.h"

#include <gtest/gtest.h>

namespace sx::test {

// Expects got to hold exactly want's degree, dimension, points and knots.
inline void ExpectSameCurveRecord(const curve& got, const curve& want) {
    ASSERT_EQ(got.degree, want.degree);
    ASSERT_EQ(got.dimension, want.dimension);
    ASSERT_EQ(got.maxPoint, want.maxPoint);
    ASSERT_EQ(got.maxKnot, want.maxKnot);
    for (long i = 0; i <= want.maxPoint; ++i) {
        EXPECT_EQ(got.points[i].x, want.points[i].x) << "point " << i;
        EXPECT_EQ(got.points[i].y, want.points[i].y) << "point " << i;
        EXPECT_EQ(got.points[i].z, want.points[i].z) << "point " << i;
        EXPECT_EQ(got.points[i].w, want.points[i].w) << "point " << i;
    }
    for (long i = 0; i <= want.maxKnot; ++i)
        EXPECT_EQ(got.knots[i], want.knots[i]) << "knot " << i;
}

} // namespace sx::test

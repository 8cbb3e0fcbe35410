/*
 * Runs SolveQuadratic over a table of coefficients, from constant and linear cases to double,
 * distinct and widely spaced real roots, and compares their count and values.
 */
#include "CvSolveQuadratic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(SolveQuadraticTest, RealRoots) {
    struct Case {
        double a, b, c;
        std::vector<double> roots;
    };
    const Case cases[] = {
        {0, 0, 5, {}},
        {0, 2, -4, {2}},
        {1, -2, 1, {1}},
        {1, 0, 1, {}},
        {1, -3, 2, {1, 2}},
        {-2, -2, 4, {-2, 1}},
        {1e-21, 1, -3, {3}},
        // Roots far apart keep their precision.
        {1, 1e8, 1, {-1e8, -1e-8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        // Neither 99 nor any other wrong count gets past the assertion, which also keeps the
        // indexing below within both arrays.
        unsigned count = 99;
        double roots[2] = {};
        SolveQuadratic(c.a, c.b, c.c, count, roots[0], roots[1]);
        ASSERT_EQ(count, c.roots.size());
        // Sorting makes the order in which the solver returns two roots irrelevant.
        std::sort(roots, roots + count);
        for (unsigned i = 0; i < count; ++i)
            EXPECT_NEAR(roots[i], c.roots[i], 1e-15 * std::max(1.0, std::abs(c.roots[i])));
    }
}

} // namespace

#include "Angles.h"
#include "NearlyEqual.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

struct ComparisonCase {
    double a;
    double b;
    double tol;
    bool expected;
};

TEST(NearlyEqualTest, SwitchesBetweenAbsoluteAndRelativeTests) {
    const ComparisonCase cases[] = {
        {0.0, 1e-14, 1e-13, true},         // absolute near zero
        {1e6, 1e6 + 1e-8, 1e-13, true},    // relative for large values
        {1.0, 1.0 + 1e-12, 1e-13, false},  // relative, too far apart
        {9e-14, 5e-13, 1e-12, true},       // a below the threshold: absolute
        {1e-13, 5e-13, 1e-12, false},      // a at the threshold: relative
        {5e-13, 1e-13, 1e-12, true},       // b at the threshold: absolute
        {2e-13, 3e-13, 1e-13, false},      // both above the threshold: relative
        {-1e6, 1e6, 1e-13, false},         // opposite signs
        {-5.0, -5.0 - 4e-13, 1e-13, true}, // relative with negative values
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearlyEqual(c.a, c.b, c.tol), c.expected) << c.a << " vs " << c.b;
}

TEST(NearlyEqualTest, OrderingHelpersUseTheSdkTolerance) {
    EXPECT_TRUE(NearlyZero(1e-13));
    EXPECT_FALSE(NearlyZero(1.1e-13));
    EXPECT_TRUE(GreaterOrNearlyEqual(1.0, 1.0 + 1e-14));
    EXPECT_FALSE(GreaterOrNearlyEqual(1.0, 1.0 + 1e-12));
    EXPECT_TRUE(LessOrNearlyEqual(1.0 + 1e-14, 1.0));
    EXPECT_FALSE(LessOrNearlyEqual(1.0 + 1e-12, 1.0));
    EXPECT_FALSE(DefinitelyGreater(1.0 + 1e-14, 1.0));
    EXPECT_TRUE(DefinitelyGreater(1.0 + 1e-12, 1.0));
    EXPECT_FALSE(DefinitelyGreater(1.0, 2.0));
}

TEST(NearlyEqualTest, CoarseComparisonIsAbsoluteOnlyAtExactZero) {
    EXPECT_TRUE(NearlyEqualCoarse(0.0, 1e-7));
    EXPECT_FALSE(NearlyEqualCoarse(1e-7, 2e-7));
    EXPECT_TRUE(NearlyEqualCoarse(1e6, 1e6 + 0.5));
    EXPECT_TRUE(IsNearlyOne(1.0 + 9e-7));
    EXPECT_FALSE(IsNearlyOne(1.0 + 2e-6));
}

TEST(NearlyEqualTest, IsOneOfMatchesAnyOfThree) {
    EXPECT_TRUE(IsOneOf(3, 1, 2, 3));
    EXPECT_FALSE(IsOneOf(4, 1, 2, 3));
}

TEST(AnglesTest, ConvertsWithTheFixedFactor) {
    EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(90.0 * kDegreesToRadians * kRadiansToDegrees, 90.0);
}

TEST(AnglesTest, ComparesAnglesModuloAFullTurn) {
    constexpr double pi = std::numbers::pi;
    const ComparisonCase cases[] = {
        {-pi / 2, 3 * pi / 2, 0, true}, {0.0, 2 * pi, 0, true},
        {2 * pi - 1e-9, 0.0, 0, true},  // within the tolerance of a full turn counts as 0
        {5 * pi, pi, 0, true},          // several turns
        {-7 * pi / 2, pi / 2, 0, true}, // several negative turns
        {0.1, 0.1 + 2e-8, 0, false},    {pi, -pi, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnglesEqualRadians(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(AnglesTest, NonFiniteAnglesAreNeverEqual) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(AnglesEqualRadians(inf, inf));
    EXPECT_FALSE(AnglesEqualRadians(nan, 0.0));
    EXPECT_FALSE(AnglesEqualRadians(0.0, -inf));
}

// Reducing by repeated subtraction of a full turn would never finish for these magnitudes.
TEST(AnglesTest, HugeAnglesAreReducedInFiniteTime) {
    EXPECT_TRUE(AnglesEqualRadians(1e300, 1e300));
    EXPECT_TRUE(AnglesEqualRadians(-1e300, -1e300));
}

} // namespace

/*
 * Table-driven checks of the numeric helpers: a row holds an input with the result expected for
 * it, and the loop under each table feeds the rows to the functions that share them. The inputs
 * sit on the edges: halves, the 32-bit limits, 1e15, infinities and NaN. The input is streamed
 * into the failure message, which is how a failing row is found.
 */
#include "NumericHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumericHelpersTest, SmallHelpers) {
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(MinDouble(2.0, -1.0), -1.0);
    EXPECT_EQ(MaxDouble(2.0, -1.0), 2.0);
    EXPECT_EQ(AbsDouble(-0.5), 0.5);
}

TEST(NumericHelpersTest, RoundToIntRoundsHalvesAwayAndClamps) {
    const struct {
        double x;
        // The clamp is symmetric: the lowest result is -2147483647, so negating a result cannot
        // overflow. The row 0.49999999999999994 is the largest double below 0.5; adding 0.5 and
        // truncating would round it to 1 instead of 0.
        std::int32_t expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999999, 2},
        {-0.5, -1},
        {0.49999999999999994, 0},
        {1e12, 2147483647},
        {-1e12, -2147483647},
        {2147483646.5, 2147483647},
        {2147483647.4, 2147483647},
        {-2147483647.4, -2147483647},
        {-2147483647.6, -2147483647}, // never -2147483648
        {kInf, 2147483647},
        {-kInf, -2147483647},
        {kNaN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
        EXPECT_EQ(RoundDoubleToInt(c.x), c.expected) << c.x;
    }
}

TEST(NumericHelpersTest, DigitCounts) {
    const struct {
        double x;
        // Stops at 16 for large input, infinities and NaN, while the full count goes on to 309:
        // 1e20 gives 16 here but 21 there.
        int integerDigits;
        int digits;
        // Ten to the power of integerDigits: 999 has 3 digits, so 1000; the cap of 16 digits makes
        // 1e16 the largest value.
        double powerAbove;
    } cases[] = {
        {0.0, 0, 0, 1.0},      {0.5, 0, 0, 1.0},
        {-0.999, 0, 0, 1.0},   {1.0, 1, 1, 10.0},
        {9.99, 1, 1, 10.0},    {999.0, 3, 3, 1000.0},
        {-1000.0, 4, 4, 1e4},  {999999999999999.0, 15, 15, 1e15},
        {1e15, 16, 16, 1e16},  {1e20, 16, 21, 1e16},
        {-1e20, 16, 21, 1e16}, {1.7976931348623157e308, 16, 309, 1e16},
        {kInf, 16, 309, 1e16}, {kNaN, 16, 309, 1e16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountIntegerDigits(c.x), c.integerDigits) << c.x;
        EXPECT_EQ(CountDigits(c.x), c.digits) << c.x;
        EXPECT_EQ(PowerOfTenAbove(c.x), c.powerAbove) << c.x;
    }
}

TEST(NumericHelpersTest, SplitNearIntegerSnapsFractionsNearZeroAndOne) {
    const struct {
        double x;
        double tol;
        double fraction;
        double intPart;
    } cases[] = {
        {2.9999999, 1e-6, 0.0, 3.0},          // near the next integer: carried
        {3.0000001, 1e-6, 0.0, 3.0},          // near the integer itself
        {2.5, 1e-6, 0.5, 2.0},                // a real fraction is kept
        {2.9999, 1e-6, 0.9999, 2.0},          // outside the (scaled) tolerance
        {299.99999, 1e-6, 0.0, 300.0},        // tolerance scaled by 1000
        {-2.0000001, 1e-6, 0.0, -2.0},        // a negative fraction snaps to 0
        {-2.9999999, 1e-6, -0.9999999, -2.0}, // but never to -1
        {1e15 + 0.5, 1e-6, 0.0, 1e15},        // no fraction kept from 1e15 on
        {1e20, 1e-6, 0.0, 1e20},
    };
    for (const auto& c : cases) {
        double intPart = 0.0;
        // The fraction needs a tolerance because 2.9999 - 2 is not exactly 0.9999 in binary; the
        // integer part, written through the reference by this call, must match exactly.
        EXPECT_NEAR(SplitNearInteger(c.x, intPart, c.tol), c.fraction, 1e-9) << c.x;
        EXPECT_EQ(intPart, c.intPart) << c.x;
    }
}

TEST(NumericHelpersTest, SplitNearIntegerOfNaNGivesNoFraction) {
    double intPart = 0.0;
    // Just the returned fraction is checked; what NaN leaves in intPart is not part of this test.
    EXPECT_EQ(SplitNearInteger(kNaN, intPart, 1e-6), 0.0);
}

} // namespace

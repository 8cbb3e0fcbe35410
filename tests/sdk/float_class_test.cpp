/*
 * Checks the classing of doubles, the limits of the float range and the reversal of a double's
 * bytes. The tests share no state and need no host. Results are compared exactly, without a
 * tolerance.
 */
#include "ByteSwap.h"
#include "FloatClass.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(FloatClassTest, ClassifiesBothSignsAlike) {
    const struct {
        double x;
        int expected;
    } cases[] = {
        {std::numeric_limits<double>::signaling_NaN(), kFloatSignalingNaN},
        {std::numeric_limits<double>::quiet_NaN(), kFloatQuietNaN},
        {-std::numeric_limits<double>::quiet_NaN(), kFloatQuietNaN},
        {std::numeric_limits<double>::infinity(), kFloatInfinite},
        {-std::numeric_limits<double>::infinity(), kFloatInfinite},
        {0.0, kFloatZero},
        {-0.0, kFloatZero},
        {1.5, kFloatNormal},
        {-2.2250738585072014e-308, kFloatNormal},
        {std::numeric_limits<double>::denorm_min(), kFloatDenormal},
        {-1e-310, kFloatDenormal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatClass(c.x), c.expected) << c.x;
        // This relies on the order of the constants: the NaN and infinite classes are at most
        // kFloatInfinite, the finite ones above it.
        EXPECT_EQ(IsNotFinite(c.x), c.expected <= kFloatInfinite) << c.x;
    }
}

TEST(FloatClassTest, FloatRangeLimits) {
    EXPECT_EQ(SmallestNormalFloat(), static_cast<double>(std::numeric_limits<float>::min()));
    EXPECT_EQ(LargestFloat(), static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(ClampToFloatRange(1e300), LargestFloat());
    EXPECT_EQ(ClampToFloatRange(-std::numeric_limits<double>::infinity()), -LargestFloat());
    EXPECT_EQ(ClampToFloatRange(-12.5), -12.5);
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this result.
    EXPECT_TRUE(std::isnan(ClampToFloatRange(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ByteSwapTest, ReversesTheBytesOfADouble) {
    double d = 1.0; // 0x3FF0000000000000
    ByteSwapDouble(&d);
    // Compared as bits, because the swapped value is a denormal that says little when read as a
    // number.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0x000000000000F03FULL);
    ByteSwapDouble(&d);
    EXPECT_EQ(d, 1.0);
}

} // namespace

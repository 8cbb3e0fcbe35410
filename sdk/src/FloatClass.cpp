/*
 * Sorts doubles into classes by their IEEE 754 exponent and fraction bits, and limits doubles to
 * the range of a float. Working on the bits keeps the two kinds of NaN apart, which a comparison
 * could not do.
 */
#include "FloatClass.h"

#include <bit>
#include <cstdint>

int FloatClass(double x) {
    constexpr std::uint64_t kExponentMask = 0x7FF0000000000000ULL;
    constexpr std::uint64_t kFractionMask = 0x000FFFFFFFFFFFFFULL;
    constexpr std::uint64_t kQuietBit = 0x0008000000000000ULL;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t exponent = bits & kExponentMask;
    const std::uint64_t fraction = bits & kFractionMask;
    if (exponent == kExponentMask) {
        if (fraction == 0)
            return kFloatInfinite;
        // The top fraction bit marks a quiet NaN.
        return (fraction & kQuietBit) != 0 ? kFloatQuietNaN : kFloatSignalingNaN;
    }
    if (exponent == 0)
        return fraction == 0 ? kFloatZero : kFloatDenormal;
    return kFloatNormal;
}

bool IsNotFinite(double x) {
    const int c = FloatClass(x);
    return c != kFloatZero && c != kFloatNormal && c != kFloatDenormal;
}

// Infinities become the largest float of their sign. A NaN fails both comparisons and is returned
// unchanged.
double ClampToFloatRange(double x) {
    if (x > LargestFloat())
        return LargestFloat();
    if (x < -LargestFloat())
        return -LargestFloat();
    return x;
}

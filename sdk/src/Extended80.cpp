/*
 * Converts doubles to and from the 80-bit extended format, which stores its leading integer bit
 * explicitly. Both directions take the bit pattern apart, shift the exponent by the bias
 * difference and move the fraction by 11 bits. The way back has less range and precision, so it
 * cuts low bits and replaces finite values that do not fit with the nearest normal limit or with
 * zero.
 */
#include "Extended80.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint32_t kIntegerBit = 0x80000000u;
constexpr std::uint16_t kSignBit = 0x8000u;
constexpr std::uint16_t kExponentMask = 0x7FFFu;
constexpr std::uint16_t kExtendedAllOnes = 0x7FFFu;
constexpr std::uint64_t kDoubleAllOnes = 0x7FFu;
// Bias difference between the extended (16383) and the double (1023) exponent.
constexpr int kBiasDifference = 15360;
// The extended exponent a double denormal carries when its fraction fills the significand.
constexpr std::uint16_t kDenormalExponent = 15361;
// The largest finite double has the biased exponent 2046, and 2046 + 15360 = 17406.
constexpr int kLargestDoubleExponent = 17406;
// The extended format has 63 bits below the integer bit and the double 52, hence 63 - 52 = 11.
constexpr int kFractionShift = 11;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kQuietNaNBit = std::uint64_t{1} << 51;

// The significand must arrive with bit 63 clear, as that place belongs to the integer bit, which
// is set from its own argument.
Extended80 MakeExtended80(std::uint16_t exponent, bool negative, std::uint64_t significand,
                          bool integerBit) {
    Extended80 e;
    e.significandLow = static_cast<std::uint32_t>(significand);
    e.significandHigh = static_cast<std::uint32_t>(significand >> 32);
    if (integerBit)
        e.significandHigh |= kIntegerBit;
    e.signExponent = static_cast<std::uint16_t>(exponent | (negative ? kSignBit : 0));
    return e;
}

double MakeDouble(std::uint64_t biasedExponent, std::uint64_t fraction, bool negative) {
    const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) | (biasedExponent << 52) |
                               (fraction & kFractionMask);
    return std::bit_cast<double>(bits);
}

} // namespace

// Reverses the byte image as a whole, so the fields change places too. A second call restores the
// original.
void ByteSwapExtended80(Extended80* p) {
    unsigned char bytes[sizeof(Extended80)];
    std::memcpy(bytes, p, sizeof bytes);
    std::reverse(std::begin(bytes), std::end(bytes));
    std::memcpy(p, bytes, sizeof bytes);
}

void DoubleToExtended80(double d, Extended80& out) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t exponent = (bits >> 52) & kDoubleAllOnes;
    const std::uint64_t fraction = bits & kFractionMask;
    const std::uint64_t significand = fraction << kFractionShift;
    if (exponent == kDoubleAllOnes) {
        // Infinity and NaN share this path: the fraction is carried along, so a NaN keeps its
        // payload and an infinity stays at fraction 0.
        out = MakeExtended80(kExtendedAllOnes, negative, significand, true);
    } else if (exponent != 0) {
        // For 1.0 the exponent 1023 becomes 16383 and the significand is the integer bit alone.
        out = MakeExtended80(static_cast<std::uint16_t>(exponent + kBiasDifference), negative,
                             significand, true);
    } else if (fraction != 0) {
        out = MakeExtended80(kDenormalExponent, negative, significand, false);
    } else {
        out = MakeExtended80(0, negative, 0, false);
    }
}

double Extended80ToDouble(const Extended80& e) {
    const bool negative = (e.signExponent & kSignBit) != 0;
    const int exponent = e.signExponent & kExponentMask;
    const bool integerBit = (e.significandHigh & kIntegerBit) != 0;
    const std::uint64_t significand =
        (std::uint64_t{e.significandHigh & ~kIntegerBit} << 32) | e.significandLow;
    const std::uint64_t fraction = significand >> kFractionShift;
    if (exponent == kExtendedAllOnes) {
        if (significand == 0)
            return MakeDouble(kDoubleAllOnes, 0, negative);
        // A NaN whose payload sits only in the low bits must not turn into an infinity.
        return MakeDouble(kDoubleAllOnes, fraction != 0 ? fraction : kQuietNaNBit, negative);
    }
    // Zero comes back as +0.0 whatever the sign bit says.
    if (significand == 0 && !integerBit)
        return 0.0;
    // An integer bit with exponent 0 is a tiny value as well, not an exponent to rebias.
    if (exponent < kDenormalExponent && (exponent != 0 || integerBit))
        return negative ? -DBL_MIN : DBL_MIN;
    // Too large finite values saturate at DBL_MAX, so they stay distinct from a real infinity.
    if (exponent > kLargestDoubleExponent)
        return negative ? -DBL_MAX : DBL_MAX;
    // What gets here without an integer bit becomes zero, including the form DoubleToExtended80
    // writes for a double denormal.
    if (!integerBit)
        return 0.0;
    // The exponent is now between 15361 and 17406, giving 1 to 2046. The 11 low bits were shifted
    // out, which rounds toward zero.
    return MakeDouble(static_cast<std::uint64_t>(exponent - kBiasDifference), fraction, negative);
}

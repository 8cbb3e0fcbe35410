/*
 * Checks the conversion between double and the 80-bit extended format in both directions, and the
 * byte swap for the other byte order. Expected encodings are either built field by field or, where
 * long double has that format, taken from the machine itself. Widening must be exact for normal
 * values, while narrowing clamps what a double cannot hold and reads encodings without an integer
 * bit as 0.
 */
#include "Extended80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// 64 significand digits mark the x87 format, whose integer bit is stored. Where long double is a
// plain double, the comparisons with the machine are left out.
constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64;

// Takes the leading bytes of the long double and leaves its padding behind. The result means
// something only when kLongDoubleIsExtended holds, so callers check that first.
Extended80 FromLongDouble(long double value) {
    Extended80 e;
    std::memcpy(&e, &value, sizeof e);
    return e;
}

// Takes the parts from most to least significant, the reverse of their order in memory. The top
// bit of signExponent is the sign, and the rest is the exponent with a bias of 16383.
Extended80 MakeExtended(std::uint16_t signExponent, std::uint32_t high, std::uint32_t low) {
    Extended80 e;
    e.significandLow = low;
    e.significandHigh = high;
    e.signExponent = signExponent;
    return e;
}

// Compares field by field, so a failure names the part that differs.
void ExpectSameBits(const Extended80& actual, const Extended80& expected) {
    EXPECT_EQ(actual.signExponent, expected.signExponent);
    EXPECT_EQ(actual.significandHigh, expected.significandHigh);
    EXPECT_EQ(actual.significandLow, expected.significandLow);
}

// Exact here means that the 53 significant bits of a normal double fit into 64, which holds even
// for 0.1. Denormals are encoded differently and have their own test.
const double kExactValues[] = {1.0,     -2.5,    0.1,      1e300,     -1e-300,
                               DBL_MAX, DBL_MIN, -DBL_MAX, 123456.789};

// The machine's own 80-bit format is the reference wherever it is available.
TEST(Extended80Test, NormalDoublesMatchTheMachineExtendedFormat) {
    if constexpr (!kLongDoubleIsExtended)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    const double inf = std::numeric_limits<double>::infinity();
    for (double d : kExactValues) {
        Extended80 e;
        DoubleToExtended80(d, e);
        ExpectSameBits(e, FromLongDouble(d));
    }
    for (double d : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        Extended80 e;
        DoubleToExtended80(d, e);
        ExpectSameBits(e, FromLongDouble(d));
    }
}

TEST(Extended80Test, RoundTripsNormalsAndSpecials) {
    for (double d : kExactValues) {
        Extended80 e;
        DoubleToExtended80(d, e);
        EXPECT_EQ(Extended80ToDouble(e), d);
    }
    const double inf = std::numeric_limits<double>::infinity();
    Extended80 e;
    DoubleToExtended80(-inf, e);
    EXPECT_EQ(Extended80ToDouble(e), -inf);
    DoubleToExtended80(-std::numeric_limits<double>::quiet_NaN(), e);
    const double nan = Extended80ToDouble(e);
    // A NaN compares unequal even to itself, so its class and sign are checked separately.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_TRUE(std::signbit(nan));
}

TEST(Extended80Test, ZeroAndDenormalEncodings) {
    Extended80 e;
    DoubleToExtended80(-0.0, e);
    ExpectSameBits(e, MakeExtended(0x8000, 0, 0));
    DoubleToExtended80(std::numeric_limits<double>::denorm_min(), e);
    // Denormal doubles have the exponent -1022, and 16383 - 1022 = 15361. The lowest of the 52
    // fraction bits moves up by 64 - 53 = 11 places.
    ExpectSameBits(e, MakeExtended(15361, 0, 1u << 11));
    // The denormal's encoding has no integer bit, which reads back as 0.
    EXPECT_EQ(Extended80ToDouble(e), 0.0);
}

// The largest double has the exponent 1023, stored as 17406, so 17407 is the first one beyond the
// range. Values too small for a normal double go to DBL_MIN with their sign kept, not to zero,
// provided the integer bit is set.
TEST(Extended80Test, OutOfRangeValuesClampToTheDoubleRange) {
    const struct {
        Extended80 e;
        double expected;
    } cases[] = {
        {MakeExtended(17711, 0x80000000u, 0), DBL_MAX},           // about 1e400
        {MakeExtended(0x8000 | 17711, 0x80000000u, 0), -DBL_MAX}, // about -1e400
        {MakeExtended(17407, 0xFFFFFFFFu, 0xFFFFFFFFu), DBL_MAX}, // just above the range
        {MakeExtended(15054, 0x80000000u, 0), DBL_MIN},           // about 1e-400
        {MakeExtended(0x8000 | 1, 0x80000000u, 0), -DBL_MIN},
        {MakeExtended(0, 0x80000000u, 0), DBL_MIN}, // integer bit at exponent 0
        {MakeExtended(0, 0, 5), 0.0},               // extended denormal
        {MakeExtended(16383, 0x40000000u, 0), 0.0}, // unnormal: no integer bit
        {MakeExtended(0, 0, 0), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extended80ToDouble(c.e), c.expected) << c.e.signExponent;
    if constexpr (kLongDoubleIsExtended) {
        EXPECT_EQ(Extended80ToDouble(FromLongDouble(1e400L)), DBL_MAX);
        EXPECT_EQ(Extended80ToDouble(FromLongDouble(-1e400L)), -DBL_MAX);
    }
}

// The payload of this NaN lies below the 52 fraction bits a double keeps.
TEST(Extended80Test, NaNWithLowPayloadStaysNaN) {
    // Dropping the low 11 bits would leave an empty fraction, which is the pattern of an infinity,
    // so the conversion has to keep the NaN apart. The second case really has an empty fraction
    // and must become an infinity.
    const double d = Extended80ToDouble(MakeExtended(0x7FFF, 0x80000000u, 1));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(Extended80ToDouble(MakeExtended(0xFFFF, 0x80000000u, 0)),
              -std::numeric_limits<double>::infinity());
}

TEST(Extended80Test, ByteSwapReversesTenBytes) {
    // On a little-endian machine the bytes lie in memory as 01 to 0A. Once reversed, the low word
    // is made of 0A 09 08 07 and reads as 0x0708090A, so bytes cross from one field to another.
    Extended80 e = MakeExtended(0x0A09, 0x08070605u, 0x04030201u);
    ByteSwapExtended80(&e);
    ExpectSameBits(e, MakeExtended(0x0102, 0x03040506u, 0x0708090Au));
}

} // namespace

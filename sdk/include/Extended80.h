// The 80-bit extended real in little-endian order, and its conversion from and to double for data
// that stores extended reals.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 2)
struct Extended80 {
    std::uint32_t significandLow;
    // Bit 31 is the explicit integer bit.
    std::uint32_t significandHigh;
    // Sign in bit 15, exponent biased by 16383 in bits 0-14.
    std::uint16_t signExponent;
};
#pragma pack(pop)

static_assert(sizeof(Extended80) == 10);
static_assert(offsetof(Extended80, significandLow) == 0);
static_assert(offsetof(Extended80, significandHigh) == 4);
static_assert(offsetof(Extended80, signExponent) == 8);

// Reverses the 10 bytes of an extended real in place.
void ByteSwapExtended80(Extended80* p);

// Exact for every double: normal values and denormals keep all fraction bits, infinities and NaNs
// get the all-ones exponent, and the sign is kept in every case.
void DoubleToExtended80(double d, Extended80& out);

// Values beyond the double range become the largest double, values below it the smallest normal
// double (both with the value's sign); a NaN stays a NaN and an infinity an infinity.
double Extended80ToDouble(const Extended80& e);

// Small scalar helpers used with the length-prefixed string utilities and the
// record code: minimum, byte range test, low bit, optional byte store, NaN
// test and absolute value.
#pragma once

#include <climits>
#include <cmath>

constexpr unsigned MinUnsigned(unsigned a, unsigned b) {
    return a < b ? a : b;
}

// low <= v <= high, v taken as an unsigned byte.
constexpr bool ByteInRange(unsigned char v, unsigned char low, unsigned char high) {
    return low <= v && v <= high;
}

constexpr bool LowBit(long v) {
    return (v & 1) != 0;
}

// Writes v to *out unless out is null.
inline void StoreByte(unsigned char* out, unsigned char v) {
    if (out != nullptr)
        *out = v;
}

inline bool IsNaN(double x) {
    return std::isnan(x);
}

// |v|; INT_MIN, whose magnitude an int cannot hold, gives INT_MAX.
constexpr int AbsInt(int v) {
    return v == INT_MIN ? INT_MAX : (v < 0 ? -v : v);
}

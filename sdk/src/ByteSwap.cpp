/*
 * Reverses the eight bytes of a double in place.
 */
#include "ByteSwap.h"

#include <bit>
#include <cstdint>

void ByteSwapDouble(double* p) {
    *p = std::bit_cast<double>(__builtin_bswap64(std::bit_cast<std::uint64_t>(*p)));
}

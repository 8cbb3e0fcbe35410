// The code pages the process can run under: their numbers, their names for
// the C library's converter and the byte ranges of their double-byte
// characters.
#pragma once

#include <array>
#include <cstddef>

namespace win {

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

struct CodePageInfo {
    unsigned number;
    const char* converterName;
    std::array<ByteRange, 2> leadBytes; // empty ranges have low > high
    std::array<ByteRange, 3> trailBytes;
};

const CodePageInfo& ProcessCodePageInfo();

} // namespace win

// The request and reply blocks of the host's text conversion service (code
// 5678 of HostCallByCode), byte for byte as the SDK writes them and the host
// reads them. Fields are little-endian; addresses are 32-bit, so both texts
// lie in host memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace TextConversion {

static_assert(std::endian::native == std::endian::little);

inline constexpr intptr_t kServiceCode = 5678;
// Characters handed to the host in one call.
inline constexpr uint32_t kPieceLength = 16384;
inline constexpr size_t kRequestSize = 24;
inline constexpr size_t kReplySize = 4;

enum Kind : uint32_t {
    kFromSystemText = 0,
    kToSystemText = 1,
};

// Request: a 32-bit kind at 0, the source and destination addresses (32-bit)
// at offsets that depend on the kind, and a 16-bit piece length at 20.
// Reply: the signed 16-bit count of bytes written at 0.
inline constexpr size_t kKindOffset = 0;
inline constexpr size_t kLengthOffset = 20;
inline constexpr size_t kWrittenOffset = 0;

struct AddressOffsets {
    size_t source;
    size_t destination;
};

constexpr AddressOffsets OffsetsOf(Kind kind) {
    return kind == kToSystemText ? AddressOffsets{8, 12} : AddressOffsets{4, 16};
}

} // namespace TextConversion

// The three rendering options records, kept as tagged data nodes on the
// drawing header: their fields (16-bit integers and the real in big-endian
// byte order, from byte 36), their defaults, and finding or making them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ShadingOptions {

constexpr uint32_t FourCharTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

constexpr uint32_t kGeneralTag = FourCharTag("rdgl");
constexpr uint32_t kQualityTag = FourCharTag("rdqx");
constexpr uint32_t kLightingTag = FourCharTag("rdhl");

// Field offsets in the node's bytes.
enum Field : size_t {
    kVersion = 36,
    // 'rdgl'
    kGeneralOptionA = 38,
    kGeneralOptionB = 39,
    kGeneralMode = 40,
    // 'rdqx': options A to F at 38 to 43
    kQualityOptionA = 38,
    kQualityMode = 44,
    kQualityRadio = 46,
    kQualityCount = 48,
    // 'rdhl'
    kLightingReal = 38,
    kLightingFirst = 46,
    kLightingSecond = 48,
    kLightingFlag = 50,
};

constexpr int kQualityOptions = 6;

// Big-endian fields of a node's bytes.
int16_t LoadBigEndian16(const std::byte* bytes);
void StoreBigEndian16(std::byte* bytes, int16_t value);
double LoadBigEndianDouble(const std::byte* bytes);
void StoreBigEndianDouble(std::byte* bytes, double value);

// A node's bytes; null for a null handle.
std::byte* NodeBytes(intptr_t node);

// A new unattached node of the tag with its defaults; 0 when it cannot be made.
intptr_t NewRecord(uint32_t tag);
// The tag's node on the drawing header: a node of version 2 or later as it
// is; an older one, or one too short for its fields, is deleted and replaced by a new one with the
// defaults
// ('rdhl' of version 1 passes on its real and its fields at 46 and 48); none
// makes a new one. 0 without drawing header or when no node can be made.
intptr_t FindRecord(uint32_t tag);

// The mode choice of a record (1 to 4) and the pop-up index (0 to 3) that
// shows it; anything else is the first.
int16_t PopupIndexOfMode(int16_t mode);
int16_t ModeOfPopupIndex(int16_t index);

} // namespace ShadingOptions

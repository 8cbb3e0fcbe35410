/*
 * Keeps the rendering options as tagged nodes with a fixed byte layout on the drawing header.
 * FindRecord is the way in: it returns a current node, or deletes an outdated one and attaches a
 * replacement. NewRecord allocates that node and SetDefaults fills it, but only FindRecord
 * attaches it. The big-endian helpers keep the layout independent of the machine's byte order, and
 * the last two functions translate between stored modes and pop-up positions.
 */
#include "RenderRecords.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "RecordMemory.h"

#include <cstring>

namespace ShadingOptions {
namespace {

constexpr int16_t kCurrentVersion = 2;
// Nodes of this version are replaced too, but an 'rdhl' hands on part of its values.
constexpr int16_t kPassingVersion = 1;

// Sizes count from the start of the node and so include the 36 bytes before the version. The mode
// at 40 takes two bytes, which gives 42.
constexpr size_t kGeneralSize = 42;
constexpr size_t kQualitySize = 50;
constexpr size_t kLightingSize = 52;

// Preferences that give the defaults of 'rdhl'.
constexpr intptr_t kLightingRealPreference = 72;   // a double
constexpr intptr_t kLightingFirstPreference = 66;  // a signed byte
constexpr intptr_t kLightingSecondPreference = 67; // 16 bits
constexpr intptr_t kLightingFlagPreference = 47;   // a byte

template <class T> T Preference(intptr_t number) {
    T value{};
    // Zeroed again on failure, so whatever the host may have written before failing is not used.
    if (!HostGetPreference(gHostCallback, number, HostAddress(value)))
        value = T{};
    return value;
}

size_t RecordSize(uint32_t tag) {
    switch (tag) {
    case kGeneralTag:
        return kGeneralSize;
    case kQualityTag:
        return kQualitySize;
    // Every tag but the first two is treated as 'rdhl', here and in SetDefaults; a further record
    // kind needs its own case in both.
    default:
        return kLightingSize;
    }
}

void SetDefaults(uint32_t tag, std::byte* bytes) {
    // Without the current version FindRecord would replace the node at the next lookup.
    StoreBigEndian16(bytes + kVersion, kCurrentVersion);
    switch (tag) {
    case kGeneralTag:
        bytes[kGeneralOptionA] = std::byte{1};
        bytes[kGeneralOptionB] = std::byte{0};
        StoreBigEndian16(bytes + kGeneralMode, 1);
        break;
    case kQualityTag:
        for (int i = 0; i < kQualityOptions; ++i)
            bytes[kQualityOptionA + i] = std::byte{0};
        // Options A and F start switched on, the four between them off.
        bytes[kQualityOptionA] = std::byte{1};
        bytes[kQualityOptionA + 5] = std::byte{1};
        StoreBigEndian16(bytes + kQualityMode, 1);
        StoreBigEndian16(bytes + kQualityRadio, 1);
        StoreBigEndian16(bytes + kQualityCount, 1);
        break;
    default:
        // These defaults are the preferences at the moment the node is made; later changes do not
        // reach an existing record. The signed byte is widened with its sign.
        StoreBigEndianDouble(bytes + kLightingReal, Preference<double>(kLightingRealPreference));
        StoreBigEndian16(bytes + kLightingFirst, Preference<int8_t>(kLightingFirstPreference));
        StoreBigEndian16(bytes + kLightingSecond, Preference<int16_t>(kLightingSecondPreference));
        bytes[kLightingFlag] = std::byte{Preference<uint8_t>(kLightingFlagPreference)};
        break;
    }
}

} // namespace

int16_t LoadBigEndian16(const std::byte* bytes) {
    // The bytes are joined unsigned and then reinterpreted: FF FE gives 65534, which becomes -2.
    return static_cast<int16_t>(std::to_integer<uint16_t>(bytes[0]) << 8 |
                                std::to_integer<uint16_t>(bytes[1]));
}

void StoreBigEndian16(std::byte* bytes, int16_t value) {
    // Unsigned, so the shift brings in no sign bits: 258 is stored as 01 02.
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<std::byte>(bits >> 8);
    bytes[1] = static_cast<std::byte>(bits);
}

double LoadBigEndianDouble(const std::byte* bytes) {
    // Each step moves the earlier bytes up, so byte 0 ends as the highest. The pattern is then
    // copied, not converted, into the double.
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | std::to_integer<uint64_t>(bytes[i]);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void StoreBigEndianDouble(std::byte* bytes, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Works backwards: the lowest eight bits go to byte 7, then the pattern moves down.
    for (int i = 7; i >= 0; --i, bits >>= 8)
        bytes[i] = static_cast<std::byte>(bits);
}

std::byte* NodeBytes(intptr_t node) {
    return node == 0 ? nullptr : HandleBytes(node);
}

intptr_t NewRecord(uint32_t tag) {
    const intptr_t node = HostCreateDataNode(gHostCallback, 0, tag, RecordSize(tag));
    if (node != 0)
        SetDefaults(tag, NodeBytes(node));
    return node;
}

intptr_t FindRecord(uint32_t tag) {
    const intptr_t header = HostGetDrawingHeader(gHostCallback);
    if (header == 0)
        return 0;
    const intptr_t found = HostFindDataNode(gHostCallback, header, tag);
    // A node too short for its version field counts as version 0; one too
    // short for its fields is never read or written.
    const size_t size = found != 0 ? HandleSize(found) : 0;
    const int16_t version =
        size >= kVersion + 2 ? LoadBigEndian16(NodeBytes(found) + kVersion) : int16_t{0};
    if (version > kPassingVersion && size >= RecordSize(tag))
        return found;
    // The values that an 'rdhl' of version 1 passes on.
    std::byte kept[kLightingSize] = {};
    // A size of 50 is enough here, because the values passed on end where the flag begins.
    const bool passesValues =
        tag == kLightingTag && version == kPassingVersion && size >= kLightingFlag;
    // Copied out first, since the old node is deleted before the new one exists.
    if (passesValues)
        std::memcpy(kept, NodeBytes(found), kLightingFlag);
    if (found != 0)
        HostDeleteObject(gHostCallback, found, 0);
    const intptr_t node = NewRecord(tag);
    if (node == 0)
        return 0;
    // Copies 50 - 38 = 12 bytes: the real and two 16-bit fields. The new node's version stays 2
    // and its flag keeps the default.
    if (passesValues)
        std::memcpy(NodeBytes(node) + kLightingReal, kept + kLightingReal,
                    kLightingFlag - kLightingReal);
    // Attached last, when all its fields are filled.
    HostAttachAuxObject(gHostCallback, node, header);
    return node;
}

int16_t PopupIndexOfMode(int16_t mode) {
    // Mode 3 gives index 2; mode 1 and strays such as 0 or 7 give index 0.
    return mode >= 2 && mode <= 4 ? static_cast<int16_t>(mode - 1) : 0;
}

int16_t ModeOfPopupIndex(int16_t index) {
    // Undoes the mapping above for valid values: index 2 gives mode 3.
    return index >= 1 && index <= 3 ? static_cast<int16_t>(index + 1) : 1;
}

} // namespace ShadingOptions

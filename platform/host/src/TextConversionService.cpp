/*
 * Converts one piece of text between the code page and UTF-8 for callers that reach it by service
 * code. The request block gives the direction, the length and the two text addresses; the
 * converted bytes go to the destination and their count to the reply. A refused request returns
 * false before either is written.
 */
#include "simhost/TextConversionService.h"

#include "TextConversionRequest.h"
#include "simhost/RoutineTables.h"
#include "simhost/SimHost.h"
#include "win/CodePageText.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace simhost {
namespace {

using namespace TextConversion;

template <class T> T Read(const unsigned char* block, size_t offset) {
    // Copying the bytes lets a field sit at any offset, whatever alignment T would need.
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

char* AddressAt(const unsigned char* block, size_t offset) {
    // Addresses in the block are 32 bits wide and unsigned, so they widen with zeros.
    return reinterpret_cast<char*>(static_cast<uintptr_t>(Read<uint32_t>(block, offset)));
}

} // namespace

bool ConvertTextPiece(intptr_t request, intptr_t reply) {
    if (request == 0 || reply == 0)
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(request);
    const auto kind = Read<uint32_t>(in, kKindOffset);
    // The kind must be known before the cast, as it selects the address offsets.
    if (kind != kToSystemText && kind != kFromSystemText)
        return false;
    const AddressOffsets offsets = OffsetsOf(static_cast<Kind>(kind));
    const char* source = AddressAt(in, offsets.source);
    char* destination = AddressAt(in, offsets.destination);
    if (source == nullptr || destination == nullptr)
        return false;
    const std::string_view piece(source, Read<uint16_t>(in, kLengthOffset));
    const std::optional<std::string> converted =
        kind == kToSystemText ? win::CodePageToUtf8(piece) : win::Utf8ToCodePage(piece);
    // The reply counts bytes in a signed 16-bit field, so 32767 is the longest result it can
    // report.
    if (!converted || converted->size() > size_t{std::numeric_limits<int16_t>::max()})
        return false;
    // The result was built in its own string, so source and destination may overlap.
    std::memcpy(destination, converted->data(), converted->size());
    const auto written = static_cast<int16_t>(converted->size());
    std::memcpy(reinterpret_cast<unsigned char*>(reply) + kWrittenOffset, &written, sizeof written);
    return true;
}

void RegisterTextConversionService(SimHost& host) {
    host.Services().Register(TextConversion::kServiceCode, &ConvertTextPiece);
}

} // namespace simhost

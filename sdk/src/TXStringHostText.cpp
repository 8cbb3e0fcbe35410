// Conversion of a TXString's text by the host, to and from the system's text.
#include "TXString.h"

#include "HostBlock.h"
#include "HostRoutines.h"
#include "TextConversionRequest.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace TextConversion;

void Put32(unsigned char* block, size_t offset, uint32_t value) {
    std::memcpy(block + offset, &value, sizeof value);
}

} // namespace

uint32_t TXString::ConvertToSystemText() {
    return ConvertThroughHost(kToSystemText);
}

uint32_t TXString::ConvertFromSystemText() {
    return ConvertThroughHost(kFromSystemText);
}

// The text goes to the host in pieces; each piece's result follows the one
// before in the work buffer. The host's counts are trusted only within the
// work buffer: a failed call or a count outside it leaves the text unchanged.
uint32_t TXString::ConvertThroughHost(uint32_t kind) {
    if (length_ == 0)
        return 0;
    const uint64_t room = uint64_t{length_} * (kind == kToSystemText ? 4 : 3);
    if (room >= UINT32_MAX)
        return 0;
    HostBlock work(room + 1);
    HostBlock source(length_);
    if (!work.Valid() || !source.Valid())
        return 0;
    std::memcpy(source.Data(), GetCString(), length_);

    const AddressOffsets offsets = OffsetsOf(static_cast<Kind>(kind));
    unsigned char request[kRequestSize] = {};
    unsigned char reply[kReplySize] = {};
    Put32(request, kKindOffset, kind);
    uint64_t written = 0;
    for (uint32_t done = 0; done < length_;) {
        const uint32_t piece = std::min(kPieceLength, length_ - done);
        Put32(request, offsets.source, source.Address32() + done);
        Put32(request, offsets.destination, work.Address32() + static_cast<uint32_t>(written));
        const auto pieceLength = static_cast<uint16_t>(piece);
        std::memcpy(request + kLengthOffset, &pieceLength, sizeof pieceLength);
        if (!HostCallByCode(gHostCallback, kServiceCode, reinterpret_cast<intptr_t>(request),
                            reinterpret_cast<intptr_t>(reply)))
            return 0;
        int16_t count;
        std::memcpy(&count, reply + kWrittenOffset, sizeof count);
        if (count < 0 || written + static_cast<uint64_t>(count) > room)
            return 0;
        written += static_cast<uint64_t>(count);
        done += piece;
    }
    const auto produced = static_cast<uint32_t>(written);
    Splice(0, length_, work.Data(), static_cast<uint32_t>(strnlen(work.Data(), produced)));
    return produced;
}

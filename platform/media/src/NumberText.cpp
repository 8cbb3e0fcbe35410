/*
 * Formats into a local buffer first, because the length byte precedes the digits; no terminating
 * zero is written.
 */
#include "media/NumberText.h"

#include <charconv>

namespace media {

void NumberToText(int32_t number, unsigned char* text) {
    if (text == nullptr)
        return;
    // Exactly fits the longest text, -2147483648.
    char digits[11];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text[0] = static_cast<unsigned char>(end - digits);
    for (char* digit = digits; digit != end; ++digit)
        text[1 + (digit - digits)] = static_cast<unsigned char>(*digit);
}

} // namespace media

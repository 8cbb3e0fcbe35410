// Length-prefixed strings and four-character codes as host routines receive
// and fill them in plug-in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace simhost {

// An out text is a 256-byte buffer: a length byte and up to 255 characters.
constexpr size_t kPStringBufferBytes = 256;

// The characters of the length-prefixed string at the address; empty for 0.
std::string ReadPString(intptr_t address);
// Fills the 256-byte buffer at the address with the text cut to 255
// characters; nothing for 0.
void WritePString(intptr_t address, std::string_view text);
// Fills a buffer of the given size with the text cut to size - 1 characters
// and a terminating NUL; nothing for 0.
void WriteCString(intptr_t address, std::string_view text, size_t bufferBytes);

// 'SKST' as the 32-bit value a plug-in passes (first character highest).
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}
std::string FourCharText(uint32_t code);
// The code of a four-character text; false for any other length.
bool ParseFourChar(std::string_view text, uint32_t& code);

// Plain ASCII case folding, so that comparisons never depend on the locale.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// -1, 0 or 1; ignoring case when asked.
int CompareText(std::string_view a, std::string_view b, bool ignoreCase);

} // namespace simhost

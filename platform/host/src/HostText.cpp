/*
 * Moves text between program strings and the forms used in host memory, and compares text with or
 * without case. The writers cut text that does not fit and leave a null address alone; a null
 * address reads as empty text.
 */
#include "simhost/HostText.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes stay as they are.
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string ReadPString(intptr_t address) {
    if (address == 0)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(address);
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

void WritePString(intptr_t address, std::string_view text) {
    if (address == 0)
        return;
    // One byte of the buffer goes to the length in front of the characters.
    const size_t length = std::min<size_t>(text.size(), kPStringBufferBytes - 1);
    auto* bytes = reinterpret_cast<unsigned char*>(address);
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, text.data(), length);
}

void WriteCString(intptr_t address, std::string_view text, size_t bufferBytes) {
    if (address == 0 || bufferBytes == 0)
        return;
    // Leaves room for the NUL: a buffer of 4 bytes keeps 3 characters.
    const size_t length = std::min(text.size(), bufferBytes - 1);
    auto* bytes = reinterpret_cast<char*>(address);
    std::memcpy(bytes, text.data(), length);
    bytes[length] = '\0';
}

std::string FourCharText(uint32_t code) {
    std::string text(4, ' ');
    // The highest byte comes first: 0x41424344 gives "ABCD".
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>(code >> (24 - 8 * i) & 0xFF);
    return text;
}

bool ParseFourChar(std::string_view text, uint32_t& code) {
    if (text.size() != 4)
        return false;
    code = 0;
    // Without the cast to uint8_t, a negative char would be sign-extended and overwrite the bytes
    // already gathered.
    for (const char c : text)
        code = code << 8 | uint8_t(c);
    return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return CompareText(a, b, true) == 0;
}

int CompareText(std::string_view a, std::string_view b, bool ignoreCase) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
        const auto x = static_cast<unsigned char>(ignoreCase ? Fold(a[i]) : a[i]);
        const auto y = static_cast<unsigned char>(ignoreCase ? Fold(b[i]) : b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // When one text begins the other, the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

} // namespace simhost

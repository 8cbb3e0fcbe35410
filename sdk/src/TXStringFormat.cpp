// printf-style formatting into a TXString.
#include "TXString.h"

#include "PString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool TXString::FormatV(const char* format, va_list args) {
    if (format == nullptr)
        return false;
    // The text is measured first and formatted into a block of its size, so
    // that no text is too long and arguments taken from this string stay
    // valid while it is formatted.
    va_list measure;
    va_copy(measure, args);
    const int count = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (count < 0 || count > 0x7FFFFFF0)
        return false;
    const auto n = static_cast<uint32_t>(count);
    auto* block = static_cast<unsigned char*>(std::malloc(n + 2));
    if (block == nullptr)
        return false;
    std::vsnprintf(reinterpret_cast<char*>(block) + 1, n + 1, format, args);
    std::free(buffer_);
    buffer_ = block;
    capacity_ = n + 2;
    SetEnd(n);
    return true;
}

namespace TXStringDetail {

bool FormatArguments(TXString& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool done = s.FormatV(format, args);
    va_end(args);
    return done;
}

TXString PFormat(const unsigned char* format) {
    char text[kPStringBufferSize];
    PStringToCString(format, text, sizeof text);
    return TXString(text);
}

} // namespace TXStringDetail

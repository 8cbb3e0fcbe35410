// printf-style formatting into caller buffers, bounded by their sizes.
#include "PString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Returns the count from vsnprintf: the length the full text would have, or a negative number on
// error. Formatting 12345 with "%d" into 4 bytes stores "123" and returns 5, so a result of size
// or more means the text was cut.
int FormatCStringV(char* out, size_t size, const char* format, va_list args) {
    if (out == nullptr || size == 0 || format == nullptr)
        return 0;
    return std::vsnprintf(out, size, format, args);
}

// Formats as a C string into out, then makes it length-prefixed in place.
int FormatPStringV(unsigned char* out, size_t size, const char* format, va_list args) {
    if (out == nullptr || size == 0)
        return 0;
    // The cap keeps the text short enough for the length byte. The terminator that vsnprintf adds
    // takes the place later needed for that byte, so both forms fit the same size.
    const int count = FormatCStringV(reinterpret_cast<char*>(out),
                                     std::min(size, kPStringBufferSize), format, args);
    CStringToPStringInPlace(out);
    // This is still the uncut count, which can exceed the length now stored in out[0].
    return count;
}

// A length-prefixed format as the C string the C library takes.
class CFormat {
public:
    explicit CFormat(const unsigned char* format) { PStringToCString(format, text_, sizeof text_); }
    const char* Text() const { return text_; }

private:
    char text_[kPStringBufferSize];
};

} // namespace

int FormatCString(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int count = FormatCStringV(out, size, format, args);
    va_end(args);
    return count;
}

int FormatPString(unsigned char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int count = FormatPStringV(out, size, format, args);
    va_end(args);
    return count;
}

int FormatCStringWithPFormat(char* out, size_t size, const unsigned char* format, ...) {
    const CFormat cFormat(format);
    va_list args;
    // va_start must name the last declared parameter, which is the length-prefixed format and not
    // its converted copy.
    va_start(args, format);
    const int count = FormatCStringV(out, size, cFormat.Text(), args);
    va_end(args);
    return count;
}

int FormatPStringWithPFormat(unsigned char* out, size_t size, const unsigned char* format, ...) {
    const CFormat cFormat(format);
    va_list args;
    va_start(args, format);
    // The converted format has its own buffer, separate from out, so writing the result does not
    // disturb it.
    const int count = FormatPStringV(out, size, cFormat.Text(), args);
    va_end(args);
    return count;
}

// Has no size argument: out must provide kPStringBufferSize bytes, the limit passed on here.
int PStringFormat(unsigned char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int count = FormatPStringV(out, kPStringBufferSize, format, args);
    va_end(args);
    return count;
}

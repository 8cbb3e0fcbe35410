/*
 * Appends printf-style formatted text to one process-wide string, which can be read back and
 * cleared.
 */
#include "iwos_WriteBuffer.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string& Text() {
    static std::string text;
    return text;
}

} // namespace

void iwos_WriteBuffer(const char* format, ...) {
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    // Measuring uses up an argument list, so it runs on a copy and the original is left for the
    // real write.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::string& text = Text();
        const std::size_t start = text.size();
        // The extra byte holds the terminator vsnprintf writes, and is dropped again below: "abc"
        // grows the text by 4, then shrinks it by 1.
        text.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data() + start, static_cast<std::size_t>(length) + 1, format,
                       arguments);
        text.resize(start + static_cast<std::size_t>(length));
    }
    va_end(arguments);
}

namespace nmtlib {

const std::string& WrittenText() {
    return Text();
}

void ClearWrittenText() {
    Text().clear();
}

} // namespace nmtlib

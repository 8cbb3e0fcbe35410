#include "CvNumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

unsigned CvAlternateGeneralText(double value, int precision, CvRealText& text) {
    precision = std::clamp(precision, 1, 17);
    // The scientific form holds the digits rounded as the general form rounds them; only the
    // exponent decides which of the two forms is written.
    char scientific[sizeof(CvRealText)];
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, precision - 1)
                                .ptr;
    const auto length = static_cast<std::size_t>(end - scientific);
    const char* const e = static_cast<const char*>(std::memchr(scientific, 'e', length));
    int exponent = 0;
    if (e)
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    if (!e || exponent < -4 || exponent >= precision) {
        // Infinite, not a number, or in the exponent form: printf writes what to_chars wrote.
        std::memcpy(text, scientific, length);
        return static_cast<unsigned>(length);
    }
    // The fixed form: the same digits with the point moved, always written.
    const char* in = scientific;
    char* out = text;
    if (*in == '-')
        *out++ = *in++;
    char digits[sizeof(CvRealText)];
    digits[0] = in[0];
    const char* const rest = in[1] == '.' ? in + 2 : in + 1;
    const auto fraction = static_cast<std::size_t>(e - rest);
    std::memcpy(digits + 1, rest, fraction);
    const std::size_t count = fraction + 1;
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return static_cast<unsigned>(std::copy_n(digits, count, out) - text);
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    out = std::copy_n(digits, whole, out);
    *out++ = '.';
    return static_cast<unsigned>(std::copy_n(digits + whole, count - whole, out) - text);
}

#pragma once

// Locale-independent conversions between numbers and their decimal text, shared by the text
// readers, the fixed-field functions and the value formatters. Every conversion is range-checked.

#include "CvStdString.h"

#include <charconv>
#include <system_error>
#include <type_traits>

// Reads an optional sign and then as many decimal digits as follow, from [first, last). No digit
// at all gives 0, as the C library's atoi does; characters after the digits are ignored. False
// when the number does not fit T (value is then unchanged).
template <class T> bool CvDecimalPrefixToInteger(const char* first, const char* last, T& value) {
    if (first != last && *first == '+')
        ++first;
    if constexpr (std::is_signed_v<T> && sizeof(T) >= 4) {
        // Nine digits or fewer cannot overflow: the common short number is read here.
        const bool negative = first != last && *first == '-';
        const char* digit = negative ? first + 1 : first;
        T prefix = 0;
        for (int count = 0; digit != last && *digit >= '0' && *digit <= '9' && count < 9;
             ++digit, ++count)
            prefix = 10 * prefix + (*digit - '0');
        if (digit == last || *digit < '0' || *digit > '9') {
            value = negative ? -prefix : prefix;
            return true;
        }
    }
    T result = 0;
    const std::from_chars_result parsed = std::from_chars(first, last, result);
    if (parsed.ec == std::errc::result_out_of_range)
        return false;
    value = parsed.ec == std::errc() ? result : 0;
    return true;
}

// Reads the longest prefix of [first, last) that forms a decimal real, as the C library's atof
// does; a text without one gives 0. False when the number is too large or too small for a double
// (value is then unchanged).
inline bool CvDecimalTextToReal(const char* first, const char* last, double& value) {
    // A plus sign is only taken when a number follows it, so that "+-1" reads as 0 like atof.
    if (last - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+')
        ++first;
    double result = 0;
    const std::from_chars_result parsed =
        std::from_chars(first, last, result, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range)
        return false;
    value = parsed.ec == std::errc() ? result : 0;
    return true;
}

// The decimal text of an integer ("%i" or "%ld"); the result may be in its error state.
template <class T> CvStdString CvIntegerText(T value) {
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return CvStdString(text, static_cast<unsigned>(written.ptr - text));
}

// Room for any double written with up to 17 significant digits, in either form.
using CvRealText = char[32];

// A finite value rounded to a number of significant digits as printf rounds them, halves to even:
// the sign, the digits (not terminated) and the decimal exponent of the first digit.
struct CvRoundedDecimal {
    bool negative = false;
    char digits[sizeof(CvRealText)];
    unsigned count = 0;
    int exponent = 0;
};

// Rounds a finite value to precision significant digits, precision in [1, 17].
void CvRoundDecimal(double value, int precision, CvRoundedDecimal& decimal);

// The form of the general notation's scientific exponent: its letter and its fewest digits.
struct CvExponentForm {
    char letter;
    unsigned digits;
};

// Writes a rounded decimal in printf's general notation at the given precision: fixed when the
// exponent lies in [-4, precision), scientific otherwise, the point always written. Only the
// digits the decimal holds are written, and zeros in the whole part of the fixed form where it
// holds fewer. Gives the end of the text, which is not terminated and takes at most 32 chars.
char* CvLayOutGeneral(const CvRoundedDecimal& decimal, int precision, CvExponentForm exponent,
                      char* text);

// printf's "%#.<precision>g" in the C locale: fixed notation when the decimal exponent of the
// rounded value lies in [-4, precision), scientific otherwise, the point always written and
// trailing zeros kept; infinities and NaN as the C library writes them. The precision is taken
// in [1, 17]. Gives the length of the text, which is not terminated.
unsigned CvAlternateGeneralText(double value, int precision, CvRealText& text);
// The same form at the fewest digits, precision or more, whose text reads back as value
// (seventeen digits always do).
unsigned CvRoundTripAlternateGeneralText(double value, int precision, CvRealText& text);

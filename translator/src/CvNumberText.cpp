#include "CvNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kLog10Of2 = 0.30102999566398119521;

// A scientific text split into its parts: the sign, the significant digits without the point,
// and the exponent as written ("e+05").
struct ScientificParts {
    bool negative = false;
    char digits[sizeof(CvRealText)] = {};
    std::size_t count = 0;
    const char* exponentText = nullptr;
    const char* end = nullptr;
    int exponent = 0;
};

// Splits the text of std::to_chars in the scientific form for a finite value.
void SplitScientific(const char* text, const char* end, ScientificParts& parts) {
    const char* const e = static_cast<const char*>(std::memchr(text, 'e', end - text));
    parts.negative = *text == '-';
    const char* in = parts.negative ? text + 1 : text;
    parts.digits[0] = *in;
    const char* const rest = in[1] == '.' ? in + 2 : in + 1;
    std::memcpy(parts.digits + 1, rest, static_cast<std::size_t>(e - rest));
    parts.count = static_cast<std::size_t>(e - rest) + 1;
    parts.exponentText = e;
    parts.end = end;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, parts.exponent);
}

// Whether the shortest digits that read back as value, padded with zeros to precision digits,
// are also the digits that rounding value to precision digits gives. They are when the spacing
// of doubles at value is below one unit of the last of those digits: value then lies within half
// a unit of the shortest digits, and no other number of precision digits lies that close.
bool ShortestDigitsAreRounded(double value, const ScientificParts& shortest, int precision) {
    if (std::fpclassify(value) != FP_NORMAL || shortest.count > static_cast<std::size_t>(precision))
        return false;
    // Shortest digits of a lone one may stand for a value just below that power of ten, whose
    // own decimal exponent is one less.
    const bool powerOfTen = shortest.count == 1 && shortest.digits[0] == '1';
    const int decimalExponent = shortest.exponent - (powerOfTen ? 1 : 0);
    const int binaryExponent = std::ilogb(value);
    // log10 of the spacing against log10 of the unit, with room for the rounding of the product.
    return (binaryExponent - 52) * kLog10Of2 < decimalExponent - precision + 1 - 1e-6;
}

// Whether the shortest digits, when there are precision of them or more, are also the digits that
// rounding value to their count gives, so that printf's text at that count reads back and no
// shorter one does. Of the texts of that count that read back, to_chars gives the one nearest the
// value; the rounded digits lie nearer still and read back too, since the doubles on either side
// of value lie equally far, except at a power of two, where those below lie closer.
bool ShortestDigitsAreTheFewestRounded(double value, const ScientificParts& shortest,
                                       int precision) {
    int binaryExponent = 0;
    return shortest.count >= static_cast<std::size_t>(precision) &&
           std::fpclassify(value) == FP_NORMAL &&
           std::fabs(std::frexp(value, &binaryExponent)) != 0.5;
}

// printf's alternate general form from the parts of a scientific text that holds exactly the
// significant digits printf rounds to.
unsigned LayOut(const ScientificParts& parts, int precision, CvRealText& text) {
    char* out = text;
    if (parts.negative)
        *out++ = '-';
    const int exponent = parts.exponent;
    if (exponent < -4 || exponent >= precision) {
        *out++ = parts.digits[0];
        *out++ = '.';
        out = std::copy_n(parts.digits + 1, parts.count - 1, out);
        return static_cast<unsigned>(std::copy(parts.exponentText, parts.end, out) - text);
    }
    // The fixed form: the same digits with the point moved, always written.
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return static_cast<unsigned>(std::copy_n(parts.digits, parts.count, out) - text);
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    out = std::copy_n(parts.digits, whole, out);
    *out++ = '.';
    return static_cast<unsigned>(std::copy_n(parts.digits + whole, parts.count - whole, out) -
                                 text);
}

// Pads the shortest digits to precision digits when they are the rounded ones (see above).
bool PadShortest(double value, int precision, ScientificParts& shortest) {
    if (!ShortestDigitsAreRounded(value, shortest, precision))
        return false;
    std::fill(shortest.digits + shortest.count, shortest.digits + precision, '0');
    shortest.count = static_cast<std::size_t>(precision);
    return true;
}

// The digits of value rounded to precision significant digits, as printf rounds them, in parts
// that point into scientific.
void RoundedParts(double value, int precision, CvRealText& scientific, ScientificParts& parts) {
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, precision - 1)
                                .ptr;
    SplitScientific(scientific, end, parts);
}

// Infinities and NaN as printf writes them, which is as to_chars writes them.
unsigned NonFiniteText(double value, CvRealText& text) {
    return static_cast<unsigned>(std::to_chars(text, text + sizeof text, value).ptr - text);
}

// The shortest digits of a finite value, in parts that point into scientific.
void ShortestParts(double value, CvRealText& scientific, ScientificParts& parts) {
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific)
                                .ptr;
    SplitScientific(scientific, end, parts);
}

// The powers of ten that doubles hold exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A product a * 10^k held exactly as the double nearest to it and what that double misses.
struct ExactProduct {
    double nearest = 0.0;
    double missing = 0.0;
};

ExactProduct Scaled(double a, int k) {
    const double power = kExactPowersOfTen[k];
    const double nearest = a * power;
    return {nearest, std::fma(a, power, -nearest)};
}

// Whether the exact product lies at or above bound, which a double holds exactly.
bool AtLeast(const ExactProduct& product, double bound) {
    return product.nearest > bound || (product.nearest == bound && product.missing >= 0.0);
}

// The exact product rounded to an integer, halves to even, as printf rounds its last digit; the
// product must lie below 2^63. Also gives the integer less the product, which lies within a half.
std::uint64_t RoundedToInteger(const ExactProduct& product, double& excess) {
    const double whole = std::floor(product.nearest);
    const double fraction = product.nearest - whole;
    const auto integer = static_cast<std::uint64_t>(whole);
    const bool odd = (integer & 1) != 0;
    double step = 0.0;
    if (fraction == 0.0) {
        // The nearest double is an integer: the missing part alone decides, and its halves
        // (only possible when it reaches a half) go to the even neighbour.
        step = std::nearbyint(product.missing);
        if (std::fabs(product.missing) == 0.5)
            step = odd ? std::copysign(1.0, product.missing) : 0.0;
    } else {
        // A fraction means the double's spacing is at most a half, and what it misses a quarter:
        // the exact fraction lies in (0, 1.25), to be compared with a half exactly.
        const double aboveHalf = fraction - 0.5;
        if (aboveHalf > -product.missing || (aboveHalf == -product.missing && odd))
            step = 1.0;
    }
    excess = (step - fraction) - product.missing;
    return integer + static_cast<std::int64_t>(step);
}

// Whether a decimal that lies excess units of its last digit away from value reads back as
// value, that unit being 10^-k: it must lie within half the spacing of doubles at value. Not
// known (false, with known false) when it lies too close to that half to tell in doubles, or
// value is a power of two, below which the spacing halves.
bool ReadsBack(double value, double excess, int k, bool& known) {
    int binaryExponent = 0;
    if (std::frexp(value, &binaryExponent) == 0.5) {
        known = false;
        return false;
    }
    const double halfSpacing = std::ldexp(kExactPowersOfTen[k], binaryExponent - 54);
    const double distance = std::fabs(excess);
    known = std::fabs(distance - halfSpacing) > 1e-9 * halfSpacing;
    return known && distance < halfSpacing;
}

// The parts of printf's digits for a positive normal value of fixed form at precision 16 or 17
// (decimal exponent in [-4, 15]) that reads back at the fewest of those digits, found by exact
// scaling with no text in between. False, leaving parts to be found otherwise, outside that
// range and in the rare cases exact scaling cannot settle.
bool FixedRoundTripParts(double value, ScientificParts& parts) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    // The decimal exponent e puts value * 10^(15 - e) in [10^15, 10^16); the binary exponent
    // gives it or one less.
    int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * kLog10Of2));
    ExactProduct sixteen;
    for (int tries = 0;; ++tries) {
        if (tries == 3 || exponent < -5 || exponent > 15)
            return false;
        sixteen = Scaled(magnitude, 15 - exponent);
        if (!AtLeast(sixteen, 1e15))
            --exponent;
        else if (AtLeast(sixteen, 1e16))
            ++exponent;
        else
            break;
    }
    if (exponent < -4 || exponent > 14)
        return false;
    double excess = 0.0;
    std::uint64_t digits = RoundedToInteger(sixteen, excess);
    bool known = false;
    const bool sixteenReadBack = ReadsBack(magnitude, excess, 15 - exponent, known);
    if (!known)
        return false;
    if (!sixteenReadBack)
        digits = RoundedToInteger(Scaled(magnitude, 16 - exponent), excess);
    // A rounding that carried into a new leading digit is left to the general path.
    const std::size_t count = sixteenReadBack ? 16 : 17;
    char* const end = std::to_chars(parts.digits, parts.digits + sizeof parts.digits, digits).ptr;
    if (static_cast<std::size_t>(end - parts.digits) != count)
        return false;
    parts.negative = value < 0.0;
    parts.count = count;
    parts.exponent = exponent;
    return true;
}

} // namespace

unsigned CvAlternateGeneralText(double value, int precision, CvRealText& text) {
    precision = std::clamp(precision, 1, 17);
    if (!std::isfinite(value))
        return NonFiniteText(value, text);
    // Shortest digits are found much faster than rounded ones, and usually serve.
    CvRealText scientific;
    ScientificParts parts;
    ShortestParts(value, scientific, parts);
    if (!PadShortest(value, precision, parts))
        RoundedParts(value, precision, scientific, parts);
    return LayOut(parts, precision, text);
}

unsigned CvRoundTripAlternateGeneralText(double value, int precision, CvRealText& text) {
    precision = std::clamp(precision, 1, 17);
    if (!std::isfinite(value))
        return NonFiniteText(value, text);
    ScientificParts parts;
    // Reals of fixed form are the common case: printf's digits at sixteen or seventeen places
    // come straight from exact scaling.
    if ((precision == 16 || precision == 17) && FixedRoundTripParts(value, parts) &&
        parts.count >= static_cast<std::size_t>(precision))
        return LayOut(parts, static_cast<int>(parts.count), text);
    CvRealText scientific;
    ShortestParts(value, scientific, parts);
    if (PadShortest(value, precision, parts))
        return LayOut(parts, precision, text);
    if (ShortestDigitsAreTheFewestRounded(value, parts, precision))
        return LayOut(parts, static_cast<int>(parts.count), text);
    // No text of fewer digits than the shortest reads back; seventeen digits always do.
    for (int digits = std::max(precision, static_cast<int>(parts.count));; ++digits) {
        RoundedParts(value, digits, scientific, parts);
        const unsigned length = LayOut(parts, digits, text);
        double back = 0.0;
        if (digits >= 17 || (CvDecimalTextToReal(text, text + length, back) && back == value))
            return length;
    }
}

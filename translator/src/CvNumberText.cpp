#include "CvNumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr double kLog10Of2 = 0.30102999566398119521;

// Splits the text of std::to_chars in the scientific form for a finite value.
void SplitScientific(const char* text, const char* end, CvRoundedDecimal& parts) {
    const char* const e = static_cast<const char*>(std::memchr(text, 'e', end - text));
    parts.negative = *text == '-';
    const char* in = parts.negative ? text + 1 : text;
    parts.digits[0] = *in;
    const char* const rest = in[1] == '.' ? in + 2 : in + 1;
    std::memcpy(parts.digits + 1, rest, static_cast<std::size_t>(e - rest));
    parts.count = static_cast<unsigned>(e - rest) + 1;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, parts.exponent);
}

// Whether the shortest digits that read back as value, padded with zeros to precision digits,
// are also the digits that rounding value to precision digits gives. They are when the spacing
// of doubles at value is below one unit of the last of those digits: value then lies within half
// a unit of the shortest digits, and no other number of precision digits lies that close.
bool ShortestDigitsAreRounded(double value, const CvRoundedDecimal& shortest, int precision) {
    if (std::fpclassify(value) != FP_NORMAL || shortest.count > static_cast<unsigned>(precision))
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
bool ShortestDigitsAreTheFewestRounded(double value, const CvRoundedDecimal& shortest,
                                       int precision) {
    int binaryExponent = 0;
    return shortest.count >= static_cast<unsigned>(precision) &&
           std::fpclassify(value) == FP_NORMAL &&
           std::fabs(std::frexp(value, &binaryExponent)) != 0.5;
}

// The exponent form of printf's "%e" and "%g".
constexpr CvExponentForm kPrintfExponent{'e', 2};

// printf's alternate general form from parts that hold exactly the significant digits printf
// rounds to.
unsigned LayOut(const CvRoundedDecimal& parts, int precision, CvRealText& text) {
    return static_cast<unsigned>(CvLayOutGeneral(parts, precision, kPrintfExponent, text) - text);
}

// Pads the shortest digits to precision digits when they are the rounded ones (see above).
bool PadShortest(double value, int precision, CvRoundedDecimal& shortest) {
    if (!ShortestDigitsAreRounded(value, shortest, precision))
        return false;
    std::fill(shortest.digits + shortest.count, shortest.digits + precision, '0');
    shortest.count = static_cast<unsigned>(precision);
    return true;
}

// The digits of value rounded to precision significant digits, as printf rounds them, found by
// to_chars in scientific, which holds its text.
void RoundedParts(double value, int precision, CvRealText& scientific, CvRoundedDecimal& parts) {
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, precision - 1)
                                .ptr;
    SplitScientific(scientific, end, parts);
}

// Infinities and NaN as printf writes them, which is as to_chars writes them.
unsigned NonFiniteText(double value, CvRealText& text) {
    return static_cast<unsigned>(std::to_chars(text, text + sizeof text, value).ptr - text);
}

// The shortest digits of a finite value, found by to_chars in scientific, which holds its text.
void ShortestParts(double value, CvRealText& scientific, CvRoundedDecimal& parts) {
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

// ldexp(a, e) for a power of ten a: a product with 2^e, exact like ldexp, where 2^e is a normal
// double.
double TimesPowerOfTwo(double a, int e) {
    if (e < -1022 || e > 1023)
        return std::ldexp(a, e);
    return a * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

// Whether a decimal that lies excess units of its last digit away from value reads back as
// value, that unit being 10^-k: it must lie within half the spacing of doubles at value. Not
// known (false, with known false) when it lies too close to that half to tell in doubles, or
// value is a power of two, below which the spacing halves. value is a positive normal double,
// whose bits give what frexp would: this runs for every real written, where the library calls
// cost more than the bit reads.
bool ReadsBack(double value, double excess, int k, bool& known) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    constexpr std::uint64_t kMantissaBits = (std::uint64_t{1} << 52) - 1;
    if ((bits & kMantissaBits) == 0) {
        known = false;
        return false;
    }
    // frexp's exponent, which puts the mantissa in [0.5, 1).
    const int binaryExponent = static_cast<int>(bits >> 52) - 1022;
    const double halfSpacing = TimesPowerOfTwo(kExactPowersOfTen[k], binaryExponent - 54);
    const double distance = std::fabs(excess);
    known = std::fabs(distance - halfSpacing) > 1e-9 * halfSpacing;
    return known && distance < halfSpacing;
}

// A value rounded to a number of significant digits: the digits as an integer, and how far that
// decimal lies from the value in units of its last digit, which is 10^-scale.
struct ExactRounding {
    std::uint64_t digits = 0;
    double excess = 0.0;
    int exponent = 0;
    int scale = 0;
};

// Rounds a positive normal magnitude to count significant digits (count in [1, 17]), halves to
// even as printf rounds, by exact scaling with no text in between: the product of magnitude and
// a power of ten that a double holds exactly, with its rounding error from fma, brings the digits
// before the point. False, leaving the rounding to be found otherwise, where no such power brings
// them there (magnitudes outside [1e-8, 1e15) at fifteen digits).
bool RoundExactly(double magnitude, int count, ExactRounding& rounding) {
    // The decimal exponent e puts magnitude * 10^(count - 1 - e) in [10^(count - 1), 10^count);
    // the binary exponent times log10(2) (78913 / 2^18) gives it within one, which the loop mends.
    const int binaryExponent =
        static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    int exponent = (binaryExponent * 78913) >> 18;
    const int lastPower = static_cast<int>(std::size(kExactPowersOfTen)) - 1;
    ExactProduct product;
    for (int tries = 0;; ++tries) {
        const int scale = count - 1 - exponent;
        if (tries == 3 || scale < 0 || scale > lastPower)
            return false;
        product = Scaled(magnitude, scale);
        if (!AtLeast(product, kExactPowersOfTen[count - 1]))
            --exponent;
        else if (AtLeast(product, kExactPowersOfTen[count]))
            ++exponent;
        else
            break;
    }
    rounding.scale = count - 1 - exponent;
    rounding.digits = RoundedToInteger(product, rounding.excess);
    // A rounding that carries into a new leading digit gives the next power of ten: the same
    // number, one digit shorter at the next exponent.
    const auto carried = static_cast<std::uint64_t>(kExactPowersOfTen[count]);
    if (rounding.digits == carried) {
        rounding.digits = carried / 10;
        ++exponent;
    }
    rounding.exponent = exponent;
    return true;
}

// Writes value, which has at most count decimal digits, as exactly count digits: eight at a time
// from the last in 32-bit arithmetic, each eight as two fours and each four as two pairs from a
// table, the halves taken apart independently rather than one pair after another.
void WriteDigits(std::uint64_t value, unsigned count, char* digits) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930"
        "31323334353637383940414243444546474849505152535455565758596061"
        "62636465666768697071727374757677787980818283848586878889909192"
        "93949596979899";
    const auto writeFour = [](std::uint32_t four, char* at) {
        const std::uint32_t high = four / 100;
        std::memcpy(at, kPairs + 2 * high, 2);
        std::memcpy(at + 2, kPairs + 2 * (four - 100 * high), 2);
    };
    char* out = digits + count;
    for (; out - digits >= 8; out -= 8, value /= 100000000) {
        const auto eight = static_cast<std::uint32_t>(value % 100000000);
        const std::uint32_t high = eight / 10000;
        writeFour(high, out - 8);
        writeFour(eight - 10000 * high, out - 4);
    }
    auto rest = static_cast<std::uint32_t>(value);
    for (; out - digits >= 2; out -= 2, rest /= 100)
        std::memcpy(out - 2, kPairs + 2 * (rest % 100), 2);
    if (out != digits)
        digits[0] = static_cast<char>('0' + rest);
}

// The parts of printf's digits of a value from its exact rounding to count significant digits.
void PartsOf(double value, int count, const ExactRounding& rounding, CvRoundedDecimal& parts) {
    parts.negative = value < 0.0;
    parts.count = static_cast<unsigned>(count);
    parts.exponent = rounding.exponent;
    WriteDigits(rounding.digits, parts.count, parts.digits);
}

// The parts of printf's digits of a finite value rounded to count significant digits, found by
// exact scaling. False, leaving parts to be found otherwise, where scaling cannot settle them.
bool ExactParts(double value, int count, CvRoundedDecimal& parts, ExactRounding& rounding) {
    if (std::fpclassify(value) != FP_NORMAL || !RoundExactly(std::fabs(value), count, rounding))
        return false;
    PartsOf(value, count, rounding, parts);
    return true;
}

// The parts of printf's digits of a finite value at the fewest significant digits, precision or
// more, that read back as value (seventeen always do), found by exact scaling. False, leaving
// parts to be found otherwise, where scaling cannot settle them. Only the count taken has its
// digits written out.
bool ExactRoundTripParts(double value, int precision, CvRoundedDecimal& parts) {
    if (std::fpclassify(value) != FP_NORMAL)
        return false;
    const double magnitude = std::fabs(value);
    for (int count = precision;; ++count) {
        ExactRounding rounding;
        if (!RoundExactly(magnitude, count, rounding))
            return false;
        bool known = true;
        if (count == 17 || ReadsBack(magnitude, rounding.excess, rounding.scale, known)) {
            PartsOf(value, count, rounding, parts);
            return true;
        }
        if (!known)
            return false;
    }
}

} // namespace

void CvRoundDecimal(double value, int precision, CvRoundedDecimal& decimal) {
    precision = std::clamp(precision, 1, 17);
    ExactRounding rounding;
    if (ExactParts(value, precision, decimal, rounding))
        return;
    // Shortest digits are found much faster than rounded ones, and usually serve.
    CvRealText scientific;
    ShortestParts(value, scientific, decimal);
    if (!PadShortest(value, precision, decimal))
        RoundedParts(value, precision, scientific, decimal);
}

char* CvLayOutGeneral(const CvRoundedDecimal& decimal, int precision, CvExponentForm exponent,
                      char* text) {
    char* out = text;
    if (decimal.negative)
        *out++ = '-';
    const char* const digits = decimal.digits;
    const unsigned count = decimal.count;
    const int power = decimal.exponent;
    if (power < -4 || power >= precision) {
        *out++ = digits[0];
        *out++ = '.';
        out = std::copy_n(digits + 1, count - 1, out);
        *out++ = exponent.letter;
        *out++ = power < 0 ? '-' : '+';
        char magnitude[4];
        char* const end =
            std::to_chars(magnitude, magnitude + sizeof magnitude, power < 0 ? -power : power).ptr;
        const auto written = static_cast<unsigned>(end - magnitude);
        if (written < exponent.digits)
            out = std::fill_n(out, exponent.digits - written, '0');
        return std::copy(magnitude, end, out);
    }
    if (power < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -power - 1, '0');
        return std::copy_n(digits, count, out);
    }
    const auto whole = static_cast<unsigned>(power) + 1;
    const unsigned taken = std::min(whole, count);
    out = std::copy_n(digits, taken, out);
    out = std::fill_n(out, whole - taken, '0');
    *out++ = '.';
    return std::copy_n(digits + taken, count - taken, out);
}

unsigned CvAlternateGeneralText(double value, int precision, CvRealText& text) {
    precision = std::clamp(precision, 1, 17);
    if (!std::isfinite(value))
        return NonFiniteText(value, text);
    CvRoundedDecimal decimal;
    CvRoundDecimal(value, precision, decimal);
    return LayOut(decimal, precision, text);
}

unsigned CvRoundTripAlternateGeneralText(double value, int precision, CvRealText& text) {
    precision = std::clamp(precision, 1, 17);
    if (!std::isfinite(value))
        return NonFiniteText(value, text);
    CvRoundedDecimal parts;
    if (ExactRoundTripParts(value, precision, parts))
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

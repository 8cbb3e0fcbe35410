#include "CvSatStandardASCIIOutput.h"

#include "CvNumberText.h"
#include "CvSatValues.h"
#include "CvStdString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kRealTextSize = 64;

// printf's "%#.<precision>g" in the C locale, significant trailing zeros kept, for every value
// whose digits do not all stand before the decimal point. Gives the length of the text.
unsigned AlternateGeneralText(double value, int precision, char* text) {
    char scientific[kRealTextSize];
    const char* const end = std::to_chars(scientific, scientific + kRealTextSize, value,
                                          std::chars_format::scientific, precision - 1)
                                .ptr;
    const auto length = static_cast<unsigned>(end - scientific);
    const char* const e = static_cast<const char*>(std::memchr(scientific, 'e', length));
    int exponent = 0;
    if (e) {
        for (const char* digit = e + 2; digit != end; ++digit)
            exponent = 10 * exponent + (*digit - '0');
        exponent = e[1] == '-' ? -exponent : exponent;
    }
    if (!e || exponent < -4 || exponent >= precision) {
        // Infinite, not a number, or in the exponent form.
        std::memcpy(text, scientific, length);
        return length;
    }
    // The fixed form has the same digits, rounded at the same place: the point only moves.
    const char* in = scientific;
    char* out = text;
    if (*in == '-')
        *out++ = *in++;
    char digits[kRealTextSize];
    digits[0] = in[0];
    const char* const rest = in[1] == '.' ? in + 2 : in + 1;
    const auto fraction = static_cast<unsigned>(e - rest);
    std::memcpy(digits + 1, rest, fraction);
    const unsigned count = fraction + 1;
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        out = std::copy_n(digits, count, out);
    } else {
        const unsigned whole = static_cast<unsigned>(exponent) + 1;
        out = std::copy_n(digits, whole, out);
        if (whole < count) {
            *out++ = '.';
            out = std::copy_n(digits + whole, count - whole, out);
        }
    }
    return static_cast<unsigned>(out - text);
}

// printf's "%.<precision>g" in the C locale.
unsigned GeneralText(double value, int precision, char* text) {
    const std::to_chars_result written =
        std::to_chars(text, text + kRealTextSize, value, std::chars_format::general, precision);
    return static_cast<unsigned>(written.ptr - text);
}

// The decimal text of an integer; gives its length.
template <class T> unsigned IntegerText(T value, char* text) {
    return static_cast<unsigned>(std::to_chars(text, text + kRealTextSize, value).ptr - text);
}

bool ReadsBackAs(const char* text, unsigned length, double value) {
    double back = 0.0;
    return CvDecimalTextToReal(text, text + length, back) && back == value;
}

} // namespace

long CvSatStandardASCIIOutput::Open(const CvStdString& fileName) {
    return m_writer.Open(fileName);
}

long CvSatStandardASCIIOutput::WriteInt(unsigned value) {
    char text[kRealTextSize];
    return WriteToken(text, IntegerText(value, text));
}

long CvSatStandardASCIIOutput::WriteInt(int value) {
    char text[kRealTextSize];
    return WriteToken(text, IntegerText(value, text));
}

long CvSatStandardASCIIOutput::WriteLong(long value) {
    char text[kRealTextSize];
    return WriteToken(text, IntegerText(value, text));
}

long CvSatStandardASCIIOutput::WriteReal(double value) {
    char text[kRealTextSize];
    // Sixteen digits do not always tell two doubles apart; seventeen always do.
    const bool fractional = value != std::ceil(value);
    unsigned length =
        fractional ? AlternateGeneralText(value, 16, text) : GeneralText(value, 6, text);
    if (std::isfinite(value) && !ReadsBackAs(text, length, value))
        length = fractional ? AlternateGeneralText(value, 17, text) : GeneralText(value, 17, text);
    return WriteToken(text, length);
}

long CvSatStandardASCIIOutput::WriteString(const CvStdString& text) {
    const unsigned length = text.length();
    if (text.IsOkay() != 1000)
        return 1002;
    const long status = WriteInt(length);
    return status == 1000 ? WriteToken(text.begin(), length) : status;
}

long CvSatStandardASCIIOutput::WriteWord(const CvStdString& word) {
    if (word.IsOkay() != 1000)
        return 1002;
    // An empty word would vanish from the text and shift every token after it.
    if (word.length() == 0)
        return 1001;
    return WriteToken(word.begin(), word.length());
}

long CvSatStandardASCIIOutput::WritePointer(const int& index) {
    const long status = m_writer.PutChar('$');
    return status == 1000 ? WriteInt(index) : status;
}

long CvSatStandardASCIIOutput::WriteBool(bool value) {
    if (GetVersion() >= 200)
        return 1001;
    return WriteInt(value ? 1 : 0);
}

long CvSatStandardASCIIOutput::WriteLogical(bool value, const CvStdString& falseWord,
                                            const CvStdString& trueWord) {
    if (falseWord.IsOkay() != 1000 || trueWord.IsOkay() != 1000)
        return 1002;
    return WriteWord(value ? trueWord : falseWord);
}

long CvSatStandardASCIIOutput::WriteInterval(const CvSatInterval& interval) {
    for (const CvOptional<double>* bound : {&interval.start, &interval.end}) {
        long status = WriteToken(bound->IsDataPresent() ? "F" : "I");
        if (status == 1000 && bound->IsDataPresent())
            status = WriteReal(bound->Get());
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvSatStandardASCIIOutput::WritePosition(const CvSatPosition& position) {
    return WriteXyz(position.x, position.y, position.z);
}

long CvSatStandardASCIIOutput::WriteVector(const CvSatVector& vector) {
    return WriteXyz(vector.x, vector.y, vector.z);
}

long CvSatStandardASCIIOutput::WriteUnitVector(const CvSatUnitVector& vector) {
    return WriteXyz(vector.x, vector.y, vector.z);
}

long CvSatStandardASCIIOutput::WriteXyz(double x, double y, double z) {
    long status = WriteReal(x);
    if (status == 1000)
        status = WriteReal(y);
    if (status == 1000)
        status = WriteReal(z);
    return status;
}

long CvSatStandardASCIIOutput::WriteSubtypeStart() {
    ++m_depth;
    return WriteToken("{");
}

long CvSatStandardASCIIOutput::WriteSubtypeEnd() {
    --m_depth;
    return WriteToken("}");
}

long CvSatStandardASCIIOutput::WriteUnknownData(const CvStdString& text) {
    if (text.IsOkay() != 1000)
        return 1002;
    const char* first = text.begin();
    const char* last = text.end();
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (first != last && blank(*first))
        ++first;
    while (last != first && blank(last[-1]))
        --last;
    return first == last ? 1000 : WriteToken(first, static_cast<unsigned>(last - first));
}

long CvSatStandardASCIIOutput::WriteUnknownSubtypeData(const CvStdString& text) {
    return WriteUnknownData(text);
}

long CvSatStandardASCIIOutput::WriteTerminator() {
    long status = m_writer.PutChar('#');
    if (status == 1000)
        status = WriteNewLine();
    m_depth = 0;
    return status;
}

long CvSatStandardASCIIOutput::WriteSequenceNumber(unsigned index) {
    const long status = m_writer.PutChar('-');
    return status == 1000 ? WriteInt(index) : status;
}

long CvSatStandardASCIIOutput::WriteNewLine() {
    long status = m_writer.PutChar('\n');
    for (int i = 0; i < 4 && status == 1000 && m_depth != 0; ++i)
        status = m_writer.PutChar(' ');
    return status;
}

long CvSatStandardASCIIOutput::WriteToken(const char* text, unsigned length) {
    const long status = m_writer.PutChars(text, length);
    return status == 1000 ? m_writer.PutChar(' ') : status;
}

long CvSatStandardASCIIOutput::WriteToken(const char* text) {
    return WriteToken(text, static_cast<unsigned>(std::strlen(text)));
}

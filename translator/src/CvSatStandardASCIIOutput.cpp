#include "CvSatStandardASCIIOutput.h"

#include "CvNumberText.h"
#include "CvSatValues.h"
#include "CvStdString.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kRealTextSize = 64;

// printf's "%#.<precision>g" in the C locale, significant trailing zeros kept, for every value
// whose digits do not all stand before the decimal point. Gives the length of the text.
unsigned AlternateGeneralText(double value, int precision, char* text) {
    char* const limit = text + kRealTextSize;
    std::to_chars_result written =
        std::to_chars(text, limit, value, std::chars_format::scientific, precision - 1);
    const char* const e = static_cast<const char*>(std::memchr(text, 'e', written.ptr - text));
    if (!e)
        return static_cast<unsigned>(written.ptr - text); // infinite or not a number
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
    if (exponent < -4 || exponent >= precision)
        return static_cast<unsigned>(written.ptr - text);
    written = std::to_chars(text, limit, value, std::chars_format::fixed, precision - 1 - exponent);
    return static_cast<unsigned>(written.ptr - text);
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

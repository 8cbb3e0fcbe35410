/*
 * Turns values into text tokens, each followed by one blank, and passes them to m_writer, with
 * 1000 for success. Integers and short texts are formed directly in the writer's block by
 * WriteTokenInPlace, while longer texts are copied through PutChars. Fractional reals go through
 * the table m_realTexts, which saves converting a repeated value again. WriteSubtypeStart and
 * WriteSubtypeEnd keep m_depth, from which WriteNewLine decides on an indent, and WriteTerminator
 * ends a record and sets the depth back to zero.
 */
#include "CvSatStandardASCIIOutput.h"

#include "CvNumberText.h"
#include "CvSatValues.h"
#include "CvStdString.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Enough for a 64-bit integer, whose longest text, -9223372036854775808, has 20 characters. It is
// also the length below which WriteToken works in one step.
constexpr unsigned kIntegerTextSize = 24;

// printf's "%.<precision>g" in the C locale.
unsigned GeneralText(double value, int precision, CvRealText& text) {
    // std::to_chars puts no zero at the end, so the returned length alone tells where the text
    // stops.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    return static_cast<unsigned>(written.ptr - text);
}

// The decimal text of an integer; gives its length.
template <class T> unsigned IntegerText(T value, char* text) {
    return static_cast<unsigned>(std::to_chars(text, text + kIntegerTextSize, value).ptr - text);
}

// Writes the decimal text of an integer in place, for WriteTokenInPlace.
template <class T> auto IntegerFormat(T value) {
    return [value](char* text) { return IntegerText(value, text); };
}

bool ReadsBackAs(const char* text, unsigned length, double value) {
    double back = 0.0;
    return CvDecimalTextToReal(text, text + length, back) && back == value;
}

} // namespace

long CvSatStandardASCIIOutput::Open(const CvStdString& fileName) {
    return m_writer.Open(fileName);
}

// length is an upper bound for what format may write; format returns the true count. The integer
// 42 asks for room for 25 characters but advances the writer by 3, two digits and the blank. The
// extra one in the request is for that blank.
template <class Format>
long CvSatStandardASCIIOutput::WriteTokenInPlace(unsigned length, Format format) {
    char* const place = m_writer.Room(length + 1);
    if (!place)
        return 2004;
    const unsigned written = format(place);
    place[written] = ' ';
    m_writer.Advance(written + 1);
    return 1000;
}

long CvSatStandardASCIIOutput::WriteInt(unsigned value) {
    return WriteTokenInPlace(kIntegerTextSize, IntegerFormat(value));
}

long CvSatStandardASCIIOutput::WriteInt(int value) {
    return WriteTokenInPlace(kIntegerTextSize, IntegerFormat(value));
}

long CvSatStandardASCIIOutput::WriteLong(long value) {
    return WriteTokenInPlace(kIntegerTextSize, IntegerFormat(value));
}

long CvSatStandardASCIIOutput::WriteReal(double value) {
    // NaN also leaves here, as it is unequal to its own ceiling. Infinities equal theirs and go on
    // below.
    if (value != std::ceil(value))
        return WriteFractionalReal(value);
    CvRealText text;
    // An integral value of six digits or fewer is its integer text ("-0" aside).
    if (std::fabs(value) < 1e6 && !(value == 0.0 && std::signbit(value)))
        return WriteToken(text, IntegerText(static_cast<long>(value), text));
    // Negative zero comes here and becomes "-0", a sign that the cast to long would lose.
    unsigned length = GeneralText(value, 6, text);
    // Six digits do for 1000000, written "1e+06", but 1234567 would become "1.23457e+06" and read
    // back as 1234570. It is therefore formatted again with seventeen digits, as "1234567".
    // Infinities keep their first text.
    if (std::isfinite(value) && !ReadsBackAs(text, length, value))
        length = GeneralText(value, 17, text);
    return WriteToken(text, length);
}

long CvSatStandardASCIIOutput::WriteFractionalReal(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The product wraps at 64 bits and its top kRealTextBits bits choose the slot, so the index
    // stays below two to that power.
    RealText& slot = m_realTexts[(bits * 0x9E3779B97F4A7C15u) >> (64 - kRealTextBits)];
    // A slot of length 0 counts as empty. A different value falling on the same slot replaces the
    // text there. Comparing bits instead of values also lets a NaN find its own entry.
    if (slot.length == 0 || slot.bits != bits) {
        slot.bits = bits;
        // Sixteen digits do not always tell two doubles apart; seventeen always do.
        slot.length = CvRoundTripAlternateGeneralText(value, 16, slot.text);
    }
    return WriteToken(slot.text, slot.length);
}

// Writes the count before the characters, "ab cd" becoming "5 ab cd", without the '@' that
// ReadString also accepts. The count must be exact, since the text may itself hold blanks.
long CvSatStandardASCIIOutput::WriteString(const CvStdString& text) {
    const unsigned length = text.length();
    if (text.IsOkay() != 1000)
        return 1002;
    const long status = WriteInt(length);
    return status == 1000 ? WriteToken(text.begin(), length) : status;
}

long CvSatStandardASCIIOutput::WriteWord(CvSatWord word) {
    if (!word.IsOkay())
        return 1002;
    // An empty word would vanish from the text and shift every token after it.
    if (word.Length() == 0)
        return 1001;
    return WriteToken(word.Text(), word.Length());
}

long CvSatStandardASCIIOutput::WritePointer(const int& index) {
    return WriteTokenInPlace(1 + kIntegerTextSize, [index](char* text) {
        text[0] = '$';
        return 1 + IntegerText(index, text + 1);
    });
}

// From version 200 on nothing is written and the result is 1001; ReadBool expects words there
// instead of a number.
long CvSatStandardASCIIOutput::WriteBool(bool value) {
    if (GetVersion() >= 200)
        return 1001;
    return WriteInt(value ? 1 : 0);
}

// Both words are checked although one is written, so a failed word is reported whichever value
// comes.
long CvSatStandardASCIIOutput::WriteLogical(bool value, CvSatWord falseWord, CvSatWord trueWord) {
    if (!falseWord.IsOkay() || !trueWord.IsOkay())
        return 1002;
    return WriteWord(value ? trueWord : falseWord);
}

// Each bound is "I" alone when absent, or "F" and its number. A start of 2.5 without an end gives
// "F 2.5 I", as ReadInterval expects.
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

// Must answer one WriteSubtypeStart, or the indent of later lines is wrong until WriteTerminator
// resets the depth.
long CvSatStandardASCIIOutput::WriteSubtypeEnd() {
    --m_depth;
    return WriteToken("}");
}

// Outer blanks are trimmed because WriteToken adds its own, so they do not pile up when text is
// read and written again. Inner blanks stay. Text of blanks alone writes nothing, not even a
// separator.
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
    // Reset even when writing failed, so that a subtype left open does not indent the next record.
    m_depth = 0;
    return status;
}

long CvSatStandardASCIIOutput::WriteSequenceNumber(unsigned index) {
    const long status = m_writer.PutChar('-');
    return status == 1000 ? WriteInt(index) : status;
}

long CvSatStandardASCIIOutput::WriteNewLine() {
    // Within a subtype all five characters go out, the newline and four blanks; outside, the count
    // of 1 sends just the newline.
    return m_writer.PutChars("\n    ", m_depth != 0 ? 5 : 1);
}

long CvSatStandardASCIIOutput::WriteToken(const char* text, unsigned length) {
    // A short token, as nearly all are, goes into the block with its blank in one step.
    if (length < kIntegerTextSize)
        return WriteTokenInPlace(length, [text, length](char* place) {
            // An empty token may have no characters at all to point to.
            if (length != 0)
                std::memcpy(place, text, length);
            return length;
        });
    const long status = m_writer.PutChars(text, length);
    return status == 1000 ? m_writer.PutChar(' ') : status;
}

long CvSatStandardASCIIOutput::WriteToken(const char* text) {
    return WriteToken(text, static_cast<unsigned>(std::strlen(text)));
}

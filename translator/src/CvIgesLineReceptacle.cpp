#include "CvIgesLineReceptacle.h"

#include "CvFFDDataToIgesString.h"
#include "CvFixedFields.h"

#include <cstring>
#include <ostream>

namespace {

constexpr unsigned kTextColumns = 72;
constexpr unsigned kParameterTextColumns = 64;
constexpr unsigned kDeNumberColumns = 8;
constexpr unsigned kSequenceColumns = 7;

constexpr unsigned kLineColumns = 80;
// The most characters of P lines one prepared text holds.
constexpr unsigned kLinesPerText = 60000;

// Whether a number is written in width columns without widening its field.
bool FitsColumns(unsigned number, unsigned width) {
    unsigned limit = 1;
    for (unsigned i = 0; i < width; ++i)
        limit *= 10;
    return number < limit;
}

// The section letter and the sequence number that end every line.
void AppendSequence(CvStdString& line, char section, unsigned number) {
    line += section;
    line += IntToFixedString(static_cast<int>(number), kSequenceColumns, false);
}

// A laid-out card and room for its line end and a terminating zero.
using Card = char[kLineColumns + 2];

// The card of text padded to textColumns, then the fields that follow it, laid out in one
// buffer rather than made as a string per field. Gives its length.
unsigned CardChars(const char* text, unsigned length, unsigned textColumns,
                   const unsigned* deNumber, char section, unsigned number, Card& card) {
    char* field = PutPadded(card, text, length, textColumns, false, ' ');
    if (deNumber)
        field = PutFixedInt(field, static_cast<int>(*deNumber), kDeNumberColumns, false);
    *field++ = section;
    field = PutFixedInt(field, static_cast<int>(number), kSequenceColumns, false);
    return static_cast<unsigned>(field - card);
}

CvStdString CardInPlace(const CvStdString& text, unsigned textColumns, const unsigned* deNumber,
                        char section, unsigned number) {
    Card card;
    return CvStdString(
        card, CardChars(text.begin(), text.length(), textColumns, deNumber, section, number, card));
}

// Whether a card of length characters of text fits its columns, so that it can be laid out in
// place.
bool FitsCardColumns(unsigned length, unsigned textColumns, const unsigned* deNumber,
                     unsigned number) {
    return length <= textColumns && (!deNumber || FitsColumns(*deNumber, kDeNumberColumns)) &&
           FitsColumns(number, kSequenceColumns);
}

// Whether a card fits its columns; one that does not (or text in its error state) takes the
// field-by-field path, which reports the overflow.
bool FitsCard(const CvStdString& text, unsigned textColumns, const unsigned* deNumber,
              unsigned number) {
    return text.IsOkay() == 1000 && FitsCardColumns(text.length(), textColumns, deNumber, number);
}

// Whether every value is a number or a default field, and the delimiter is not a zero byte: such
// lists are laid out in place.
bool HoldsPlainNumbers(const CvFreeFormattedData& values, char parameterDelimiter) {
    if (parameterDelimiter == '\0')
        return false;
    for (unsigned i = 0; i < values.Size(); ++i) {
        const CvFFDTaggedDataType tag = values.GetTag(i);
        if (tag != CvFFDDefault && tag != CvFFDReal && tag != CvFFDInteger)
            return false;
    }
    return true;
}

} // namespace

CvStdString MakeIgesLine(const CvStdString& text, char section, unsigned number) {
    if (FitsCard(text, kTextColumns, nullptr, number))
        return CardInPlace(text, kTextColumns, nullptr, section, number);
    CvStdString line = PadString(text, kTextColumns);
    AppendSequence(line, section, number);
    return line;
}

CvStdString MakeIgesParameterLine(const CvStdString& text, unsigned deNumber, char section,
                                  unsigned number) {
    if (FitsCard(text, kParameterTextColumns, &deNumber, number))
        return CardInPlace(text, kParameterTextColumns, &deNumber, section, number);
    CvStdString line = PadString(text, kParameterTextColumns);
    line += IntToFixedString(static_cast<int>(deNumber), kDeNumberColumns, false);
    AppendSequence(line, section, number);
    return line;
}

long WriteIgesLine(std::ostream& stream, const CvStdString& text, char section, unsigned number) {
    if (!FitsCard(text, kTextColumns, nullptr, number))
        return WriteIgesCard(stream, MakeIgesLine(text, section, number));
    Card card;
    unsigned length =
        CardChars(text.begin(), text.length(), kTextColumns, nullptr, section, number, card);
    card[length++] = '\n';
    stream.write(card, length);
    return stream.fail() ? 2004 : 1000;
}

long WriteIgesCard(std::ostream& stream, const CvStdString& line) {
    if (line.IsOkay() != 1000)
        return 1002;
    stream.write(line.begin(), line.length());
    stream.put('\n');
    return stream.fail() ? 2004 : 1000;
}

long CvGlobalLineReceptacle::PassString(const CvStdString& line) {
    return WriteIgesLine(*m_stream, line, 'G', ++*m_lineCount);
}

long CvParameterLineReceptacle::PassString(const CvStdString& line) {
    // A card whose text holds a zero byte (which a terminated text would cut) or does not fit its
    // columns is made as a string.
    if (FitsCard(line, kParameterTextColumns, &m_deNumber, *m_nextNumber) &&
        !(line.length() > 0 && std::memchr(line.begin(), '\0', line.length())))
        return PassChars(line.begin(), line.length());
    const unsigned number = (*m_nextNumber)++;
    long status = m_lines->IsOkay();
    if (status != 1000)
        return status;
    CvStdString wide = MakeIgesParameterLine(line, m_deNumber, 'P', number);
    wide += '\n';
    if ((status = wide.IsOkay()) != 1000)
        return status;
    return Keep(wide, wide.length());
}

long CvParameterLineReceptacle::PassChars(const char* text, unsigned length) {
    if (!FitsCardColumns(length, kParameterTextColumns, &m_deNumber, *m_nextNumber))
        return PassString(CvStdString(text, length));
    const unsigned number = (*m_nextNumber)++;
    const long status = m_lines->IsOkay();
    if (status != 1000)
        return status;
    Card chars;
    unsigned cardLength =
        CardChars(text, length, kParameterTextColumns, &m_deNumber, 'P', number, chars);
    chars[cardLength++] = '\n';
    chars[cardLength] = '\0';
    return Keep(chars, cardLength);
}

template <class Text> long CvParameterLineReceptacle::Keep(const Text& card, unsigned length) {
    // Lines are gathered into texts of a bounded size: fewer strings than one per line, and no
    // text so large that its room is taken fresh from the system on every write.
    long status = 1000;
    if (m_lines->size() == 0 || m_lines->back().length() + length > kLinesPerText) {
        m_lines->push_back(CvStdString());
        if ((status = m_lines->IsOkay()) != 1000)
            return status;
    }
    CvStdString& text = m_lines->back();
    text += card;
    if ((status = text.IsOkay()) != 1000) {
        m_lines->MarkInError();
        return status;
    }
    ++m_lineCount;
    return 1000;
}

long CreateIgesParameterLines(const CvFreeFormattedData& values, char parameterDelimiter,
                              char recordDelimiter, CvParameterLineReceptacle& receiver) {
    if (!HoldsPlainNumbers(values, parameterDelimiter))
        return CreateIgesFFDStrings(values, kParameterTextColumns, parameterDelimiter,
                                    recordDelimiter, receiver);
    // The rule of CvFreeFormattedData::CreateStrings for values that are never broken: a value
    // that does not fit on the line with its delimiter starts the next one. A number's text is
    // far shorter than a line, so no line outgrows its columns.
    char line[kParameterTextColumns + 1];
    unsigned length = 0;
    const unsigned count = values.Size();
    for (unsigned i = 0; i < count; ++i) {
        CvIgesValueText text;
        unsigned n = 0;
        const CvFFDTaggedDataType tag = values.GetTag(i);
        if (tag == CvFFDReal)
            n = CvIgesRealChars(values.GetReal(i), text);
        else if (tag == CvFFDInteger)
            n = CvIgesIntegerChars(values.GetInteger(i), text);
        if (n + length + 1 > kParameterTextColumns) {
            const long status = receiver.PassChars(line, length);
            if (status != 1000)
                return status;
            length = 0;
        }
        std::memcpy(line + length, text, n);
        length += n;
        if (i + 1 < count)
            line[length++] = parameterDelimiter;
    }
    if (recordDelimiter != '\0')
        line[length++] = recordDelimiter;
    return receiver.PassChars(line, length);
}

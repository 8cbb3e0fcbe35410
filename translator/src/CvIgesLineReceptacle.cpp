#include "CvIgesLineReceptacle.h"

#include "CvFixedFields.h"

#include <ostream>

namespace {

constexpr unsigned kTextColumns = 72;
constexpr unsigned kParameterTextColumns = 64;
constexpr unsigned kDeNumberColumns = 8;
constexpr unsigned kSequenceColumns = 7;

constexpr unsigned kLineColumns = 80;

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

// The card of text padded to textColumns, then the fields that follow it, laid out in one
// buffer: one string is made instead of one per field.
CvStdString CardInPlace(const CvStdString& text, unsigned textColumns, const unsigned* deNumber,
                        char section, unsigned number) {
    char card[kLineColumns];
    char* field = PutPadded(card, text.begin(), text.length(), textColumns, false, ' ');
    if (deNumber)
        field = PutFixedInt(field, static_cast<int>(*deNumber), kDeNumberColumns, false);
    *field++ = section;
    field = PutFixedInt(field, static_cast<int>(number), kSequenceColumns, false);
    return CvStdString(card, static_cast<unsigned>(field - card));
}

// Whether a card fits its columns, so that it can be laid out in place; one that does not (or
// text in its error state) takes the field-by-field path, which reports the overflow.
bool FitsCard(const CvStdString& text, unsigned textColumns, const unsigned* deNumber,
              unsigned number) {
    return text.IsOkay() == 1000 && text.length() <= textColumns &&
           (!deNumber || FitsColumns(*deNumber, kDeNumberColumns)) &&
           FitsColumns(number, kSequenceColumns);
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
    return WriteIgesCard(stream, MakeIgesLine(text, section, number));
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
    const unsigned number = (*m_nextNumber)++;
    const CvStdString parameterLine = MakeIgesParameterLine(line, m_deNumber, 'P', number);
    if (parameterLine.IsOkay() != 1000)
        return 1002;
    m_lines->push_back(parameterLine);
    const long status = m_lines->IsOkay();
    if (status == 1000)
        ++m_lineCount;
    return status;
}

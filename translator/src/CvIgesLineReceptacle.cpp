#include "CvIgesLineReceptacle.h"

#include "CvFixedFields.h"

#include <ostream>

namespace {

constexpr unsigned kTextColumns = 72;
constexpr unsigned kParameterTextColumns = 64;
constexpr unsigned kDeNumberColumns = 8;
constexpr unsigned kSequenceColumns = 7;

// The section letter and the sequence number that end every line.
void AppendSequence(CvStdString& line, char section, unsigned number) {
    line += section;
    line += IntToFixedString(static_cast<int>(number), kSequenceColumns, false);
}

} // namespace

CvStdString MakeIgesLine(const CvStdString& text, char section, unsigned number) {
    CvStdString line = PadString(text, kTextColumns);
    AppendSequence(line, section, number);
    return line;
}

CvStdString MakeIgesParameterLine(const CvStdString& text, unsigned deNumber, char section,
                                  unsigned number) {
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

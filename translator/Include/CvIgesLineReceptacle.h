#pragma once

// The 80-column lines of an IGES file and the receivers that turn formatted global and parameter
// text into them: global lines are written at once, parameter lines are kept until the directory
// section, which points at them, has been written.

#include "CvFFD.h"

#include <iosfwd>

// text padded to 72 columns, the section letter, and number right-justified in 7 columns.
CvStdString MakeIgesLine(const CvStdString& text, char section, unsigned number);
// text padded to 64 columns, the DE number right-justified in 8 columns, the section letter, and
// number right-justified in 7 columns.
CvStdString MakeIgesParameterLine(const CvStdString& text, unsigned deNumber, char section,
                                  unsigned number);
// Writes MakeIgesLine of text and a line end to stream: 1000, 1002 when the line cannot be built,
// 2004 when the stream fails. The stream's buffer is left to its owner to flush.
long WriteIgesLine(std::ostream& stream, const CvStdString& text, char section, unsigned number);
// Writes a line already built and a line end to stream: 1000, 1002 when the line is in its error
// state, 2004 when the stream fails.
long WriteIgesCard(std::ostream& stream, const CvStdString& line);

// Writes each global-section line as the next G line of the stream.
class CvGlobalLineReceptacle : public CvFFDStringReceptacle {
public:
    // lineCount counts the G lines written so far and is advanced by each line.
    CvGlobalLineReceptacle(std::ostream& stream, unsigned& lineCount)
        : m_stream(&stream), m_lineCount(&lineCount) {}

    long PassString(const CvStdString& line) override;

private:
    std::ostream* m_stream;
    unsigned* m_lineCount;
};

// Makes each parameter line of one entity into a P line carrying the entity's DE number and
// appends it, with its line end, to the prepared texts of the parameter section, each of which
// holds many lines.
class CvParameterLineReceptacle : public CvFFDStringReceptacle {
public:
    // nextNumber is the sequence number of the next P line and is advanced by each line.
    CvParameterLineReceptacle(CvStdVector<CvStdString>& lines, unsigned& nextNumber,
                              unsigned deNumber)
        : m_lines(&lines), m_nextNumber(&nextNumber), m_deNumber(deNumber) {}

    // 1000, or 1002 when the line cannot be built or kept.
    long PassString(const CvStdString& line) override;
    // The same for a line given as length characters, laid out in place when it fits.
    long PassChars(const char* text, unsigned length);
    // The lines made for this entity.
    unsigned GetLineCount() const { return m_lineCount; }

private:
    // Appends a finished card of length characters, its line end included, to the last text.
    template <class Text> long Keep(const Text& card, unsigned length);

    CvStdVector<CvStdString>* m_lines;
    unsigned* m_nextNumber;
    unsigned m_deNumber;
    unsigned m_lineCount = 0;
};

// The P lines of one entity's values, as CreateIgesFFDStrings makes them in 64 columns, passed to
// receiver; lists of numbers and default fields are laid out without a string per value.
long CreateIgesParameterLines(const CvFreeFormattedData& values, char parameterDelimiter,
                              char recordDelimiter, CvParameterLineReceptacle& receiver);

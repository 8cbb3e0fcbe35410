/*
 * Writes an IGES model to a stream: the start, global, directory, parameter and terminate
 * sections, in that order. Write first formats the parameter lines in memory, because each
 * directory entry holds the position and line count of its parameter data yet goes out before it.
 * The section writers leave their line counts in members that the terminate section prints, so it
 * must come last. Status 1000 means success, and the first other status ends the run.
 */
#include "CvIgesWriter.h"

#include "CvFFDDataToIgesString.h"
#include "CvFixedFields.h"
#include "CvIgesFile.h"
#include "CvIgesLineReceptacle.h"

#include "iwos_ErrorMessage.h"

#include <fstream>
#include <new>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIgesWriter";
constexpr unsigned kTextColumns = 72;
constexpr unsigned kCountColumns = 7;
// The largest number that kCountColumns digits can hold.
constexpr unsigned kLargestSequenceNumber = 9999999;
// Blanks that fill up the terminate line: four letters with 7-column counts take 4 * 8 = 32
// columns, and 32 + 40 = 72.
constexpr unsigned kTerminateFill = 40;
// The texts of P lines made room for before the parameter section is formatted.
constexpr unsigned kPreparedTexts = 4096;

// Whether a global delimiter parameter agrees with the delimiter written: empty, or that one
// character.
bool Agrees(const CvStdString& parameter, char delimiter) {
    return parameter.length() == 0 || (parameter.length() == 1 && parameter[0] == delimiter);
}

} // namespace

// The stream stays the caller's and must outlive the writer.
CvIgesFileWriter::CvIgesFileWriter(CvIgesFile& file, std::ostream& stream,
                                   CvAbstractMessageLogger& logger)
    : m_file(file), m_logger(logger), m_stream(&stream), m_ownsStream(false) {
    TakeGlobalDelimiters();
}

// SetFile must supply a stream before Write; until then the section writers return 2004.
CvIgesFileWriter::CvIgesFileWriter(CvIgesFile& file, CvAbstractMessageLogger& logger)
    : m_file(file), m_logger(logger), m_stream(nullptr), m_ownsStream(false) {
    TakeGlobalDelimiters();
}

// An empty global parameter leaves the member's delimiter as it was. Of a longer one the first
// character is taken, but WriteGlobalSection refuses it later, since Agrees accepts one character
// at most.
void CvIgesFileWriter::TakeGlobalDelimiters() {
    const CvIgesGlobalSection& global = m_file.GetGlobalSection();
    if (global.IsOkay() != 1000)
        return;
    if (global.parameterDelimiter.length() != 0)
        m_parameterDelimiter = global.parameterDelimiter[0];
    if (global.recordDelimiter.length() != 0)
        m_recordDelimiter = global.recordDelimiter[0];
}

CvIgesFileWriter::~CvIgesFileWriter() {
    if (m_ownsStream)
        delete m_stream;
}

// Works only while no stream is set. After a failure m_stream is still null, so another name can
// be tried.
long CvIgesFileWriter::SetFile(const CvStdString& name) {
    const long precondition = cv_assert2(m_stream == nullptr, kSourceFile, __LINE__, 1005);
    if (precondition != 1000)
        return precondition;
    if (name.IsOkay() != 1000)
        return 1002;
    // Binary mode keeps each line end a single '\n' on every platform.
    std::ofstream* stream = new (std::nothrow)
        std::ofstream(name.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    if (stream->fail()) {
        delete stream;
        return 2004;
    }
    m_stream = stream;
    m_ownsStream = true;
    return 1000;
}

// Sets the writer and the global section together, so that the check in WriteGlobalSection holds.
// Call it before Write, as PrepareToWrite already formats the parameter lines with these
// delimiters.
long CvIgesFileWriter::SetTerminators(char parameterDelimiter, char recordDelimiter) {
    m_parameterDelimiter = parameterDelimiter;
    m_recordDelimiter = recordDelimiter;
    CvIgesGlobalSection& global = m_file.GetGlobalSection();
    global.parameterDelimiter = CvStdString(1, parameterDelimiter);
    global.recordDelimiter = CvStdString(1, recordDelimiter);
    if (global.parameterDelimiter.IsOkay() != 1000 || global.recordDelimiter.IsOkay() != 1000)
        return 1002;
    return 1000;
}

long CvIgesFileWriter::Write() {
    long status = PrepareToWrite();
    if (status == 1000)
        status = WriteStartSection();
    if (status == 1000)
        status = WriteGlobalSection();
    if (status == 1000)
        status = WriteDirectorySection();
    if (status == 1000)
        status = WriteParameterSection();
    if (status == 1000)
        status = WriteTerminateSection();
    // The lines are buffered: a write the output refuses may only show when they go out.
    if (status == 1000 && m_stream->flush().fail())
        status = 2004;
    return status;
}

long CvIgesFileWriter::WriteLine(const CvStdString& text, char section, unsigned number) {
    if (!m_stream)
        return 2004;
    if (text.IsOkay() != 1000)
        return 1002;
    if (text.length() > kTextColumns || number > kLargestSequenceNumber)
        return 1001;
    return WriteIgesLine(*m_stream, text, section, number);
}

long CvIgesFileWriter::WriteLine(const char* text, char section, unsigned number) {
    return WriteLine(CvStdString(text), section, number);
}

// Formats the parameter data and stores its first line and line count in the model's directory
// entries, which this changes.
long CvIgesFileWriter::PrepareToWrite() {
    long status = m_file.IsOkay();
    if (status != 1000)
        return status;
    // The prepared texts are copied whenever their list grows: room for those of a parameter
    // section of a few hundred megabytes is made at once.
    m_parameterLines.reserve(kPreparedTexts);
    if ((status = m_parameterLines.IsOkay()) != 1000)
        return status;
    // The number of the next P line, which moves on as lines are received. If the first entry
    // takes 3 lines, it gets parameterData 1 and count 3, the second entry starts at 4, and after
    // the last entry nextLine - 1 is the total.
    unsigned nextLine = 1;
    for (auto* pair = m_file.BeginParameters(); pair != m_file.EndParameters(); ++pair) {
        const unsigned de = pair->first;
        if ((status = pair->second->IsOkay()) != 1000)
            return status;
        // P lines must point at an entry, and their DE pointers must fit 8 columns.
        if (!m_file.DirectoryPresent(de) || de > 99999999u)
            return 1001;
        CvIgesDirectoryEntry& entry = m_file.GetDirectory(de);
        // Must be read before the lines are created, while nextLine still is this entry's first
        // line.
        entry.parameterData = static_cast<int>(nextLine);
        CvParameterLineReceptacle receiver(m_parameterLines, nextLine, de);
        if ((status = CreateIgesParameterLines(*pair->second, m_parameterDelimiter,
                                               m_recordDelimiter, receiver)) != 1000)
            return status;
        entry.parameterLineCount = static_cast<int>(receiver.GetLineCount());
        if (nextLine - 1 > kLargestSequenceNumber)
            return 1001;
    }
    m_preparedCount = nextLine - 1;
    return 1000;
}

long CvIgesFileWriter::WriteStartSection() {
    const CvStdVector<CvStdString>& lines = m_file.GetStartLines();
    long status = lines.IsOkay();
    for (unsigned i = 0; i < lines.size() && status == 1000; ++i) {
        status = WriteLine(lines[i], 'S', i + 1);
        if (status == 1000)
            m_startCount = i + 1;
    }
    return status;
}

long CvIgesFileWriter::WriteGlobalSection() {
    if (!m_stream)
        return 2004;
    const CvIgesGlobalSection& global = m_file.GetGlobalSection();
    long status = global.IsOkay();
    if (status != 1000)
        return status;
    // The global section states the delimiters a reader will split the data by, so they must be
    // the ones the text is written with.
    status = cv_assert2(Agrees(global.parameterDelimiter, m_parameterDelimiter) &&
                            Agrees(global.recordDelimiter, m_recordDelimiter),
                        kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    CvFreeFormattedData values;
    if ((status = global.CreateFFD(values)) != 1000)
        return status;
    CvGlobalLineReceptacle receiver(*m_stream, m_globalCount);
    return CreateIgesFFDStrings(values, kTextColumns, m_parameterDelimiter, m_recordDelimiter,
                                receiver);
}

long CvIgesFileWriter::WriteDirectorySection() {
    if (!m_stream)
        return 2004;
    // The two cards of each entry are laid out in place, and those of many entries go to the
    // stream together; what was laid out before a failing entry is still written.
    constexpr unsigned kCardChars = kTextColumns + 1 + kCountColumns + 1;
    constexpr unsigned kEntriesPerWrite = 64;
    // Each card is 72 + 1 + 7 + 1 = 81 characters, so an entry takes 162 and the buffer holds
    // exactly 64 entries. That is why the test for a full buffer below can use equality.
    char cards[kEntriesPerWrite * 2 * kCardChars];
    unsigned used = 0;
    long status = 1000;
    for (auto* pair = m_file.BeginDirectory(); pair != m_file.EndDirectory(); ++pair) {
        const unsigned de = pair->first;
        // The second card is numbered de + 1, which must fit too: 9999998 is the last entry number
        // accepted.
        if (de >= kLargestSequenceNumber) {
            status = 1001;
            break;
        }
        char* first = cards + used;
        char* second = first + kCardChars;
        // Leaving before used grows keeps the half-made cards of a failing entry out of the final
        // write.
        if ((status = pair->second->CreateColumns(first, second)) != 1000)
            break;
        for (unsigned line = 0; line < 2; ++line) {
            // The section letter stands at offset 72 of the card, the number at 73 to 79 and the
            // line end at 80; the second card begins 81 characters later.
            char* field = first + line * kCardChars + kTextColumns;
            *field++ = 'D';
            *PutFixedInt(field, static_cast<int>(de + line), kCountColumns, false) = '\n';
        }
        used += 2 * kCardChars;
        if (used == sizeof cards) {
            if (m_stream->write(cards, used).fail())
                return 2004;
            used = 0;
        }
        m_lastDirectoryLine = de + 1;
    }
    // Also reached after a failing entry, whose status is returned unless this write fails.
    if (used > 0 && m_stream->write(cards, used).fail())
        return 2004;
    return status;
}

long CvIgesFileWriter::WriteParameterSection() {
    if (!m_stream)
        return 2004;
    const long status = m_parameterLines.IsOkay();
    if (status != 1000)
        return status;
    // Each text already carries its sequence numbers and line ends from PrepareToWrite, and may
    // hold several lines, so it goes out unchanged.
    for (const CvStdString& lines : m_parameterLines) {
        if (lines.IsOkay() != 1000)
            return 1002;
        if (m_stream->write(lines.begin(), lines.length()).fail())
            return 2004;
    }
    // Set only once all texts are written.
    m_parameterCount = m_preparedCount;
    return 1000;
}

// The appends are not checked one by one: WriteLine tests the state and length of the finished
// text.
long CvIgesFileWriter::WriteTerminateSection() {
    CvStdString text("S");
    text += IntToFixedString(static_cast<int>(m_startCount), kCountColumns, false);
    text += 'G';
    text += IntToFixedString(static_cast<int>(m_globalCount), kCountColumns, false);
    text += 'D';
    text += IntToFixedString(static_cast<int>(m_lastDirectoryLine), kCountColumns, false);
    text += 'P';
    text += IntToFixedString(static_cast<int>(m_parameterCount), kCountColumns, false);
    text += CvStdString(kTerminateFill, ' ');
    return WriteLine(text, 'T', 1);
}

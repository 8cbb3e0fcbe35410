/*
 * Reads an IGES text file line by line and stores its sections in a CvIgesFile, reporting faults
 * to a logger. Control runs through start, global, directory, parameter and terminate sections,
 * and the order matters: the global section supplies the delimiters, and the directory the entity
 * types that parameter records are checked against. The section methods share one current line;
 * each expects it to be loaded already and leaves it on the first line of another section. A
 * status other than 1000 ends the reading, while numbering faults inside a section are reported
 * and read past.
 */
#include "CvIgesReader.h"

#include "CvFFD.h"
#include "CvFixedFields.h"
#include "CvIgesFile.h"
#include "CvLargePageHeap.h"
#include "CvMessageLogger.h"
#include "CvProgressTracker.h"
#include "iwos_ErrorMessage.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIgesReader";
constexpr unsigned kLineLength = 80;
constexpr unsigned kDataColumns = 72;
// Parameter lines hold less text than the others because their columns 64 to 71, counted from 0,
// carry the DE pointer.
constexpr unsigned kParameterDataColumns = 64;
constexpr unsigned kSectionColumn = 72;
constexpr unsigned kNumberColumn = 73;
constexpr unsigned kParameterDEColumn = 64;
constexpr unsigned kParameterDEWidth = 8;

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the delimiters that the first two global parameters name: a one-character Hollerith
// string each, or an empty field for the defaults "," and ";". 1000, or 2020 when the start of
// the text has another form.
long ReadGlobalDelimiters(const CvStdString& text, char& parameter, char& record) {
    // The defaults are set first, so an empty field needs no handling of its own. For ",,": the
    // first comma ends an empty first field, the second shows an empty second one, and "," and ";"
    // stand. For "1H/,": "/" is taken, but a comma follows where "/" must, so the answer is 2020.
    parameter = ',';
    record = ';';
    const unsigned length = text.length();
    unsigned i = 0;
    const auto skipWhitespace = [&] {
        while (i < length && IsWhitespace(text[i]))
            ++i;
    };
    // A "1H" and the character after it; false when the text has another form there.
    const auto readHollerith = [&](char& delimiter) {
        if (i + 2 >= length || text[i] != '1' || text[i + 1] != 'H')
            return false;
        delimiter = text[i + 2];
        i += 3;
        return true;
    };

    skipWhitespace();
    if (i >= length)
        return 2020;
    if (text[i] == '1') {
        if (!readHollerith(parameter))
            return 2020;
    } else if (text[i] != ',') {
        return 2020;
    }
    // The delimiter just named must itself end the first field: in "1H,,1H;," the comma at index 2
    // is the value and the one at index 3 ends the field.
    if (i >= length || text[i] != parameter)
        return 2020;
    ++i;
    skipWhitespace();
    if (i >= length || text[i] == parameter)
        return 1000;
    return readHollerith(record) ? 1000 : 2020;
}

// The global parameters in file order, as the warnings about them name them.
constexpr const char* kGlobalParameterNames[] = {"parameter delimiter",
                                                 "record delimiter",
                                                 "sender product id",
                                                 "file name",
                                                 "native system id",
                                                 "preprocessor version",
                                                 "integer bits",
                                                 "single magnitude",
                                                 "single significance",
                                                 "double magnitude",
                                                 "double significance",
                                                 "receiver product id",
                                                 "model space scale",
                                                 "units flag",
                                                 "units name",
                                                 "line weight gradations",
                                                 "maximum line width",
                                                 "file date",
                                                 "minimum resolution",
                                                 "maximum coordinate",
                                                 "author",
                                                 "organization",
                                                 "version flag",
                                                 "drafting standard",
                                                 "model date",
                                                 "application protocol"};

} // namespace

CvIgesFileReader::CvIgesFileReader(CvIgesFile& file, const CvStdString& fileName,
                                   CvAbstractMessageLogger& logger,
                                   CvProgressTrackerInterface* tracker)
    : m_file(file), m_fileName(fileName), m_logger(logger), m_tracker(tracker), m_source(fileName) {
}

// Runs the whole reading between two log messages. The answer of the closing message becomes the
// result, so a truncated file still gives 1000 when the logger accepts the error.
long CvIgesFileReader::Read() {
    long status = m_logger.Send(CvSeverityInfo, "Reading " + m_fileName);
    if (status != 1000)
        return status;
    {
        // A large file becomes a great many directory entries, texts and parameter lists.
        constexpr std::size_t kLargeFileBytes = std::size_t{8} << 20;
        // Lives only in this block, so it is gone again before the closing messages are sent.
        const CvLargePageHeap largePages(m_source.RemainingBytes() >= kLargeFileBytes
                                             ? CvLargePageHeap::kLargeFromStart
                                             : CvLargePageHeap::kSmallWorkBytes);
        status = ReadInternal();
    }
    if (status == 1000)
        return Send(CvSeverityInfo, "File completely read");
    // A truncated file is accepted with what was read.
    if (status >= 2010 && status <= 2013)
        return m_logger.SendWithReason(CvSeverityError, "Incomplete file read", status);
    return status;
}

// Stops with the current line on the first one after the global section, which is where
// ReadDirectorySection picks up.
long CvIgesFileReader::ReadHeaderOnly() {
    long status = ReadToStartSection();
    if (status == 1000)
        status = ReadStartSection();
    if (status == 1000)
        status = ReadGlobalSection();
    return status;
}

long CvIgesFileReader::ReadInternal() {
    long status = ReadHeaderOnly();
    if (status == 1000)
        status = ReadDirectorySection();
    if (status == 1000)
        status = ReadParameterSection();
    if (status == 1000)
        status = ReadTerminateSection();
    return status;
}

// Skips lines until one has a valid IGES form. That line may belong to a later section than the
// start section; the section methods then report what is absent. The garbage warning waits for a
// valid line, so a file without one gets only the error.
long CvIgesFileReader::ReadToStartSection() {
    long status = ReadLine();
    bool garbage = false;
    while (status == 1000 && !m_source.EndOfFile()) {
        if (ValidateLine()) {
            if (garbage &&
                (status = Send(CvSeverityWarning, "Garbage at beginning of file")) != 1000)
                return status;
            if (GetLineSection() != 'C')
                return 1000;
            status = Send(CvSeverityError, "File is IGES compressed format");
            // A failure of the logger takes precedence over the format code.
            return status != 1000 ? status : 2002;
        }
        garbage = true;
        status = ReadLine();
    }
    if (status != 1000)
        return status;
    status = Send(CvSeverityError, "File is not an IGES file");
    return status != 1000 ? status : 2003;
}

long CvIgesFileReader::ReadStartSection() {
    if (GetLineSection() != 'S')
        return Send(CvSeverityWarning, "No start section");
    bool trusted = true;
    int previous = 0;
    long status = 1000;
    while (GetLineSection() == 'S') {
        if ((status = m_file.AddStartLine(GetLineData())) != 1000)
            return status;
        const int number = GetLineNumber();
        if (trusted && number != previous + 1) {
            trusted = false;
            if ((status = Send(CvSeverityError, "Line numbers not in sequence in start section")) !=
                1000)
                return status;
        }
        previous = number;
        if ((status = ReadNextValidLine(CvIgesStartSection)) != 1000)
            return status;
        if (trusted && WeHadToSkip()) {
            trusted = false;
            if ((status = Send(CvSeverityError, "Damanged lines in start section")) != 1000)
                return status;
        }
    }
    return Heartbeat();
}

// Joins the section's lines into one text before parsing, since a parameter may run on over a line
// end. Unlike the start section, lines after a numbering fault are read but not added, so only the
// unbroken beginning is parsed.
long CvIgesFileReader::ReadGlobalSection() {
    if (GetLineSection() != 'G')
        return Send(CvSeverityError, "No global section");
    long status = 1000;
    // When the first line is not number 1, no text is gathered at all and the method ends without
    // setting global data.
    bool trusted = GetLineNumber() == 1;
    if (!trusted && (status = Send(CvSeverityError, "Beginning of global section missing")) != 1000)
        return status;
    CvStdString text;
    int previous = 0;
    while (GetLineSection() == 'G') {
        const int number = GetLineNumber();
        if (trusted && number == previous + 1) {
            text += GetLineData();
        } else if (trusted) {
            trusted = false;
            if ((status = Send(CvSeverityError,
                               "Line numbers not in sequence in global section")) != 1000)
                return status;
        }
        previous = number;
        if ((status = ReadNextValidLine(CvIgesGlobalSectionNumber)) != 1000)
            return status;
        if (trusted && WeHadToSkip()) {
            trusted = false;
            if ((status = Send(CvSeverityError, "Damanged lines in global section")) != 1000)
                return status;
        }
    }
    if (text.IsOkay() != 1000)
        return 1002;
    if (text.length() == 0)
        return Heartbeat();
    // Has to come before the parsing below, which needs both delimiters; the parameter records are
    // later split with the same two members.
    if ((status = ReadGlobalDelimiters(text, m_parameterDelimiter, m_recordDelimiter)) != 1000)
        return status;
    CvFreeFormattedData values;
    CvStdVector<unsigned> miscounted;
    if ((status = ParseIgesFFDString(text, m_parameterDelimiter, m_recordDelimiter, values,
                                     &miscounted)) != 1000)
        return status;
    // A count that runs past its string would shift every later parameter by a field.
    for (unsigned index : miscounted) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "Hollerith count of global parameter %u (%s) does not end at a delimiter; "
                      "string read up to the next delimiter",
                      index + 1,
                      index < std::size(kGlobalParameterNames) ? kGlobalParameterNames[index]
                                                               : "beyond the standard ones");
        if ((status = Send(CvSeverityWarning, message)) != 1000)
            return status;
    }
    const CvIgesGlobalSection global(values);
    if ((status = global.IsOkay()) != 1000 || (status = m_file.SetGlobalData(global)) != 1000)
        return status;
    return Heartbeat();
}

long CvIgesFileReader::ReadDirectorySection() {
    if (GetLineSection() != 'D')
        return Send(CvSeverityError, "No directory section");
    bool reported = false;
    // The message goes out once for the whole section.
    const auto missingLines = [&]() -> long {
        if (reported)
            return 1000;
        reported = true;
        return Send(CvSeverityError, "Missing lines in directory section");
    };
    bool waiting = false;
    int waitingNumber = 0;
    char waitingLine[kDataColumns];
    long status = 1000;
    while (GetLineSection() == 'D') {
        const int number = GetLineNumber();
        if (number % 2 == 1) {
            if (waiting && (status = missingLines()) != 1000)
                return status;
            waiting = true;
            waitingNumber = number;
            // Copied because reading the next line overwrites m_line.
            std::memcpy(waitingLine, m_line, kDataColumns);
        } else if (waiting && number == waitingNumber + 1) {
            waiting = false;
            if ((status = m_file.SetDirectoryData(static_cast<unsigned>(waitingNumber), waitingLine,
                                                  m_line)) != 1000 ||
                (status = Heartbeat()) != 1000)
                return status;
        } else if ((status = missingLines()) != 1000) {
            return status;
        }
        if ((status = ReadNextValidLine(CvIgesDirectorySection)) != 1000)
            return status;
    }
    // The section ended on an odd line whose second half never came.
    if (waiting && (status = missingLines()) != 1000)
        return status;
    return Heartbeat();
}

long CvIgesFileReader::ReadParameterSection() {
    if (GetLineSection() != 'P')
        return Send(CvSeverityError, "No parameter section");
    // The current line starts the section, which runs to about the end of the file.
    m_file.ExpectParameterText(m_lineLength + m_source.RemainingBytes());
    CvProgressTrackerCountdownWrapper countdown(m_tracker);
    // Counts down from the number of directory entities, one tick per record read, so the
    // directory must have been read by now.
    long status = countdown.StartCountdown(m_file.CountDirectoryEntities());
    while (status == 1000 && GetLineSection() == 'P') {
        status = ReadParameterEntry();
        if (status == 1000)
            status = countdown.Tick();
    }
    if (status != 1000)
        return status;
    countdown.EndCountdown();
    return 1000;
}

// Gathers the consecutive lines that share one DE pointer, parses them as one list and gives it to
// that entity. A record that is dropped is still read to its end, so the next call starts on the
// next record.
long CvIgesFileReader::ReadParameterEntry() {
    // Starts from the record's own first line, so a gap between two records is not noticed here,
    // only one within a record.
    int expected = GetLineNumber();
    const int dePointer = GetLineParameterDE();
    const unsigned de = static_cast<unsigned>(dePointer);
    // Only a positive pointer can name an entity; the records of others are read and dropped.
    const bool named = dePointer > 0;
    bool trusted = true;
    bool lastReached = false;
    bool lastKnown = false;
    long long lastLine = 0;
    // Stays 0 when the directory has no such entry; a record that begins with an entity type
    // number then fails the type check below.
    int expectedType = 0;
    long status = 1000;
    if (named && m_file.DirectoryPresent(de)) {
        const CvIgesDirectoryEntry& entry = m_file.GetDirectory(de);
        expectedType = entry.entityType;
        if (entry.parameterData == expected) {
            lastKnown = true;
            lastLine = static_cast<long long>(entry.parameterData) + entry.parameterLineCount - 1;
        } else if ((status = SendForDE(CvSeverityWarning,
                                       "Directory parameter line address is incorrect for DE %d",
                                       dePointer)) != 1000) {
            return status;
        }
    }
    // A numbering fault after the entity's last line leaves the record whole; one before it
    // drops the record.
    const auto numberingFault = [&](int number) -> long {
        if (lastReached) {
            // Takes up the numbering again after the gap, so the lines that follow are not
            // reported too.
            expected = number + 1;
            return Send(CvSeverityError, "Missing lines in parameter data, DE unknown");
        }
        trusted = false;
        return SendForDE(CvSeverityError, "Missing lines in parameter data for DE %d", dePointer);
    };

    // The buffer is shared by all records and still holds the previous one's text.
    m_parameterText.clear();
    long readStatus = 1000;
    // The lines of the record repeat the pointer field of its first line, which is compared as
    // text before it is read as a number.
    char pointerField[kParameterDEWidth];
    std::memcpy(pointerField, m_line + kParameterDEColumn, kParameterDEWidth);
    // Pointer fields that differ as text but read as the same number still belong together. The
    // section test comes first because other sections have no pointer in these columns.
    const auto sameRecord = [&] {
        return GetLineSection() == 'P' &&
               (std::memcmp(m_line + kParameterDEColumn, pointerField, kParameterDEWidth) == 0 ||
                GetLineParameterDE() == dePointer);
    };
    while (sameRecord()) {
        const int number = GetLineNumber();
        if (trusted) {
            if (number == expected)
                ++expected;
            else if ((status = numberingFault(number)) != 1000)
                return status;
        }
        if ((status = AppendLineParameterData()) != 1000)
            return status;
        // Noted before the next line is read, because a skip found by that read is harmless to
        // this record once its last line is in.
        if (trusted && lastKnown && number == lastLine)
            lastReached = true;
        // A failure, such as the end of the file, only leaves the loop: the lines gathered so far
        // are still parsed and stored, and the status is returned at the end.
        if ((readStatus = ReadNextValidLine(CvIgesParameterSection)) != 1000)
            break;
        if (trusted && WeHadToSkip() && (status = numberingFault(GetLineNumber() - 1)) != 1000)
            return status;
    }
    if (!trusted)
        return readStatus;
    // From here the list must end up either with AdoptParameterData or in DiscardList, on each way
    // out.
    CvFreeFormattedData* values = m_file.NewParameterRecord();
    if (!values) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    if ((status = ParseIgesFFDText(m_parameterText.begin(), m_parameterText.size(),
                                   m_parameterDelimiter, m_recordDelimiter, *values)) != 1000) {
        CvFFDBlocks::DiscardList(values);
        return status;
    }
    // An empty list passes; otherwise the first value must be an integer equal to the entity type
    // in the directory.
    const bool typed = values->Size() == 0 ||
                       (values->GetTag(0) == CvFFDInteger && values->GetInteger(0) == expectedType);
    if (named && typed) {
        status = m_file.AdoptParameterData(de, values);
    } else {
        CvFFDBlocks::DiscardList(values);
        status = SendForDE(CvSeverityError,
                           "First entry of parameter data for DE %d is not the type.  Possibly "
                           "incomplete.  Discarding.",
                           dePointer);
    }
    // A failure to store or report comes before the read status, which may still carry the
    // end-of-file code from the loop.
    return status != 1000 ? status : readStatus;
}

// Only the presence of the line is checked; the section counts it holds are not compared with what
// was read.
long CvIgesFileReader::ReadTerminateSection() {
    if (GetLineSection() == 'T')
        return Heartbeat();
    return Send(CvSeverityError, "Missing terminate section");
}

// Moves to the next line of valid form, passing over damaged ones. The section argument only
// serves to tell where the file ended.
long CvIgesFileReader::ReadNextValidLine(CvIgesSectionNumber section) {
    // Reset on each call, so the flag speaks of the latest step alone and must be looked at before
    // the next one.
    m_skipped = false;
    for (;;) {
        const long status = ReadLine();
        if (status != 1000)
            return status;
        if (m_source.EndOfFile())
            return 2010 + section;
        if (ValidateLine())
            return 1000;
        m_skipped = true;
    }
}

long CvIgesFileReader::ReadLine() {
    // Cleared so that a line that fails validation does not keep the number of the one before it.
    m_lineNumber = 0;
    return m_source.ReadLine(m_line, m_lineLength);
}

// Accepts a line of exactly 80 characters with a known section letter in column 72 and a proper
// number in columns 73 to 79, counted from 0. The number is stored only when all of this holds.
bool CvIgesFileReader::ValidateLine() {
    if (m_lineLength != kLineLength)
        return false;
    switch (m_line[kSectionColumn]) {
    case 'C':
    case 'D':
    case 'G':
    case 'P':
    case 'S':
    case 'T':
        break;
    default:
        return false;
    }
    // Seven columns of digits cannot overflow the number.
    unsigned long long number = 0;
    if (!CvLowLevelAscii80Reader::TakeProperLineNumber(m_line, m_lineLength, kNumberColumn,
                                                       kLineLength, number))
        return false;
    m_lineNumber = static_cast<int>(number);
    return true;
}

CvStdString CvIgesFileReader::GetLineData() const {
    return CvStdString(m_line, m_lineLength < kDataColumns ? m_lineLength : kDataColumns);
}

int CvIgesFileReader::GetLineField(unsigned start, unsigned width) const {
    return FieldToInt(m_line, m_lineLength, start, width);
}

// Trailing blanks are kept, so three lines give 192 characters, and a Hollerith string that runs
// over a line end keeps its count.
long CvIgesFileReader::AppendLineParameterData() {
    // The columns are copied as one block; a validated line always holds them.
    const unsigned size = m_parameterText.size();
    m_parameterText.resize(size + kParameterDataColumns);
    // Checked before the copy, which would otherwise write into room that was not obtained.
    if (m_parameterText.IsOkay() != 1000)
        return 1002;
    std::memcpy(m_parameterText.begin() + size, m_line, kParameterDataColumns);
    return 1000;
}

int CvIgesFileReader::GetLineParameterDE() const {
    return GetLineField(kParameterDEColumn, kParameterDEWidth);
}

char CvIgesFileReader::GetLineSection() const {
    // Past the end of the file the current line is empty and belongs to no section.
    return m_lineLength > kSectionColumn ? m_line[kSectionColumn] : '\0';
}

// Without a tracker the reading simply goes on; with one, its status can end the reading.
long CvIgesFileReader::Heartbeat() {
    return m_tracker ? m_tracker->Heartbeat() : 1000;
}

long CvIgesFileReader::Send(CvMessageSeverityClass severity, const char* text) {
    return m_logger.Send(severity, text);
}

// The format must hold exactly one %d and no other conversion; text beyond 159 characters is cut.
long CvIgesFileReader::SendForDE(CvMessageSeverityClass severity, const char* format, int de) {
    char text[160];
    std::snprintf(text, sizeof text, format, de);
    return m_logger.Send(severity, text);
}

// Reads no further than the global section, silently and without progress. Unlike Read, it answers
// a file that ends within the header with the end-of-file code, and out is left as it was on any
// reading failure.
long CvIgesReadGlobal(const CvStdString& fileName, CvIgesGlobalSection& out) {
    if (fileName.IsOkay() != 1000)
        return 1002;
    CvIgesFile file;
    CvNullLogger logger;
    CvIgesFileReader reader(file, fileName, logger, nullptr);
    const long status = reader.ReadHeaderOnly();
    if (status != 1000)
        return status;
    out = file.GetGlobalSection();
    return out.IsOkay();
}

#pragma once

// The IGES file reader: reads the start, global, directory, parameter and terminate sections of
// an 80-column IGES file into a file model, checking line numbering and reporting damaged or
// missing lines to the message logger. Also the parser of IGES free-formatted text.

#include "CvAbstractMessageLogger.h"
#include "CvLowLevelAscii80Reader.h"
#include "CvStdString.h"
#include "CvStdVector.h"

class CvFreeFormattedData;
class CvIgesFile;
class CvIgesGlobalSection;
class CvProgressTrackerInterface;

// The section being read; a file that ends inside section s gives status 2010 + s.
enum CvIgesSectionNumber : int {
    CvIgesStartSection = 0,
    CvIgesGlobalSectionNumber = 1,
    CvIgesDirectorySection = 2,
    CvIgesParameterSection = 3,
};

class CvIgesFileReader : public CvNewDelete {
public:
    // Opens the named file; a failure to open is reported by the first read as 2001. fileName and
    // the other references must outlive the reader; tracker may be null.
    CvIgesFileReader(CvIgesFile& file, const CvStdString& fileName, CvAbstractMessageLogger& logger,
                     CvProgressTrackerInterface* tracker);
    // The reader owns its open file: it is not copied.
    CvIgesFileReader(const CvIgesFileReader&) = delete;
    CvIgesFileReader& operator=(const CvIgesFileReader&) = delete;

    // The whole file. 1000 also for a file that ends inside a section (after "Incomplete file
    // read"); 2001 unreadable, 2002 compressed form, 2003 no IGES line, 2020 garbled global
    // delimiters, 1002 memory, or a failing status of the logger, the tracker or the file model.
    long Read();
    // Up to and including the global section; the first status other than 1000.
    long ReadHeaderOnly();

private:
    long ReadInternal();
    long ReadToStartSection();
    long ReadStartSection();
    long ReadGlobalSection();
    long ReadDirectorySection();
    long ReadParameterSection();
    long ReadParameterEntry();
    long ReadTerminateSection();
    // Reads lines until a valid one; 2010 + section at the end of the file.
    long ReadNextValidLine(CvIgesSectionNumber section);
    // Reads the next line of the file.
    long ReadLine();
    // Whether the current line is an 80-column line of a section with a proper line number,
    // which it then takes as the current line's number.
    bool ValidateLine();

    // The 72 data columns of the current line.
    CvStdString GetLineData() const;
    // The integer in columns start to start + width - 1 (0-based) of the current line.
    int GetLineField(unsigned start, unsigned width) const;
    // Appends the parameter data columns of the current line to m_parameterText.
    long AppendLineParameterData();
    int GetLineParameterDE() const;
    // The number of the current line once it is validated, else 0.
    int GetLineNumber() const { return m_lineNumber; }
    char GetLineSection() const;
    bool WeHadToSkip() const { return m_skipped; }

    long Heartbeat();
    long Send(CvMessageSeverityClass severity, const char* text);
    // Sends text with the DE number put in for its "%d".
    long SendForDE(CvMessageSeverityClass severity, const char* format, int de);

    CvIgesFile& m_file;
    const CvStdString& m_fileName;
    CvAbstractMessageLogger& m_logger;
    CvProgressTrackerInterface* m_tracker;
    CvLowLevelAscii80Reader m_source;
    // The current line as the line reader hands it out, valid until the next line is read.
    const char* m_line = "";
    unsigned m_lineLength = 0;
    int m_lineNumber = 0;
    // The parameter text of the entity being read; its buffer serves every entity in turn.
    CvStdVector<char> m_parameterText;
    bool m_skipped = false;
    char m_parameterDelimiter = ',';
    char m_recordDelimiter = ';';
};

// Appends the values of IGES free-formatted text to out: integers, reals (with "D" or "E"
// exponents), Hollerith strings and empty fields, up to the record delimiter. A number that does
// not fit its type is kept as an empty field. 1000, or 1002 when a value cannot be kept.
// With miscounted given, a Hollerith string whose counted characters are not followed by a
// delimiter (blanks aside) runs to the next delimiter instead, and the index of its value in out
// is appended to miscounted.
long ParseIgesFFDString(const CvStdString& text, char parameterDelimiter, char recordDelimiter,
                        CvFreeFormattedData& out, CvStdVector<unsigned>* miscounted = nullptr);
// The same for the length characters at text.
long ParseIgesFFDText(const char* text, unsigned length, char parameterDelimiter,
                      char recordDelimiter, CvFreeFormattedData& out,
                      CvStdVector<unsigned>* miscounted = nullptr);

// Reads the named IGES file as far as its global section and gives that section in out
// (unchanged on failure). The reader's status, 1002 for a name in its error state.
long CvIgesReadGlobal(const CvStdString& fileName, CvIgesGlobalSection& out);

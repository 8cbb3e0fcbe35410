#pragma once

// The IGES file writer: writes a file model as an 80-column IGES file of start, global,
// directory, parameter and terminate sections. Parameter records are formatted first, which
// fixes each directory entry's parameter pointer and line count.

#include "CvAbstractMessageLogger.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <iosfwd>

class CvIgesFile;

class CvIgesFileWriter : public CvNewDelete {
public:
    // Writes to stream, which the caller keeps and closes.
    CvIgesFileWriter(CvIgesFile& file, std::ostream& stream, CvAbstractMessageLogger& logger);
    // Writes to the file that SetFile opens.
    CvIgesFileWriter(CvIgesFile& file, CvAbstractMessageLogger& logger);
    // A writer may own its output: it is not copied.
    CvIgesFileWriter(const CvIgesFileWriter&) = delete;
    CvIgesFileWriter& operator=(const CvIgesFileWriter&) = delete;
    ~CvIgesFileWriter();

    // Opens the named file, created or truncated, as the writer's own output. 1000; 1005 when
    // the writer already has an output; 1002 for a name in its error state or when the stream
    // cannot be made; 2004 when the file does not open (the writer then still has no output).
    long SetFile(const CvStdString& name);
    // The delimiters written, also stored as the global section's first two parameters; 1002
    // when those cannot be kept.
    long SetTerminators(char parameterDelimiter, char recordDelimiter);

    // Writes every section once: 1000; 2004 when the output fails or is missing; 1005 for global
    // delimiters other than the writer's; 1001 for a model the layout cannot hold (a parameter
    // record without a directory entry, a start line over 72 columns, a field or a sequence
    // number too wide for its columns); 1002 for memory.
    long Write();

    // Writes text as an 80-column line of the section with its number: 1000, 1002 when the line
    // cannot be built, 1001 for a text or number too wide for its columns, 2004 when the output
    // fails or is missing.
    long WriteLine(const CvStdString& text, char section, unsigned number);
    long WriteLine(const char* text, char section, unsigned number);

private:
    // The first characters of the global section's delimiter parameters, where not empty.
    void TakeGlobalDelimiters();
    long PrepareToWrite();
    long WriteStartSection();
    long WriteGlobalSection();
    long WriteDirectorySection();
    long WriteParameterSection();
    long WriteTerminateSection();

    CvIgesFile& m_file;
    CvAbstractMessageLogger& m_logger;
    std::ostream* m_stream;
    bool m_ownsStream;
    char m_parameterDelimiter = ',';
    char m_recordDelimiter = ';';
    // The complete P lines, each with its line end, made before the directory that points at
    // them is written; kept in texts of many lines, each of which goes out in one write.
    CvStdVector<CvStdString> m_parameterLines;
    unsigned m_preparedCount = 0;
    unsigned m_startCount = 0;
    unsigned m_globalCount = 0;
    unsigned m_lastDirectoryLine = 0;
    unsigned m_parameterCount = 0;
};

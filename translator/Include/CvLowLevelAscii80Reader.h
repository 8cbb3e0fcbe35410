#pragma once

// Reader of 80-column card-image files, the line layer under the IGES reader. Lines may end in
// LF, CR or CR LF, or the file may be one unbroken run of 80-character records.

#include "CvCommon.h"

#include <cstdio>

class CvStdString;

class CvLowLevelAscii80Reader : public CvNewDelete {
public:
    // Opens the file and learns its line-end convention from its start; a file that does not
    // open reports its end at once.
    explicit CvLowLevelAscii80Reader(const CvStdString& name);
    // The file is owned: a copy would close it twice.
    CvLowLevelAscii80Reader(const CvLowLevelAscii80Reader&) = delete;
    CvLowLevelAscii80Reader& operator=(const CvLowLevelAscii80Reader&) = delete;
    ~CvLowLevelAscii80Reader();

    // The next non-empty line without its line end, cut to 80 characters: 1000; at the end an
    // empty line, 1000 and EndOfFile set; 2001 on a read error or when the file never opened;
    // 1002 when line is in its error state.
    long ReadLine(CvStdString& line);
    bool EndOfFile() const { return m_endOfFile; }

    // Whether columns first to last - 1 (0-based) of line hold a right-justified unsigned number:
    // blanks, then at least one digit and only digits up to the last column. first < last.
    static bool HasProperLineNumber(const CvStdString& line, unsigned first, unsigned last);

private:
    static constexpr unsigned kRecordLength = 80;

    void Inspect();
    // Reads up to limit characters into buffer, stopping after a line end; the count read.
    unsigned ReadUpTo(char* buffer, unsigned limit, bool& lineEnded);
    // Reads one line in line mode into buffer; its length through count.
    long ReadPhysicalLine(char* buffer, unsigned& count);

    std::FILE* m_file = nullptr;
    bool m_endOfFile = false;
    // The file has no line ends and is read as consecutive 80-character records.
    bool m_unbroken = false;
    // Every line end is followed by a second line-end character that belongs to it (CR LF).
    bool m_doubledLineEnds = false;
};

#pragma once

// The plain text writer under the SAT writer: characters and strings into a file it owns.

#include "CvCommon.h"

#include <cstdio>

class CvStdString;

class CvLowLevelAsciiWriter : public CvNewDelete {
public:
    CvLowLevelAsciiWriter() = default;
    // The file is owned: a copy would close it twice.
    CvLowLevelAsciiWriter(const CvLowLevelAsciiWriter&) = delete;
    CvLowLevelAsciiWriter& operator=(const CvLowLevelAsciiWriter&) = delete;
    ~CvLowLevelAsciiWriter();

    // Creates or truncates the named file: 1000, 2004 when it cannot be created, 1002 for a name
    // in its error state. A file opened earlier is closed first.
    long Open(const CvStdString& name);
    // 1000, or 2004 when no file is open or the write fails.
    long PutChar(char c);
    // The length characters of text; 1000, or 2004 as for PutChar.
    long PutChars(const char* text, unsigned length);
    // 1000; 2004 when no file is open or the write fails; 1002 for a string in its error state.
    long PutString(const CvStdString& text);
    // A comma and one blank.
    long WriteComma();

private:
    void Close();

    std::FILE* m_file = nullptr;
};

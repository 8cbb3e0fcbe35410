#pragma once

// Character sources of the token reader: the interface, and its implementation over a file.

#include "CvCommon.h"

#include <cstdio>

class CvStdString;

// A source of characters, read one at a time until its end.
class CvLowLevelAsciiInput : public CvNewDelete {
public:
    virtual ~CvLowLevelAsciiInput() = default;
    // The next character; at the end of input the character is left unchanged.
    virtual long GetChar(char& c) = 0;
    virtual bool EndOfFile() = 0;
};

// Characters of a file, read as they are stored: no line-end translation takes place.
class CvLowLevelAsciiFileInput : public CvLowLevelAsciiInput {
public:
    CvLowLevelAsciiFileInput() = default;
    // The file is owned: a copy would close it twice.
    CvLowLevelAsciiFileInput(const CvLowLevelAsciiFileInput&) = delete;
    CvLowLevelAsciiFileInput& operator=(const CvLowLevelAsciiFileInput&) = delete;
    ~CvLowLevelAsciiFileInput() override;

    // 1000 when the file opened, 1001 when it did not, 1002 for a name in its error state. A file
    // opened earlier is closed first.
    long Open(const CvStdString& name);

    // Always 1000; at the end of the file (or with no file open) sets the end-of-file flag.
    long GetChar(char& c) override;
    bool EndOfFile() override { return m_endOfFile; }
    // Up to size characters into buffer, their count; fewer only at the end of the file, which
    // sets the end-of-file flag.
    unsigned ReadBlock(char* buffer, unsigned size);

private:
    void Close();

    std::FILE* m_file = nullptr;
    bool m_endOfFile = false;
};

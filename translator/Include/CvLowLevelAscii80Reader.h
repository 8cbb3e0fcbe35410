#pragma once

// Reader of 80-column card-image files, the line layer under the IGES reader. Lines may end in
// LF, CR or CR LF, or the file may be one unbroken run of 80-character records.

#include "CvCommon.h"

#include <cstddef>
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
    // The same without a copy: the line's characters, valid until the next read (a line whole in
    // the read buffer is handed out in place).
    long ReadLine(const char*& data, unsigned& length);
    bool EndOfFile() const { return m_endOfFile; }
    // The bytes of the file after the lines read so far; 0 when it did not open or its size is
    // unknown.
    std::size_t RemainingBytes() const;

    // Whether columns first to last - 1 (0-based) of line hold a right-justified unsigned number:
    // blanks, then at least one digit and only digits up to the last column. first < last.
    static bool HasProperLineNumber(const CvStdString& line, unsigned first, unsigned last);
    static bool HasProperLineNumber(const char* line, unsigned length, unsigned first,
                                    unsigned last);
    // The same, giving the value of the digits in number when they form a proper line number
    // (wrapping around past the largest unsigned long long).
    static bool TakeProperLineNumber(const char* line, unsigned length, unsigned first,
                                     unsigned last, unsigned long long& number);

private:
    static constexpr unsigned kRecordLength = 80;

    static constexpr unsigned kBufferSize = 1u << 16;

    void Inspect();
    // The next character of the file, or EOF at its end or after a failed read. The file is read
    // a buffer at a time rather than a character at a time.
    int NextChar() {
        if (m_next == m_filled && !Refill())
            return EOF;
        return static_cast<unsigned char>(m_buffer[m_next++]);
    }
    // Puts back the character that NextChar gave last.
    void PutBack() { --m_next; }
    bool Refill();
    // Goes back to the start of the file.
    void Rewind();
    // Reads up to limit characters into buffer, stopping after a line end; the count read.
    unsigned ReadUpTo(char* buffer, unsigned limit, bool& lineEnded);
    // Reads one line in line mode: in place when the buffer holds it, else into m_line.
    long ReadPhysicalLine(const char*& data, unsigned& count);
    // Hands out the next line in place when the buffer holds it with its line end (and the
    // character after, for doubled line ends); false when it does not.
    bool TakeBufferedLine(const char*& data, unsigned& count);

    std::FILE* m_file = nullptr;
    std::size_t m_fileBytes = 0;
    char m_buffer[kBufferSize];
    // A line that the buffer does not hold whole, put together here.
    char m_line[kRecordLength + 1];
    unsigned m_next = 0;
    unsigned m_filled = 0;
    bool m_readFailed = false;
    bool m_endOfFile = false;
    // The file has no line ends and is read as consecutive 80-character records.
    bool m_unbroken = false;
    // Every line end is followed by a second line-end character that belongs to it (CR LF).
    bool m_doubledLineEnds = false;
};

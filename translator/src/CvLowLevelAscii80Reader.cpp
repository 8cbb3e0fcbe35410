#include "CvLowLevelAscii80Reader.h"

#include "CvStdString.h"

#include <cstring>
#include <sys/stat.h>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvLowLevelAscii80Reader";
// The start of the file that is looked at, and how much of it must be free of line ends for the
// file to count as one unbroken run of records.
constexpr unsigned kInspectedLength = 997;
constexpr unsigned kUnbrokenLength = 990;

bool IsLineEnd(int c) {
    return c == '\n' || c == '\r';
}

// The first line-end character of the n characters at from, or null.
const char* FindLineEnd(const char* from, unsigned n) {
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', n));
    const char* carriageReturn = static_cast<const char*>(
        std::memchr(from, '\r', newline ? static_cast<unsigned>(newline - from) : n));
    return carriageReturn ? carriageReturn : newline;
}

} // namespace

CvLowLevelAscii80Reader::CvLowLevelAscii80Reader(const CvStdString& name) {
    if (name.IsOkay() == 1000)
        m_file = std::fopen(name.c_str(), "rb");
    if (!m_file) {
        m_endOfFile = true;
        return;
    }
    // The reader takes the file in large blocks of its own: a stream buffer would only split each
    // block into two reads and copy part of it once more.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    struct stat status {};
    if (fstat(fileno(m_file), &status) == 0 && S_ISREG(status.st_mode))
        m_fileBytes = static_cast<std::size_t>(status.st_size);
    Inspect();
}

CvLowLevelAscii80Reader::~CvLowLevelAscii80Reader() {
    if (m_file)
        std::fclose(m_file);
}

std::size_t CvLowLevelAscii80Reader::RemainingBytes() const {
    const long position = m_file ? std::ftell(m_file) : -1;
    if (position < 0)
        return 0;
    const std::size_t consumed = static_cast<std::size_t>(position) - (m_filled - m_next);
    return consumed < m_fileBytes ? m_fileBytes - consumed : 0;
}

long CvLowLevelAscii80Reader::ReadLine(CvStdString& line) {
    const char* data = nullptr;
    unsigned count = 0;
    const long status = ReadLine(data, count);
    if (status != 1000)
        return status;
    line = CvStdString(data, count);
    return line.IsOkay();
}

long CvLowLevelAscii80Reader::ReadLine(const char*& data, unsigned& length) {
    data = m_line;
    length = 0;
    if (!m_file)
        return 2001;
    if (!m_unbroken)
        return ReadPhysicalLine(data, length);
    for (int c = 0; length < kRecordLength && (c = NextChar()) != EOF;)
        m_line[length++] = static_cast<char>(c);
    if (m_readFailed)
        return 2001;
    m_endOfFile = length == 0;
    return 1000;
}

bool CvLowLevelAscii80Reader::HasProperLineNumber(const CvStdString& line, unsigned first,
                                                  unsigned last) {
    cv_assert(first < last, kSourceFile, __LINE__);
    return line.IsOkay() == 1000 && HasProperLineNumber(line.begin(), line.length(), first, last);
}

bool CvLowLevelAscii80Reader::HasProperLineNumber(const char* text, unsigned length, unsigned first,
                                                  unsigned last) {
    unsigned long long number = 0;
    return TakeProperLineNumber(text, length, first, last, number);
}

bool CvLowLevelAscii80Reader::TakeProperLineNumber(const char* text, unsigned length,
                                                   unsigned first, unsigned last,
                                                   unsigned long long& number) {
    cv_assert(first < last, kSourceFile, __LINE__);
    if (length < last)
        return false;
    unsigned i = first;
    while (i < last && text[i] == ' ')
        ++i;
    if (i == last)
        return false;
    unsigned long long value = 0;
    for (; i < last; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = 10 * value + static_cast<unsigned>(text[i] - '0');
    }
    number = value;
    return true;
}

void CvLowLevelAscii80Reader::Inspect() {
    char buffer[kInspectedLength];
    bool lineEnded = false;
    const unsigned count = ReadUpTo(buffer, kInspectedLength, lineEnded);
    if (lineEnded)
        m_doubledLineEnds = IsLineEnd(NextChar());
    m_unbroken = !lineEnded && count >= kUnbrokenLength;
    Rewind();
}

bool CvLowLevelAscii80Reader::Refill() {
    if (m_readFailed)
        return false;
    // The last character stays in front of the new ones, so that it can still be put back.
    const bool keepLast = m_filled > 0;
    if (keepLast)
        m_buffer[0] = m_buffer[m_filled - 1];
    const unsigned start = keepLast ? 1 : 0;
    const std::size_t read = std::fread(m_buffer + start, 1, kBufferSize - start, m_file);
    m_readFailed = std::ferror(m_file) != 0;
    m_next = start;
    m_filled = start + static_cast<unsigned>(read);
    return read > 0;
}

void CvLowLevelAscii80Reader::Rewind() {
    std::rewind(m_file);
    m_next = 0;
    m_filled = 0;
    m_readFailed = false;
}

unsigned CvLowLevelAscii80Reader::ReadUpTo(char* buffer, unsigned limit, bool& lineEnded) {
    unsigned count = 0;
    lineEnded = false;
    while (count < limit && !lineEnded) {
        if (m_next == m_filled && !Refill())
            break;
        // The characters up to and including the first line end, from what the buffer holds.
        const char* from = m_buffer + m_next;
        unsigned n = m_filled - m_next < limit - count ? m_filled - m_next : limit - count;
        const char* lineEnd = FindLineEnd(from, n);
        if (lineEnd) {
            n = static_cast<unsigned>(lineEnd - from) + 1;
            lineEnded = true;
        }
        std::memcpy(buffer + count, from, n);
        count += n;
        m_next += n;
    }
    return count;
}

bool CvLowLevelAscii80Reader::TakeBufferedLine(const char*& data, unsigned& count) {
    const char* from = m_buffer + m_next;
    const unsigned available = m_filled - m_next;
    const char* lineEnd =
        FindLineEnd(from, available < kRecordLength + 1 ? available : kRecordLength + 1);
    if (!lineEnd)
        return false;
    unsigned taken = static_cast<unsigned>(lineEnd - from) + 1;
    if (m_doubledLineEnds) {
        if (taken == available)
            return false;
        if (IsLineEnd(from[taken]))
            ++taken;
    }
    data = from;
    count = static_cast<unsigned>(lineEnd - from);
    m_next += taken;
    return true;
}

long CvLowLevelAscii80Reader::ReadPhysicalLine(const char*& data, unsigned& count) {
    for (;;) {
        if (TakeBufferedLine(data, count)) {
            if (count > 0)
                return 1000;
            continue;
        }
        data = m_line;
        bool lineEnded = false;
        count = ReadUpTo(m_line, kRecordLength + 1, lineEnded);
        if (m_readFailed)
            return 2001;
        if (count == 0) {
            m_endOfFile = true;
            return 1000;
        }
        // The last line of a file without a final line end.
        if (!lineEnded && count <= kRecordLength)
            return 1000;
        // A line longer than a card: the rest of it up to its line end is dropped.
        if (!lineEnded) {
            int c = 0;
            do
                c = NextChar();
            while (c != EOF && !IsLineEnd(c));
        }
        // Drop the line end, or the character past the 80th of an over-long line.
        --count;
        if (m_doubledLineEnds) {
            const int c = NextChar();
            if (c != EOF && !IsLineEnd(c))
                PutBack();
        }
        if (count > 0)
            return 1000;
    }
}

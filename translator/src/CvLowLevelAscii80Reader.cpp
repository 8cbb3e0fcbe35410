#include "CvLowLevelAscii80Reader.h"

#include "CvStdString.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvLowLevelAscii80Reader";
// The start of the file that is looked at, and how much of it must be free of line ends for the
// file to count as one unbroken run of records.
constexpr unsigned kInspectedLength = 997;
constexpr unsigned kUnbrokenLength = 990;

bool IsLineEnd(int c) {
    return c == '\n' || c == '\r';
}

} // namespace

CvLowLevelAscii80Reader::CvLowLevelAscii80Reader(const CvStdString& name) {
    if (name.IsOkay() == 1000)
        m_file = std::fopen(name.c_str(), "rb");
    if (!m_file) {
        m_endOfFile = true;
        return;
    }
    Inspect();
}

CvLowLevelAscii80Reader::~CvLowLevelAscii80Reader() {
    if (m_file)
        std::fclose(m_file);
}

long CvLowLevelAscii80Reader::ReadLine(CvStdString& line) {
    if (!m_file)
        return 2001;
    char buffer[kRecordLength + 1];
    unsigned count = 0;
    if (m_unbroken) {
        count = static_cast<unsigned>(std::fread(buffer, 1, kRecordLength, m_file));
        if (std::ferror(m_file))
            return 2001;
        m_endOfFile = count == 0;
    } else {
        const long status = ReadPhysicalLine(buffer, count);
        if (status != 1000)
            return status;
    }
    line = CvStdString(buffer, count);
    return line.IsOkay();
}

bool CvLowLevelAscii80Reader::HasProperLineNumber(const CvStdString& line, unsigned first,
                                                  unsigned last) {
    cv_assert(first < last, kSourceFile, __LINE__);
    if (line.IsOkay() != 1000 || line.length() < last)
        return false;
    unsigned i = first;
    while (i < last && line[i] == ' ')
        ++i;
    if (i == last)
        return false;
    for (; i < last; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
    }
    return true;
}

void CvLowLevelAscii80Reader::Inspect() {
    char buffer[kInspectedLength];
    bool lineEnded = false;
    const unsigned count = ReadUpTo(buffer, kInspectedLength, lineEnded);
    if (lineEnded)
        m_doubledLineEnds = IsLineEnd(std::fgetc(m_file));
    m_unbroken = !lineEnded && count >= kUnbrokenLength;
    std::rewind(m_file);
}

unsigned CvLowLevelAscii80Reader::ReadUpTo(char* buffer, unsigned limit, bool& lineEnded) {
    unsigned count = 0;
    lineEnded = false;
    while (count < limit && !lineEnded) {
        const int c = std::fgetc(m_file);
        if (c == EOF)
            break;
        buffer[count++] = static_cast<char>(c);
        lineEnded = IsLineEnd(c);
    }
    return count;
}

long CvLowLevelAscii80Reader::ReadPhysicalLine(char* buffer, unsigned& count) {
    for (;;) {
        bool lineEnded = false;
        count = ReadUpTo(buffer, kRecordLength + 1, lineEnded);
        if (std::ferror(m_file))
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
                c = std::fgetc(m_file);
            while (c != EOF && !IsLineEnd(c));
        }
        // Drop the line end, or the character past the 80th of an over-long line.
        --count;
        if (m_doubledLineEnds) {
            const int c = std::fgetc(m_file);
            if (c != EOF && !IsLineEnd(c))
                std::ungetc(c, m_file);
        }
        if (count > 0)
            return 1000;
    }
}

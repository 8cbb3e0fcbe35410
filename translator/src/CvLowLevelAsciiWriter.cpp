#include "CvLowLevelAsciiWriter.h"

#include "CvStdString.h"

CvLowLevelAsciiWriter::~CvLowLevelAsciiWriter() {
    Close();
}

long CvLowLevelAsciiWriter::Open(const CvStdString& name) {
    if (name.IsOkay() != 1000)
        return 1002;
    Close();
    m_file = std::fopen(name.c_str(), "w");
    return m_file ? 1000 : 2004;
}

// The file is this writer's alone, so the stream needs no locking per character.
long CvLowLevelAsciiWriter::PutChar(char c) {
    if (!m_file || putc_unlocked(static_cast<unsigned char>(c), m_file) == EOF)
        return 2004;
    return 1000;
}

long CvLowLevelAsciiWriter::PutChars(const char* text, unsigned length) {
    if (!m_file || (length > 0 && fwrite_unlocked(text, 1, length, m_file) != length))
        return 2004;
    return 1000;
}

long CvLowLevelAsciiWriter::PutString(const CvStdString& text) {
    if (!m_file)
        return 2004;
    if (text.IsOkay() != 1000)
        return 1002;
    return PutChars(text.begin(), text.length());
}

long CvLowLevelAsciiWriter::WriteComma() {
    return PutString(CvStdString(", "));
}

void CvLowLevelAsciiWriter::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

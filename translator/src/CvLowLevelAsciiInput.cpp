/*
 * Reads a file in binary mode by single characters or by blocks, and records in m_endOfFile that
 * no more can be read, whether through the end, a read error or a file that did not open.
 */
#include "CvLowLevelAsciiInput.h"

#include "CvStdString.h"

CvLowLevelAsciiFileInput::~CvLowLevelAsciiFileInput() {
    Close();
}

long CvLowLevelAsciiFileInput::Open(const CvStdString& name) {
    if (name.IsOkay() != 1000)
        return 1002;
    Close();
    // Binary mode: line ends reach the reader as stored, and the reader treats CR as blank.
    m_file = std::fopen(name.c_str(), "rb");
    m_endOfFile = m_file == nullptr;
    return m_file ? 1000 : 1001;
}

// At the end the result is still 1000 and c is unchanged, so callers must ask for the end
// separately.
long CvLowLevelAsciiFileInput::GetChar(char& c) {
    const int read = m_file ? std::fgetc(m_file) : EOF;
    if (read == EOF)
        m_endOfFile = true;
    else
        c = static_cast<char>(read);
    return 1000;
}

unsigned CvLowLevelAsciiFileInput::ReadBlock(char* buffer, unsigned size) {
    const std::size_t count = m_file ? std::fread(buffer, 1, size, m_file) : 0;
    if (count < size)
        m_endOfFile = true;
    return static_cast<unsigned>(count);
}

void CvLowLevelAsciiFileInput::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

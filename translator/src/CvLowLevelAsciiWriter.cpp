/*
 * Gathers text in one block and writes it out in large pieces; a long text of kBlockSize or more
 * bypasses the block. m_used counts the characters waiting there. A failed write sets m_failed,
 * after which Flush returns 2004 until Close resets it.
 */
#include "CvLowLevelAsciiWriter.h"

#include "CvStdString.h"

#include <new>

CvLowLevelAsciiWriter::~CvLowLevelAsciiWriter() {
    Close();
}

long CvLowLevelAsciiWriter::Open(const CvStdString& name) {
    if (name.IsOkay() != 1000)
        return 1002;
    Close();
    if (!m_block)
        m_block.reset(new (std::nothrow) char[kBlockSize]);
    if (!m_block)
        return 1002;
    m_file = std::fopen(name.c_str(), "w");
    if (!m_file)
        return 2004;
    // The writer gathers whole blocks itself; the stream's own buffer would only copy them again.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    return 1000;
}

long CvLowLevelAsciiWriter::Close() {
    if (!m_file)
        return 2004;
    // The file is closed even when the flush fails, and either failure gives 2004. The destructor
    // drops this result, so a caller who needs it must call Close.
    long status = Flush();
    if (std::fclose(m_file) != 0)
        status = 2004;
    m_file = nullptr;
    m_failed = false;
    m_used = 0;
    return status;
}

long CvLowLevelAsciiWriter::PutString(const CvStdString& text) {
    if (!m_file)
        return 2004;
    if (text.IsOkay() != 1000)
        return 1002;
    return PutChars(text.begin(), text.length());
}

long CvLowLevelAsciiWriter::WriteComma() {
    return PutChars(", ", 2);
}

long CvLowLevelAsciiWriter::Flush() {
    if (!m_file || m_failed)
        return 2004;
    const unsigned used = m_used;
    // Cleared before the write, so text that fails to go out is not tried again.
    m_used = 0;
    return WriteToFile(m_block.get(), used);
}

long CvLowLevelAsciiWriter::PutLongChars(const char* text, unsigned length) {
    // Waiting text must go out first to keep the output in order.
    if (Flush() != 1000)
        return 2004;
    if (length >= kBlockSize)
        return WriteToFile(text, length);
    if (length != 0)
        std::memcpy(m_block.get(), text, length);
    m_used = length;
    return 1000;
}

// The file is this writer's alone, so the stream needs no locking.
long CvLowLevelAsciiWriter::WriteToFile(const char* text, unsigned length) {
    if (length > 0 && fwrite_unlocked(text, 1, length, m_file) != length)
        m_failed = true;
    return m_failed ? 2004 : 1000;
}

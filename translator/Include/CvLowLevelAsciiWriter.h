#pragma once

// The plain text writer under the SAT writer: characters and strings into a file it owns,
// gathered in a block of its own and written to the file a block at a time.

#include "CvCommon.h"

#include <cstdio>
#include <cstring>
#include <memory>

class CvStdString;

class CvLowLevelAsciiWriter : public CvNewDelete {
public:
    // Each write to the file is a call into the kernel: a megabyte at a time keeps their cost
    // well below that of copying the text.
    static constexpr unsigned kBlockSize = 1u << 20;

    CvLowLevelAsciiWriter() = default;
    // The file is owned: a copy would close it twice.
    CvLowLevelAsciiWriter(const CvLowLevelAsciiWriter&) = delete;
    CvLowLevelAsciiWriter& operator=(const CvLowLevelAsciiWriter&) = delete;
    ~CvLowLevelAsciiWriter();

    // Creates or truncates the named file: 1000, 2004 when it cannot be created, 1002 for a name
    // in its error state or when there is no memory for the block. A file opened earlier is
    // closed first.
    long Open(const CvStdString& name);
    // Writes what is gathered and closes the file: 1000, or 2004 when no file is open or a write
    // has failed.
    long Close();
    // 1000, or 2004 when no file is open or a write has failed; after a failure every later
    // write fails too.
    long PutChar(char c) {
        if (m_used == kBlockSize && Flush() != 1000)
            return 2004;
        if (!m_file || m_failed)
            return 2004;
        m_block[m_used++] = c;
        return 1000;
    }
    // The length characters of text; 1000, or 2004 as for PutChar.
    long PutChars(const char* text, unsigned length) {
        if (!m_file || m_failed)
            return 2004;
        // A piece that fills the block goes out at once, a whole block or more straight to the
        // file, so a refusing file is met on the write that reaches it.
        if (length >= kBlockSize - m_used)
            return PutLongChars(text, length);
        // An empty string may have no characters at all to point to.
        if (length != 0)
            std::memcpy(m_block.get() + m_used, text, length);
        m_used += length;
        return 1000;
    }
    // A place in the block for up to length characters (at most a block), for text made in place
    // and then kept with Advance; null when no file is open or a write has failed.
    char* Room(unsigned length) {
        if (length > kBlockSize - m_used && Flush() != 1000)
            return nullptr;
        return m_file && !m_failed ? m_block.get() + m_used : nullptr;
    }
    // Keeps length characters written at Room.
    void Advance(unsigned length) { m_used += length; }
    // 1000; 2004 when no file is open or the write fails; 1002 for a string in its error state.
    long PutString(const CvStdString& text);
    // A comma and one blank.
    long WriteComma();

private:
    // Writes the gathered block to the file: 1000, or 2004.
    long Flush();
    // Characters that fill the rest of the block or more.
    long PutLongChars(const char* text, unsigned length);
    // Writes directly to the file: 1000, or 2004 (then sticky).
    long WriteToFile(const char* text, unsigned length);

    std::FILE* m_file = nullptr;
    bool m_failed = false;
    unsigned m_used = 0;
    // Made when a file is first opened.
    std::unique_ptr<char[]> m_block;
};

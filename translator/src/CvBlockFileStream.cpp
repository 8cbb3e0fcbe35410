/*
 * Collects stream output in one block of kBlockBytes and writes it to an already existing file
 * when the block is full, on a flush and on Close. A failed open or Close shows in the stream's
 * fail state. A caller who needs to know whether the last block was written calls Close, because
 * the destructor drops that result.
 */
#include "CvBlockFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

CvBlockFileStream::Buffer::Buffer(const char* path)
    : m_block(new (std::nothrow) char[kBlockBytes]) {
    if (!m_block)
        return;
    // Without O_CREAT a missing file makes the open fail instead of appearing new.
    m_file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (m_file >= 0)
        setp(m_block.get(), m_block.get() + kBlockBytes);
}

CvBlockFileStream::Buffer::~Buffer() {
    Close();
}

// A short write goes on from where it stopped and an interrupted one is repeated. Any other
// failure sticks in m_failed, so later blocks are dropped.
bool CvBlockFileStream::Buffer::WriteBlock() {
    const char* from = pbase();
    const char* const end = pptr();
    while (!m_failed && from < end) {
        const ssize_t written = ::write(m_file, from, static_cast<std::size_t>(end - from));
        if (written > 0)
            from += written;
        else if (written == 0 || errno != EINTR)
            m_failed = true;
    }
    setp(m_block.get(), m_block.get() + kBlockBytes);
    return !m_failed;
}

CvBlockFileStream::Buffer::int_type CvBlockFileStream::Buffer::overflow(int_type c) {
    if (!IsOpen() || !WriteBlock())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CvBlockFileStream::Buffer::sync() {
    return IsOpen() && WriteBlock() ? 0 : -1;
}

bool CvBlockFileStream::Buffer::Close() {
    if (!IsOpen())
        return false;
    const bool written = WriteBlock();
    const bool closed = ::close(m_file) == 0;
    m_file = -1;
    setp(nullptr, nullptr);
    return written && closed;
}

CvBlockFileStream::CvBlockFileStream(const char* path) : std::ostream(nullptr), m_buffer(path) {
    // The base starts with a null buffer because m_buffer is built after it; setting the buffer
    // here also clears the bad state which that null caused.
    rdbuf(&m_buffer);
    if (!m_buffer.IsOpen())
        setstate(std::ios::failbit);
}

CvBlockFileStream::~CvBlockFileStream() = default;

bool CvBlockFileStream::Close() {
    if (!m_buffer.Close())
        setstate(std::ios::failbit);
    return !fail();
}

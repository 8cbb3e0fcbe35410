#include "journal/QslFilebuf.h"

#include <cstring>

#include "QslNumberText.h"

namespace {

// Below the size the C library maps afresh for every block, so that the buffer of each playback
// reuses heap memory.
constexpr std::streamsize kReadBufferSize = std::streamsize{64} << 10;

} // namespace

// Closed here, while the read buffer still exists.
QslFilebuf::~QslFilebuf() {
    close();
}

QslFilebuf* QslFilebuf::openForReading(const std::string& name) {
    if (mReadBuffer == nullptr)
        mReadBuffer = std::make_unique_for_overwrite<char[]>(kReadBufferSize);
    pubsetbuf(mReadBuffer.get(), kReadBufferSize);
    return open(name, std::ios::in | std::ios::binary) != nullptr ? this : nullptr;
}

bool QslFilebuf::writeLine(std::string_view line) {
    const auto size = static_cast<std::streamsize>(line.size());
    if (sputn(line.data(), size) != size)
        return false;
    return sputc('\n') != traits_type::eof();
}

// The line is taken from the read buffer a stretch at a time, up to its line feed or the end of
// what the buffer holds; at the end of the file the loop stops on the one failed read.
int QslFilebuf::readLine(std::string& line) {
    line.clear();
    int c = sgetc();
    if (c == '\n')
        c = snextc();
    while (c != traits_type::eof()) {
        const char* const begin = gptr();
        const auto held = static_cast<std::size_t>(egptr() - begin);
        const void* const feed = std::memchr(begin, '\n', held);
        const std::size_t taken =
            feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin)
                            : held;
        line.append(begin, taken);
        if (feed != nullptr) {
            gbump(static_cast<int>(taken) + 1);
            break;
        }
        gbump(static_cast<int>(taken));
        c = sgetc();
    }
    return QslLength(line);
}

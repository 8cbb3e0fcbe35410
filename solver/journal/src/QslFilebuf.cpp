#include "journal/QslFilebuf.h"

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

bool QslFilebuf::writeLine(std::string line) {
    const auto size = static_cast<std::streamsize>(line.size());
    if (sputn(line.data(), size) != size)
        return false;
    return sputc('\n') != traits_type::eof();
}

int QslFilebuf::readLine(std::string& line) {
    line.clear();
    if (sgetc() == '\n')
        sbumpc();
    for (int c = sgetc(); c != traits_type::eof() && c != '\n'; c = snextc())
        line.push_back(static_cast<char>(c));
    if (sgetc() == '\n')
        sbumpc();
    return QslLength(line);
}

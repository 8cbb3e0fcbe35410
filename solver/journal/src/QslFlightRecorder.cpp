/*
 * Keeps one recorder for the whole program and writes numbers and texts to its file as
 * little-endian bytes, the form QslFlightRecordReader reads back.
 */
#include "journal/QslFlightRecorder.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace {

QslFlightRecorder* current = nullptr;

} // namespace

QslFlightRecorder* QslFlightRecorder::instance() {
    return current;
}

QslFlightRecorder* QslFlightRecorder::create(const std::string& fileName) {
    // While a recorder exists, a further call returns it and ignores the new file name.
    if (current != nullptr)
        return current;
    auto* recorder = new (std::nothrow) QslFlightRecorder(fileName);
    if (recorder == nullptr)
        return nullptr;
    if (!recorder->mFile.is_open()) {
        delete recorder;
        return nullptr;
    }
    current = recorder;
    return current;
}

QslFlightRecorder::QslFlightRecorder(const std::string& fileName) {
    mFile.open(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
}

QslFlightRecorder::~QslFlightRecorder() {
    mFile.close();
    // Clearing the shared pointer lets create open a new file; a recorder that failed to open was
    // never the current one.
    if (current == this)
        current = nullptr;
}

void QslFlightRecorder::putBytes(std::uint64_t value, int count) {
    char bytes[8];
    // The lowest byte goes first whatever the machine: 0x0102 in 4 bytes is written as 02 01 00
    // 00.
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    mFile.sputn(bytes, count);
}

void QslFlightRecorder::putLong(std::uint32_t value) {
    putBytes(value, 4);
}

void QslFlightRecorder::putDouble(double value) {
    putBytes(std::bit_cast<std::uint64_t>(value), 8);
}

void QslFlightRecorder::putString(const std::string& text) {
    const std::size_t length =
        std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max());
    putLong(static_cast<std::uint32_t>(length));
    mFile.sputn(text.data(), static_cast<std::streamsize>(length));
}

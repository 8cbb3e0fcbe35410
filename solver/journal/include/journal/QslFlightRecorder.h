#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Appends the solver's C API calls to a binary flight record so that they can be replayed. At
// most one recorder exists in the process; every field is written little-endian at a fixed width.
class QslFlightRecorder {
public:
    // The recorder that records now, or null.
    static QslFlightRecorder* instance();
    // Makes a recorder on the file (truncated) when none records yet and returns the current
    // recorder; null when there was none and the file could not be opened.
    static QslFlightRecorder* create(const std::string& fileName);

    // Closes the record file and leaves the process without a recorder.
    virtual ~QslFlightRecorder();
    QslFlightRecorder(const QslFlightRecorder&) = delete;
    QslFlightRecorder& operator=(const QslFlightRecorder&) = delete;

    // A 32-bit field.
    void putLong(std::uint32_t value);
    // An IEEE binary64 field.
    void putDouble(double value);
    // A 32-bit length, then the characters without a terminator.
    void putString(const std::string& text);

private:
    explicit QslFlightRecorder(const std::string& fileName);
    void putBytes(std::uint64_t value, int count);

    std::filebuf mFile;
};

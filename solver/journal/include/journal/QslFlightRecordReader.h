#pragma once

#include <cstdint>
#include <fstream>
#include <ios>
#include <string>

// Replays a flight record through the solver's C API onto one model: every recorded call goes to
// that model, whatever model it was recorded on, and no recorded callback is ever called.
class QslFlightRecordReader {
public:
    // Opens the record file; the bytes it holds now are the ones a playback reads.
    QslFlightRecordReader(unsigned long model, std::string fileName);
    ~QslFlightRecordReader();
    QslFlightRecordReader(const QslFlightRecordReader&) = delete;
    QslFlightRecordReader& operator=(const QslFlightRecordReader&) = delete;

    bool IsOpened() const { return mbOpened; }
    // Reads n bytes into the buffer; null, with nothing read, when fewer are left.
    void* get(int n, void* buffer);
    // A 32-bit little-endian field; false when the file ends first.
    bool getLong(std::int32_t& value);
    // A little-endian binary64 field; false when the file ends first.
    bool getDouble(double& value);
    // A 32-bit length, then that many characters; false for a negative length or one that runs
    // past the end of the file.
    bool getString(std::string& text);
    // Replays the records in order. A record of an unknown opcode is skipped by its opcode
    // alone; a record whose kind or relation is none of its enumeration is read but not
    // replayed; a record cut short by the end of the file, or with a text that cannot be read,
    // ends the replay. False when the file could not be opened.
    bool playback();

private:
    // An n-byte little-endian field, n at most 8; false when the file ends first.
    bool getBits(int n, std::uint64_t& bits);

    std::filebuf mFile;
    unsigned long mModel;
    bool mbOpened = false;
    // The bytes left to read of those the file held when it was opened.
    std::streamoff mRemaining = 0;
};

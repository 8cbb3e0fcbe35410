#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Replays a flight record through the solver's C API onto one model.
class QslFlightRecordReader {
public:
    QslFlightRecordReader(unsigned long model, std::string fileName);
    virtual ~QslFlightRecordReader();

    // Reads n bytes into the buffer; null when fewer could be read.
    void* get(int n, void* buffer);
    // Reads a 32-bit field; false on a short read.
    bool getLong(std::int32_t& value);
    std::string getString();
    // Replays every whole record of the file; true.
    bool playback();

private:
    std::filebuf mFile;
    unsigned long mModel;
    bool mbOpened;
};

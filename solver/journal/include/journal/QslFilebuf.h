#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

// The file buffer of the text journals, with their line reading and writing.
class QslFilebuf : public std::basic_filebuf<char> {
public:
    ~QslFilebuf() override;

    // Opens the file for reading through a buffer large enough that a long script takes few
    // reads of the file; null when it cannot be opened.
    QslFilebuf* openForReading(const std::string& name);
    // Writes the text and, when all of it was written, a line feed; true when both were whole.
    bool writeLine(std::string_view line);
    // Skips a line feed at the current character, then reads up to the next line feed or the end
    // of the file and consumes that line feed; returns the number of characters read.
    int readLine(std::string& line);

private:
    std::unique_ptr<char[]> mReadBuffer;
};

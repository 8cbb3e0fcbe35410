#pragma once

// An output stream to an existing file that hands its text to the system a megabyte at a time.
// The standard file stream makes a call into the kernel for every piece of a kilobyte or more it
// is given, which for a writer of many short pieces costs more than copying the text itself.

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>

class CvBlockFileStream : public std::ostream {
public:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // Opens the file at path for writing, without emptying it or making it; the stream fails at
    // once when the file does not open.
    explicit CvBlockFileStream(const char* path);
    CvBlockFileStream(const CvBlockFileStream&) = delete;
    CvBlockFileStream& operator=(const CvBlockFileStream&) = delete;
    // Closes the file, writing what is left; a failure to do so goes unreported.
    ~CvBlockFileStream() override;

    // Writes what is left and closes the file; false when the file did not open or any write or
    // the close failed, and the stream fails.
    bool Close();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(const char* path);
        ~Buffer() override;
        bool IsOpen() const { return m_file >= 0; }
        bool Close();

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        // Hands the gathered text to the file; false when the file did not take all of it.
        bool WriteBlock();

        int m_file = -1;
        std::unique_ptr<char[]> m_block;
        bool m_failed = false;
    };

    Buffer m_buffer;
};

#pragma once

// Files for the text reader and writer tests: a private scratch folder per test process, and
// whole-file reads and writes of exact bytes.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// The scratch folder of this process, removed with everything in it when the process ends. A
// death test's forked child ends with a copy of it and leaves the folder to the process that
// made it.
class CvScratchFolder {
public:
    CvScratchFolder()
        : m_owner(::getpid()),
          m_path(std::filesystem::temp_directory_path() /
                 ("cv_text_io_" + std::to_string(m_owner))) {
        std::filesystem::create_directories(m_path);
    }
    ~CvScratchFolder() {
        if (::getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    pid_t m_owner;
    std::filesystem::path m_path;
};

// A path in this process's scratch folder.
inline std::string CvTempPath(const std::string& name) {
    static const CvScratchFolder folder;
    return (folder.Path() / name).string();
}

// Writes bytes to the named scratch file and returns its path.
inline std::string CvWriteTempFile(const std::string& name, const std::string& bytes) {
    const std::string path = CvTempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string CvReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

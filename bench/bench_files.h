#pragma once

// What the benchmark programs share: generated input files kept in a scratch folder.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sx::bench {

// The scratch folder of this process, made on first use and removed with everything in it when
// the program ends, so that repeated runs leave no generated files behind.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("sx_bench_" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The path of a file of the given name in the scratch folder.
inline std::string ScratchPath(const std::string& name) {
    return (ScratchFolder() / name).string();
}

// Writes bytes to a file of the given name in the scratch folder; its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
    const std::string path = ScratchPath(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return path;
}

} // namespace sx::bench

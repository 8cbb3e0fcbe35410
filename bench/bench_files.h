#pragma once

// What the benchmark programs share: generated input files kept in a scratch folder.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sx::bench {

// Writes bytes to a file of the given name in a scratch folder of this process; its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sx_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return path.string();
}

} // namespace sx::bench

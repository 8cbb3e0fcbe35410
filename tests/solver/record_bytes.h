/*
 * Builds expected byte sequences for comparison with recorded ones, and moves raw bytes to and
 * from files. The append methods return the object itself, so a record is chained in field order.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

using Bytes = std::vector<unsigned char>;

// Flight-record bytes, built field by field in little-endian order.
struct Expect {
    Bytes bytes;
    Expect& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Expect& f64(double d) {
        // The bit pattern is copied, not the number converted, so 0.0 and -0.0 give different
        // bytes.
        const auto v = std::bit_cast<std::uint64_t>(d);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Expect& text(const std::string& s) {
        // The length goes first and no terminator follows: "ab" becomes 2, 0, 0, 0, 'a', 'b'.
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

inline Bytes ReadAll(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

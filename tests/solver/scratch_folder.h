#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs each test in a folder of its own, which is also the current folder, so that the files a
// test writes (and those the solver names itself) stay apart and go away afterwards.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder =
            std::filesystem::temp_directory_path() / ("qsl_" + std::to_string(getpid()) + "_" +
                                                      test->test_suite_name() + "_" + test->name());
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

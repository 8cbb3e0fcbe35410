// Folder searches in byte order with "." and ".." first, either separator,
// patterns without regard to case; folder creation without parents.
#include "win/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps the tests' folders apart, and clearing it first
        // removes what an interrupted run left behind.
        root = fs::temp_directory_path() /
               ("win_folders_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        for (const char* name : {"b.txt", "A.TXT", "c", "a.dat"})
            std::ofstream(root / name) << "x";
    }
    void TearDown() override { fs::remove_all(root); }

    // Collects every name a pattern yields, in the order the search gives them. A null search
    // gives an empty list, and a search that was opened is closed again before returning.
    static std::vector<std::string> List(const std::string& pattern) {
        std::vector<std::string> names;
        win::FindData data;
        win::FolderSearch* search = win::FindFirstFile(pattern, data);
        if (search == nullptr)
            return names;
        // The first call has already filled in the first match, so it is stored before the search
        // moves on; a plain while loop would lose it.
        do
            names.push_back(data.fileName);
        while (win::FindNextFile(search, data));
        win::FindClose(search);
        return names;
    }

    fs::path root;
};

TEST_F(FoldersTest, EntriesComeDotsFirstThenInByteOrder) {
    // Byte order puts capitals before small letters: "A.TXT" starts with 0x41 and "a.dat" with
    // 0x61.
    const std::vector<std::string> all{".", "..", "A.TXT", "a.dat", "b.txt", "c", "sub"};
    EXPECT_EQ(List(root.string() + "/*.*"), all);
    EXPECT_EQ(List(root.string() + "\\*.*"), all) << "a backslash separates names too";
    EXPECT_EQ(List(root.string() + "/*"), all);
}

TEST_F(FoldersTest, PatternsMatchWithoutRegardToCase) {
    EXPECT_EQ(List(root.string() + "/*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // The question mark takes exactly one character, so "a" fits, and ".D*" fits ".dat" once case
    // is ignored.
    EXPECT_EQ(List(root.string() + "/?.D*"), (std::vector<std::string>{"a.dat"}));
    EXPECT_EQ(List(root.string() + "/c"), (std::vector<std::string>{"c"}));
}

TEST_F(FoldersTest, NothingToListGivesNoHandle) {
    win::FindData data;
    // Three ways to find nothing: no name matches, the folder does not exist, or no pattern
    // follows the separator.
    for (const std::string& pattern :
         {root.string() + "/*.zip", root.string() + "/missing/*.*", root.string() + "/"})
        EXPECT_EQ(win::FindFirstFile(pattern, data), nullptr) << pattern;
    // A null search is accepted by both calls, so a caller may pass on a failed first search.
    EXPECT_FALSE(win::FindNextFile(nullptr, data));
    win::FindClose(nullptr);
}

TEST_F(FoldersTest, FoldersAreCreatedOneAtATime) {
    EXPECT_TRUE(win::CreateDirectory(root.string() + "\\new"));
    EXPECT_TRUE(fs::is_directory(root / "new"));
    EXPECT_FALSE(win::CreateDirectory(root.string() + "/new")) << "it exists";
    EXPECT_FALSE(win::CreateDirectory(root.string() + "/missing/child")) << "no parents";
    // The failed call must not leave the parent behind as a half-finished result.
    EXPECT_FALSE(fs::exists(root / "missing"));
    EXPECT_FALSE(win::CreateDirectory(root.string() + "/c")) << "a file of that name";
    EXPECT_FALSE(win::CreateDirectory(""));
}

} // namespace

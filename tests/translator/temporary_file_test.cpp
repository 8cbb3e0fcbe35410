/*
 * Writes files through CvWriteThroughTemporaryFile, which hands a callback the path of a temporary
 * file next to the target and puts that file in the target's place when the callback returns 1000.
 * The tests compare the target's contents and the folder's listing before and after. On a failure
 * the old target must remain, no temporary file may be left, and the status must reach the caller.
 */
#include "cv_temp_file.h"
#include "cv_test.h"

#include "CvTemporaryFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names of the files in the folder of path.
std::vector<std::string> FilesBeside(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to let two listings be
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Writes text to path with the C library, as the format writers do.
long WriteText(const CvStdString& path, const char* text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return 2004;
    std::fputs(text, file);
    // Buffered text may reach the disk only when the file is closed, so a write error can first
    // show up here.
    return std::fclose(file) == 0 ? 1000 : 2004;
}

class TemporaryFileTest : public CvTest {};

TEST_F(TemporaryFileTest, SuccessfulWriteReplacesTheTargetThroughAFileBesideIt) {
    const std::string target = CvWriteTempFile("replaced.igs", "old");
    std::string written;
    const long status = CvWriteThroughTemporaryFile(target.c_str(), [&](const CvStdString& path) {
        written = path.c_str();
        // Being in the same folder keeps both files on one file system, where a rename can replace
        // the target in one step.
        EXPECT_EQ(fs::path(written).parent_path(), fs::path(target).parent_path());
        EXPECT_NE(written, target);
        return WriteText(path, "new");
    });
    EXPECT_EQ(status, 1000);
    EXPECT_EQ(CvReadWholeFile(target), "new");
    EXPECT_FALSE(fs::exists(written));
    // A new file gets the permissions of any file the user creates.
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask can be read only by setting it, so it is changed to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this is 0644. A temporary file created as private, 0600, would fail here
    // if its mode were kept.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TemporaryFileTest, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
    const std::string target = CvWriteTempFile("kept.sat", "old");
    const auto before = FilesBeside(target);
    // The callback leaves a half-written file behind and reports 2004; removing that file is the
    // job of the function under test.
    const long status = CvWriteThroughTemporaryFile(target.c_str(), [](const CvStdString& path) {
        WriteText(path, "half");
        return 2004L;
    });
    EXPECT_EQ(status, 2004);
    EXPECT_EQ(CvReadWholeFile(target), "old");
    EXPECT_EQ(FilesBeside(target), before);
}

TEST_F(TemporaryFileTest, TargetInAMissingFolderIsNotWritten) {
    bool called = false;
    const long status =
        CvWriteThroughTemporaryFile(CvTempPath("missing/out.igs").c_str(), [&](const CvStdString&) {
            // With no folder to hold the temporary file the callback must not run at all, so its
            // 1000 cannot hide the failure.
            called = true;
            return 1000L;
        });
    EXPECT_EQ(status, 2004);
    EXPECT_FALSE(called);
}

TEST_F(TemporaryFileTest, TargetThatCannotBeReplacedKeepsNoTemporaryFile) {
    // A folder in the target's place cannot be replaced by a file.
    const std::string target = CvTempPath("occupied");
    fs::create_directories(target);
    const long status = CvWriteThroughTemporaryFile(
        target.c_str(), [](const CvStdString& path) { return WriteText(path, "new"); });
    EXPECT_EQ(status, 2004);
    EXPECT_TRUE(fs::is_directory(target));
    // The dot matters: the folder "occupied" itself is in the listing and must pass, while a
    // leftover named after the target with a suffix must not.
    for (const std::string& name : FilesBeside(target))
        EXPECT_EQ(name.find("occupied."), std::string::npos) << name;
}

} // namespace

// The folder browser and the open-file dialog as requests to the user of the
// process: what each asks, the path it hands back, and cancel.
#include "win/FileDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Plays the person at the dialog: it keeps a copy of each request for later checks and replies
// with whatever the test put in the answer. An empty answer means cancel.
class RecordingUser : public win::FileDialogUser {
public:
    std::optional<std::string> Answer(const win::FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::vector<win::FileDialogRequest> requests;
    std::optional<std::string> answer;
};

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { win::SetFileDialogUser(&user); }
    // The registered pointer refers to a member of this fixture, so it must be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { win::SetFileDialogUser(nullptr); }
    RecordingUser user;
};

TEST_F(FileDialogsTest, OpenFileRequestCarriesItsFilterEntriesAndFillsTheBuffer) {
    // Descriptions and patterns alternate, each ended by a null. The literal's own closing null
    // follows the last written one, and that empty string ends the block.
    const char filter[] = "*.txt\0*.txt\0*.*\0*.*\0";
    char file[8] = "junk";
    win::OpenFileName open;
    open.owner = 77;
    open.filter = filter;
    open.filterIndex = 1;
    open.file = file;
    open.fileSize = sizeof file;
    open.initialFolder = "C:\\docs";
    open.title = "Pick";
    open.defaultExtension = "*.txt";
    open.flags = 0x205804;
    user.answer = "/long/path/name.txt";
    EXPECT_TRUE(win::GetOpenFileName(open));
    // Eight bytes hold seven characters and the terminating null, so the path stops after
    // "/long/p".
    EXPECT_STREQ(file, "/long/p") << "cut to the buffer";
    ASSERT_EQ(user.requests.size(), 1u);
    const win::FileDialogRequest& r = user.requests[0];
    EXPECT_EQ(r.kind, win::FileDialogRequest::Kind::OpenFile);
    EXPECT_EQ(r.owner, 77);
    EXPECT_EQ(r.folder, "C:\\docs");
    EXPECT_EQ(r.title, "Pick");
    EXPECT_EQ(r.flags, 0x205804u);
    EXPECT_EQ(r.filterIndex, 1u);
    EXPECT_EQ(r.defaultExtension, "*.txt");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(r.filters, (Entries{{"*.txt", "*.txt"}, {"*.*", "*.*"}}));

    user.answer.reset();
    EXPECT_FALSE(win::GetOpenFileName(open)) << "cancelled";
    // A description without its pattern ends the block there.
    const char broken[] = "only\0";
    // Here the block holds "only" and then an empty string where the pattern should be; the
    // incomplete pair yields no entry.
    open.filter = broken;
    win::GetOpenFileName(open);
    // The list still holds the two earlier requests, so the newest one is at the back.
    EXPECT_EQ(user.requests.back().filters, Entries{});
}

TEST_F(FileDialogsTest, FolderBrowserStartsAtAnExistingRootOrTheDesktop) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // 300 characters exceed the limit on purpose, so the cut to 260 shows.
    user.answer = std::string(300, 'p');
    const auto chosen = win::BrowseForFolder({5, folder, "Where?", 0x41});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->size(), 260u) << "the shell's longest path";
    EXPECT_EQ(user.requests[0].kind, win::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(user.requests[0].folder, folder);
    EXPECT_EQ(user.requests[0].title, "Where?");
    EXPECT_EQ(user.requests[0].flags, 0x41u);
    user.answer.reset();
    // The request still reaches the user, with an empty folder; the false result comes from the
    // answer reset above, not from the bad root.
    EXPECT_FALSE(win::BrowseForFolder({5, "/no/such/folder", "", 0x41}));
    EXPECT_EQ(user.requests[1].folder, "") << "a root that names no folder is the desktop";
}

// Uses no fixture, so no user is registered and nobody can answer.
TEST(FileDialogsWithoutUserTest, EveryDialogIsCancelled) {
    char file[16] = {};
    win::OpenFileName open;
    open.file = file;
    open.fileSize = sizeof file;
    EXPECT_FALSE(win::GetOpenFileName(open));
    EXPECT_FALSE(win::BrowseForFolder({}));
}

} // namespace

/*
 * Turns each dialog call into a request and passes it to the one registered user, whose answer
 * becomes the result. With no user registered, both dialogs report a cancel. Requests hold their
 * own copies of the caller's strings, while an answer is cut to the limit of the dialog that
 * asked.
 */
#include "win/FileDialogs.h"

#include "NativePath.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace win {
namespace {

// Not owned here: a registered user must stay alive until it is replaced or removed with null.
FileDialogUser* gUser = nullptr;

// The longest path the shell gives for a chosen folder.
constexpr size_t kMaxShellPath = 260;

// The entries of a filter block; a null block has none.
std::vector<std::pair<std::string, std::string>> FilterEntries(const char* filter) {
    std::vector<std::pair<std::string, std::string>> entries;
    if (filter == nullptr)
        return entries;
    // Each step passes a string and its terminator. The block "Text\0*.txt\0\0" yields one pair,
    // Text and *.txt, and then the empty string ends the loop.
    while (*filter != '\0') {
        std::string description = filter;
        filter += description.size() + 1;
        // A description without its pattern ends the block.
        if (*filter == '\0')
            break;
        std::string pattern = filter;
        filter += pattern.size() + 1;
        entries.emplace_back(std::move(description), std::move(pattern));
    }
    return entries;
}

std::string Text(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

// The error code overload reports a failed lookup as false instead of throwing, so an unreadable
// path counts as no folder.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(NativePath(path), error);
}

} // namespace

void SetFileDialogUser(FileDialogUser* user) {
    gUser = user;
}

std::optional<std::string> BrowseForFolder(const BrowseInfo& info) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Folder;
    request.owner = info.owner;
    // An empty folder in the request stands for the desktop.
    request.folder = IsFolder(info.root) ? info.root : std::string();
    request.title = info.title;
    request.flags = info.flags;
    if (gUser == nullptr)
        return std::nullopt;
    std::optional<std::string> chosen = gUser->Answer(request);
    if (chosen && chosen->size() > kMaxShellPath)
        chosen->resize(kMaxShellPath);
    return chosen;
}

bool GetOpenFileName(OpenFileName& open) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::OpenFile;
    request.owner = open.owner;
    request.folder = Text(open.initialFolder);
    request.title = Text(open.title);
    request.flags = open.flags;
    request.filters = FilterEntries(open.filter);
    request.filterIndex = open.filterIndex;
    request.defaultExtension = Text(open.defaultExtension);
    // Without a buffer to receive the path the user is not asked at all. This check also keeps
    // fileSize - 1 below from wrapping round at zero.
    if (gUser == nullptr || open.file == nullptr || open.fileSize == 0)
        return false;
    const std::optional<std::string> chosen = gUser->Answer(request);
    if (!chosen)
        return false;
    // One byte is kept for the terminator: with a fileSize of 8, "/tmp/a.txt" is stored as
    // "/tmp/a." and the call still returns true. A cancelled dialog leaves the buffer untouched.
    const size_t kept = std::min(chosen->size(), open.fileSize - 1);
    std::memcpy(open.file, chosen->data(), kept);
    open.file[kept] = '\0';
    return true;
}

} // namespace win

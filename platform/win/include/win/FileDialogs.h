// The system's folder browser and open-file dialog. There is no screen here:
// each dialog is a request that the user of the process answers (the
// simulated host's scripted user registers itself for that); without one,
// every dialog is cancelled.
#pragma once

#include "win/WinApi.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win {

// Folder browser flags: file-system folders only, the new dialog style.
inline constexpr unsigned kBrowseFileSystemFolders = 0x0001;
inline constexpr unsigned kBrowseNewDialogStyle = 0x0040;

// Open-file dialog flags.
inline constexpr unsigned kOpenHideReadOnly = 0x00000004;
inline constexpr unsigned kOpenPathMustExist = 0x00000800;
inline constexpr unsigned kOpenFileMustExist = 0x00001000;
inline constexpr unsigned kOpenShareAware = 0x00004000;
inline constexpr unsigned kOpenLongNames = 0x00200000;

struct BrowseInfo {
    intptr_t owner = 0;
    // The folder the browser starts from; an empty path, or one that names
    // no folder, starts from the desktop.
    std::string root;
    std::string title;
    unsigned flags = 0;
};

struct OpenFileName {
    intptr_t owner = 0;
    // Pairs of NUL-terminated description and pattern, ended by an empty
    // string.
    const char* filter = nullptr;
    unsigned filterIndex = 0;
    // Receives the chosen path as a C string, cut to fit.
    char* file = nullptr;
    size_t fileSize = 0;
    const char* initialFolder = nullptr;
    const char* title = nullptr;
    const char* defaultExtension = nullptr;
    unsigned flags = 0;
};

// What a dialog asked, as the user of the process sees it.
struct FileDialogRequest {
    enum class Kind { Folder, OpenFile };
    Kind kind = Kind::Folder;
    intptr_t owner = 0;
    std::string folder; // the root, or the initial folder
    std::string title;
    unsigned flags = 0;
    std::vector<std::pair<std::string, std::string>> filters; // description, pattern
    unsigned filterIndex = 0;
    std::string defaultExtension;
};

class FileDialogUser {
public:
    virtual ~FileDialogUser() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> Answer(const FileDialogRequest& request) = 0;
};

// Makes the user answer every dialog from now on; null removes it.
WIN_API void SetFileDialogUser(FileDialogUser* user);

// The chosen folder's path, cut at 260 characters; nothing when cancelled.
WIN_API std::optional<std::string> BrowseForFolder(const BrowseInfo& info);
// True when the user chose a file; its path is then in the request's file buffer.
WIN_API bool GetOpenFileName(OpenFileName& request);

} // namespace win

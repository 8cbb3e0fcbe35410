// Folder searches and folder creation of the system, over the POSIX file
// system. Paths may separate names with "\" or "/".
//
// A search lists the entries of one folder whose names match the pattern's
// last name ("*" any run of characters, "?" one character, letters without
// regard to case; "*.*" every name): "." and ".." first, then the other names
// in byte order, so that the n-th entry is the same on every machine.
#pragma once

#include "win/WinApi.h"

#include <string>

namespace win {

struct FindData {
    std::string fileName;
    bool isFolder = false;
};

class FolderSearch;

// The search handle and the first entry; null when the folder cannot be read
// or no entry matches.
WIN_API FolderSearch* FindFirstFile(const std::string& pattern, FindData& data);
// The next entry; false when there is none (or the handle is null).
WIN_API bool FindNextFile(FolderSearch* search, FindData& data);
WIN_API void FindClose(FolderSearch* search);

// Creates one folder; false when it exists, when its parent is missing or
// when the path cannot be made.
WIN_API bool CreateDirectory(const std::string& path);

} // namespace win

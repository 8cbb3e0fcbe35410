// The system's folder browser and open-file dialog, folder creation and
// folder listing. Patterns and filter blocks are built in buffers sized to
// their text, so long file types and folder paths fit.
#include "ScriptCommonsFunctions.h"

#include "CallBlockAccess.h"
#include "HostRoutines.h"
#include "TXString.h"

#include "win/FileDialogs.h"
#include "win/Folders.h"

#include <string>

namespace ScriptCommons {
namespace {

// The longest text that a slot holds.
constexpr size_t kMaxSlotText = 255;

// The file pattern for a file type: "TEXT" and "KDOC" (any case) name their
// extensions, "****" every file; any other text is the pattern itself.
std::string PatternForType(const std::string& type) {
    const TXString text(type.c_str());
    if (text.CompareNoCase("TEXT") == 0)
        return "*.txt";
    if (text.CompareNoCase("KDOC") == 0)
        return "*.kdc";
    if (type == "****")
        return "*.*";
    return type;
}

// Two entries, the pattern and then every file, each as description and
// pattern, and the empty string that ends the block.
std::string FilterBlock(const std::string& pattern) {
    std::string block;
    for (const std::string& entry : {pattern, pattern, std::string("*.*"), std::string("*.*")}) {
        block += entry;
        block += '\0';
    }
    block += '\0';
    return block;
}

// The folder's search pattern: "\*.*" appended unless the path ends in it
// (or in "/*.*": either separator names a folder).
std::string FolderSearchPattern(const std::string& folder) {
    const TXString path(folder.c_str());
    const uint32_t length = path.GetLength();
    if (length >= 4) {
        const TXString tail(path.CharPtr(length - 4));
        if (tail.CompareNoCase("\\*.*") == 0 || tail.CompareNoCase("/*.*") == 0)
            return folder;
    }
    return folder + "\\*.*";
}

} // namespace

void BrowseForFolder(LibraryCallBlock& block) {
    win::BrowseInfo info;
    info.owner = HostGetMainWindow(gHostCallback);
    info.title = SlotText(block.slots[0]);
    info.root = SlotText(block.slots[1]);
    info.flags = win::kBrowseFileSystemFolders | win::kBrowseNewDialogStyle;
    const std::optional<std::string> chosen = win::BrowseForFolder(info);
    SetResultShort(block, chosen ? 0 : -1);
    SetSlotText(block.slots[1], chosen ? chosen->substr(0, kMaxSlotText) : std::string());
}

void ChooseFileToOpen(LibraryCallBlock& block) {
    const std::string title = SlotText(block.slots[0]);
    const std::string folder = SlotText(block.slots[1]);
    const std::string pattern = PatternForType(SlotText(block.slots[2]));
    const std::string filter = FilterBlock(pattern);
    char file[256] = {};
    win::OpenFileName open;
    open.owner = HostGetMainWindow(gHostCallback);
    open.filter = filter.c_str();
    open.filterIndex = 1;
    open.file = file;
    open.fileSize = sizeof file;
    open.initialFolder = folder.c_str();
    open.title = title.c_str();
    open.defaultExtension = pattern.c_str();
    open.flags = win::kOpenLongNames | win::kOpenShareAware | win::kOpenFileMustExist |
                 win::kOpenPathMustExist | win::kOpenHideReadOnly;
    const bool chosen = win::GetOpenFileName(open);
    SetSlotText(block.slots[3], chosen ? std::string(file) : std::string());
    SetResultBoolean(block, chosen);
}

void MakeFolder(LibraryCallBlock& block) {
    SetResultBoolean(block, win::CreateDirectory(SlotText(block.slots[0])));
}

void GetNthFolderEntry(LibraryCallBlock& block) {
    const std::string pattern = FolderSearchPattern(SlotText(block.slots[0]));
    const int16_t n = SlotShort(block.slots[1]);
    std::string name;
    if (n >= 1) {
        win::FindData entry;
        if (win::FolderSearch* search = win::FindFirstFile(pattern, entry)) {
            bool found = true;
            for (int16_t step = 1; step < n && found; ++step)
                found = win::FindNextFile(search, entry);
            win::FindClose(search);
            if (found)
                name = entry.fileName;
        }
    }
    SetSlotKind(ResultSlot(block), kSlotString);
    SetSlotText(ResultSlot(block), name);
}

} // namespace ScriptCommons

// The lists of sizes and line thicknesses and their files.
#include "SizeTables.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace data {

template <class Entry> bool tagEntryList<Entry>::Append(const Entry& entry) {
    // Load relies on this refusal to stop reading once 256 entries are in.
    if (count >= kListCapacity)
        return false;
    entries[count++] = entry;
    return true;
}

template <class Entry> void tagEntryList<Entry>::Replace(uint32_t index, const Entry& entry) {
    if (index < count)
        entries[index] = entry;
}

template <class Entry> void tagEntryList<Entry>::Remove(uint32_t index) {
    if (index >= count)
        return;
    // The tail moves down one place: removing index 1 of 4 copies entries 2 and 3 onto 1 and 2.
    // The old last entry stays in the array beyond count, where GetSelected doesn't reach it.
    std::copy(entries.begin() + index + 1, entries.begin() + count, entries.begin() + index);
    --count;
    if (static_cast<int64_t>(index) == selected)
        selected = 0;
}

template <class Entry> bool tagEntryList<Entry>::GetSelected(Entry& out) const {
    // The sign is tested before the cast, since -1 as unsigned would be a huge index.
    if (selected < 0 || static_cast<uint32_t>(selected) >= count)
        return false;
    out = entries[static_cast<uint32_t>(selected)];
    return true;
}

template <class Entry> bool tagEntryList<Entry>::Load() {
    if (path[0] == 0)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Cleared after the file has opened, so a failed open keeps the old entries.
    count = 0;
    Entry entry = Entry::Blank();
    std::string segment;
    char c = 0;
    while (file.get(c)) {
        // For "38mm x 89mm" the x closes "38mm " as the width and the line end closes " 89mm" as
        // the depth. An x with nothing before it is kept as an ordinary character.
        if (c == 'x' && !segment.empty()) {
            entry.ParseSegment(segment.c_str(), true);
            segment.clear();
        } else if (c == '\r' || c == '\n') {
            // Skips blank lines and the LF after a CR, which would otherwise append a second
            // entry.
            if (segment.empty())
                continue;
            entry.ParseSegment(segment.c_str(), false);
            segment.clear();
            if (!Append(entry))
                break;
            if (Entry::kBlankEachLine)
                entry = Entry::Blank();
        } else if (segment.size() < kListLineMaxChars) {
            segment += c;
        }
    }
    return true;
}

template <class Entry> bool tagEntryList<Entry>::Save() const {
    if (path[0] == 0)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (uint32_t i = 0; i < count && file; ++i)
        file << entries[i].Format() << "\r\n";
    file.close();
    // Checked after close, so a failed final flush also counts.
    return !file.fail();
}

template <class Entry> void tagEntryList<Entry>::SetFile(const char* fileName) {
    unsigned char folder[256] = {};
    HostGetFolderPath(gHostCallback, 2, HostAddress(folder));
    char folderText[256] = {};
    PStringToCString(folder, folderText, sizeof folderText);
    const std::string full = std::string(folderText) + "/Dx_Bldg/Data/" + fileName;
    path[0] = 0;
    if (full.size() < kListPathSize)
        std::memcpy(path, full.c_str(), full.size() + 1);
}

template struct tagEntryList<tagSizePair>;
template struct tagEntryList<tagLineThickness>;

void tagLineThicknessList::LoadForAttributes() {
    Load();
    if (count == 0)
        Append(tagLineThickness::Blank());
    // An index equal to count makes GetSelected return false, and ApplyLineWeight then uses the
    // class weight.
    if (selected == -1)
        selected = static_cast<int32_t>(count);
}

} // namespace data

// The host's typed resources by four-character type and 16-bit id, read from
// plain text resource files, and the open resource files with the current
// one. File 1 is the host's own; files opened later are searched first while
// they are current.
//
// A resource file is UTF-8 text (LF or CRLF line ends). A line "[TYPE id]"
// starts a resource; each following line is one of its items, up to the next
// such line. Lines starting with '#' are comments; empty lines at the end of
// a resource are dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

class Resources {
public:
    static constexpr int16_t kHostFile = 1;

    // Parses resource file text; false, with the line in error, for a bad
    // header line or text before the first header.
    static bool Parse(const std::string& text,
                      std::map<std::pair<uint32_t, int16_t>, std::vector<std::string>>& out,
                      std::string& error);

    // Loads every *.txt file of the folder, in name order, as the host's file.
    bool LoadHostFolder(const std::filesystem::path& folder, std::string& error);
    // Adds or replaces one resource of the host's file.
    void Put(uint32_t type, int16_t id, std::vector<std::string> items);

    // Opens a resource file and makes it current: its reference, or -1, with
    // the reason in error, when it cannot be read or parsed.
    int16_t Open(const std::filesystem::path& path, std::string& error);
    // Where resource files that plug-ins open by name lie (the host's own
    // resource folder unless a test chooses another).
    std::filesystem::path fileFolder;
    bool Close(int16_t reference);
    int16_t Current() const { return current_; }
    bool SetCurrent(int16_t reference);

    // The items of a resource, from the current file or else the host's.
    const std::vector<std::string>* Find(uint32_t type, int16_t id) const;
    // Item n (1-based) of string list id; null when missing.
    const std::string* ListItem(int16_t listId, int item) const;

private:
    using File = std::map<std::pair<uint32_t, int16_t>, std::vector<std::string>>;
    std::map<int16_t, File> files_{{kHostFile, {}}};
    int16_t current_ = kHostFile;
    int16_t nextReference_ = kHostFile + 1;
};

} // namespace simhost

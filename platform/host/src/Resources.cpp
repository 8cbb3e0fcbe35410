/*
 * Parses text files into resources, each a list of lines under a type and id, and keeps one table
 * per file reference. The host table gathers the host folder's files and whatever Put adds, while
 * Open gives each further file its own table and makes it current. Lookups try the current table
 * first and then the host's, so an opened file can override a host resource.
 */
#include "simhost/Resources.h"

#include "simhost/DefinitionResources.h"
#include "simhost/HostText.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace simhost {
namespace {

constexpr uint32_t kStringList = FourCharCode("STR#");

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Accepts a four-character type, one space and a decimal id. In "[STR# 128]", ten characters long,
// the type is taken from index 1 and the id is the 10 - 7 = 3 characters from index 6. An id
// outside 16 bits, such as 40000, is refused.
bool ParseHeader(std::string_view line, uint32_t& type, int16_t& id) {
    if (line.size() < 8 || line.front() != '[' || line.back() != ']' || line[5] != ' ')
        return false;
    if (!ParseFourChar(line.substr(1, 4), type))
        return false;
    const std::string_view number = line.substr(6, line.size() - 7);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // Checking the end pointer refuses trailing text, as in "12x".
    return error == std::errc() && end == number.data() + number.size();
}

} // namespace

// Adds to what out already holds, and a repeated header replaces the earlier resource. On failure
// out may be partly filled.
bool Resources::Parse(const std::string& text, File& out, std::string& error) {
    std::vector<std::string>* items = nullptr;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Blank lines at the end of a resource count as spacing and are dropped; those between items
    // stay as empty items.
    auto trimEnd = [&] {
        while (items != nullptr && !items->empty() && items->back().empty())
            items->pop_back();
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // This holds inside a resource too, so an item cannot begin with '#', nor with '[', which
        // starts a header.
        if (!line.empty() && line.front() == '#')
            continue;
        if (!line.empty() && line.front() == '[') {
            uint32_t type = 0;
            int16_t id = 0;
            if (!ParseHeader(line, type, id)) {
                error = "line " + std::to_string(number) + ": bad resource header " + line;
                return false;
            }
            // Must run before items moves to the next resource, or the finished one would keep its
            // trailing blanks.
            trimEnd();
            items = &out[{type, id}];
            items->clear();
            continue;
        }
        if (items == nullptr) {
            if (line.empty())
                continue;
            error = "line " + std::to_string(number) + ": text before the first resource";
            return false;
        }
        items->push_back(line);
    }
    trimEnd();
    // Binary resources are checked as the file is read, so that a fault is
    // reported with the resource, not later as a missing resource.
    for (const auto& [key, resourceItems] : out) {
        if (IsDefinitionResourceType(key.first) &&
            !PackDefinitionResource(key.first, resourceItems, error)) {
            error =
                '[' + FourCharText(key.first) + ' ' + std::to_string(key.second) + "]: " + error;
            return false;
        }
    }
    return true;
}

bool Resources::LoadHostFolder(const std::filesystem::path& folder, std::string& error) {
    std::vector<std::filesystem::path> paths;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.path().extension() == ".txt")
            paths.push_back(entry.path());
    }
    if (code) {
        error = folder.string() + ": " + code.message();
        return false;
    }
    // Directory order is unspecified, so sorting settles which file wins: if a.txt and b.txt both
    // define one resource, that of b.txt stays.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::string text;
        if (!ReadFile(path, text) || !Parse(text, files_[kHostFile], error)) {
            error = path.string() + ": " + (error.empty() ? "cannot be read" : error);
            return false;
        }
    }
    return true;
}

void Resources::Put(uint32_t type, int16_t id, std::vector<std::string> items) {
    files_[kHostFile][{type, id}] = std::move(items);
}

int16_t Resources::Open(const std::filesystem::path& path, std::string& error) {
    std::string text;
    // Parsing into a local table means a failed open changes neither the open files nor the
    // current one.
    File file;
    if (nextReference_ == INT16_MAX) {
        error = "too many resource files are open";
        return -1;
    }
    if (!ReadFile(path, text) || !Parse(text, file, error)) {
        error = path.string() + ": " + (error.empty() ? "cannot be read" : error);
        return -1;
    }
    // References count upwards and are not reused after Close, so a stale one cannot reach a newer
    // file.
    const int16_t reference = nextReference_++;
    files_[reference] = std::move(file);
    current_ = reference;
    return reference;
}

bool Resources::Close(int16_t reference) {
    // The host table cannot be closed, since Find falls back to it.
    if (reference == kHostFile || files_.erase(reference) == 0)
        return false;
    // Keeps current_ naming an existing table, which the at() in Find relies on.
    if (current_ == reference)
        current_ = kHostFile;
    return true;
}

bool Resources::SetCurrent(int16_t reference) {
    if (files_.count(reference) == 0)
        return false;
    current_ = reference;
    return true;
}

// The pointer refers to the stored list, so it lasts only until that resource is replaced or its
// file closed.
const std::vector<std::string>* Resources::Find(uint32_t type, int16_t id) const {
    for (const int16_t reference : {current_, kHostFile}) {
        const File& file = files_.at(reference);
        const auto it = file.find({type, id});
        if (it != file.end())
            return &it->second;
    }
    return nullptr;
}

// Items count from 1: item 1 is the first line, while 0 or a number past the end gives null.
const std::string* Resources::ListItem(int16_t listId, int item) const {
    const std::vector<std::string>* items = Find(kStringList, listId);
    if (items == nullptr || item < 1 || static_cast<size_t>(item) > items->size())
        return nullptr;
    return &(*items)[item - 1];
}

} // namespace simhost

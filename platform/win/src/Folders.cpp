/*
 * Serves wildcard searches of a folder and creates single folders. FindFirstFile splits its
 * argument at the last separator, reads the whole folder into a FolderSearch and hands out the
 * first entry; FindNextFile then steps through that stored list, so later changes on disk do not
 * show in a running search. The caller owns the search from a successful FindFirstFile until
 * FindClose, even after the entries have run out.
 */
#include "win/Folders.h"

#include "NativePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace win {

// The list is complete when the search is made; next is the index of the entry to hand out and
// equals entries.size() at the end.
class FolderSearch {
public:
    std::vector<FindData> entries;
    size_t next = 0;
};

namespace {

char Folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// "*" matches any run of characters, "?" one character; letters match
// without regard to case.
bool Matches(std::string_view pattern, std::string_view name) {
    // Only the latest star is remembered: on a mismatch it takes in one more character and
    // matching restarts behind it. "*ab" against "aab" fails at the second "a", resumes at index 1
    // and succeeds.
    size_t p = 0, n = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may hold nothing but stars.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// "*.*" also accepts names without a dot, which Matches alone would refuse.
bool NameMatches(std::string_view pattern, std::string_view name) {
    return pattern == "*.*" || Matches(pattern, name);
}

// The matching entries of the folder, in the order of the search.
std::vector<FindData> MatchingEntries(const std::filesystem::path& folder,
                                      std::string_view pattern) {
    std::vector<FindData> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return entries;
    for (const char* dots : {".", ".."}) {
        if (NameMatches(pattern, dots))
            entries.push_back({dots, true});
    }
    // Sorting starts behind the dot entries, so "." and ".." stay in front whatever the other
    // names are.
    const size_t named = entries.size();
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (NameMatches(pattern, name))
            entries.push_back({std::move(name), it->is_directory(error)});
    }
    // A walk that broke off gives no entries at all rather than a partial list.
    if (error)
        return {};
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(named), entries.end(),
              [](const FindData& a, const FindData& b) { return a.fileName < b.fileName; });
    return entries;
}

} // namespace

FolderSearch* FindFirstFile(const std::string& pattern, FindData& data) {
    // "data\*.txt" gives folder "data" and names "*.txt"; "*.txt" searches "."; "/x*" searches
    // "/". A pattern that ends in a separator names nothing and is refused.
    const size_t cut = pattern.find_last_of("\\/");
    const std::string_view names = cut == std::string::npos
                                       ? std::string_view(pattern)
                                       : std::string_view(pattern).substr(cut + 1);
    if (names.empty())
        return nullptr;
    const std::string folder = cut == std::string::npos ? "."
                               : cut == 0               ? "/"
                                                        : pattern.substr(0, cut);
    auto search = new FolderSearch{MatchingEntries(NativePath(folder), names)};
    // No match and an unreadable folder both end here, with null returned and data left as it was.
    if (!FindNextFile(search, data)) {
        delete search;
        return nullptr;
    }
    return search;
}

bool FindNextFile(FolderSearch* search, FindData& data) {
    if (search == nullptr || search->next >= search->entries.size())
        return false;
    data = search->entries[search->next++];
    return true;
}

void FindClose(FolderSearch* search) {
    delete search;
}

bool CreateDirectory(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code error;
    // create_directory makes no parents, and answers false for an existing one.
    return std::filesystem::create_directory(NativePath(path), error) && !error;
}

} // namespace win

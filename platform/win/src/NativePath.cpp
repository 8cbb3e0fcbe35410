/*
 * Turns each backslash of a path into "/" and leaves all other characters alone.
 */
#include "NativePath.h"

#include <string>

namespace win {

std::filesystem::path NativePath(std::string_view path) {
    std::string native(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

} // namespace win

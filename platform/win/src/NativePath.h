// Paths as plug-ins write them ("\" or "/" between names) in the form the
// file system takes.
#pragma once

#include <filesystem>
#include <string_view>

namespace win {

std::filesystem::path NativePath(std::string_view path);

} // namespace win

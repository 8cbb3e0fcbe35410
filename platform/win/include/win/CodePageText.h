// Conversion between text in the process's code page and UTF-8, the text of
// the Linux system routines.
#pragma once

#include "win/WinApi.h"

#include <optional>
#include <string>
#include <string_view>

namespace win {

// A byte sequence that the source encoding does not define becomes '?' in
// the result; nullopt only when the conversion is not available.
WIN_API std::optional<std::string> CodePageToUtf8(std::string_view text);
WIN_API std::optional<std::string> Utf8ToCodePage(std::string_view text);

} // namespace win

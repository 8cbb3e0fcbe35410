#pragma once

#include "TXString.h"

#include <string>

// The string's bytes as they stand, for comparisons and messages.
inline std::string Text(const TXString& s) {
    return std::string(s.GetCString(), s.GetLength());
}

#pragma once

#include "CvStdString.h"

#include <string>

// The string's characters, or "<error>" for a string in its error state.
inline std::string Text(const CvStdString& s) {
    return s.IsOkay() == 1000 ? std::string(s.begin(), s.end()) : "<error>";
}

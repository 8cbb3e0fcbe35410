#pragma once

// The kit's error hook: the translator reports failed assertions (1005) and failed allocations
// (1002) here. This stand-in records every report so that tests can read them back.

#include <optional>
#include <string>
#include <vector>

void iwos_ErrorMessage(long code, const char* file, unsigned long line, const char* text);

namespace nmtlib {

// One call of iwos_ErrorMessage; a null text is kept as an absent text.
struct ErrorReport {
    long code;
    std::string file;
    unsigned long line;
    std::optional<std::string> text;
};

// Every report since the last ClearErrorReports, oldest first.
const std::vector<ErrorReport>& ErrorReports();
void ClearErrorReports();

} // namespace nmtlib

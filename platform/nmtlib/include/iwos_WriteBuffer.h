#pragma once

// The kit's text output, where objects' Dump operations write. This kit collects the text in
// memory so that tests and people can read it back.

#include <string>

// Formats like printf and appends the text to the output.
void iwos_WriteBuffer(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace nmtlib {

// Everything written since the last ClearWrittenText.
const std::string& WrittenText();
void ClearWrittenText();

} // namespace nmtlib

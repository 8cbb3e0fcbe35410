#pragma once

// Texts of translator strings for comparisons in tests, texts cut into lines and joined from
// them, the calls a recording double saw, and a line receiver that keeps every line it is passed.

#include "CvFFD.h"
#include "CvStdString.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// The text of a string after its owner has checked it; "<error>" in the error state.
inline std::string CvText(const CvStdString& s) {
    return s.IsOkay() == 1000 ? std::string(s.begin(), s.end()) : "<error>";
}

// The lines of a text, without their ends.
inline std::vector<std::string> TextLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines, each followed by lineEnd.
inline std::string JoinedLines(const std::vector<std::string>& lines,
                               const std::string& lineEnd = "\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// The calls a recording double saw, one text per call.
using Calls = std::vector<std::string>;

// Keeps every line; answers failStatus from line number failAt (1-based) on.
class CvLineCollector : public CvFFDStringReceptacle {
public:
    long PassString(const CvStdString& line) override {
        lines.push_back(CvText(line));
        return lines.size() >= failAt ? failStatus : 1000;
    }

    std::vector<std::string> lines;
    std::size_t failAt = static_cast<std::size_t>(-1);
    long failStatus = 1000;
};

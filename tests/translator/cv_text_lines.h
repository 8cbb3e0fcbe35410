#pragma once

// Texts of translator strings for comparisons in tests, and a line receiver that keeps every
// line it is passed.

#include "CvFFD.h"
#include "CvStdString.h"

#include <cstddef>
#include <string>
#include <vector>

// The text of a string after its owner has checked it; "<error>" in the error state.
inline std::string CvText(const CvStdString& s) {
    return s.IsOkay() == 1000 ? std::string(s.begin(), s.end()) : "<error>";
}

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

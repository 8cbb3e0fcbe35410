#pragma once

// How often each record or subtype name occurs, printed in name order on the standard output:
// the report of the names a file used that the reader does not know.

#include "CvStdMap.h"
#include "CvStdString.h"

#include <cstdio>

class CvSatNameCounts {
public:
    // 1000, or 1002 when the count cannot be kept.
    long Count(const char* name) {
        const CvStdString key(name);
        if (key.IsOkay() != 1000)
            return 1002;
        ++m_counts[key];
        return m_counts.IsOkay();
    }

    // The heading and one line per name; nothing when no name was counted.
    void Print(const char* heading) const {
        if (m_counts.size() == 0)
            return;
        std::printf("%s", heading);
        for (const auto& entry : m_counts)
            std::printf("%s (%d times)\n", entry.first.c_str(), entry.second);
    }

private:
    CvStdMap<CvStdString, int> m_counts;
};

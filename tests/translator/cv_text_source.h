#pragma once

// A character source over a text held in memory, for the readers of text files.

#include "CvLowLevelAsciiInput.h"

#include <cstddef>
#include <string>
#include <utility>

// Characters of a text; like a file, it learns of its end only when a read finds nothing.
class CvTextSource : public CvLowLevelAsciiInput {
public:
    explicit CvTextSource(std::string text) : m_text(std::move(text)) {}

    long GetChar(char& c) override {
        if (m_next >= m_text.size())
            m_end = true;
        else
            c = m_text[m_next++];
        return 1000;
    }
    bool EndOfFile() override { return m_end; }

private:
    std::string m_text;
    std::size_t m_next = 0;
    bool m_end = false;
};

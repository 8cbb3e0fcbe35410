#pragma once

// A word handed to the SAT token writer: the characters of a literal or of a string, seen in
// place without a copy. A string in its error state, or a null text, gives a word in error.

#include "CvStdString.h"

#include <cstring>

class CvSatWord {
public:
    CvSatWord(const char* text)
        : m_text(text), m_length(text ? static_cast<unsigned>(std::strlen(text)) : 0),
          m_okay(text != nullptr) {}
    // Checks the string, as every reader of it must.
    CvSatWord(const CvStdString& text) : m_okay(text.IsOkay() == 1000) {
        if (m_okay) {
            m_text = text.begin();
            m_length = text.length();
        }
    }

    bool IsOkay() const { return m_okay; }
    const char* Text() const { return m_text; }
    unsigned Length() const { return m_length; }

private:
    const char* m_text = nullptr;
    unsigned m_length = 0;
    bool m_okay = false;
};

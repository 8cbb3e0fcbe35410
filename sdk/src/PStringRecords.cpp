/*
 * Measures a fixed-size text buffer and cuts it by placing terminators.
 */
#include "PStringRecords.h"

#include <cstring>

unsigned CString20::GetLength() const {
    return static_cast<unsigned>(strnlen(text_, kSize - 1));
}

void CString20::SetLength(unsigned n) {
    if (n < kSize)
        text_[n] = '\0';
}

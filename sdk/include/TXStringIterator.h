// Character iterators over a TXString: plain position pairs that the caller
// owns; the string must outlive them.
#pragma once

#include "TXString.h"

struct TXStringIterator {
    const TXString* string = nullptr;
    uint32_t position = 0;

    void Start(const TXString& s, uint32_t at) {
        string = &s;
        position = at;
    }
    void Next() { ++position; }
    bool HasMore() const { return position < string->GetLength(); }
    char Char() const { return string->GetChar(position); }
};

// Walks from the last character down; HasMore holds while the position lies
// above the first character.
struct TXStringReverseIterator {
    const TXString* string = nullptr;
    int64_t position = -1;

    void Start(const TXString& s) {
        string = &s;
        position = int64_t{s.GetLength()} - 1;
    }
    void Prev() { --position; }
    bool HasMore() const { return position > 0; }
    char Char() const {
        return position < 0 ? '\0' : string->GetChar(static_cast<uint32_t>(position));
    }
};

// A growable array of owned TXString objects. Slots between the count and
// the capacity hold spare empty strings that later stores reuse.
#pragma once

#include "TXString.h"

#include <cstdint>

class TXStringArray {
public:
    // A grow step of 0 counts as 1.
    TXStringArray(uint32_t initialCapacity, uint32_t growStep);
    TXStringArray(const TXStringArray& other);
    TXStringArray& operator=(const TXStringArray&) = delete;
    ~TXStringArray();

    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    // The string in slot i; null at or beyond the capacity.
    TXString* At(uint32_t i) const { return i < capacity_ ? items_[i] : nullptr; }

    // False when memory ran out.
    bool EnsureCapacity(uint32_t n);
    bool SetAt(uint32_t i, const TXString& text);
    bool SetAt(uint32_t i, const char* text) { return SetAt(i, TXString(text)); }
    bool SetAt(uint32_t i, const unsigned char* text) { return SetAt(i, TXString(text)); }
    bool Append(const TXString& text);
    bool Append(const char* text) { return Append(TXString(text)); }
    bool Append(const unsigned char* text) { return Append(TXString(text)); }
    bool AppendArray(const TXStringArray& other);
    // Empties n strings from i and keeps them as spare slots at the end of
    // the used range.
    void RemoveAt(uint32_t i, uint32_t n);
    bool SetCount(uint32_t n);
    // The first index whose text equals text ignoring case, with found set;
    // otherwise 0 and found false.
    uint32_t FindNoCase(const char* text, bool* found) const;

private:
    uint32_t growStep_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    TXString** items_ = nullptr;
};

/*
 * Keeps a growable table of pointers to strings it owns. Each slot below capacity_ holds a string
 * object: the first count_ are the elements, the rest are spares ready for use. Growing moves only
 * the pointers, so references to elements survive it. SetAt and AppendArray reserve slots through
 * EnsureCapacity before they write, and RemoveAt returns emptied strings to the spares.
 */
#include "TXStringArray.h"

#include <algorithm>
#include <cstdlib>
#include <new>

TXStringArray::TXStringArray(uint32_t initialCapacity, uint32_t growStep)
    : growStep_(std::max(growStep, 1u)) {
    EnsureCapacity(initialCapacity);
}

TXStringArray::TXStringArray(const TXStringArray& other) : growStep_(other.growStep_) {
    EnsureCapacity(other.count_);
    AppendArray(other);
}

TXStringArray::~TXStringArray() {
    for (uint32_t i = 0; i < capacity_; ++i)
        delete items_[i];
    std::free(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

bool TXStringArray::EnsureCapacity(uint32_t n) {
    if (capacity_ >= n)
        return true;
    // Rounds up to a multiple of the step: 5 slots with a step of 4 become 8. The 64-bit sum
    // cannot wrap.
    const uint64_t rounded = (uint64_t{n} + growStep_ - 1) / growStep_ * growStep_;
    if (rounded > UINT32_MAX / sizeof(TXString*))
        return false;
    auto** table = static_cast<TXString**>(std::calloc(rounded, sizeof(TXString*)));
    if (table == nullptr)
        return false;
    std::copy(items_, items_ + capacity_, table);
    std::free(items_);
    items_ = table;
    for (uint32_t i = capacity_; i < rounded; ++i) {
        auto* spare = new (std::nothrow) TXString();
        // A string without capacity failed to get its own buffer. Recording i keeps the slots
        // filled so far, so that the destructor frees exactly those.
        if (spare == nullptr || spare->GetCapacity() == 0) {
            delete spare;
            capacity_ = i;
            return false;
        }
        items_[i] = spare;
    }
    capacity_ = static_cast<uint32_t>(rounded);
    return true;
}

bool TXStringArray::SetAt(uint32_t i, const TXString& text) {
    // The largest index is refused because i + 1 would wrap to 0.
    if (i == UINT32_MAX || !EnsureCapacity(i + 1))
        return false;
    items_[i]->Assign(text);
    count_ = std::max(count_, i + 1);
    return true;
}

bool TXStringArray::Append(const TXString& text) {
    return SetAt(count_, text);
}

bool TXStringArray::AppendArray(const TXStringArray& other) {
    // Read once beforehand, since count_ grows in the loop when an array is appended to itself.
    const uint32_t n = other.count_;
    if (uint64_t{count_} + n > UINT32_MAX || !EnsureCapacity(count_ + n))
        return false;
    for (uint32_t i = 0; i < n; ++i)
        Append(*other.items_[i]);
    return true;
}

void TXStringArray::RemoveAt(uint32_t i, uint32_t n) {
    if (i >= count_)
        return;
    n = std::min(n, count_ - i);
    for (uint32_t k = i; k < i + n; ++k)
        items_[k]->Clear(false);
    // Moves the emptied strings behind the kept ones: removing 2 at index 1 from a, b, c, d leaves
    // a, d, then two spares.
    std::rotate(items_ + i, items_ + i + n, items_ + count_);
    count_ -= n;
}

bool TXStringArray::SetCount(uint32_t n) {
    if (n < count_) {
        RemoveAt(n, count_ - n);
        return true;
    }
    if (!EnsureCapacity(n))
        return false;
    count_ = n;
    return true;
}

// Returns 0 both for a match at index 0 and for no match; only found tells them apart.
uint32_t TXStringArray::FindNoCase(const char* text, bool* found) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (!DiffersNoCase(*items_[i], text)) {
            if (found != nullptr)
                *found = true;
            return i;
        }
    }
    if (found != nullptr)
        *found = false;
    return 0;
}

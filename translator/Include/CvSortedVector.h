#pragma once

// What the sorted map and set share: distinct items kept in ascending key order in a vector,
// found by halving search, with the container rules and an unchecked flag of their own that the
// lookups assert clear. Kind supplies the item and key types, the key of an item, and the file
// named in assertion reports.

#include "CvCommon.h"
#include "CvStdVector.h"

#include <functional>
#include <utility>

template <class Kind> class CvSortedVector {
public:
    using Item = typename Kind::Item;
    using Key = typename Kind::Key;

    CvSortedVector(const CvSortedVector&) = delete;
    CvSortedVector& operator=(const CvSortedVector&) = delete;

    // Clears both unchecked flags; 1000, or 1002 in the error state.
    long IsOkay() const {
        m_unchecked = false;
        return m_items.IsOkay();
    }

    unsigned size() const {
        cv_assert(NotDirty(), Kind::kSourceFile, __LINE__);
        return m_items.size();
    }

    // The items the container holds before it must grow; reserve makes room for n of them.
    // A failed growth puts the container in its error state, which drops the items it held.
    unsigned capacity() const { return m_items.capacity(); }
    void reserve(unsigned n) { m_items.reserve(n); }

    // Iteration visits the keys in ascending order.
    Item* begin() {
        cv_assert(NotDirty(), Kind::kSourceFile, __LINE__);
        return m_items.begin();
    }
    const Item* begin() const {
        cv_assert(NotDirty(), Kind::kSourceFile, __LINE__);
        return m_items.begin();
    }
    Item* end() { return begin() + m_items.size(); }
    const Item* end() const { return begin() + m_items.size(); }

    // The item with key, or end().
    Item* find(const Key& key) {
        const unsigned index = LowerBound(key);
        return IsKeyAt(index, key) ? m_items.begin() + index : end();
    }
    const Item* find(const Key& key) const {
        const unsigned index = LowerBound(key);
        return IsKeyAt(index, key) ? m_items.begin() + index : end();
    }

    // Removes the item with key, which must be present.
    void erase(const Key& key) {
        const unsigned index = LowerBound(key);
        cv_assert(IsKeyAt(index, key), Kind::kSourceFile, __LINE__);
        m_items.erase(m_items.begin() + index);
    }

    // Removes every item and keeps the buffer; sets neither flag.
    void clear() { m_items.clear(); }

protected:
    CvSortedVector() = default;

    bool NotDirty() const { return !m_unchecked; }

    // The number of items whose key is less than key.
    unsigned LowerBound(const Key& key) const {
        cv_assert(NotDirty(), Kind::kSourceFile, __LINE__);
        const Item* items = m_items.begin();
        unsigned first = 0;
        unsigned length = m_items.size();
        // A key past the greatest, as when items arrive in order, goes at the end unsought.
        if (length == 0 || std::less<>{}(Kind::KeyOf(items[length - 1]), key))
            return length;
        while (length > 0) {
            const unsigned half = length / 2;
            const unsigned middle = first + half;
            // std::less gives pointer keys the order of their addresses.
            if (std::less<>{}(Kind::KeyOf(items[middle]), key)) {
                first = middle + 1;
                length = length - half - 1;
            } else {
                length = half;
            }
        }
        return first;
    }

    bool IsKeyAt(unsigned index, const Key& key) const {
        return index < m_items.size() && Kind::KeyOf(m_items[index]) == key;
    }

    void SwapWith(CvSortedVector& other) {
        m_items.CvSwap(other.m_items);
        std::swap(m_unchecked, other.m_unchecked);
    }

    CvStdVector<Item> m_items;
    mutable bool m_unchecked = false;
};

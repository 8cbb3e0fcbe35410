#pragma once

// The translator's map: (key, value) pairs kept in ascending key order in a vector and found by
// halving search. Besides the vector's state it keeps an unchecked flag of its own, set by
// operator[] and asserted clear by the lookups. Values are not owned.

#include "CvSortedVector.h"
#include "CvStdPair.h"

template <class K, class V> struct CvStdMapKind {
    using Item = CvStdPair<K, V>;
    using Key = K;
    static constexpr const char* kSourceFile = "..\\Include\\CvStdMap";
    static const K& KeyOf(const Item& pair) { return pair.first; }
};

template <class K, class V> class CvStdMap : public CvSortedVector<CvStdMapKind<K, V>> {
    using Base = CvSortedVector<CvStdMapKind<K, V>>;
    using Kind = CvStdMapKind<K, V>;

public:
    using Pair = CvStdPair<K, V>;

    CvStdMap() = default;

    // The first pair whose key is not less than key, or end().
    const Pair* lower_bound(const K& key) const {
        return this->m_items.begin() + this->LowerBound(key);
    }

    // The pair with the greatest key; the map must not be empty.
    const Pair& back() const {
        cv_assert(this->NotDirty(), Kind::kSourceFile, __LINE__);
        return this->m_items.back();
    }

    // The value of key, entered with a value-initialised value when key is absent. The map is
    // then unchecked until IsOkay.
    V& operator[](const K& key) {
        const unsigned index = this->LowerBound(key);
        this->m_unchecked = true;
        if (this->IsKeyAt(index, key))
            return this->m_items[index].second;
        CvStdVector<Pair>& pairs = this->m_items;
        pairs.insert(pairs.begin() + index, Pair());
        if (pairs.IsOkay() == 1000) {
            Pair& entry = pairs[index];
            entry.first = key;
            if (CvCheckElement(entry.first) == 1000)
                return entry.second;
            pairs.MarkInError();
        }
        // Out of memory: the caller's assignment lands here, outside the map, and the map's
        // IsOkay gives 1002.
        static V discarded;
        return discarded;
    }

    // The value of key, which must be present.
    const V& operator[](const K& key) const {
        const unsigned index = this->LowerBound(key);
        cv_assert(this->IsKeyAt(index, key), Kind::kSourceFile, __LINE__);
        return this->m_items[index].second;
    }

    void CvSwap(CvStdMap& other) { this->SwapWith(other); }

private:
    // A map is never copied.
    CvStdMap(const CvStdMap&) : Base() { cv_failure("", Kind::kSourceFile, __LINE__); }
    CvStdMap& operator=(const CvStdMap&) { cv_failure("", Kind::kSourceFile, __LINE__); }
};

template <class K, class V> long CvMapIsOkay(const CvStdMap<K, V>& map) {
    return map.IsOkay();
}

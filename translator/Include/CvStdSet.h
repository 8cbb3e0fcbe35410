#pragma once

// The translator's set: distinct values kept ascending in a vector and found by halving search,
// with an unchecked flag of its own that insert sets and the lookups assert clear.

#include "CvSortedVector.h"

template <class T> struct CvStdSetKind {
    using Item = T;
    using Key = T;
    static constexpr const char* kSourceFile = "..\\Include\\CvStdSet";
    static const T& KeyOf(const T& value) { return value; }
};

template <class T> class CvStdSet : public CvSortedVector<CvStdSetKind<T>> {
    using Base = CvSortedVector<CvStdSetKind<T>>;
    using Kind = CvStdSetKind<T>;

public:
    CvStdSet() = default;

    // Enters value at its place unless present; the set is then unchecked until IsOkay.
    void insert(const T& value) {
        const unsigned index = this->LowerBound(value);
        this->m_unchecked = true;
        if (this->IsKeyAt(index, value))
            return;
        CvStdVector<T>& values = this->m_items;
        values.insert(values.begin() + index, value);
        // The vector's own flag is cleared; the set's stays set until its IsOkay.
        values.IsOkay();
    }

    void CvSwap(CvStdSet& other) { this->SwapWith(other); }

private:
    // A set is never copied.
    CvStdSet(const CvStdSet&) : Base() { cv_failure("", Kind::kSourceFile, __LINE__); }
    CvStdSet& operator=(const CvStdSet&) { cv_failure("", Kind::kSourceFile, __LINE__); }
};

template <class T> long CvMapIsOkay(const CvStdSet<T>& set) {
    return set.IsOkay();
}

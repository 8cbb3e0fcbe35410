#pragma once

// The translator's growable array. It never throws: a failed allocation puts it into a lasting
// error state, every change sets an unchecked flag, and every read asserts that the owner has
// cleared that flag with IsOkay since the last change.

#include "CvCommon.h"
#include "CvIsOkay.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <class T> class CvStdVector {
public:
    CvStdVector() = default;

    CvStdVector(const CvStdVector& other) : m_unchecked(true) {
        if (other.InError()) {
            MarkInError();
            return;
        }
        Reserve(other.m_count);
        if (InError())
            return;
        Copy(m_items, other.m_items, other.m_count);
        if (!InError())
            m_count = other.m_count;
    }

    ~CvStdVector() { Release(); }

    CvStdVector& operator=(const CvStdVector& other) {
        if (this == &other)
            return *this;
        m_unchecked = true;
        if (InError() || other.InError()) {
            MarkInError();
            return *this;
        }
        Reserve(other.m_count);
        if (InError())
            return *this;
        Copy(m_items, other.m_items, other.m_count);
        if (!InError())
            m_count = other.m_count;
        return *this;
    }

    // Clears the unchecked flag; 1000, or 1002 in the error state.
    long IsOkay() const {
        m_unchecked = false;
        return InError() ? 1002 : 1000;
    }

    bool InError() const { return m_capacity == 1 && m_items == nullptr; }
    bool NotDirty() const { return !m_unchecked; }

    // Releases the buffer and enters the error state, which only CvSwap or destruction ends.
    void MarkInError() {
        Release();
        m_items = nullptr;
        m_capacity = 1;
        m_count = 0;
    }

    void CvSwap(CvStdVector& other) {
        std::swap(m_items, other.m_items);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_count, other.m_count);
        std::swap(m_unchecked, other.m_unchecked);
    }

    unsigned size() const {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        return m_count;
    }
    unsigned length() const { return size(); }
    // The elements the buffer holds before it must grow.
    unsigned capacity() const { return m_items ? m_capacity : 0; }

    T* begin() {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        return m_items;
    }
    const T* begin() const {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        return m_items;
    }
    T* end() { return begin() + m_count; }
    const T* end() const { return begin() + m_count; }

    T& operator[](unsigned i) {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        cv_assert(i < m_count, kSourceFile, __LINE__);
        return m_items[i];
    }
    const T& operator[](unsigned i) const {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        cv_assert(i < m_count, kSourceFile, __LINE__);
        return m_items[i];
    }

    T& back() {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        cv_assert(m_count > 0, kSourceFile, __LINE__);
        return m_items[m_count - 1];
    }
    const T& back() const {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        cv_assert(m_count > 0, kSourceFile, __LINE__);
        return m_items[m_count - 1];
    }

    // The value may be an element of this vector: it is found again after a growth.
    void push_back(const T& value) {
        if (InError())
            return;
        const unsigned source = IndexOf(&value);
        Reserve(m_count + 1);
        if (InError())
            return;
        Assign(m_count, source < m_count ? m_items[source] : value);
        if (!InError())
            ++m_count;
    }

    // Inserts value before position; the value may be an element of this vector.
    void insert(T* position, const T& value) {
        if (InError())
            return;
        const unsigned index = static_cast<unsigned>(position - begin());
        unsigned source = IndexOf(&value);
        Reserve(m_count + 1);
        if (InError())
            return;
        Move(m_items + index + 1, m_items + index, m_count - index);
        if (InError())
            return;
        if (source < m_count && source >= index)
            ++source;
        Assign(index, source <= m_count ? m_items[source] : value);
        if (!InError())
            ++m_count;
    }

    // Inserts the values [first, last) before position; they must not lie in this vector.
    void insert(T* position, const T* first, const T* last) {
        if (InError())
            return;
        const unsigned index = static_cast<unsigned>(position - begin());
        const unsigned n = static_cast<unsigned>(last - first);
        cv_assert(n == 0 || (IndexOf(first) == kNowhere && IndexOf(last - 1) == kNowhere),
                  kSourceFile, __LINE__);
        Reserve(m_count + n);
        if (InError())
            return;
        Move(m_items + index + n, m_items + index, m_count - index);
        for (unsigned i = 0; i < n && !InError(); ++i)
            Assign(index + i, first[i]);
        if (!InError())
            m_count += n;
    }

    // Makes room for n elements, so that growing up to n allocates no more.
    void reserve(unsigned n) {
        if (!InError() && n > capacity())
            Reserve(n);
    }

    // Makes room for exactly n elements, for a count known before they come: the doubling of
    // reserve would leave up to half of the slots, and at least sixteen, unused.
    void reserve_exactly(unsigned n) {
        if (!InError() && n > 0 && n >= capacity())
            Reserve(n, true);
    }

    // New elements are not initialised: they hold what their slots held.
    void resize(unsigned n) {
        m_unchecked = true;
        if (InError())
            return;
        if (n >= m_count)
            Reserve(n);
        if (!InError())
            m_count = n;
    }

    void erase(T* position) {
        T* first = begin();
        cv_assert(first <= position && position < first + m_count, kSourceFile, __LINE__);
        Move(position, position + 1, static_cast<unsigned>(first + m_count - position - 1));
        if (!InError())
            --m_count;
    }

    void pop_back() {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        cv_assert(m_count > 0, kSourceFile, __LINE__);
        --m_count;
    }

    void clear() {
        cv_assert(NotDirty(), kSourceFile, __LINE__);
        m_count = 0;
    }

private:
    static constexpr const char* kSourceFile = "..\\Include\\CvStdVector";
    static constexpr unsigned kNowhere = 0xFFFFFFFFu;
    // Element kinds: slots that need construction are built when a buffer is allocated, and
    // slots with a destructor stay live until their buffer goes, past the count included.
    static constexpr bool kConstructSlots = !std::is_trivially_default_constructible_v<T>;
    static constexpr bool kDestroySlots = !std::is_trivially_destructible_v<T>;
    // Elements whose copy is a copy of their bytes move as whole blocks.
    static constexpr bool kRawCopy = std::is_trivially_copyable_v<T>;

    // The index of the element at p, or kNowhere when p is not an element of this vector.
    unsigned IndexOf(const T* p) const {
        const std::less<const T*> before;
        if (!m_items || before(p, m_items) || !before(p, m_items + m_count))
            return kNowhere;
        return static_cast<unsigned>(p - m_items);
    }

    // Assigns value into slot i, then checks it; a failed check puts the vector in error.
    void Assign(unsigned i, const T& value) {
        m_items[i] = value;
        if (CvCheckElement(m_items[i]) != 1000)
            MarkInError();
    }

    // The single growth path: makes room for n elements, doubling from 16 slots, or exactly
    // when told. The buffer grows once an element would fill its last slot, so n elements
    // exactly take n + 1 slots.
    void Reserve(unsigned n, bool exactly = false) {
        m_unchecked = true;
        if (n < m_capacity)
            return;
        cv_assert(n < 2147483647u, kSourceFile, __LINE__);
        unsigned capacity = exactly ? n + 1 : m_capacity ? m_capacity : 16;
        while (n > capacity)
            capacity *= 2;
        T* items = static_cast<T*>(CvAllocate(capacity, sizeof(T)));
        if (!items) {
            MarkInError();
            return;
        }
        if constexpr (kConstructSlots) {
            for (unsigned i = 0; i < capacity; ++i)
                new (items + i) T();
        }
        Move(items, m_items, m_count);
        if (InError()) {
            ReleaseBuffer(items, capacity);
            return;
        }
        ReleaseBuffer(m_items, m_capacity);
        m_items = items;
        m_capacity = capacity;
    }

    // Copies n elements of another buffer by assignment, then checks them.
    void Copy(T* destination, const T* source, unsigned n) {
        m_unchecked = true;
        if constexpr (kRawCopy) {
            if (n > 0)
                std::memcpy(static_cast<void*>(destination), source, n * sizeof(T));
        } else {
            std::copy(source, source + n, destination);
        }
        CheckElements(destination, n, false);
    }

    // Moves n elements in one block, within the buffer (the ranges may overlap) or out of a
    // buffer about to be released, then checks them.
    void Move(T* destination, T* source, unsigned n) {
        m_unchecked = true;
        const std::less<const T*> before;
        const bool backwards = before(source, destination) && before(destination, source + n);
        if constexpr (kRawCopy) {
            if (n > 0)
                std::memmove(static_cast<void*>(destination), source, n * sizeof(T));
        } else if (backwards) {
            std::move_backward(source, source + n, destination + n);
        } else {
            std::move(source, source + n, destination);
        }
        CheckElements(destination, n, backwards);
    }

    // Checks n elements, back to front when they were moved that way; the first failed check
    // puts the vector in error and stops, as if the elements had been copied one by one.
    void CheckElements(const T* items, unsigned n, bool backwards) {
        if constexpr (CvHasElementCheck<T>) {
            for (unsigned k = 0; k < n; ++k) {
                const unsigned i = backwards ? n - 1 - k : k;
                if (CvCheckElement(items[i]) != 1000) {
                    MarkInError();
                    return;
                }
            }
        }
    }

    static void ReleaseBuffer(T* items, unsigned capacity) {
        if (!items)
            return;
        if constexpr (kDestroySlots) {
            for (unsigned i = 0; i < capacity; ++i)
                items[i].~T();
        }
        CvFree(items);
    }

    void Release() { ReleaseBuffer(m_items, m_capacity); }

    T* m_items = nullptr;
    unsigned m_capacity = 0;
    unsigned m_count = 0;
    mutable bool m_unchecked = false;
};

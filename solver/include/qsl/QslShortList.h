#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "qsl/QslPool.h"

// A list of plain values that keeps up to N entries inside its owner and moves to a block of the
// current pool beyond: the short lists of the model's objects (a node's trackers, primitives and
// lock counters, a tracker's nodes, an entity's dimaints) then lie on the owner's own cache lines
// instead of in blocks of their own. The spill block shares its room with the inline entries, so
// a list of at most two pointers takes no more room than a vector. Once spilled, a list keeps its
// block, as a vector keeps its capacity. Iterators are plain pointers; growing past the capacity
// invalidates them, as for a vector.
template <typename T, std::size_t N> class QslShortList {
    static_assert(std::is_trivial_v<T>, "the entries are copied as bytes");
    static_assert(N > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    QslShortList() = default;
    QslShortList(const QslShortList& other) { Append(other.begin(), other.end()); }
    QslShortList& operator=(const QslShortList& other) {
        if (this != &other) {
            mSize = 0;
            Append(other.begin(), other.end());
        }
        return *this;
    }
    ~QslShortList() {
        if (Spilled())
            QslPool::Free(mSpill);
    }

    T* data() { return Spilled() ? mSpill : mInline; }
    const T* data() const { return Spilled() ? mSpill : mInline; }
    T* begin() { return data(); }
    T* end() { return data() + mSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + mSize; }
    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    std::size_t capacity() const { return mCapacity; }
    // The index must be below the size; front and back need an entry.
    T& operator[](std::size_t index) { return data()[index]; }
    const T& operator[](std::size_t index) const { return data()[index]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[mSize - 1]; }
    const T& back() const { return data()[mSize - 1]; }

    void reserve(std::size_t room) {
        if (room > mCapacity)
            Grow(room);
    }
    void clear() { mSize = 0; }
    void pop_back() { --mSize; }
    // Gives the spill block back when the entries fit inside the owner again.
    void shrink_to_fit() {
        if (!Spilled() || mSize > N)
            return;
        T* block = mSpill;
        std::copy(block, block + mSize, mInline);
        QslPool::Free(block);
        mCapacity = N;
    }

    void push_back(T value) {
        if (mSize == mCapacity)
            Grow(std::size_t{mCapacity} * 2);
        data()[mSize++] = value;
    }

    // Before the position, which must lie within the list; the inserted entry's position.
    T* insert(const T* position, T value) {
        const std::size_t at = static_cast<std::size_t>(position - data());
        if (mSize == mCapacity)
            Grow(std::size_t{mCapacity} * 2);
        T* first = data();
        std::copy_backward(first + at, first + mSize, first + mSize + 1);
        first[at] = value;
        ++mSize;
        return first + at;
    }

    // The position must lie on an entry; the position of the entry that followed it.
    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* from, const T* to) {
        T* first = data();
        const std::size_t at = static_cast<std::size_t>(from - first);
        const std::size_t count = static_cast<std::size_t>(to - from);
        std::copy(first + at + count, first + mSize, first + at);
        mSize -= static_cast<std::uint32_t>(count);
        return first + at;
    }

private:
    bool Spilled() const { return mCapacity > N; }

    void Append(const T* from, const T* to) {
        reserve(mSize + static_cast<std::size_t>(to - from));
        std::copy(from, to, data() + mSize);
        mSize += static_cast<std::uint32_t>(to - from);
    }

    void Grow(std::size_t room) {
        if (room > UINT32_MAX)
            throw std::bad_array_new_length();
        auto* block = static_cast<T*>(QslPool::Allocate(room * sizeof(T)));
        if (block == nullptr)
            throw std::bad_alloc();
        std::copy(begin(), end(), block);
        if (Spilled())
            QslPool::Free(mSpill);
        mSpill = block;
        mCapacity = static_cast<std::uint32_t>(room);
    }

    std::uint32_t mSize = 0;
    std::uint32_t mCapacity = N;
    union {
        T mInline[N]{};
        T* mSpill;
    };
};

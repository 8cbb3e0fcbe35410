#pragma once

// IwTA: the kit's array, keeping its elements in insertion order. Growth is a kit allocation:
// when the allocation gate refuses it, the operation answers 1002 and the array is unchanged.

#include "IwContext.h"
#include "IwTypes.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T> class IwTA {
public:
    IwTA() = default;
    IwTA(const IwTA&) = delete;
    IwTA& operator=(const IwTA&) = delete;
    IwTA(IwTA&&) noexcept = default;
    IwTA& operator=(IwTA&&) noexcept = default;

    // An array allocated in a kit context; released with delete (the context does not track it).
    static void* operator new(std::size_t size, const IwContext&) noexcept {
        return iwos_Allocate(size);
    }
    static void operator delete(void* block) noexcept { iwos_Free(block); }
    static void operator delete(void* block, const IwContext&) noexcept { iwos_Free(block); }

    unsigned long GetSize() const { return static_cast<unsigned long>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Element access; the index must be below GetSize().
    T& operator[](unsigned long index) { return m_items[index]; }
    const T& operator[](unsigned long index) const { return m_items[index]; }
    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }

    // Appends value; 1002 when the array cannot grow.
    long Add(const T& value) { return InsertAt(GetSize(), value); }

    // Inserts value before position index (index = size appends); 1001 past the end.
    long InsertAt(unsigned long index, const T& value) {
        if (index > GetSize())
            return IW_ERR_GENERAL;
        if (!Reserve(GetSize() + 1))
            return IW_ERR_OUT_OF_MEMORY;
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), value);
        return IW_SUCCESS;
    }

    // Removes the element at index; 1001 past the end.
    long RemoveAt(unsigned long index) {
        if (index >= GetSize())
            return IW_ERR_GENERAL;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        return IW_SUCCESS;
    }

    void RemoveAll() { m_items.clear(); }

    // Grows with copies of fill or shrinks to size elements; 1002 when it cannot grow.
    long ReSize(unsigned long size, const T& fill = T()) {
        if (!Reserve(size))
            return IW_ERR_OUT_OF_MEMORY;
        m_items.resize(size, fill);
        return IW_SUCCESS;
    }

    // Makes room for capacity elements without changing the contents; 1002 when refused.
    long SetCapacity(unsigned long capacity) {
        return Reserve(capacity) ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }

    // The first position holding value, when there is one.
    bool FindElement(const T& value, unsigned long& index) const {
        const auto found = std::find(m_items.begin(), m_items.end(), value);
        if (found == m_items.end())
            return false;
        index = static_cast<unsigned long>(found - m_items.begin());
        return true;
    }

    // Exchanges the elements at positions a and b; 1001 when either is past the end.
    long Swap(unsigned long a, unsigned long b) {
        if (a >= GetSize() || b >= GetSize())
            return IW_ERR_GENERAL;
        std::swap(m_items[a], m_items[b]);
        return IW_SUCCESS;
    }

    void ReverseOrder() { std::reverse(m_items.begin(), m_items.end()); }

    // Replaces the contents by a copy of other's; 1002 (contents unchanged) when refused.
    long Copy(const IwTA& other) {
        if (this == &other)
            return IW_SUCCESS;
        if (other.GetSize() > m_items.capacity() && !nmtlib::AllocationAllowed())
            return IW_ERR_OUT_OF_MEMORY;
        m_items = other.m_items;
        return IW_SUCCESS;
    }

private:
    bool Reserve(unsigned long capacity) {
        if (capacity <= m_items.capacity())
            return true;
        if (!nmtlib::AllocationAllowed())
            return false;
        m_items.reserve(std::max<std::size_t>(capacity, 2 * m_items.capacity()));
        return true;
    }

    std::vector<T> m_items;
};

// The library's state lives in host memory, as every plug-in's settings do:
// an allocator for its containers and a base for its objects, both taking
// blocks from the host through the callback of the call in progress.
// A refused container allocation throws std::bad_alloc, which the library's
// operations catch and report as a failure; the standard containers then
// stay as they were.
#pragma once

#include "HostCallback.h"
#include "HostRoutines.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <utility>

namespace ObjectExtras {

// A block of host memory, or null.
inline void* AllocateHostBlock(size_t size) {
    return reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, static_cast<intptr_t>(size)));
}

inline void FreeHostBlock(void* block) {
    if (block != nullptr)
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(block));
}

template <class T> struct HostAllocator {
    using value_type = T;

    HostAllocator() = default;
    template <class U> HostAllocator(const HostAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        void* block = AllocateHostBlock(n * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { FreeHostBlock(block); }

    template <class U> bool operator==(const HostAllocator<U>&) const { return true; }
};

template <class Key, class Value>
using HostMap = std::map<Key, Value, std::less<Key>, HostAllocator<std::pair<const Key, Value>>>;

// Objects of classes derived from this are made in host memory; `new`
// answers null when the host refuses.
struct InHostMemory {
    static void* operator new(size_t size) noexcept { return AllocateHostBlock(size); }
    static void operator delete(void* block) { FreeHostBlock(block); }
};

} // namespace ObjectExtras

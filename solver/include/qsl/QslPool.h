#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <utility>
#include <vector>

// The storage of one model's objects: blocks carved one after another from large chunks, so that
// the objects of the model lie together in the order they were made, and a freed block waits on
// a list of its size for the next object of that size. Blocks larger than the pool's sizes come
// from the heap but stay on the pool's list. Destroying the pool releases every block at once.
class QslPool {
public:
    QslPool() = default;
    ~QslPool();
    QslPool(const QslPool&) = delete;
    QslPool& operator=(const QslPool&) = delete;

    // The pool that allocations of pooled objects go to on this thread; null for the heap.
    static QslPool* Current();

    // Makes the pool current for its lifetime; the previous one is current again afterwards.
    class Scope {
    public:
        explicit Scope(QslPool* pool);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QslPool* mpPrevious;
    };

    // A block of the current pool, or of the heap when there is none. Null when the memory is
    // exhausted.
    static void* Allocate(std::size_t size) noexcept;
    // Returns a block to the pool or heap it came from.
    static void Free(void* block) noexcept;
    // Whether blocks served by the heap, for want of a current pool, are still in use. While
    // none is, every pooled object and the storage of its containers lies in some pool, and the
    // pool's destruction releases them without their destructors.
    static bool HeapHoldsBlocks();

private:
    struct Header;
    struct Chunk;
    struct Large;

    // Block sizes are multiples of the alignment of the headers.
    static constexpr std::size_t kGrain = alignof(std::max_align_t);
    static constexpr std::size_t kClasses = 64;
    static constexpr std::size_t kLargeIndex = kClasses;

    void* Carve(std::size_t index) noexcept;
    void Release(Header* header) noexcept;
    void* AddLarge(std::size_t slot) noexcept;
    void RemoveLarge(Header* header) noexcept;

    std::array<Header*, kClasses> mFree{};
    Chunk* mpChunks = nullptr;
    Large* mpLarge = nullptr;
    char* mpNext = nullptr;
    char* mpEnd = nullptr;
    std::size_t mChunkSize = 0;
    // The bytes of all chunks.
    std::size_t mHeld = 0;
};

// Base of the objects a model makes: they are allocated from the current pool.
class QslPooled {
public:
    static void* operator new(std::size_t size) {
        if (void* block = QslPool::Allocate(size))
            return block;
        throw std::bad_alloc();
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return QslPool::Allocate(size);
    }
    static void operator delete(void* block) noexcept { QslPool::Free(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept {
        QslPool::Free(block);
    }
};

// The allocator of the containers inside a model's objects: their storage comes from the current
// pool, as the objects' own, and goes back to wherever it came from.
template <typename T> class QslAllocator {
public:
    using value_type = T;

    QslAllocator() = default;
    template <typename U> QslAllocator(const QslAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (void* block = QslPool::Allocate(count * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, std::size_t) noexcept { QslPool::Free(block); }

    template <typename U> bool operator==(const QslAllocator<U>&) const noexcept { return true; }
};

template <typename T> using QslVector = std::vector<T, QslAllocator<T>>;
template <typename T, typename Compare = std::less<T>>
using QslSet = std::set<T, Compare, QslAllocator<T>>;
template <typename Key, typename Value, typename Compare = std::less<Key>>
using QslMap = std::map<Key, Value, Compare, QslAllocator<std::pair<const Key, Value>>>;

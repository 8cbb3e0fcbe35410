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
// a list of its size for the next object of that size. Blocks larger than the carved sizes (the
// arrays of the model's lists and maps) each take a chunk of their own, of a size rounded so that
// the next model asks for the same sizes, and stay on the pool's list; a freed one serves the
// next such block of its size or becomes the next chunk to carve, so that the memory an array
// left when it grew is not taken afresh. Destroying the pool releases every block at once; its
// chunks are kept for the next pools, up to about twice what the pool held, so that a program
// making and deleting models in turn touches no fresh memory.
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
    // The bytes that deleted blocks and pools left for the next pools.
    static std::size_t KeptBytes();

private:
    struct Header;
    struct Chunk;
    struct Large;

    // Small block sizes are the multiples of the alignment of the headers up to kSmallLimit;
    // above it they grow by a quarter of their power of two, up to kCarvedLimit.
    static constexpr std::size_t kGrain = alignof(std::max_align_t);
    static constexpr std::size_t kSmallLimit = 1024;
    static constexpr std::size_t kCarvedLimit = 4096;
    static constexpr std::size_t kSmallClasses = kSmallLimit / kGrain;
    static constexpr std::size_t kClasses = kSmallClasses + 8;
    static constexpr std::size_t kLargeIndex = kClasses;

    // The size of the blocks of a carved class.
    static std::size_t SlotOf(std::size_t index) noexcept;
    // The size that a block of at least the bytes takes: a multiple of the grain up to
    // kSmallLimit, else the next of four steps per power of two.
    static std::size_t RoundSlot(std::size_t bytes) noexcept;
    static std::size_t ClassOf(std::size_t slot) noexcept;

    void* Carve(std::size_t index) noexcept;
    // Starts carving from a further chunk; false when the memory is exhausted.
    bool NextChunk() noexcept;
    void Release(Header* header) noexcept;
    void* AddLarge(std::size_t slot) noexcept;
    // A freed large block waits in the pool, for the next large block of its size or as the
    // next chunk to carve, while the waiting blocks come to no more than the pool uses; beyond,
    // it goes to the cache of the next pools.
    void RemoveLarge(Header* header) noexcept;
    // The waiting block of the size, taken off the list; null when none is of it.
    void* TakeSpare(std::size_t size) noexcept;
    // The bytes of the pool's chunks, large blocks and waiting blocks.
    std::size_t Held() const noexcept { return mHeld + mLargeHeld + mSpareHeld; }

    std::array<Header*, kClasses> mFree{};
    Chunk* mpChunks = nullptr;
    Large* mpLarge = nullptr;
    // The freed large blocks waiting, with their sizes, as chunks.
    Chunk* mpSpare = nullptr;
    char* mpNext = nullptr;
    char* mpEnd = nullptr;
    std::size_t mChunkSize = 0;
    // The bytes of all chunks.
    std::size_t mHeld = 0;
    // The bytes of the chunks of the large blocks, and of those waiting.
    std::size_t mLargeHeld = 0;
    std::size_t mSpareHeld = 0;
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

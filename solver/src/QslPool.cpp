#include "qsl/QslPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QSL_POOL_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QSL_POOL_POISONS 1
#endif

#ifdef QSL_POOL_POISONS
#include <sanitizer/asan_interface.h>
#define QSL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QSL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QSL_POISON(address, size) ((void)(address), (void)(size))
#define QSL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

// Precedes every block: the pool it came from (null: the heap) and its size class, or, while the
// block waits on its free list, the next block there. Under the address sanitizer a free or not
// yet carved block is poisoned, so that a use of a deleted object is reported as on the heap.
struct alignas(std::max_align_t) QslPool::Header {
    QslPool* pool;
    union {
        std::size_t index;
        Header* next;
    };
};

struct alignas(std::max_align_t) QslPool::Chunk {
    Chunk* next;
    std::size_t size;
};

// Precedes the header of a block larger than the carved sizes: the pool's list of such blocks,
// and the size of the chunk the block lies in.
struct alignas(std::max_align_t) QslPool::Large {
    Large* previous;
    Large* next;
    std::size_t size;
};

namespace {

// Read on every allocation: the initial-exec model spares the lookup of the library's thread
// storage.
[[gnu::tls_model("initial-exec")]] thread_local QslPool* tCurrent = nullptr;

// The blocks the heap serves while no pool is current, in use now.
std::atomic<long> gHeapBlocks{0};

constexpr std::size_t kFirstChunk = std::size_t{16} << 10;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
// Once a pool holds this much, its further chunks are whole huge pages: the objects of a large
// model then take few page faults and few address translations, which a resolve walking the
// model otherwise waits on. A small model never pays for a huge page it would barely use.
constexpr std::size_t kHugeFrom = std::size_t{16} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeChunk = std::size_t{8} << 20;

// Chunks that deleted pools left behind, kept for the next pools up to a bound: a program that
// makes and deletes models in turn then reuses its memory instead of handing it back to the
// system and taking page faults on it again for every model. Never destroyed, so that models
// deleted while the library unloads still find it.
class ChunkCache {
public:
    static ChunkCache& Instance() {
        static auto* cache = new ChunkCache;
        return *cache;
    }

    void* Take(std::size_t size) noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mChunks.rbegin(); it != mChunks.rend(); ++it) {
            if (it->second == size) {
                void* memory = it->first;
                mChunks.erase(std::next(it).base());
                mHeld -= size;
                QSL_UNPOISON(memory, size);
                return memory;
            }
        }
        return nullptr;
    }

    // False when keeping the chunk would pass the bound. A kept chunk is poisoned until taken.
    bool Keep(void* memory, std::size_t size) noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mHeld + size > kBound || mChunks.size() == mChunks.capacity())
            return false;
        mChunks.emplace_back(memory, size);
        mHeld += size;
        QSL_POISON(memory, size);
        return true;
    }

private:
    static constexpr std::size_t kBound = std::size_t{32} << 20;

    ChunkCache() { mChunks.reserve(1024); }

    std::mutex mMutex;
    std::vector<std::pair<void*, std::size_t>> mChunks;
    std::size_t mHeld = 0;
};

void* NewChunk(std::size_t size) noexcept {
    if (void* memory = ChunkCache::Instance().Take(size))
        return memory;
    if (size < kHugePage)
        return ::operator new(size, std::nothrow);
    void* memory = ::operator new (size, std::align_val_t{kHugePage}, std::nothrow);
    if (memory != nullptr)
        madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void DeleteChunk(void* memory, std::size_t size) noexcept {
    if (ChunkCache::Instance().Keep(memory, size))
        return;
    if (size < kHugePage)
        ::operator delete(memory);
    else
        ::operator delete (memory, std::align_val_t{kHugePage});
}

} // namespace

QslPool::~QslPool() {
    while (mpLarge != nullptr) {
        Large* large = mpLarge;
        mpLarge = large->next;
        DeleteChunk(large, large->size);
    }
    while (mpChunks != nullptr) {
        Chunk* chunk = mpChunks;
        mpChunks = chunk->next;
        const std::size_t size = chunk->size;
        QSL_UNPOISON(chunk, size);
        DeleteChunk(chunk, size);
    }
}

QslPool* QslPool::Current() {
    return tCurrent;
}

QslPool::Scope::Scope(QslPool* pool) : mpPrevious(tCurrent) {
    tCurrent = pool;
}

QslPool::Scope::~Scope() {
    tCurrent = mpPrevious;
}

bool QslPool::HeapHoldsBlocks() {
    return gHeapBlocks.load(std::memory_order_relaxed) != 0;
}

std::size_t QslPool::RoundSlot(std::size_t bytes) noexcept {
    if (bytes <= kSmallLimit)
        return (bytes + kGrain - 1) / kGrain * kGrain;
    const std::size_t step = std::bit_ceil(bytes) / 8;
    return (bytes + step - 1) / step * step;
}

// The carved classes above kSmallLimit count four per power of two.
std::size_t QslPool::SlotOf(std::size_t index) noexcept {
    if (index < kSmallClasses)
        return (index + 1) * kGrain;
    const std::size_t step = index - kSmallClasses;
    const std::size_t base = kSmallLimit << (step / 4);
    return base + (step % 4 + 1) * (base / 4);
}

std::size_t QslPool::ClassOf(std::size_t slot) noexcept {
    if (slot <= kSmallLimit)
        return slot / kGrain - 1;
    const std::size_t base = std::bit_ceil(slot) / 2;
    const std::size_t doublings = static_cast<std::size_t>(std::countr_zero(base / kSmallLimit));
    return kSmallClasses + doublings * 4 + (slot - base) / (base / 4) - 1;
}

void* QslPool::Allocate(std::size_t size) noexcept {
    if (size > static_cast<std::size_t>(-1) / 4)
        return nullptr;
    if (tCurrent != nullptr) {
        const std::size_t slot = RoundSlot(size + sizeof(Header));
        return slot <= kCarvedLimit ? tCurrent->Carve(ClassOf(slot)) : tCurrent->AddLarge(size);
    }
    auto* header = static_cast<Header*>(::operator new(size + sizeof(Header), std::nothrow));
    if (header == nullptr)
        return nullptr;
    gHeapBlocks.fetch_add(1, std::memory_order_relaxed);
    header->pool = nullptr;
    return header + 1;
}

void QslPool::Free(void* block) noexcept {
    if (block == nullptr)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->pool == nullptr) {
        gHeapBlocks.fetch_sub(1, std::memory_order_relaxed);
        ::operator delete(static_cast<void*>(header));
    } else if (header->index == kLargeIndex) {
        header->pool->RemoveLarge(header);
    } else {
        header->pool->Release(header);
    }
}

void* QslPool::AddLarge(std::size_t size) noexcept {
    const std::size_t chunk = RoundSlot(sizeof(Large) + sizeof(Header) + size);
    void* memory = NewChunk(chunk);
    if (memory == nullptr)
        return nullptr;
    auto* large = static_cast<Large*>(memory);
    large->size = chunk;
    large->previous = nullptr;
    large->next = mpLarge;
    if (mpLarge != nullptr)
        mpLarge->previous = large;
    mpLarge = large;
    auto* header = reinterpret_cast<Header*>(large + 1);
    header->pool = this;
    header->index = kLargeIndex;
    return header + 1;
}

void QslPool::RemoveLarge(Header* header) noexcept {
    Large* large = reinterpret_cast<Large*>(header) - 1;
    if (large->previous != nullptr)
        large->previous->next = large->next;
    else
        mpLarge = large->next;
    if (large->next != nullptr)
        large->next->previous = large->previous;
    DeleteChunk(large, large->size);
}

void* QslPool::Carve(std::size_t index) noexcept {
    const std::size_t slot = SlotOf(index);
    Header* header = mFree[index];
    if (header != nullptr) {
        mFree[index] = header->next;
    } else {
        if (static_cast<std::size_t>(mpEnd - mpNext) < slot) {
            mChunkSize = mHeld >= kHugeFrom
                             ? kHugeChunk
                             : std::min(std::max(mChunkSize * 2, kFirstChunk), kLargestChunk);
            void* memory = NewChunk(mChunkSize);
            if (memory == nullptr)
                return nullptr;
            mHeld += mChunkSize;
            auto* chunk = static_cast<Chunk*>(memory);
            chunk->next = mpChunks;
            chunk->size = mChunkSize;
            mpChunks = chunk;
            mpNext = reinterpret_cast<char*>(chunk + 1);
            mpEnd = static_cast<char*>(memory) + mChunkSize;
            QSL_POISON(mpNext, static_cast<std::size_t>(mpEnd - mpNext));
        }
        header = reinterpret_cast<Header*>(mpNext);
        mpNext += slot;
    }
    QSL_UNPOISON(header, slot);
    header->pool = this;
    header->index = index;
    return header + 1;
}

void QslPool::Release(Header* header) noexcept {
    const std::size_t index = header->index;
    header->next = mFree[index];
    mFree[index] = header;
    QSL_POISON(header + 1, SlotOf(index) - sizeof(Header));
}

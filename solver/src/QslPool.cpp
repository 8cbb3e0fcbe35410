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
constexpr std::size_t kPage = 4096;

// Chunks that pools gave back, kept for the next pools: a program that makes and deletes models
// in turn then reuses its memory instead of handing it back to the system and taking page faults
// on it again, each cleared by the kernel, for every model. The cache holds at most twice what the
// last deleted pool or the pool giving memory back holds, or kFloor when that is more: a pool
// whose arrays grew by doubling gave back about as much as it holds along the way, and the next
// model of its kind asks for all of it again. What goes past the bound leaves oldest first. A
// chunk a deleted pool left that the next pool did not take leaves when that one is deleted in
// turn, so memory a smaller next model does not use goes back to the system. Whole pages of the
// kept chunks past the first kLendPast bytes are left to the kernel to reclaim when memory runs
// short (MADV_FREE): until then they stay in place, and reusing them takes no fault. Never
// destroyed, so that models deleted while the library unloads still find it.
class ChunkCache {
public:
    static ChunkCache& Instance() {
        static auto* cache = new ChunkCache;
        return *cache;
    }

    void* Take(std::size_t size) noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mChunks.rbegin(); it != mChunks.rend(); ++it) {
            if (it->size == size) {
                void* memory = it->memory;
                mChunks.erase(std::next(it).base());
                mHeld -= size;
                QSL_UNPOISON(memory, size);
                return memory;
            }
        }
        return nullptr;
    }

    // A pool that holds `held` bytes is being deleted: the chunks the previous deletion left and
    // the next pool did not take leave, and the bound follows the pool.
    void StartDeletion(std::size_t held) noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        ++mDeletions;
        mBound = std::max(2 * held, kFloor);
        auto stale = [this](const Kept& kept) { return kept.deletion < mDeletions; };
        for (const Kept& kept : mChunks)
            if (stale(kept))
                mHeld -= Release(kept);
        mChunks.erase(std::remove_if(mChunks.begin(), mChunks.end(), stale), mChunks.end());
    }

    // Keeps a chunk of a pool that holds `held` bytes and is being deleted (`leaving`) or lives
    // on, unless the chunk alone passes the bound; then it goes back to the system. A kept chunk
    // is poisoned until taken. The chunks of a living pool stay until the second deletion from
    // now, so that the next model of its kind finds them too.
    void Keep(void* memory, std::size_t size, std::size_t held, bool leaving) noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        const std::size_t bound = std::max(mBound, 2 * held);
        if (size > bound) {
            Release(memory, size);
            return;
        }
        std::size_t oldest = 0;
        while (oldest < mChunks.size() &&
               (mHeld + size > bound || mChunks.size() - oldest == kMaxChunks))
            mHeld -= Release(mChunks[oldest++]);
        mChunks.erase(mChunks.begin(), mChunks.begin() + static_cast<std::ptrdiff_t>(oldest));
        // Up to kLendPast, kept chunks stay as they are: lending costs the deletion several times
        // the time that the rest of it takes, and the next model of the kind takes them again. A
        // model of ten thousand rectangles, with what its arrays gave back as they grew, keeps
        // more than 64 MB.
        if (mHeld + size > kLendPast)
            LendToKernel(memory, size);
        QSL_POISON(memory, size);
        mChunks.push_back({memory, size, leaving ? mDeletions : mDeletions + 1});
        mHeld += size;
    }

    std::size_t Held() noexcept {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mHeld;
    }

private:
    struct Kept {
        void* memory;
        std::size_t size;
        // The count of deletions that the next deletion passes, releasing the chunk unless a
        // pool has taken it by then.
        std::size_t deletion;
    };

    static constexpr std::size_t kFloor = std::size_t{32} << 20;
    static constexpr std::size_t kLendPast = std::size_t{128} << 20;
    static constexpr std::size_t kMaxChunks = 1024;

    ChunkCache() { mChunks.reserve(kMaxChunks); }

    static void Release(void* memory, std::size_t size) noexcept {
        if (size < kHugePage)
            ::operator delete(memory);
        else
            ::operator delete (memory, std::align_val_t{kHugePage});
    }

    static std::size_t Release(const Kept& kept) noexcept {
        QSL_UNPOISON(kept.memory, kept.size);
        Release(kept.memory, kept.size);
        return kept.size;
    }

    // Chunks of a huge page or more start on a page; the pages wholly inside the chunk are lent.
    static void LendToKernel(void* memory, std::size_t size) noexcept {
        if (size >= kHugePage)
            madvise(memory, size / kPage * kPage, MADV_FREE);
    }

    std::mutex mMutex;
    std::vector<Kept> mChunks;
    std::size_t mHeld = 0;
    std::size_t mDeletions = 0;
    // Twice what the last deleted pool held, at least kFloor.
    std::size_t mBound = kFloor;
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

} // namespace

QslPool::~QslPool() {
    ChunkCache& cache = ChunkCache::Instance();
    const std::size_t bound = Held();
    cache.StartDeletion(bound);
    while (mpLarge != nullptr) {
        Large* large = mpLarge;
        mpLarge = large->next;
        cache.Keep(large, large->size, bound, true);
    }
    for (Chunk* list : {mpChunks, mpSpare}) {
        while (list != nullptr) {
            Chunk* chunk = list;
            list = chunk->next;
            const std::size_t size = chunk->size;
            QSL_UNPOISON(chunk, size);
            cache.Keep(chunk, size, bound, true);
        }
    }
}

std::size_t QslPool::KeptBytes() {
    return ChunkCache::Instance().Held();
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
    void* memory = TakeSpare(chunk);
    if (memory == nullptr)
        memory = NewChunk(chunk);
    if (memory == nullptr)
        return nullptr;
    auto* large = static_cast<Large*>(memory);
    large->size = chunk;
    large->previous = nullptr;
    large->next = mpLarge;
    if (mpLarge != nullptr)
        mpLarge->previous = large;
    mpLarge = large;
    mLargeHeld += chunk;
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
    const std::size_t size = large->size;
    mLargeHeld -= size;
    if (mSpareHeld + size > mHeld + mLargeHeld) {
        ChunkCache::Instance().Keep(large, size, Held(), false);
        return;
    }
    auto* spare = reinterpret_cast<Chunk*>(large);
    spare->next = mpSpare;
    spare->size = size;
    mpSpare = spare;
    mSpareHeld += size;
    QSL_POISON(spare + 1, size - sizeof(Chunk));
}

void* QslPool::TakeSpare(std::size_t size) noexcept {
    for (Chunk** link = &mpSpare; *link != nullptr; link = &(*link)->next) {
        Chunk* spare = *link;
        if (spare->size == size) {
            *link = spare->next;
            mSpareHeld -= size;
            QSL_UNPOISON(spare, size);
            return spare;
        }
    }
    return nullptr;
}

void* QslPool::Carve(std::size_t index) noexcept {
    const std::size_t slot = SlotOf(index);
    Header* header = mFree[index];
    if (header != nullptr) {
        mFree[index] = header->next;
    } else {
        if (static_cast<std::size_t>(mpEnd - mpNext) < slot && !NextChunk())
            return nullptr;
        header = reinterpret_cast<Header*>(mpNext);
        mpNext += slot;
    }
    QSL_UNPOISON(header, slot);
    header->pool = this;
    header->index = index;
    return header + 1;
}

// The freed large block that came last, else a new chunk, each larger than any carved block.
bool QslPool::NextChunk() noexcept {
    Chunk* chunk = mpSpare;
    std::size_t size = 0;
    if (chunk != nullptr) {
        mpSpare = chunk->next;
        size = chunk->size;
        mSpareHeld -= size;
    } else {
        mChunkSize = mHeld >= kHugeFrom
                         ? kHugeChunk
                         : std::min(std::max(mChunkSize * 2, kFirstChunk), kLargestChunk);
        size = mChunkSize;
        chunk = static_cast<Chunk*>(NewChunk(size));
        if (chunk == nullptr)
            return false;
    }
    mHeld += size;
    chunk->next = mpChunks;
    chunk->size = size;
    mpChunks = chunk;
    mpNext = reinterpret_cast<char*>(chunk + 1);
    mpEnd = reinterpret_cast<char*>(chunk) + size;
    QSL_POISON(mpNext, static_cast<std::size_t>(mpEnd - mpNext));
    return true;
}

void QslPool::Release(Header* header) noexcept {
    const std::size_t index = header->index;
    header->next = mFree[index];
    mFree[index] = header;
    QSL_POISON(header + 1, SlotOf(index) - sizeof(Header));
}

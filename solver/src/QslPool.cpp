#include "qsl/QslPool.h"

#include <algorithm>
#include <cstddef>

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

namespace {

// Read on every allocation: the initial-exec model spares the lookup of the library's thread
// storage.
[[gnu::tls_model("initial-exec")]] thread_local QslPool* tCurrent = nullptr;

constexpr std::size_t kFirstChunk = std::size_t{16} << 10;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

} // namespace

QslPool::~QslPool() {
    while (mpChunks != nullptr) {
        Chunk* chunk = mpChunks;
        mpChunks = chunk->next;
        QSL_UNPOISON(chunk, chunk->size);
        ::operator delete(static_cast<void*>(chunk));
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

void* QslPool::Allocate(std::size_t size) noexcept {
    const std::size_t slot = (size + sizeof(Header) + kGrain - 1) / kGrain * kGrain;
    const std::size_t index = slot / kGrain - 1;
    if (tCurrent != nullptr && index < kClasses)
        return tCurrent->Carve(index);
    auto* header = static_cast<Header*>(::operator new(slot, std::nothrow));
    if (header == nullptr)
        return nullptr;
    header->pool = nullptr;
    header->index = index;
    return header + 1;
}

void QslPool::Free(void* block) noexcept {
    if (block == nullptr)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->pool == nullptr)
        ::operator delete(static_cast<void*>(header));
    else
        header->pool->Release(header);
}

void* QslPool::Carve(std::size_t index) noexcept {
    const std::size_t slot = (index + 1) * kGrain;
    Header* header = mFree[index];
    if (header != nullptr) {
        mFree[index] = header->next;
    } else {
        if (static_cast<std::size_t>(mpEnd - mpNext) < slot) {
            mChunkSize = std::min(std::max(mChunkSize * 2, kFirstChunk), kLargestChunk);
            void* memory = ::operator new(mChunkSize, std::nothrow);
            if (memory == nullptr)
                return nullptr;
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
    QSL_POISON(header + 1, index * kGrain);
}

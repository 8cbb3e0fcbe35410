/*
 * Replaces the process's heap functions with wrappers that forward to glibc's __libc_ entry points
 * and keep running totals. Bytes are measured by usable size both when a block arrives and when it
 * leaves, so the two cancel. To measure a stretch of work, call ResetPeakHeap, run the work, then
 * subtract the returned base from PeakHeap; for blocks, take the difference of two HeapBlocks
 * readings.
 */
#include "peak_heap.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialized, so they already work for allocations made while static objects are being
// constructed, and they take no heap themselves.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_blocks{0};

void Count(long long change) {
    const long long now = g_inUse.fetch_add(change) + change;
    long long peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a peak at
    // least as high as now.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

long long SizeOf(void* block) {
    return block ? static_cast<long long>(malloc_usable_size(block)) : 0;
}

void* Counted(void* block) {
    if (block)
        ++g_blocks;
    Count(SizeOf(block));
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    return Counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    return Counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) {
    // Measured first, because block may no longer exist after the call.
    const long long before = SizeOf(block);
    void* moved = __libc_realloc(block, size);
    // A failed growth keeps the block; a zero size frees it.
    if (moved || size == 0)
        Count(SizeOf(moved) - before);
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    void* made = __libc_memalign(alignment, size);
    if (!made)
        return ENOMEM;
    *block = Counted(made);
    return 0;
}

void free(void* block) {
    Count(-SizeOf(block));
    __libc_free(block);
}

} // extern "C"

namespace sx::bench {

long long ResetPeakHeap() {
    const long long now = g_inUse.load();
    g_peak.store(now);
    return now;
}

long long PeakHeap() {
    return g_peak.load();
}

long long HeapBlocks() {
    return g_blocks.load();
}

} // namespace sx::bench

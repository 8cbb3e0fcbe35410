#include "CvLargePageHeap.h"

#include "CvCommon.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kLargeStepBytes = 64 << 20;
// The allocator's documented step, and the size from which it gives a block memory of its own.
constexpr int kUsualStepBytes = 128 * 1024;
// The allocator's documented bound of the blocks it keeps in fast lists when they are freed.
constexpr int kUsualFastBytes = 64 * sizeof(std::size_t) / 4;
// Once the heap takes large steps, blocks the size of a large page (from CvAllocateLarge) and
// somewhat more come from it: memory of their own would be touched afresh by every job.
constexpr int kHeapBlocksBelowBytes = 4 << 20;
// The allocator gives the free room at the heap's top back to the system from a size it starts
// low (128 KB) and raises as large blocks come and go. Setting the step stops that raising. Work
// that makes and frees a large model again and again would then give its memory back after each
// round and touch it afresh, a page fault per 4 KB, in the next; so the heap keeps as much free
// room at its top as the largest work has taken and this much more (memory the work frees may
// join free room below where it began).
constexpr long kLeastKeptRoomBytes = 64 << 20;

// Live objects; the outermost one's small-work size; the lowest the heap has stood since it
// began; the end of the heap advised so far, null while the work is still small.
std::atomic<unsigned> g_depth{0};
std::atomic<long> g_smallWorkBytes{0};
std::atomic<char*> g_start{nullptr};
std::atomic<char*> g_advisedTo{nullptr};
// The free room the heap keeps at its top.
std::atomic<long> g_keptRoomBytes{kLeastKeptRoomBytes};

char* HeapEnd() {
    return static_cast<char*>(sbrk(0));
}

// Keeps at least this much free room at the heap's top.
void KeepRoomFor(long bytes) {
    bytes = std::min<long>(bytes, std::numeric_limits<int>::max());
    if (bytes <= g_keptRoomBytes.load(std::memory_order_relaxed))
        return;
    g_keptRoomBytes = bytes;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
}

char* PageUp(char* at) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(at) + page - 1) & ~(page - 1));
}

} // namespace

CvLargePageHeap::CvLargePageHeap(long smallWorkBytes) {
    if (g_depth.fetch_add(1) == 0) {
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(g_keptRoomBytes.load()));
        g_smallWorkBytes = smallWorkBytes;
        g_advisedTo = nullptr;
        g_start = HeapEnd();
    }
}

CvLargePageHeap::~CvLargePageHeap() {
    if (g_depth.fetch_sub(1) != 1)
        return;
    g_start = nullptr;
    if (g_advisedTo.exchange(nullptr)) {
        mallopt(M_TOP_PAD, kUsualStepBytes);
        mallopt(M_MMAP_THRESHOLD, kUsualStepBytes);
        mallopt(M_MXFAST, kUsualFastBytes);
    }
}

bool CvLargePageHeap::HoldsLargeBlock(std::size_t bytes) {
    return g_advisedTo.load(std::memory_order_relaxed) != nullptr && bytes < kHeapBlocksBelowBytes;
}

void CvLargePageHeap::AfterAllocation() {
    char* const start = g_start.load(std::memory_order_relaxed);
    if (!start)
        return;
    char* const end = HeapEnd();
    char* advised = g_advisedTo.load(std::memory_order_relaxed);
    if (!advised) {
        // The work's growth counts from the lowest the heap has stood since it began: work that
        // starts in a heap with room to spare may give the room back and then grow again.
        if (end < start) {
            g_start.store(end, std::memory_order_relaxed);
            return;
        }
        if (end - start < g_smallWorkBytes.load(std::memory_order_relaxed))
            return;
        // From here on the heap grows in large steps; the step that brought it here stays on
        // small pages.
        mallopt(M_TOP_PAD, kLargeStepBytes);
        mallopt(M_MMAP_THRESHOLD, kHeapBlocksBelowBytes);
        // Small blocks merge with their free neighbours as they are freed. The allocator would
        // keep them apart in fast lists and merge them all whenever a larger block is freed or
        // asked for; once a large model is being freed, that walks again blocks freed long
        // before, whose memory has left the cache, so that freeing grew faster than the model.
        mallopt(M_MXFAST, 0);
        g_advisedTo = end;
        return;
    }
    if (end <= advised) {
        // A heap given back in part is advised again as it grows back.
        if (end < advised)
            g_advisedTo = end;
        return;
    }
    char* const from = PageUp(advised);
    if (end > from)
        madvise(from, static_cast<std::size_t>(end - from), MADV_HUGEPAGE);
    g_advisedTo = end;
    KeepRoomFor(end - start + kLeastKeptRoomBytes);
}

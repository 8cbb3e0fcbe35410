#pragma once

#include <cstddef>

// Large pages for work that fills the heap with many small blocks, such as the read of a large
// file into its model: the first touch of a fresh page is what such work spends most on, one page
// fault per 4 KB.

// While an object of this class lives, once the heap has grown past the lowest it has stood since
// the object's start by the object's small-work size (kSmallWorkBytes unless told otherwise), the
// allocator takes further room from the system in steps of 64 MB, each step is advised to use
// 2 MB pages, and small blocks merge with their free neighbours as they are freed instead of
// waiting in the allocator's fast lists. Smaller work stays on small pages, which it fills. The
// allocator's usual step and fast lists return when the object goes; the room the work took stays
// with the process (free room at the heap's top up to what the largest work took and 64 MB more),
// so that the next large job fills pages already touched. Objects may nest; the outermost one
// rules. The advice is a hint: where large pages or the allocator's heap are not to be had (under a
// memory checker, say), nothing changes.
class CvLargePageHeap {
public:
    // The usual small-work size.
    static constexpr long kSmallWorkBytes = 8L << 20;
    // Work known to be large takes large steps from its first allocation, such as a file
    // converter, whose whole work is one large job in a fresh process where every page it fills
    // is a first touch, or the read of a file of several megabytes.
    static constexpr long kLargeFromStart = 0;

    explicit CvLargePageHeap(long smallWorkBytes = kSmallWorkBytes);
    ~CvLargePageHeap();
    CvLargePageHeap(const CvLargePageHeap&) = delete;
    CvLargePageHeap& operator=(const CvLargePageHeap&) = delete;

    // Whether a large block of this size is to come from the heap: so it is while the heap takes
    // large steps, its room advised already and kept for the next large job, for blocks below
    // the size from which the allocator gives a block memory of its own.
    static bool HoldsLargeBlock(std::size_t bytes);
    // Called after each allocation of the translator: advises the room the heap has grown by.
    static void AfterAllocation();
};

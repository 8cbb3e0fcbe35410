// The memory that deleted pools and freed large blocks leave for the next pools: kept about as
// much as the pools hold, reused by the next pool of the same sizes, and given back when the next
// pools do not take it or when it passes the bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qsl/QslPool.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Chunks a deleted pool left go back when the next pool is deleted without taking them, and the
// chunks freed before that by a living pool when the one after is: two deletions of pools that
// take nothing leave the cache empty, whatever the tests before left in it.
void EmptyTheCache() {
    for (int i = 0; i < 2; ++i) {
        const QslPool pool;
    }
    ASSERT_EQ(QslPool::KeptBytes(), 0u);
}

// Takes the blocks from a pool of its own and writes their last bytes.
std::vector<void*> AllocateIn(QslPool& pool, const std::vector<std::size_t>& sizes) {
    const QslPool::Scope scope(&pool);
    std::vector<void*> blocks;
    for (const std::size_t size : sizes) {
        auto* block = static_cast<char*>(QslPool::Allocate(size));
        EXPECT_NE(block, nullptr);
        if (block != nullptr)
            block[size - 1] = 1;
        blocks.push_back(block);
    }
    return blocks;
}

// A model larger than the least the cache keeps leaves all its memory to the next one of its
// size, which takes it back block for block.
TEST(QslPoolChunkCache, TheNextPoolOfTheSameSizesTakesAllOfALargePoolsMemory) {
    EmptyTheCache();
    const std::vector<std::size_t> sizes = {24 * kMiB, 20 * kMiB, 3 * kMiB};
    std::vector<void*> first;
    {
        QslPool pool;
        first = AllocateIn(pool, sizes);
    }
    EXPECT_GE(QslPool::KeptBytes(), 47 * kMiB);
    QslPool pool;
    const std::vector<void*> again = AllocateIn(pool, sizes);
    EXPECT_EQ(again, first);
    EXPECT_EQ(QslPool::KeptBytes(), 0u);
}

// Blocks a living pool freed outlast its deletion with the rest of its memory; what the next pool
// does not take goes back to the system when that pool is deleted.
TEST(QslPoolChunkCache, MemoryTheNextPoolDoesNotTakeGoesBack) {
    EmptyTheCache();
    {
        QslPool pool;
        QslPool::Free(AllocateIn(pool, {6 * kMiB})[0]);
        AllocateIn(pool, {40 * kMiB});
    }
    EXPECT_GE(QslPool::KeptBytes(), 46 * kMiB);
    {
        QslPool small;
        AllocateIn(small, {10000});
    }
    // The small pool's own block is all that stays.
    EXPECT_GT(QslPool::KeptBytes(), 0u);
    EXPECT_LT(QslPool::KeptBytes(), kMiB);
}

// A large block a pool frees waits in the pool while the waiting blocks come to no more than the
// pool uses, for its next block of that size; beyond, it goes to the cache. A small pool deleted
// then lowers the cache's bound, and the oldest block leaves.
TEST(QslPoolChunkCache, FreedLargeBlocksWaitInThePoolThenInTheCacheUpToItsBound) {
    EmptyTheCache();
    QslPool pool;
    const std::vector<void*> blocks = AllocateIn(pool, {20 * kMiB, 20 * kMiB, 20 * kMiB});
    for (void* block : blocks)
        QslPool::Free(block);
    EXPECT_GE(QslPool::KeptBytes(), 40 * kMiB);
    {
        QslPool small;
        AllocateIn(small, {10000});
    }
    EXPECT_GE(QslPool::KeptBytes(), 20 * kMiB);
    EXPECT_LE(QslPool::KeptBytes(), 32 * kMiB);
    const std::vector<void*> again = AllocateIn(pool, {20 * kMiB, 20 * kMiB});
    EXPECT_EQ(again[0], blocks[0]);
    EXPECT_EQ(again[1], blocks[2]);
    EXPECT_LT(QslPool::KeptBytes(), kMiB);
}

// Large blocks on either side of each size where their memory is laid out differently (past the
// largest carving chunk, about a huge page) serve to their last byte, and the next pool of the
// same sizes takes each one's memory back.
TEST(QslPoolChunkCache, LargeBlocksOfEverySizeRangeServeWhollyAndComeBack) {
    EmptyTheCache();
    const std::vector<std::size_t> sizes = {kMiB - 4096,    kMiB + 1,     kMiB + kMiB / 2,
                                            2 * kMiB - 100, 2 * kMiB + 1, 5 * kMiB + 3};
    std::vector<void*> first;
    {
        QslPool pool;
        first = AllocateIn(pool, sizes);
        for (std::size_t i = 0; i < sizes.size(); ++i)
            std::memset(first[i], 0x5a, sizes[i]);
    }
    QslPool pool;
    EXPECT_EQ(AllocateIn(pool, sizes), first);
}

// The memory of a freed large block serves the pool's next small blocks before any new chunk.
TEST(QslPoolChunkCache, AFreedLargeBlockIsCarvedForTheNextSmallBlocks) {
    QslPool pool;
    const std::vector<void*> large = AllocateIn(pool, {100000, 300000});
    QslPool::Free(large[0]);
    const QslPool::Scope scope(&pool);
    const auto small = reinterpret_cast<std::uintptr_t>(QslPool::Allocate(64));
    const auto freed = reinterpret_cast<std::uintptr_t>(large[0]);
    EXPECT_GT(small + 64, freed);
    EXPECT_LT(small, freed + 100000);
}

} // namespace

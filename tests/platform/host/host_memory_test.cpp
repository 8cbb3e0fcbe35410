// Host memory: blocks and handles below 4 GiB, their reuse, relocation and
// locking, and injected allocation failures.
#include "simhost/HostMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace simhost;

namespace {

// Exercises HostMemory directly, with a fresh arena in each test. Memory comes either as plain
// blocks or as handles, where a handle is the address of a word that holds the address of its
// current block. Resizing may therefore move a block while the handle stays the same, and the
// tests read the block address anew through BlockOf after a resize. Refused calls are expected to
// answer null, zero, false or an empty optional and to leave live memory as it was.
constexpr uintptr_t k4GiB = uintptr_t{1} << 32;

// The end is exclusive, so a block may finish exactly on the limit: 0xFFFFF000 with size 4096 sums
// to 4 GiB and passes.
bool Below4GiB(const void* address, size_t size) {
    return reinterpret_cast<uintptr_t>(address) + size <= k4GiB;
}

// The handle must be live, since it is dereferenced unchecked. The result goes stale once a resize
// moves the block.
std::byte* BlockOf(intptr_t handle) {
    return *reinterpret_cast<std::byte**>(handle);
}

TEST(HostMemoryTest, BlocksLieBelow4GiBAlignedZeroFilledAndApart) {
    HostMemory memory;
    std::vector<std::byte*> blocks;
    for (const size_t size : {1, 16, 100, 4096, 0}) {
        auto* block = static_cast<std::byte*>(memory.AllocateBlock(size));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Below4GiB(block, size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], std::byte{0});
        // Dirtying the block makes a later block that overlaps it fail its own zero check.
        std::memset(block, 0xAB, size);
        blocks.push_back(block);
    }
    // The last pair covers size 0, which must also get an address of its own.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_NE(blocks[i], blocks[i - 1]);
    EXPECT_EQ(blocks[1][15], std::byte{0xAB}); // neighbours did not overwrite it
    for (auto* block : blocks)
        EXPECT_TRUE(memory.FreeBlock(block));
}

TEST(HostMemoryTest, FreeRefusesAddressesThatAreNoLiveBlock) {
    HostMemory memory;
    auto* block = static_cast<std::byte*>(memory.AllocateBlock(32));
    int local = 0;
    EXPECT_FALSE(memory.FreeBlock(&local));
    // This address is aligned like a real block, so only a record of block starts can refuse it.
    EXPECT_FALSE(memory.FreeBlock(block + 16));
    EXPECT_FALSE(memory.FreeBlock(nullptr));
    EXPECT_TRUE(memory.FreeBlock(block));
    EXPECT_FALSE(memory.FreeBlock(block));
}

TEST(HostMemoryTest, FreedNeighboursMergeSoThatTheirSpaceServesALargerBlock) {
    HostMemory memory(1 << 16);
    std::vector<void*> blocks;
    while (void* block = memory.AllocateBlock(1000))
        blocks.push_back(block);
    // Blocks 3 to 5 must exist and have live blocks on both sides.
    ASSERT_GT(blocks.size(), 10u);
    EXPECT_EQ(memory.AllocateBlock(3000), nullptr);
    for (size_t i = 3; i < 6; ++i)
        memory.FreeBlock(blocks[i]);
    // Three freed blocks of 1000 bytes hold 3000 only as one piece, which then starts where the
    // first of them did.
    EXPECT_EQ(memory.AllocateBlock(3000), blocks[3]);
}

TEST(HostMemoryTest, HandleGrowsKeepingItsContentsAndMovesOnlyWhenUnlocked) {
    HostMemory memory;
    const intptr_t handle = memory.AllocateHandle(8);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(Below4GiB(reinterpret_cast<void*>(handle), sizeof(void*)));
    std::memcpy(BlockOf(handle), "contents", 8);
    // A block right after the handle's block keeps it from growing in place.
    void* neighbour = memory.AllocateBlock(16);
    ASSERT_NE(neighbour, nullptr);

    // Growth from 8 to 4096 needs a move here, so the lock must make it fail with address and size
    // unchanged.
    ASSERT_TRUE(memory.SetHandleLocked(handle, true));
    std::byte* before = BlockOf(handle);
    EXPECT_FALSE(memory.SetHandleSize(handle, 4096));
    EXPECT_EQ(BlockOf(handle), before);
    EXPECT_EQ(memory.HandleSize(handle), 8u);

    ASSERT_TRUE(memory.SetHandleLocked(handle, false));
    EXPECT_TRUE(memory.SetHandleSize(handle, 4096));
    EXPECT_NE(BlockOf(handle), before);
    EXPECT_TRUE(Below4GiB(BlockOf(handle), 4096));
    EXPECT_EQ(std::memcmp(BlockOf(handle), "contents", 8), 0);
    // The bytes gained by growing are zero too, up to the last one.
    EXPECT_EQ(BlockOf(handle)[4095], std::byte{0});
    EXPECT_EQ(memory.HandleSize(handle), 4096u);

    EXPECT_TRUE(memory.SetHandleSize(handle, 4));
    EXPECT_EQ(memory.HandleSize(handle), 4u);
    EXPECT_EQ(std::memcmp(BlockOf(handle), "cont", 4), 0);
    EXPECT_TRUE(memory.FreeHandle(handle));
}

TEST(HostMemoryTest, HandleCallsRefuseValuesThatAreNoLiveHandle) {
    HostMemory memory;
    const intptr_t handle = memory.AllocateHandle(4);
    void* block = BlockOf(handle);
    // A handle's block belongs to the handle: neither the block's address nor the handle itself
    // passes as a plain block.
    EXPECT_FALSE(memory.FreeBlock(block));
    EXPECT_FALSE(memory.FreeBlock(reinterpret_cast<void*>(handle)));
    ASSERT_TRUE(memory.FreeHandle(handle));
    for (const intptr_t bad : {intptr_t{0}, handle, intptr_t{12345}}) {
        EXPECT_FALSE(memory.FreeHandle(bad));
        EXPECT_FALSE(memory.SetHandleSize(bad, 8));
        EXPECT_FALSE(memory.SetHandleLocked(bad, true));
        EXPECT_EQ(memory.HandleSize(bad), std::nullopt);
    }
}

TEST(HostMemoryTest, ChosenAllocationFailsAndTheOthersDoNot) {
    HostMemory memory;
    // Blocks and handles share one count, starting at this call, so the handle is number 2 and the
    // third request succeeds again.
    memory.FailAllocation(2);
    void* first = memory.AllocateBlock(8);
    const intptr_t second = memory.AllocateHandle(8);
    void* third = memory.AllocateBlock(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, 0);
    EXPECT_NE(third, nullptr);
}

TEST(HostMemoryTest, FullArenaAnswersNull) {
    HostMemory memory(1 << 12);
    // A request as large as the whole arena does not fit, and the refusals must leave room for the
    // small block below.
    EXPECT_EQ(memory.AllocateBlock(1 << 12), nullptr);
    EXPECT_EQ(memory.AllocateHandle(size_t{1} << 40), 0);
    EXPECT_NE(memory.AllocateBlock(100), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(HostMemoryDeathTest, OverrunOfAHostBlockIsCaught) {
    HostMemory memory;
    auto* block = static_cast<volatile char*>(memory.AllocateBlock(10));
    // Index 10 is the first byte past the requested size, though alignment to 16 leaves padding
    // there, so the poison has to start at the exact size. The volatile pointer keeps the compiler
    // from dropping the write, and the death test runs it in a child process.
    EXPECT_DEATH(block[10] = 1, "use-after-poison");
}
#endif

} // namespace

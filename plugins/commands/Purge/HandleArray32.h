// A growable array of fixed-size elements in one relocatable host memory
// block, with 32-bit counts: a 4-byte header holding the count, then the
// elements. It grows exactly, in tens, or by a fifth, and trusts a resize
// only when the host really gives the size asked for. Element addresses stay
// valid only until the next call that can resize the block.
#pragma once

#include <cstddef>
#include <cstdint>

class HandleArray32 {
public:
    enum GrowthPolicy : int32_t { kExact = 0, kTens = 1, kFifth = 2 };

    // Room for 10 elements; no block (and nothing ever stored) when the host
    // gives none or the element size is 0. Other policies grow exactly.
    HandleArray32(uint32_t elementSize, int32_t growthPolicy);
    ~HandleArray32();
    HandleArray32(const HandleArray32&) = delete;
    HandleArray32& operator=(const HandleArray32&) = delete;

    intptr_t Handle() const { return handle_; }
    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }
    void SetCount(uint32_t n);

    // The element at the index, clamped to the last one; null for an empty
    // array. Elements may be unaligned: copy them in and out.
    std::byte* At(uint32_t index) const;

    // Room for n more elements, the count raised by n; false (nothing
    // changed) without a block, past 2^32 - 1 elements, for a block the host
    // cannot address in 32 bits, or when the host does not give the size.
    bool Grow(uint32_t n);
    bool Append(const void* element);

private:
    static constexpr uint32_t kHeaderSize = 4;
    static constexpr uint32_t kCountOffset = 0;
    static constexpr uint32_t kInitialCapacity = 10;

    uint64_t RoomFor(uint64_t newCount) const;

    intptr_t handle_ = 0;
    uint32_t elementSize_;
    int32_t growthPolicy_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
};

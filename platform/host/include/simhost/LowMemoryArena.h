// A region of memory mapped below 4 GiB with a first-fit allocator over it, so
// that every address it hands out fits the 32-bit fields of the host
// interface. Under AddressSanitizer every byte outside a live block is
// poisoned, so a plug-in that overruns a host block is caught.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <unordered_map>

namespace simhost {

class LowMemoryArena {
public:
    explicit LowMemoryArena(size_t bytes);
    ~LowMemoryArena();
    LowMemoryArena(const LowMemoryArena&) = delete;
    LowMemoryArena& operator=(const LowMemoryArena&) = delete;

    // A zero-filled block, 16-byte aligned; null when the arena is full or
    // could not be mapped.
    void* Allocate(size_t size);
    // False for an address that is not a live block.
    bool Free(void* block);
    // Changes the block's size where it lies, zero-filling any growth; false
    // when the neighbouring space is taken or the address is no live block.
    bool ResizeInPlace(void* block, size_t size);
    std::optional<size_t> SizeOf(const void* block) const;
    // True when the bytes from the address on, length of them, lie inside
    // one live block (a length of 0 asks only for the address).
    bool Holds(const void* address, size_t length) const;
    // Blocks in use.
    size_t BlockCount() const { return used_.size(); }

private:
    struct Used {
        size_t reserved; // bytes taken from the arena, redzone included
        size_t size;     // bytes asked for
    };

    void Release(size_t offset, size_t length);
    std::optional<size_t> OffsetOf(const void* block) const;

    std::byte* base_ = nullptr;
    size_t bytes_ = 0;
    std::map<size_t, size_t> free_; // offset -> length, neighbours always merged
    std::unordered_map<size_t, Used> used_;
};

} // namespace simhost

/*
 * Carves blocks out of one mapping below 4 GiB, so that their addresses fit in 32 bits. One map
 * holds the free stretches by offset, the other the blocks in use with their reserved and
 * requested sizes; together they cover the mapping without overlap. Allocating and growing take
 * from the free map, while freeing and shrinking give back through Release, which joins
 * neighbours. With AddressSanitizer, bytes outside the requested sizes are poisoned. If the
 * mapping fails, the free map stays empty and no allocation succeeds.
 */
#include "simhost/LowMemoryArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SX_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define SX_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define SX_POISON(address, size) ((void)(address), (void)(size))
#define SX_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace simhost {
namespace {

constexpr size_t kGranule = 16;
// Every block is followed by at least this many unused bytes, so that an
// overrun lands on poisoned memory.
constexpr size_t kRedzone = 16;
constexpr uintptr_t k4GiB = uintptr_t{1} << 32;

// Rounds up to whole granules and adds the redzone: 1 and 16 bytes both reserve 32, 17 reserve 48.
// Size 0 still reserves 16, so such a block has an offset of its own.
size_t Reservation(size_t size) {
    return (size + kGranule - 1) / kGranule * kGranule + kRedzone;
}

std::byte* MapBelow4GiB(size_t bytes) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
#ifdef MAP_32BIT
    flags |= MAP_32BIT;
#endif
    // Without MAP_32BIT the hint asks for low addresses; the check below
    // refuses a mapping that the kernel put elsewhere.
    void* hint = reinterpret_cast<void*>(uintptr_t{0x10000000});
    void* mapped = mmap(hint, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    // The end may equal 4 GiB exactly, as the last byte then still lies below it.
    if (reinterpret_cast<uintptr_t>(mapped) + bytes > k4GiB) {
        munmap(mapped, bytes);
        return nullptr;
    }
    return static_cast<std::byte*>(mapped);
}

} // namespace

LowMemoryArena::LowMemoryArena(size_t bytes) : base_(MapBelow4GiB(bytes)) {
    if (base_ == nullptr)
        return;
    bytes_ = bytes;
    free_.emplace(0, bytes);
    SX_POISON(base_, bytes_);
}

LowMemoryArena::~LowMemoryArena() {
    if (base_ == nullptr)
        return;
    SX_UNPOISON(base_, bytes_);
    munmap(base_, bytes_);
}

void* LowMemoryArena::Allocate(size_t size) {
    // Checked before Reservation, whose rounding could wrap around for a huge size.
    if (size > bytes_)
        return nullptr;
    const size_t need = Reservation(size);
    // First fit from the lowest offset. For 20 bytes from a stretch of 4096 at offset 0, 48 are
    // reserved and 4048 stay free from offset 48.
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->second < need)
            continue;
        const size_t offset = it->first;
        const size_t rest = it->second - need;
        free_.erase(it);
        if (rest > 0)
            free_.emplace(offset + need, rest);
        used_.emplace(offset, Used{need, size});
        // Only the requested bytes are opened, and before the fill touches them; the rounding and
        // the redzone stay poisoned.
        SX_UNPOISON(base_ + offset, size);
        std::memset(base_ + offset, 0, size);
        return base_ + offset;
    }
    return nullptr;
}

bool LowMemoryArena::Free(void* block) {
    // Only the exact start of a block in use is accepted, so null, an inner address or a block
    // already freed gives false.
    const auto offset = OffsetOf(block);
    if (!offset)
        return false;
    const auto it = used_.find(*offset);
    const size_t reserved = it->second.reserved;
    used_.erase(it);
    SX_POISON(base_ + *offset, reserved);
    Release(*offset, reserved);
    return true;
}

bool LowMemoryArena::ResizeInPlace(void* block, size_t size) {
    const auto offset = OffsetOf(block);
    if (!offset || size > bytes_)
        return false;
    Used& used = used_.at(*offset);
    const size_t need = Reservation(size);
    if (need > used.reserved) {
        // Growth needs a free stretch that starts right where the reservation ends. With 32
        // reserved and 64 free behind it, a resize to 40 bytes needs 64 and leaves 32 free.
        const auto next = free_.find(*offset + used.reserved);
        if (next == free_.end() || used.reserved + next->second < need)
            return false;
        const size_t rest = used.reserved + next->second - need;
        free_.erase(next);
        if (rest > 0)
            free_.emplace(*offset + need, rest);
        used.reserved = need;
    } else if (need < used.reserved) {
        SX_POISON(base_ + *offset + need, used.reserved - need);
        Release(*offset + need, used.reserved - need);
        used.reserved = need;
    }
    // Poisoning the whole reservation first sets the limit right for growing and shrinking alike,
    // even when the reservation itself did not change.
    SX_POISON(base_ + *offset, used.reserved);
    SX_UNPOISON(base_ + *offset, size);
    // Added bytes may hold old data, so they are cleared as in a new block.
    if (size > used.size)
        std::memset(base_ + *offset + used.size, 0, size - used.size);
    used.size = size;
    return true;
}

std::optional<size_t> LowMemoryArena::SizeOf(const void* block) const {
    const auto offset = OffsetOf(block);
    if (!offset)
        return std::nullopt;
    return used_.at(*offset).size;
}

// The whole range must lie within the requested size of one block: in a block of 20 bytes, 4 bytes
// from offset 16 pass and 5 do not. The start of an empty block passes for length 0 only.
bool LowMemoryArena::Holds(const void* address, size_t length) const {
    const auto* byte = static_cast<const std::byte*>(address);
    if (base_ == nullptr || byte < base_ || byte >= base_ + bytes_)
        return false;
    const auto offset = static_cast<size_t>(byte - base_);
    for (const auto& [start, used] : used_) {
        if (start <= offset && offset - start < std::max<size_t>(used.size, 1) &&
            length <= used.size - std::min(used.size, offset - start))
            return true;
    }
    return false;
}

// Joins the stretch with the free one after it, then with the one before, so that no two free
// stretches ever touch. Releasing 48 bytes at 32 between free stretches 0 to 32 and 80 to 96
// leaves a single one of 96 bytes at 0.
void LowMemoryArena::Release(size_t offset, size_t length) {
    auto next = free_.lower_bound(offset);
    if (next != free_.end() && offset + length == next->first) {
        length += next->second;
        next = free_.erase(next);
    }
    if (next != free_.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            previous->second += length;
            return;
        }
    }
    free_.emplace(offset, length);
}

std::optional<size_t> LowMemoryArena::OffsetOf(const void* block) const {
    const auto* byte = static_cast<const std::byte*>(block);
    if (base_ == nullptr || byte < base_ || byte >= base_ + bytes_)
        return std::nullopt;
    const auto offset = static_cast<size_t>(byte - base_);
    if (used_.count(offset) == 0)
        return std::nullopt;
    return offset;
}

} // namespace simhost

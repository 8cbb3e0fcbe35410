// Host memory as plug-ins see it: fixed blocks and relocatable handles, all
// below 4 GiB. A handle is the address of a master pointer that holds the
// address of the handle's block; an unlocked handle's block may move when it
// grows. A test can make a chosen allocation fail.
#pragma once

#include "simhost/LowMemoryArena.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace simhost {

class HostMemory {
public:
    static constexpr size_t kDefaultArenaBytes = size_t{256} << 20;

    explicit HostMemory(size_t arenaBytes = kDefaultArenaBytes);

    // A zero-filled block; null on failure.
    void* AllocateBlock(size_t size);
    // False for an address that is not a live block (handles' blocks included).
    bool FreeBlock(void* block);

    // A handle to a zero-filled block; 0 on failure.
    intptr_t AllocateHandle(size_t size);
    // False for a value that is not a live handle.
    bool FreeHandle(intptr_t handle);
    // Keeps the contents up to the smaller size; a locked handle's block does
    // not move, so growing it fails when the space after it is taken.
    bool SetHandleSize(intptr_t handle, size_t size);
    bool SetHandleLocked(intptr_t handle, bool locked);
    std::optional<size_t> HandleSize(intptr_t handle) const;
    // The block a live handle's master pointer holds; null for any other value.
    std::byte* Contents(intptr_t handle) const;
    bool IsHandle(intptr_t handle) const { return handles_.count(handle) != 0; }
    bool IsHandleLocked(intptr_t handle) const;
    // Live handles, for tests that check that everything given out came back.
    size_t HandleCount() const { return handles_.size(); }
    // Everything given out and not yet freed: blocks, and each handle's block
    // and master pointer.
    size_t AllocationCount() const { return arena_.BlockCount(); }

    // Makes allocation number n from now fail (1: the next one); block and
    // handle allocations count alike.
    void FailAllocation(int n) { failCountdown_ = n; }

private:
    bool InjectedFailure();
    void** MasterPointer(intptr_t handle) const;

    LowMemoryArena arena_;
    std::unordered_map<intptr_t, bool> handles_; // handle -> locked
    std::unordered_set<void*> handleBlocks_;
    int failCountdown_ = 0;
};

} // namespace simhost

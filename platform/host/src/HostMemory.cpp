/*
 * Hands out fixed blocks and relocatable handles from one arena. A handle is the address of a
 * master pointer, itself an arena block, which holds the address of the contents; the contents can
 * therefore move while the handle stays the same. The handle table and the set of content blocks
 * must change in step with the arena, because FreeBlock relies on them to refuse memory that
 * belongs to a handle.
 */
#include "simhost/HostMemory.h"

#include <algorithm>
#include <cstring>

namespace simhost {

HostMemory::HostMemory(size_t arenaBytes) : arena_(arenaBytes) {}

// A countdown of 3 lets two allocations pass and fails the third; it then rests at 0, which means
// off. A new handle counts once, although it takes two arena blocks.
bool HostMemory::InjectedFailure() {
    if (failCountdown_ == 0)
        return false;
    return --failCountdown_ == 0;
}

void* HostMemory::AllocateBlock(size_t size) {
    if (InjectedFailure())
        return nullptr;
    return arena_.Allocate(size);
}

bool HostMemory::FreeBlock(void* block) {
    // A handle's master pointer and block go only with the handle.
    if (handleBlocks_.count(block) != 0 || handles_.count(reinterpret_cast<intptr_t>(block)) != 0)
        return false;
    return arena_.Free(block);
}

intptr_t HostMemory::AllocateHandle(size_t size) {
    if (InjectedFailure())
        return 0;
    void* master = arena_.Allocate(sizeof(void*));
    void* block = arena_.Allocate(size);
    if (master == nullptr || block == nullptr) {
        // One of the two may have succeeded; the arena refuses a null pointer, so both can be
        // passed.
        arena_.Free(master);
        arena_.Free(block);
        return 0;
    }
    *static_cast<void**>(master) = block;
    const auto handle = reinterpret_cast<intptr_t>(master);
    handles_.emplace(handle, false);
    handleBlocks_.insert(block);
    return handle;
}

void** HostMemory::MasterPointer(intptr_t handle) const {
    if (handles_.count(handle) == 0)
        return nullptr;
    return reinterpret_cast<void**>(handle);
}

bool HostMemory::FreeHandle(intptr_t handle) {
    void** master = MasterPointer(handle);
    if (master == nullptr)
        return false;
    // The contents' address is read through the master pointer, so the master block is freed after
    // them.
    handleBlocks_.erase(*master);
    arena_.Free(*master);
    arena_.Free(master);
    handles_.erase(handle);
    return true;
}

bool HostMemory::SetHandleSize(intptr_t handle, size_t size) {
    void** master = MasterPointer(handle);
    if (master == nullptr)
        return false;
    // Tried first even for a locked handle, since the contents keep their address; the lock only
    // forbids the move below.
    if (arena_.ResizeInPlace(*master, size))
        return true;
    if (handles_.at(handle))
        return false;
    // The old block stays until the new one exists, so a failure leaves the handle unchanged.
    void* moved = arena_.Allocate(size);
    if (moved == nullptr)
        return false;
    std::memcpy(moved, *master, std::min(size, *arena_.SizeOf(*master)));
    handleBlocks_.erase(*master);
    arena_.Free(*master);
    *master = moved;
    handleBlocks_.insert(moved);
    return true;
}

bool HostMemory::SetHandleLocked(intptr_t handle, bool locked) {
    const auto it = handles_.find(handle);
    if (it == handles_.end())
        return false;
    it->second = locked;
    return true;
}

std::optional<size_t> HostMemory::HandleSize(intptr_t handle) const {
    void** master = MasterPointer(handle);
    if (master == nullptr)
        return std::nullopt;
    return arena_.SizeOf(*master);
}

std::byte* HostMemory::Contents(intptr_t handle) const {
    void** master = MasterPointer(handle);
    return master == nullptr ? nullptr : static_cast<std::byte*>(*master);
}

bool HostMemory::IsHandleLocked(intptr_t handle) const {
    const auto it = handles_.find(handle);
    return it != handles_.end() && it->second;
}

} // namespace simhost

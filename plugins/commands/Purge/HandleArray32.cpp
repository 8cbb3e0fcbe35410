/*
 * Keeps a counted array in a single host block and decides how far to enlarge it. Append calls
 * Grow, which raises the count within the present capacity or resizes the block to what RoomFor
 * proposes, and then fills the last place. The count is held both in the block's header and in
 * count_, and SetCount writes the two together.
 */
#include "HandleArray32.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "RecordMemory.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Sizes the host's 32-bit size field can hold.
constexpr uint64_t kMaxHandleSize = std::numeric_limits<uint32_t>::max();

} // namespace

HandleArray32::HandleArray32(uint32_t elementSize, int32_t growthPolicy)
    : elementSize_(elementSize), growthPolicy_(growthPolicy) {
    if (elementSize == 0)
        return;
    // Worked out in 64 bits so that a large element size cannot wrap before the limit is tested.
    // Elements of 8 bytes need 4 + 10 * 8 = 84.
    const uint64_t bytes = kHeaderSize + uint64_t{kInitialCapacity} * elementSize;
    if (bytes > kMaxHandleSize)
        return;
    handle_ = HostAllocateHandle(gHostCallback, static_cast<intptr_t>(bytes));
    if (handle_ == 0)
        return;
    capacity_ = kInitialCapacity;
    SetCount(0);
}

HandleArray32::~HandleArray32() {
    if (handle_ != 0)
        HostFreeHandle(gHostCallback, handle_);
}

void HandleArray32::SetCount(uint32_t n) {
    if (handle_ == 0)
        return;
    std::memcpy(HandleBytes(handle_) + kCountOffset, &n, sizeof n);
    count_ = n;
}

std::byte* HandleArray32::At(uint32_t index) const {
    if (handle_ == 0 || count_ == 0)
        return nullptr;
    return HandleBytes(handle_) + kHeaderSize +
           uint64_t{std::min(index, count_ - 1)} * elementSize_;
}

// Never less than the new count, whatever the policy gives.
uint64_t HandleArray32::RoomFor(uint64_t newCount) const {
    uint64_t room = newCount;
    // Tens go to the next multiple of ten above the count: 11 gives 20, and 20 gives 30. By a
    // fifth, a full array of 10 goes to 20, as count + 10 beats 12, while a full one of 100 goes
    // to 120.
    if (growthPolicy_ == kTens)
        room = newCount / 10 * 10 + 10;
    else if (growthPolicy_ == kFifth)
        room = std::max<uint64_t>(uint64_t{count_} + 10, static_cast<uint64_t>(capacity_ * 1.2));
    return std::max(room, newCount);
}

bool HandleArray32::Grow(uint32_t n) {
    if (handle_ == 0 || uint64_t{count_} + n > std::numeric_limits<uint32_t>::max())
        return false;
    const uint32_t newCount = count_ + n;
    if (newCount <= capacity_) {
        SetCount(newCount);
        return true;
    }
    const uint64_t bytes = RoomFor(newCount) * elementSize_ + kHeaderSize;
    if (bytes > kMaxHandleSize)
        return false;
    HostSetHandleSize(gHostCallback, handle_, static_cast<intptr_t>(bytes));
    uint32_t given = 0;
    HostGetHandleSize(gHostCallback, handle_, HostAddress(given));
    if (given != bytes)
        return false;
    // Count and capacity change only once the size is confirmed. The capacity is worked back from
    // the bytes: 164 bytes hold (164 - 4) / 8 = 20 elements of 8 bytes.
    SetCount(newCount);
    capacity_ = static_cast<uint32_t>((bytes - kHeaderSize) / elementSize_);
    return true;
}

bool HandleArray32::Append(const void* element) {
    if (!Grow(1))
        return false;
    // Grow has already counted the new element, so its place is count_ - 1. At reads the block's
    // address after the resize, which may have moved it.
    std::memcpy(At(count_ - 1), element, elementSize_);
    return true;
}

/*
 * Keeps the elements packed behind a header in one host block and mirrors the count into that
 * header. Grow makes room and raises the count, Append then fills the new last slot, and
 * RemoveRange closes gaps and gives back spare room. A null handle turns these calls into no-ops
 * or failures.
 */
#include "HandleArray.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "RecordMemory.h"

#include <algorithm>
#include <cstring>

HandleArray::HandleArray(uint32_t elementSize, uint32_t headerSize, uint32_t countOffset,
                         bool countBias, int16_t initialCapacity, bool growByDoubling)
    : elementSize_(elementSize), headerSize_(headerSize), countOffset_(countOffset),
      countBias_(countBias), growByDoubling_(growByDoubling) {
    // Without room for elements, or with a count word outside the header, the
    // array stays without a block: it can never hold anything.
    if (elementSize == 0 || countOffset + 2 > headerSize)
        return;
    const int16_t capacity = std::max<int16_t>(initialCapacity, 0);
    handle_ = HostAllocateHandle(gHostCallback, headerSize + size_t{elementSize} * capacity);
    if (handle_ == 0)
        return;
    capacity_ = capacity;
    SetCount(0);
}

HandleArray::~HandleArray() {
    Dispose();
}

void HandleArray::Dispose() {
    if (ownsHandle_ && handle_ != 0)
        HostFreeHandle(gHostCallback, handle_);
    // Clearing the handle makes a second Dispose, or the destructor after it, do nothing.
    handle_ = 0;
    capacity_ = 0;
    count_ = 0;
}

void HandleArray::SetCount(int16_t count) {
    if (handle_ == 0)
        return;
    // With the bias, an empty array stores -1 and five elements store 4; count_ itself is
    // unbiased.
    StoreAt(HandleBytes(handle_) + countOffset_,
            static_cast<int16_t>(countBias_ ? count - 1 : count));
    count_ = count;
}

bool HandleArray::Grow(int16_t n) {
    if (handle_ == 0 || n < 0 || count_ + n > kMaxCount)
        return false;
    const int32_t count = count_ + n;
    if (count <= capacity_) {
        SetCount(static_cast<int16_t>(count));
        return true;
    }
    // Doubling repeats until the new count fits; the capacity never passes
    // the largest count.
    int32_t capacity = count - count % 10 + 10;
    // Without doubling, room goes to the next multiple of ten above the count: 13 gives 20, and 20
    // gives 30. Doubling from 4 for 9 elements gives 16. A capacity of 0 takes the step of ten,
    // since doubling it would never end.
    if (growByDoubling_ && capacity_ > 0) {
        capacity = capacity_;
        while (capacity < count)
            capacity *= 2;
    }
    capacity = std::min<int32_t>(capacity, kMaxCount);
    // The lock is cleared before resizing, because a growing block may have to move.
    HostSetHandleLocked(gHostCallback, handle_, 0);
    if (!HostSetHandleSize(gHostCallback, handle_, headerSize_ + size_t{elementSize_} * capacity))
        return false;
    // Count and capacity change only after the resize succeeded, so a failure leaves both as they
    // were.
    SetCount(static_cast<int16_t>(count));
    capacity_ = static_cast<int16_t>(capacity);
    return true;
}

bool HandleArray::Append(const void* element) {
    if (!Grow(1))
        return false;
    std::memcpy(ElementAddress(static_cast<int16_t>(count_ - 1)), element, elementSize_);
    return true;
}

std::byte* HandleArray::ElementAddress(int16_t index) const {
    if (handle_ == 0 || count_ <= 0)
        return nullptr;
    const int16_t clamped = std::clamp<int16_t>(index, 0, static_cast<int16_t>(count_ - 1));
    return HandleBytes(handle_) + headerSize_ + size_t{elementSize_} * clamped;
}

void HandleArray::RemoveRange(int16_t start, int16_t n) {
    if (n < 0 || start < 0 || start >= count_ || n > count_ - start || handle_ == 0)
        return;
    std::byte* first = HandleBytes(handle_) + headerSize_;
    // Source and target can overlap, hence memmove.
    std::memmove(first + size_t{elementSize_} * start, first + size_t{elementSize_} * (start + n),
                 size_t{elementSize_} * (count_ - start - n));
    const int16_t remaining = static_cast<int16_t>(count_ - n);
    // The block is resized only when the count leaves its group of ten: 25 to 22 keeps it, 25 to
    // 19 sets the capacity to 20.
    if (remaining / 10 != count_ / 10) {
        capacity_ = static_cast<int16_t>(remaining / 10 * 10 + 10);
        HostResizeHandle(gHostCallback, handle_, headerSize_ + size_t{elementSize_} * capacity_);
    }
    SetCount(remaining);
}

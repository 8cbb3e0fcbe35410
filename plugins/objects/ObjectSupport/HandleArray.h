// A growable array of fixed-size elements in one relocatable host memory
// block: a header of the user's size, with a 16-bit count word inside it
// (the count, or the count minus 1 with the count bias), then the elements.
// Element addresses stay valid only until the next call that can resize the
// block (Grow, Append, RemoveRange).
#pragma once

#include <cstddef>
#include <cstdint>

class HandleArray {
public:
    static constexpr int16_t kMaxCount = 0x7FFF;

    HandleArray(uint32_t elementSize, uint32_t headerSize, uint32_t countOffset, bool countBias,
                int16_t initialCapacity, bool growByDoubling);
    ~HandleArray();
    HandleArray(const HandleArray&) = delete;
    HandleArray& operator=(const HandleArray&) = delete;

    void Dispose();

    intptr_t Handle() const { return handle_; }
    int16_t Capacity() const { return capacity_; }
    int16_t Count() const { return count_; }
    void SetCount(int16_t count);

    // Room for n more elements, the count raised by n; false (nothing
    // changed) without a block, past 32767 elements or when the block cannot
    // grow.
    bool Grow(int16_t n);
    bool Append(const void* element);
    template <class T> bool Add(const T& element) { return Append(&element); }

    // The element at index clamped into the array; null for an empty array.
    // Elements follow the header without padding, so they may be unaligned:
    // copy them in and out (LoadAt, StoreAt, memcpy).
    std::byte* ElementAddress(int16_t index) const;
    void* At(int16_t index) const { return ElementAddress(index); }

    void RemoveRange(int16_t start, int16_t n);
    void RemoveAll() { RemoveRange(0, count_); }

private:
    bool ownsHandle_ = true;
    int16_t capacity_ = 0;
    int16_t count_ = 0;
    intptr_t handle_ = 0;
    uint32_t elementSize_;
    uint32_t headerSize_;
    uint32_t countOffset_;
    bool countBias_;
    bool growByDoubling_;
};

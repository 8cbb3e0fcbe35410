// A zero-filled block of host memory that lives for one scope: the records
// that a plug-in hands to the host at 32-bit addresses. The host issues its
// memory below 4 GiB, so such a field holds the block's address exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class HostBlock {
public:
    explicit HostBlock(size_t size);
    ~HostBlock();
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;

    // The host gave the block, at an address that a 32-bit field holds.
    bool Valid() const { return address_ != 0 && static_cast<uintptr_t>(address_) <= UINT32_MAX; }
    char* Data() const { return reinterpret_cast<char*>(address_); }
    intptr_t Address() const { return address_; }
    uint32_t Address32() const { return static_cast<uint32_t>(address_); }
    size_t Size() const { return size_; }

    // A value at the offset, little-endian as the host's records are;
    // nothing is written, and 0 read, outside a valid block.
    template <class T> void Put(size_t offset, const T& value) {
        if (Valid() && offset + sizeof value <= size_)
            std::memcpy(Data() + offset, &value, sizeof value);
    }
    template <class T> T Get(size_t offset) const {
        T value{};
        if (Valid() && offset + sizeof value <= size_)
            std::memcpy(&value, Data() + offset, sizeof value);
        return value;
    }

private:
    intptr_t address_;
    size_t size_;
};

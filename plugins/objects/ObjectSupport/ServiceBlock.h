// A parameter block for a host service called by code (HostCallByCode): host
// memory below 4 GiB of a fixed size, filled at explicit offsets, sent with
// the address of the caller's pointer to it, and read back through that
// pointer after the call.
#pragma once

#include "HostCallback.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class ServiceBlock {
public:
    // A zeroed block; Valid() is false when the host gives no memory.
    ServiceBlock(HostCallbackProc callback, size_t size);
    ~ServiceBlock();
    ServiceBlock(const ServiceBlock&) = delete;
    ServiceBlock& operator=(const ServiceBlock&) = delete;

    bool Valid() const { return block_ != nullptr; }
    // The block's address as the word that host records hold.
    intptr_t Address() const { return reinterpret_cast<intptr_t>(block_); }

    // Writes or reads a value at the offset; nothing outside the block.
    template <class T> void Put(size_t offset, const T& value) {
        if (block_ != nullptr && offset + sizeof value <= size_)
            std::memcpy(block_ + offset, &value, sizeof value);
    }
    template <class T> T Get(size_t offset) const {
        T value{};
        if (through_ != nullptr && offset + sizeof value <= size_)
            std::memcpy(&value, through_ + offset, sizeof value);
        return value;
    }
    // An object handle in a 32-bit field (handles are issued below 4 GiB).
    void PutObject(size_t offset, intptr_t object) { Put(offset, static_cast<uint32_t>(object)); }
    intptr_t GetObject(size_t offset) const { return Get<uint32_t>(offset); }

    // HostCallByCode(code, block, address of the pointer to the block); false
    // without a block or when the host refuses.
    bool Send(int32_t code);

private:
    HostCallbackProc callback_;
    size_t size_;
    unsigned char* block_;
    unsigned char* through_;
};

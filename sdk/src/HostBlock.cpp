/*
 * Owns one block of host memory: zero-filled when the allocation succeeds, and given back to the
 * host on destruction.
 */
#include "HostBlock.h"

#include "HostRoutines.h"

HostBlock::HostBlock(size_t size)
    : address_(HostAllocateBlock(gHostCallback, static_cast<intptr_t>(size))), size_(size) {
    if (Valid())
        std::memset(Data(), 0, size);
}

HostBlock::~HostBlock() {
    if (address_ != 0)
        HostFreeBlock(gHostCallback, address_);
}

/*
 * Owns the host memory behind a service call: zeroed on creation, freed on destruction.
 */
#include "ServiceBlock.h"

#include "HostAddress.h"
#include "HostRoutines.h"

ServiceBlock::ServiceBlock(HostCallbackProc callback, size_t size)
    : callback_(callback), size_(size),
      block_(reinterpret_cast<unsigned char*>(HostAllocateBlock(callback, size))),
      through_(block_) {
    if (block_ != nullptr)
        std::memset(block_, 0, size);
}

ServiceBlock::~ServiceBlock() {
    if (block_ != nullptr)
        HostFreeBlock(callback_, Address());
}

bool ServiceBlock::Send(int32_t code) {
    if (block_ == nullptr)
        return false;
    // The host gets the address of through_ and may repoint it, so each call starts from block_
    // again; block_ remains the one to free.
    through_ = block_;
    return HostCallByCode(callback_, code, Address(), HostAddress(through_));
}

// The tool data block: a tool's settings and gesture state, kept in host
// memory, its address stored in the tool data slot that the host keeps.
#pragma once

#include "HostCallback.h"
#include "HostRoutines.h"
#include "PluginEntry.h"

#include <new>

// Event 1: allocates and constructs the block with the tool's defaults; the
// slot stays null when the host has no memory for it.
template <class Data> void CreateToolData(UserDataSlot slot) {
    if (slot == nullptr)
        return;
    void* memory = reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(Data)));
    *slot = memory != nullptr ? reinterpret_cast<intptr_t>(new (memory) Data()) : 0;
}

// The block, or null when the tool has none.
template <class Data> Data* ToolData(UserDataSlot slot) {
    return slot != nullptr ? reinterpret_cast<Data*>(*slot) : nullptr;
}

// Event 2: destroys and frees the block and clears the slot.
template <class Data> void DisposeToolData(UserDataSlot slot) {
    Data* data = ToolData<Data>(slot);
    if (data == nullptr)
        return;
    data->~Data();
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(data));
    *slot = 0;
}

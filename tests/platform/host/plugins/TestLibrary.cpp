// A library that reports every call. Function 0 answers the 16-bit integer
// 42; function 1 the type of the object whose handle is in slot 0 (16-bit);
// function 2 twice the 32-bit integer in slot 0 (32-bit).
#include "Probe.h"

#include "HostRoutines.h"
#include "PluginEntry.h"

#include <cstring>

namespace {

template <class T> T Argument(const LibraryCallBlock& block, int slot) {
    T value{};
    std::memcpy(&value, block.slots[slot].value, sizeof value);
    return value;
}

template <class T> void Answer(LibraryCallBlock& block, int16_t kind, T value) {
    CallSlot& result = block.slots[LibraryCallBlock::kResultSlot];
    result.kind = kind;
    std::memcpy(result.value, &value, sizeof value);
}

void Run(int32_t function, LibraryCallBlock& block) {
    switch (function) {
    case 0:
        Answer<int16_t>(block, kSlotShort, 42);
        break;
    case 1:
        Answer<int16_t>(block, kSlotShort,
                        HostGetObjectType(gHostCallback, Argument<uint32_t>(block, 0)));
        break;
    case 2:
        Answer<int32_t>(block, kSlotLong, 2 * Argument<int32_t>(block, 0));
        break;
    }
}

} // namespace

int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot) {
    ProbeEntered(function);
    if (callBlock != nullptr)
        Run(function, *callBlock);
    ProbeLeaving(function);
    return HandlerResult(function);
}

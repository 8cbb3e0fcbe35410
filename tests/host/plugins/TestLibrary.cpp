// A library that reports every call; function 0 answers the 16-bit integer 42.
#include "Probe.h"

#include "PluginEntry.h"

#include <cstring>

int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot) {
    ProbeEntered(function);
    if (function == 0 && callBlock != nullptr) {
        CallSlot& result = callBlock->slots[LibraryCallBlock::kResultSlot];
        const int16_t answer = 42;
        result.kind = kSlotShort;
        std::memcpy(result.value, &answer, sizeof answer);
    }
    ProbeLeaving(function);
    return HandlerResult(function);
}

#include "ToolFrame.h"

namespace {

// Restores a callback global when the call leaves, whichever way it leaves.
class SavedGlobal {
public:
    explicit SavedGlobal(HostCallbackProc* global)
        : global_(global), saved_(global != nullptr ? *global : nullptr) {}
    ~SavedGlobal() {
        if (global_ != nullptr)
            *global_ = saved_;
    }
    SavedGlobal(const SavedGlobal&) = delete;
    SavedGlobal& operator=(const SavedGlobal&) = delete;

private:
    HostCallbackProc* global_;
    HostCallbackProc saved_;
};

} // namespace

int32_t RunToolEvent(const ToolDispatchTable& table, const ToolEvent& event,
                     HostCallbackProc callback, HostCallbackProc* secondGlobal) {
    SavedHostCallback saved;
    SavedGlobal savedSecond(secondGlobal);
    SetHostCallback(callback);
    if (secondGlobal != nullptr)
        *secondGlobal = callback;
    // Taken as unsigned, codes below the first one wrap past the table's end.
    const uint32_t offset =
        static_cast<uint32_t>(event.action) - static_cast<uint32_t>(table.firstAction);
    if (offset >= table.cases.size())
        return 0;
    const uint8_t handler = table.cases[offset];
    if (handler >= table.handlers.size())
        return 0;
    return table.handlers[handler](event);
}

int16_t MessageValue(intptr_t message) {
    return static_cast<int16_t>(static_cast<uint16_t>(message & 0xFFFF));
}

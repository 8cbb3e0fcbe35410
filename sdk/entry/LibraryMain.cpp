// `main` of a script function library plug-in.
#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t LibraryEntry(int32_t function, LibraryCallBlock* callBlock,
                                    UserDataSlot userData,
                                    HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t LibraryEntry(int32_t function, LibraryCallBlock* callBlock, UserDataSlot userData,
                     HostCallbackProc callback) {
    // Declared before the new callback is set and alive until HandleLibraryCall has returned, so
    // the handler runs with this call's pointer and the earlier one is put back afterwards.
    SavedHostCallback saved;
    SetHostCallback(callback);
    return HandleLibraryCall(function, callBlock, userData);
}

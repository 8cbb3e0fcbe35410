// A tool that reports every call; its `main` is its own, as in every tool.
#include "Probe.h"

#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t TestToolMain(int32_t action, intptr_t message1, intptr_t message2,
                                    UserDataSlot userData,
                                    HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t TestToolMain(int32_t action, intptr_t, intptr_t, UserDataSlot, HostCallbackProc callback) {
    SavedHostCallback saved;
    SetHostCallback(callback);
    ProbeEntered(action);
    ProbeLeaving(action);
    return HandlerResult(action);
}

// `main` of a menu-command plug-in.
#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t MenuCommandEntry(int32_t action, intptr_t parameterBlock,
                                        UserDataSlot userData,
                                        HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t HandleMenuCommandAux(int32_t, intptr_t, UserDataSlot) {
    return 0;
}

int32_t MenuCommandEntry(int32_t action, intptr_t parameterBlock, UserDataSlot userData,
                         HostCallbackProc callback) {
    // After actions 5 and 6 the call's pointer stays in force.
    if (action == 5 || action == 6) {
        // No SavedHostCallback exists on this path, so nothing puts the earlier pointer back when
        // the function returns.
        SetHostCallback(callback);
        return HandleMenuCommandAux(action, parameterBlock, userData);
    }
    // For the other actions the earlier pointer must be saved before it is replaced; it is
    // restored once HandleMenuCommand has returned.
    SavedHostCallback saved;
    SetHostCallback(callback);
    return HandleMenuCommand(action, parameterBlock, userData);
}

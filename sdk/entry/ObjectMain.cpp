// `main` of a parametric-object plug-in.
#include "PluginEntry.h"

SX_PLUGIN_MAIN int32_t ObjectEntry(int32_t action, intptr_t object, intptr_t message,
                                   UserDataSlot userData,
                                   HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t ObjectEntry(int32_t action, intptr_t object, intptr_t message, UserDataSlot userData,
                    HostCallbackProc callback) {
    // The order matters: the earlier callback is saved before it is replaced, and it comes back
    // when this object is destroyed, after HandleObjectEvent has finished.
    SavedHostCallback saved;
    SetHostCallback(callback);
    return HandleObjectEvent(action, object, message, userData);
}

/*
 * Holds the one callback pointer shared by the host calls, null until SetHostCallback stores one.
 */
#include "HostCallback.h"

HostCallbackProc gHostCallback = nullptr;

void SetHostCallback(HostCallbackProc callback) {
    gHostCallback = callback;
}

// How the test plug-ins let a host test watch the entry protocol from inside:
// at the start and end of every handler they report through HostCallByCode,
// and they hand the host a function that answers their gHostCallback, which
// the host may call at any time, also between `main` calls.
#pragma once

#include "HostCallback.h"

#include <cstdint>

enum ProbeCode : intptr_t {
    kProbeEntered = 9001, // in: the action; out: the address of the plug-in's ReportProc
    kProbeLeaving = 9002, // in: the action; out: gHostCallback as the handler leaves
    kProbeVisited = 9003, // in: the item; out: the environment (from an iterator's function)
};

using ReportProc = HostCallbackProc (*)();
// The plug-in function that the object and layer iterators call.
using VisitProc = void (*)(intptr_t item, HostCallbackProc callback, intptr_t environment);

// The plug-in side.
void ProbeEntered(int32_t action);
void ProbeLeaving(int32_t action);
// The result every test handler returns for an action, so that tests see main
// pass it on unchanged.
constexpr int32_t HandlerResult(int32_t action) {
    return 100 + action;
}

// The callback pointer through which a plug-in reaches every host routine, and
// the module-wide copy of it that all plug-in code passes to the stubs.
#pragma once

#include <cstdint>

// Address of a host routine; the stub casts it to the routine's real type.
using HostRoutine = void (*)();

// The host's lookup routine: the routine for a selector, or null when the host
// has none.
using HostLookupProc = HostRoutine (*)(int32_t selector);

// The callback pointer: the address of a host-owned word that holds the
// host's lookup routine.
using HostCallbackProc = HostLookupProc*;

// The callback pointer of the `main` call in progress; null when the module
// is loaded.
extern HostCallbackProc gHostCallback;

// Stores the pointer in gHostCallback, null included.
void SetHostCallback(HostCallbackProc callback);

// Puts gHostCallback back, when the scope ends, to the value it had when the
// scope began, so that a host routine or a nested `main` call that replaced it
// leaves no trace.
class SavedHostCallback {
public:
    SavedHostCallback() : saved_(gHostCallback) {}
    ~SavedHostCallback() { gHostCallback = saved_; }
    SavedHostCallback(const SavedHostCallback&) = delete;
    SavedHostCallback& operator=(const SavedHostCallback&) = delete;

private:
    HostCallbackProc saved_;
};

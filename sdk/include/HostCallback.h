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

// Plug-in functions that host routines call back.

// The event handler of a dialog run (HostRunDialog): the dialog, the address
// of the event's 32-bit item number (the handler sets it to 0 to keep the
// dialog open), a data word and the plug-in's user data.
using HostDialogEventProc = void (*)(intptr_t dialog, intptr_t itemAddress, intptr_t data,
                                     intptr_t userData);

// The function of HostForEachWallItem, called once per item inserted in the
// wall with eight words: the wall, the item's index, its offset along the
// wall (a real, two words), its kind (1 a symbol, 3 a peak, 4 an extension),
// the address of its data, the callback pointer of the iterating call and the
// plug-in's environment. True stops the visit.
using HostWallItemProc = bool (*)(intptr_t wall, intptr_t index, double offset, intptr_t kind,
                                  intptr_t data, HostCallbackProc callback, intptr_t environment);

// The function of HostForEachVertex3D, called with each 3D vertex of the
// object and the plug-in's environment. True stops the visit.
using HostVertex3DProc = bool (*)(double x, double y, double z, intptr_t environment);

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

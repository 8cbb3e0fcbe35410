// What the host routines share: the current host and drawing, and plain
// reads and writes of the values plug-ins pass by address (a null address is
// skipped or read as zero).
#pragma once

#include "simhost/HostText.h"
#include "simhost/SimHost.h"

#include <cstdint>
#include <cstring>

namespace simhost {

inline SimHost& Host() {
    return *SimHost::Current();
}

inline Document& Doc() {
    return SimHost::Current()->Doc();
}

template <class T> void PutAt(intptr_t address, const T& value) {
    if (address != 0)
        std::memcpy(reinterpret_cast<void*>(address), &value, sizeof(T));
}

template <class T> T GetAt(intptr_t address) {
    T value{};
    if (address != 0)
        std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof(T));
    return value;
}

// Frees a handle of host memory; a drawing object's handle is refused.
void FreeHandleUnlessObject(intptr_t handle);

// True for the parameter format of a plug-in object.
bool IsPluginFormat(intptr_t format);

// Asks the plug-in of a plug-in object, when loaded, to regenerate it.
void RegeneratePluginObject(intptr_t object);

// A point as plug-ins pass it: y before x.
struct PlanPoint {
    double y;
    double x;
};

} // namespace simhost

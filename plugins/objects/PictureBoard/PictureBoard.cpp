// The textured prop object's events: settings kept for the plug-in (1, 2),
// regeneration (3) and no defaults dialog (4); every other event does
// nothing.
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectEvents.h"
#include "PluginEntry.h"
#include "PropGeometry.h"
#include "PropParameters.h"
#include "RecordMemory.h"

#include <cstring>

namespace {

constexpr int32_t kNoDefaultsDialog = -3;

void KeepSettings(UserDataSlot userData) {
    // Without a slot the handle would be lost.
    if (userData == nullptr)
        return;
    const intptr_t handle = HostAllocateHandle(gHostCallback, sizeof(PropSettings));
    if (handle != 0) {
        const PropSettings fresh;
        std::memcpy(HandleBytes(handle), &fresh, sizeof fresh);
    }
    *userData = handle;
}

void ReleaseSettings(UserDataSlot userData) {
    if (userData == nullptr || *userData == 0)
        return;
    HostFreeHandle(gHostCallback, *userData);
    *userData = 0;
}

// The settings in the user data slot are not used: every regeneration reads
// the object's own parameters into fresh ones.
void RegenerateProp(intptr_t object) {
    if (HostGetObjectTexture(gHostCallback, object, 0, 1) == 0) {
        MarkPropOrigin();
        return;
    }
    PropSettings settings;
    ReadPropParameters(object, settings);
    BuildProp(object, settings);
}

} // namespace

int32_t HandleObjectEvent(int32_t event, intptr_t object, intptr_t, UserDataSlot userData) {
    switch (event) {
    case kObjectInitialize:
        KeepSettings(userData);
        return kObjectEventDone;
    case kObjectTerminate:
        ReleaseSettings(userData);
        return kObjectEventDone;
    case kObjectRegenerate:
        RegenerateProp(object);
        return kObjectEventDone;
    case kObjectEditDefaults:
        return kNoDefaultsDialog;
    default:
        return kObjectEventDone;
    }
}

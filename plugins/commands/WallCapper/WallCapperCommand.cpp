// The menu command that fits the selected walls to the 3D geometry of chosen
// layers: the tops to the lowest surface above, the bottoms to the highest
// below. Its settings live in a host handle from load to unload.
#include "WallCapperDialog.h"
#include "WallCapperSettings.h"
#include "WallFitting.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "PluginEntry.h"

#include <new>

namespace {

// Below this the stored arc step gives way to the unit's default.
constexpr double kSmallestArcStep = 0.001;
constexpr int32_t kRunResult = 2;

WallCapperSettings* StoredSettings(UserDataSlot userData) {
    if (*userData == 0)
        return nullptr;
    return *reinterpret_cast<WallCapperSettings**>(*userData);
}

void RunWallCapper(WallCapperSettings& stored) {
    WallCapperSettings working = stored;
    working.dialog = 0;
    if (working.arcStep <= kSmallestArcStep)
        working.arcStep = DefaultArcStep();
    if (!RunWallCapperDialog(working))
        return;
    if (working.fitTops == 0)
        working.topLayer = 0;
    if (working.fitBottoms == 0)
        working.bottomLayer = 0;
    if (working.fitTops != 0 || working.fitBottoms != 0)
        FitWallsToSources(working.topLayer, working.topOffset, working.bottomLayer, working.arcStep,
                          working.wallLine);
    working.dialog = stored.dialog;
    stored = working;
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot userData) {
    if (userData == nullptr)
        return action == 3 ? kRunResult : 0;
    switch (action) {
    case 1:
        if (*userData == 0) {
            const intptr_t handle = HostAllocateHandle(gHostCallback, sizeof(WallCapperSettings));
            if (handle != 0 && *reinterpret_cast<void**>(handle) != nullptr)
                new (*reinterpret_cast<void**>(handle)) WallCapperSettings();
            *userData = handle;
        }
        return 0;
    case 2:
        if (*userData != 0) {
            HostFreeHandle(gHostCallback, *userData);
            *userData = 0;
        }
        return 0;
    case 3:
        if (WallCapperSettings* stored = StoredSettings(userData))
            RunWallCapper(*stored);
        return kRunResult;
    default:
        return 0;
    }
}

// The helix command: after its dialog, every selected shape or curve becomes
// the path of a new helix object and goes. All of it is one undo event,
// undone when a helix object makes no curve.
#include "HelixDialog.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PStringRecords.h"
#include "PluginEntry.h"
#include "SelectionSupport.h"

#include <array>

namespace {

constexpr int32_t kTexts = 11009;
constexpr int32_t kKindNameItem = 1;
constexpr int32_t kNothingSelectedAlert = 2;
constexpr int32_t kNoShapeAlert = 3;
constexpr int32_t kNoCurveAlert = 4;
constexpr int32_t kUndoNameItem = 5;
constexpr int16_t kCurveType = 111;

// Shapes of these types are converted to a curve; type 111 is absent because MakeHelixOnObject
// duplicates such an object instead of converting it.
constexpr std::array<int16_t, 8> kHelixPathShapes = {2, 3, 4, 5, 6, 13, 21, 25};

// Shared by every call of MakeHelixOnObject through its address. The eligible count and the
// success flag together decide in MakeHelices whether the event ends or is cancelled.
struct HelixCommandState {
    PString255 kind;
    int32_t eligible = 0;
    bool success = true;
};

// The path is itself a curve and may be found among the members, so it is passed over: only
// another curve shows that the helix object produced geometry.
bool HasOwnCurve(intptr_t helix, intptr_t path) {
    for (intptr_t member = HostGetFirstMember(gHostCallback, helix); member != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        if (member != path && HostGetObjectType(gHostCallback, member) == kCurveType)
            return true;
    }
    return false;
}

// Runs once per object visited by HostForEachObject. The first helix without a curve clears
// success, and the objects after it are left untouched.
void MakeHelixOnObject(intptr_t object, HostCallbackProc callback, intptr_t stateAddress) {
    auto& state = *reinterpret_cast<HelixCommandState*>(stateAddress);
    if (!state.success)
        return;
    const int16_t type = HostGetObjectType(callback, object);
    intptr_t path = 0;
    if (type == kCurveType)
        path = HostDuplicateObject(callback, object);
    else if (IsOneOfTypes(type, kHelixPathShapes))
        path = HostConvertToCurve(callback, object, 1);
    else
        return;
    // Counted before the path is checked, so a suitable shape that fails to convert does not lead
    // to the alert for having no shape.
    ++state.eligible;
    if (path == 0)
        return;
    HostRecordUndoDelete(callback, object);
    const intptr_t helix =
        HostCreatePathPluginObject(callback, HostAddress(*state.kind.GetPString()), path, 0);
    if (helix == 0) {
        // The shape stays as it was and nothing is left behind.
        HostDeleteObject(callback, path, 0);
        return;
    }
    const bool good = HasOwnCurve(helix, path);
    // The original goes even when the helix is no good; cancelling the undo event in MakeHelices
    // is what brings it back.
    HostDeleteObject(callback, object, 1);
    if (good)
        HostMoveObject(callback, helix, 0.0, 0.0);
    else
        state.success = false;
}

void MakeHelices() {
    HelixCommandState state;
    PString255 undoName;
    GetListItem(kTexts, kKindNameItem, state.kind);
    GetListItem(kTexts, kUndoNameItem, undoName);
    BeginCommandUndoEvent();
    const intptr_t first = HostGetFirstSelectedObject(gHostCallback);
    // The undo event is already open here, so each early return has to end it.
    if (first == 0) {
        HostShowAlertFromList(gHostCallback, kTexts, kNothingSelectedAlert);
        HostEndUndoEvent(gHostCallback);
        return;
    }
    const intptr_t format =
        HostGetPluginFormat(gHostCallback, HostAddress(*state.kind.GetPString()), 0);
    if (!EditHelixDefaults(first, format)) {
        HostEndUndoEvent(gHostCallback);
        return;
    }
    HostSetUndoEventName(gHostCallback, HostAddress(*undoName.GetPString()));
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&MakeHelixOnObject),
                      reinterpret_cast<intptr_t>(&state));
    // With three shapes of which the second makes no curve, eligible is 2 and success is false, so
    // the no-curve alert shows and the whole event is cancelled. With nothing suitable selected,
    // eligible is 0 and the other alert shows.
    if (state.eligible > 0 && state.success) {
        HostEndUndoEvent(gHostCallback);
        return;
    }
    HostShowAlertFromList(gHostCallback, kTexts,
                          state.eligible == 0 ? kNoShapeAlert : kNoCurveAlert);
    HostCancelUndoEvent(gHostCallback);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    if (action == kMenuCommandRun)
        MakeHelices();
    return 0;
}

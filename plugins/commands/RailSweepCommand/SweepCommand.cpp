// The sweep command: the usable selected objects become candidates, the user
// picks the path among them, the others become the profile of a new sweep
// object made from copies of both. The selected objects go inside one undo
// event, undone when the new object makes no solid.
#include "Box3D.h"
#include "HelixPath.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PluginEntry.h"
#include "RecordMemory.h"
#include "Rect2D.h"
#include "SelectionSupport.h"
#include "SweepCommandState.h"
#include "SweepFields.h"
#include "TypedValue.h"

#include <array>

namespace {

constexpr int32_t kKindNameItem = 1;
constexpr int32_t kDeselectedAlert = 2;
constexpr int32_t kMixedProfileAlert = 4;
constexpr int32_t kNoSolidAlert = 6;
constexpr int32_t kUndoNameItem = 7;
constexpr int32_t kFlatGroupVariable = 651;
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kCurveType = 111;

constexpr std::array<int16_t, 7> kShapeTypes = {2, 3, 4, 5, 6, 13, 21};
constexpr std::array<int16_t, 2> kCurveLikeTypes = {25, kCurveType};
constexpr std::array<int16_t, 3> kCurvePathTypes = {kCurveType, 25, kPluginObjectType};

// Sorts one object into the state. The two counters matter later: IsMixedProfile works from them
// alone and does not look at the candidates again.
void CollectSweepCandidate(intptr_t object, HostCallbackProc callback, intptr_t stateAddress) {
    auto& state = *reinterpret_cast<SweepCommandState*>(stateAddress);
    const int16_t type = HostGetObjectType(callback, object);
    const bool usable = IsUsableObject(callback, object);
    if (usable && IsOneOfTypes(type, kShapeTypes)) {
        state.candidates.AddObject(object);
        // Shapes and curve-like objects are counted apart, but they share one candidate array, so
        // any of them can be picked as the path.
        ++state.shapes;
    } else if (usable && (IsOneOfTypes(type, kCurveLikeTypes) ||
                          (type == kPluginObjectType && IsHelixPathObject(callback, object)))) {
        state.candidates.AddObject(object);
        ++state.curveLike;
    } else {
        // One object that does not fit is enough to stop the run: RunSweepCommand then shows the
        // alert in place of the dialog. The selection is left holding only usable objects.
        HostSetObjectSelected(callback, object, 0);
        state.deselected = true;
    }
}

// A profile may not mix shapes with curve-like objects.
bool IsMixedProfile(const SweepCommandState& state) {
    // The counters include the path, so its own kind must be discounted. With a curve as path, two
    // curve-like objects and one shape leave one of each for the profile, which is mixed. With a
    // shape as path, one shape and two curves leave only curves, which is not.
    const bool curvePath =
        IsOneOfTypes(HostGetObjectType(gHostCallback, state.path), kCurvePathTypes);
    const bool mixed = curvePath ? state.curveLike > 1 && state.shapes > 0
                                 : state.curveLike >= 1 && state.shapes > 1;
    if (mixed)
        HostShowAlertFromList(gHostCallback, kSweepTexts, kMixedProfileAlert);
    return mixed;
}

// Moves the group so that the centre of its bounds (in plan for a flat
// group, else in 3D) lies at the origin.
void CenterAtOrigin(intptr_t group) {
    // The reset comes before the bounds are read, because members have just been added to the
    // group.
    HostResetObject(gHostCallback, group);
    TypedValue value;
    bool flat = false;
    // If the variable cannot be read, flat stays false and the group is centred in all three
    // dimensions.
    if (HostGetObjectVariable(gHostCallback, group, kFlatGroupVariable, HostAddress(value)))
        value.GetBoolean(flat);
    if (flat) {
        Rect2D bounds;
        HostGetObjectBounds(gHostCallback, group, HostAddress(bounds));
        const Vector2D centre = bounds.Center();
        // Moving by the negated centre brings it to the origin: a centre at (4, 7) is moved by
        // (-4, -7).
        HostMoveObject(gHostCallback, group, -centre.x, -centre.y);
        return;
    }
    Box3D bounds;
    HostGetObjectBounds3D(gHostCallback, group, HostAddress(bounds));
    const Point3D centre = bounds.Center();
    HostMoveObject3D(gHostCallback, group, -centre.x, -centre.y, -centre.z);
}

// The scaling is written to the record of the plug-in's format, not to an object, so this must run
// before the sweep object is created.
void WriteSweepDefaults(intptr_t format, const SweepScaling& scaling) {
    WriteSweepFields(HostFindAuxObjectOfType(gHostCallback, format, kRecordType), scaling);
}

// A copy of the path as a curve: a copy of a curve or helix object itself.
intptr_t PathCopy(intptr_t path) {
    const int16_t type = HostGetObjectType(gHostCallback, path);
    if (type == kPluginObjectType || type == kCurveType)
        return HostDuplicateObject(gHostCallback, path);
    // Shapes and 3D polygons need a conversion, which can fail with its own alert and then gives
    // 0.
    return ConvertPathToCurve(path);
}

// Builds the sweep from copies and removes the originals under one undo event. Deletions pass 1
// for the user's objects, which are recorded for undo first, and 0 for the temporary group and
// path copy.
void MakeSweep(SweepCommandState& state) {
    // The copy is made before the undo event opens, so a path that cannot be converted ends the
    // command with nothing to cancel.
    const intptr_t pathCopy = PathCopy(state.path);
    if (pathCopy == 0)
        return;
    PString255 kind, undoName;
    GetListItem(kSweepTexts, kKindNameItem, kind);
    GetListItem(kSweepTexts, kUndoNameItem, undoName);
    BeginCommandUndoEvent(&undoName);
    const intptr_t group = HostCreateGroup(gHostCallback);
    if (group == 0) {
        // Nothing is left behind: neither the open event nor the copy.
        HostDeleteObject(gHostCallback, pathCopy, 0);
        HostCancelUndoEvent(gHostCallback);
        return;
    }
    HostRecordUndoDelete(gHostCallback, state.path);
    for (int16_t i = 0; i < state.candidates.Count(); ++i) {
        const intptr_t candidate = state.candidates.Object(i);
        // The path is no part of the profile; its original is deleted further down.
        if (candidate == state.path)
            continue;
        HostAddObjectToContainer(gHostCallback, HostDuplicateObject(gHostCallback, candidate),
                                 group);
        HostRecordUndoDelete(gHostCallback, candidate);
        // The candidate may go only now, after its copy is in the group and its deletion is
        // recorded. Its handle stays in the array, so it must not be used again after this loop.
        HostDeleteObject(gHostCallback, candidate, 1);
    }
    CenterAtOrigin(group);
    // The new object gets duplicates of its own. The originals of these duplicates remain under
    // this function's control and are deleted below whatever the outcome.
    const intptr_t pathForObject = HostDuplicateObject(gHostCallback, pathCopy);
    const intptr_t profileForObject = HostDuplicateObject(gHostCallback, group);
    SweepScaling scaling;
    scaling.exponential = state.exponential != 0;
    scaling.factor = scaling.exponential ? state.exponentialFactor : state.uniformFactor;
    WriteSweepDefaults(HostGetPluginFormat(gHostCallback, HostAddress(*kind.GetPString()), 0),
                       scaling);
    const intptr_t object = HostCreatePathPluginObject(
        gHostCallback, HostAddress(*kind.GetPString()), pathForObject, profileForObject);
    // The attributes come from the first profile member, so the group must still exist at this
    // point.
    TakeProfileAttributes(object, HostGetFirstMember(gHostCallback, group));
    // The outcome is noted before the clean-up, which runs the same way for success and failure.
    const bool made = HasSolidMember(object);
    HostDeleteObject(gHostCallback, group, 0);
    HostDeleteObject(gHostCallback, pathCopy, 0);
    HostDeleteObject(gHostCallback, state.path, 1);
    if (made) {
        HostEndUndoEvent(gHostCallback);
        return;
    }
    // Cancelling the event takes back the recorded deletions, and the alert follows once the
    // drawing is restored.
    HostCancelUndoEvent(gHostCallback);
    HostShowAlertFromList(gHostCallback, kSweepTexts, kNoSolidAlert);
}

void RunSweepCommand() {
    SweepCommandState state;
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&CollectSweepCandidate),
                      reinterpret_cast<intptr_t>(&state));
    // The path test also covers an empty selection: with no candidates the dialog ignores its
    // events, so the path stays 0 and nothing is made.
    if (state.deselected)
        HostShowAlertFromList(gHostCallback, kSweepTexts, kDeselectedAlert);
    else if (RunSweepDialog(state) && state.path != 0 && !IsMixedProfile(state))
        MakeSweep(state);
    state.candidates.RemoveAll();
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot) {
    // Any other action is ignored and gives 0 as well.
    if (action == kMenuCommandRun)
        RunSweepCommand();
    return 0;
}

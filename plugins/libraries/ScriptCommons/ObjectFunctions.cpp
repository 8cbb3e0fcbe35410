// Functions on objects: deleting a wall item, the closure of a polygon and
// scaling about a point.
#include "ScriptCommonsFunctions.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"

namespace ScriptCommons {
namespace {

// Items of this kind are the ones that DeleteNthWallItem counts.
constexpr intptr_t kCountedWallItemKind = 3;
constexpr intptr_t kUndoEventKind = 21;

// Lives on DeleteCountedItem's stack during the walk; the host hands its address back to the
// callback as the environment.
struct WallItemCounter {
    int16_t wanted;
    int16_t seen;
};

// Returns true only for the item it deletes. With wanted 2, the first item of the kind raises seen
// to 1 and is passed over, and the second matches. A wanted of 0 matches none, because seen is
// raised before the comparison.
bool DeleteWhenCounted(intptr_t wall, intptr_t index, double, intptr_t kind, intptr_t,
                       HostCallbackProc callback, intptr_t environment) {
    if (kind != kCountedWallItemKind)
        return false;
    auto& counter = *reinterpret_cast<WallItemCounter*>(environment);
    if (++counter.seen != counter.wanted)
        return false;
    HostDeleteWallItem(callback, wall, static_cast<int16_t>(index));
    return true;
}

void DeleteCountedItem(intptr_t wall, int16_t n) {
    HostBeginUndoEvent(gHostCallback, kUndoEventKind);
    // The wall is recorded before it changes; when the host refuses, nothing is deleted, but the
    // undo event is still ended so that begin and end stay paired.
    if (HostRecordUndoChange(gHostCallback, wall)) {
        WallItemCounter counter{n, 0};
        HostForEachWallItem(gHostCallback, wall, reinterpret_cast<intptr_t>(&DeleteWhenCounted),
                            HostAddress(counter));
        HostResetObject(gHostCallback, wall);
    }
    HostEndUndoEvent(gHostCallback);
}

} // namespace

void DeleteNthWallItem(LibraryCallBlock& block) {
    const intptr_t wall = SlotWord(block.slots[0]);
    const int16_t n = SlotShort(block.slots[1]);
    if (wall != 0 && HostGetObjectType(gHostCallback, wall) == kWallObject)
        DeleteCountedItem(wall, n);
    // Runs even when the slot held no wall or no item matched.
    HostRedrawAll(gHostCallback);
}

void IsPolygonClosed(LibraryCallBlock& block) {
    const intptr_t object = SlotWord(block.slots[0]);
    SetResultBoolean(block, object != 0 && HostIsPolygonClosed(gHostCallback, object));
}

void ScaleObjectAboutPoint(LibraryCallBlock& block) {
    const intptr_t object = SlotWord(block.slots[0]);
    const double x = SlotReal(block.slots[1]);
    const double y = SlotReal(block.slots[2]);
    const double xFactor = SlotReal(block.slots[3]);
    const double yFactor = SlotReal(block.slots[4]);
    const bool alsoText = SlotBoolean(block.slots[5]);
    if (object == 0)
        return;
    // Both early returns come before any state is changed, so there is nothing to restore.
    if (HostGetObjectType(gHostCallback, object) == kTextObject && !alsoText)
        return;

    HostRecordUndoChange(gHostCallback, object);
    // Remembered because the object is selected for the scaling, then set back at the end.
    const bool wasSelected = HostIsObjectSelected(gHostCallback, object);
    HostSetObjectSelected(gHostCallback, object, 1);
    Rect2D before;
    // Must be read before the scaling: the area that the object leaves has to be redrawn as well
    // as the one it enters.
    HostGetObjectBounds(gHostCallback, object, HostAddress(before));
    Vector2D point;
    // The point arrives in units and is converted to world coordinates; the factors are passed on
    // unchanged.
    HostUnitsToWorld(gHostCallback, x, HostAddress(point.x));
    HostUnitsToWorld(gHostCallback, y, HostAddress(point.y));
    const bool wasVisible = HostIsObjectVisible(gHostCallback, object);
    // A hidden object is shown only for the duration of the scaling call.
    if (!wasVisible)
        HostSetObjectVisible(gHostCallback, object, 1);
    HostScaleObject(gHostCallback, object, HostAddress(point), xFactor, yFactor);
    if (!wasVisible)
        HostSetObjectVisible(gHostCallback, object, 0);
    HostResetObject(gHostCallback, object);
    // Inside a profile group no redraw is requested. Elsewhere the new bounds are read after the
    // reset, and both areas are redrawn only if that succeeds.
    if (HostGetObjectType(gHostCallback, HostGetEditContainer(gHostCallback)) !=
        kProfileGroupObject) {
        Rect2D after;
        if (HostGetObjectBounds(gHostCallback, object, HostAddress(after))) {
            HostRedrawRect(gHostCallback, HostAddress(before));
            HostRedrawRect(gHostCallback, HostAddress(after));
        }
    }
    HostSetObjectSelected(gHostCallback, object, wasSelected ? 1 : 0);
}

} // namespace ScriptCommons

/*
 * Carries out script tool functions by passing arguments from the call block's slots to host
 * routines and writing the results back into slots. The functions use the plug-in's current
 * callback and install none, so it must be set before they run. Plan points go through
 * ToUserUnits, which shifts and scales them; 3D points are only divided by UnitScale. Calls that
 * need the library's resource file are wrapped in a lambda that the event manager runs.
 */
#include "ToolReadouts.h"

#include "ToolBehaviour.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "Vector2D.h"

#include <algorithm>
#include <cmath>

namespace ObjectExtras {
namespace {

constexpr intptr_t kUnitScalePreference = 150;
constexpr size_t kUndoNameLength = 31;

// The host fills this through its address, so the three doubles must keep their order and have
// nothing before them.
struct Point3D {
    double x, y, z;
};

// A plan point in user units: from the user origin, divided by the scale;
// false when the host gives no origin.
bool ToUserUnits(Vector2D& point) {
    Vector2D origin;
    if (!HostGetUserOrigin(gHostCallback, HostAddress(origin)))
        return false;
    // With origin (100, 50) and scale 10, the point (300, 250) becomes (20, 20). If the origin is
    // not available the point is left unchanged.
    point = (point - origin) / UnitScale();
    return true;
}

void PutPoint(CallSlot& xSlot, CallSlot& ySlot, const Vector2D& point) {
    SetSlotReal(xSlot, point.x);
    SetSlotReal(ySlot, point.y);
}

} // namespace

// Callers divide by the result, so it must never be 0. The finite test is also needed for NaN,
// which would pass the comparison with 0.
double UnitScale() {
    double scale = 0;
    if (!HostGetPreference(gHostCallback, kUnitScalePreference, HostAddress(scale)) ||
        !std::isfinite(scale) || scale <= 0)
        return 1.0;
    return scale;
}

void AddModeRadioGroup(EventManager& events, LibraryCallBlock& block) {
    intptr_t values[8];
    for (size_t i = 0; i < 8; ++i)
        values[i] = SlotShort(block.slots[i]);
    events.InResourceFile([&] {
        HostAddModeRadioGroup(gHostCallback, values[0], values[1], values[2], values[3], values[4],
                              values[5], values[6], values[7]);
    });
}

void GetClickCount(LibraryCallBlock& block) {
    SetSlotLong(block.slots[0], static_cast<int32_t>(HostGetClickCount(gHostCallback)));
}

// Slot 0 holds the click's index, counted from 0. Slots 1 and 2 are written only when both the
// click and the origin were found; slot 3 tells the script whether they were.
void GetClickPoint(LibraryCallBlock& block) {
    Vector2D click;
    const bool found =
        HostGetClickPoint(gHostCallback, SlotLong(block.slots[0]), HostAddress(click)) &&
        ToUserUnits(click);
    if (found)
        PutPoint(block.slots[1], block.slots[2], click);
    SetSlotBoolean(block.slots[3], found);
}

void GetCursorPoint(LibraryCallBlock& block) {
    Vector2D cursor;
    if (HostGetCursorPoint(gHostCallback, HostAddress(cursor)) && ToUserUnits(cursor))
        PutPoint(block.slots[0], block.slots[1], cursor);
    else
        SetSlotBoolean(block.slots[3], false);
}

void DrawOvalFeedback(LibraryCallBlock&) {
    DrawRubberBand(false);
}

void GetModeGroupValue(LibraryCallBlock& block) {
    SetSlotLong(block.slots[1], HostGetModeGroupValue(gHostCallback, SlotShort(block.slots[0])));
}

void SetMessageText(LibraryCallBlock& block) {
    const SlotString text = SlotPString(block.slots[0]);
    HostSetMessageText(gHostCallback, HostAddress(text));
}

void DrawRectangleFeedback(LibraryCallBlock&) {
    DrawRubberBand(true);
}

void SetUndoEventName(LibraryCallBlock& block) {
    SlotString name = SlotPString(block.slots[0]);
    // Byte 0 is the length. For a name of 40 characters, bytes 1 to 31 stay, the bytes from 32 on
    // are zeroed and the length becomes 31.
    if (name[0] > kUndoNameLength) {
        std::fill(name.begin() + 1 + kUndoNameLength, name.end(), 0);
        name[0] = kUndoNameLength;
    }
    HostSetUndoEventName(gHostCallback, HostAddress(name));
}

void GetClickPoint3D(LibraryCallBlock& block) {
    Point3D click{};
    const bool found =
        HostGetClickPoint3D(gHostCallback, SlotLong(block.slots[0]), HostAddress(click));
    if (found) {
        // Read once, so that all coordinates of the point are divided by the same scale.
        const double scale = UnitScale();
        SetSlotReal(block.slots[1], click.x / scale);
        SetSlotReal(block.slots[2], click.z / scale);
    }
    SetSlotBoolean(block.slots[3], found);
}

// When the host gives no point, the slots keep what they held.
void GetCursorPoint3D(LibraryCallBlock& block) {
    Point3D cursor{};
    if (!HostGetCursorPoint3D(gHostCallback, HostAddress(cursor)))
        return;
    const double scale = UnitScale();
    SetSlotReal(block.slots[0], cursor.x / scale);
    SetSlotReal(block.slots[1], cursor.y / scale);
    SetSlotReal(block.slots[2], cursor.z / scale);
}

void NotifyTool(LibraryCallBlock&) {
    HostNotifyTool(gHostCallback);
}

void GetIndexedString(EventManager& events, LibraryCallBlock& block) {
    // Room for a length byte and 255 characters. It starts zeroed, so the script gets an empty
    // string if the host writes nothing.
    unsigned char text[256] = {};
    const int16_t list = SlotShort(block.slots[0]);
    const int16_t item = SlotShort(block.slots[1]);
    events.InResourceFile(
        [&] { HostGetIndexedString(gHostCallback, list, item, HostAddress(text), 1); }, true);
    SetSlotPString(block.slots[2], text);
}

void AddModeButton(EventManager& events, LibraryCallBlock& block) {
    const int16_t id = SlotShort(block.slots[0]);
    events.InResourceFile([&] { HostAddModeButton(gHostCallback, id); });
}

// The host call also fills a kind and a value, which are not passed on. The object starts at 0, so
// the script receives 0 if the host stores none.
void GetObjectUnderCursor(LibraryCallBlock& block) {
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    HostPickObjectAtCursor(gHostCallback, HostAddress(object), HostAddress(kind),
                           HostAddress(value));
    SetResultHandle(block, static_cast<uint32_t>(object));
}

// Slot 0 names the group as a 16-bit number, slot 1 carries the flag handed to the host.
void EnableModeGroup(LibraryCallBlock& block) {
    HostEnableModeGroup(gHostCallback, SlotShort(block.slots[0]), SlotBoolean(block.slots[1]));
}

} // namespace ObjectExtras

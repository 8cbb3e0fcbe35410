// The trimming tool: a click on a line, rectangle, oval, polygon, arc or
// polyline has the host trim the object at the click; the remaining pieces
// replace it, each with its graphic attributes and selection state, in one
// undo event. The tool keeps no data.
#include "ToolFrame.h"
#include "ToolMessages.h"
#include "ToolPick.h"
#include "ToolUndo.h"

#include "ByClassFlags.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PluginEntry.h"
#include "Vector2D.h"

#include "media/Dispatcher.h"

#include <algorithm>
#include <array>

// Replaces a clicked object by what the host's trim leaves of it. Click finds the object, refuses
// types and states that cannot be trimmed, and hands the rest to Trim, which does all the changing
// between the begin and end of one undo event. The original has to outlive the adoption of its
// pieces, because their attributes, auxiliary polylines and selection come from it. CursorQuery
// applies the same type test as Click, so the cursor announces which objects are accepted.
SX_PLUGIN_MAIN int32_t EdgeClipperMain(int32_t action, intptr_t message1, intptr_t message2,
                                       UserDataSlot userData,
                                       HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

// The handlers reach the host through this second global.
HostCallbackProc gClipperCallback = nullptr;

constexpr int32_t kTexts = 11000;
constexpr int32_t kRefusals = 11001;
enum Refusal : int32_t { kCannotTrim = 2, kLocked = 4, kNotTrimmable = 5 };
enum Cursor : int32_t { kTrimCursor = 90, kNoTrimCursor = 104 };
constexpr int32_t kNothingUnderClick = 2;
constexpr int32_t kUndoKind = 21;
constexpr uint32_t kClickSelector = 0x150019;
constexpr int16_t kLineType = 2, kArcType = 6, kPolylineType = 21;

bool IsTrimmable(int16_t type) {
    constexpr std::array<int16_t, 8> kTrimmable = {2, 3, 4, 5, 6, 8, 13, 21};
    return std::ranges::find(kTrimmable, type) != kTrimmable.end();
}

int16_t TypeOf(intptr_t object) {
    return HostGetObjectType(gClipperCallback, object);
}

// Each by-class flag set on the source is set on the target; none is cleared.
void CopyByClassFlags(intptr_t source, intptr_t target) {
    for (const ByClassFlagRoutines& flag : kByClassFlags) {
        if (flag.isSet(gClipperCallback, source))
            flag.set(gClipperCallback, target);
    }
}

void CopyObjectAttributes(intptr_t source, intptr_t target) {
    // A missing object on either side makes this a no-op, so no host call below gets a zero
    // handle.
    if (source == 0 || target == 0)
        return;
    HostCallbackProc cb = gClipperCallback;
    HostSetPenPattern(cb, target, HostGetPenPattern(cb, source));
    HostSetFillPattern(cb, target, HostGetFillPattern(cb, source));
    HostSetLineWeight(cb, target, HostGetLineWeight(cb, source));
    uint32_t colors = 0;
    HostGetObjectColors(cb, source, HostAddress(colors));
    HostSetObjectColors(cb, target, colors);
    // The source's type alone decides whether end markers are carried over; the target's is not
    // looked at. For other source types the marker calls are skipped entirely.
    if (const int16_t type = TypeOf(source); type == kLineType || type == kArcType) {
        std::array<int16_t, 3> markers{};
        std::array<uint8_t, 2> flags{};
        HostGetEndMarkers(cb, source, HostAddress(markers[0]), HostAddress(markers[1]),
                          HostAddress(markers[2]), HostAddress(flags[0]), HostAddress(flags[1]));
        HostSetEndMarkers(cb, target, markers[0], markers[1], markers[2], flags[0], flags[1]);
    }
    CopyByClassFlags(source, target);
}

// The polylines of the object's auxiliary list, duplicated onto the piece.
void CopyAuxPolylines(intptr_t object, intptr_t piece) {
    bool attached = false;
    // The search finds the first polyline, but the walk then steps through whatever follows it in
    // the list, so each entry's type is checked again. Stepping goes from the source's entry, not
    // from the copy, which belongs to the piece.
    for (intptr_t aux = HostFindAuxObjectOfType(gClipperCallback, object, kPolylineType); aux != 0;
         aux = HostGetNextObject(gClipperCallback, aux)) {
        if (TypeOf(aux) != kPolylineType)
            continue;
        if (const intptr_t copy = HostDuplicateObject(gClipperCallback, aux)) {
            HostAttachAuxObject(gClipperCallback, copy, piece);
            attached = true;
        }
    }
    // One refresh after the whole walk serves all attached copies, and none is made when nothing
    // was attached.
    if (attached)
        HostRefreshObject(gClipperCallback, piece);
}

void AdoptPiece(intptr_t object, intptr_t piece, bool selected) {
    HostRecordUndoCreate(gClipperCallback, piece);
    CopyObjectAttributes(object, piece);
    HostSetObjectSelected(gClipperCallback, piece, selected);
}

// Replaces the object by the pieces that the host's trim leaves of it.
void Trim(intptr_t object, const Vector2D& click) {
    // Read before anything changes, because the pieces take over this state and the object may be
    // gone by the end.
    const bool selected = HostIsObjectSelected(gClipperCallback, object);
    BeginToolUndoEvent(kUndoKind);
    HostPrepareObjectsForChange(gClipperCallback, object, 0);
    // Zero means no piece, so a host call that fills in neither variable ends in the branch where
    // nothing remains.
    intptr_t first = 0, second = 0;
    HostTrimObject(gClipperCallback, object, HostAddress(click), HostAddress(first),
                   HostAddress(second));
    if (first != 0 || second != 0) {
        if (first != 0) {
            // The copies are taken while the object still exists, since its own auxiliary list is
            // their source.
            if (TypeOf(object) == kPolylineType)
                CopyAuxPolylines(object, first);
            AdoptPiece(object, first, selected);
        }
        if (second != 0)
            AdoptPiece(object, second, selected);
        // The deletion is recorded before it happens, and only after both pieces have read what
        // they need from the object.
        HostRecordUndoDelete(gClipperCallback, object);
        HostDeleteObject(gClipperCallback, object, 1);
    } else {
        // Nothing remains: the object goes only when the host changed the
        // drawing for it.
        HostRecordUndoDelete(gClipperCallback, object);
        if (HostUndoEventHasChanges(gClipperCallback)) {
            HostSetObjectSelected(gClipperCallback, object, 0);
            HostDeleteObject(gClipperCallback, object, 1);
        }
    }
    // Both branches arrive here; an early return added above would leave the undo event open.
    EndToolUndoEvent();
}

int32_t Activate(const ToolEvent&) {
    ShowToolMessage(gClipperCallback, kTexts, 1);
    return 0;
}

int32_t CursorQuery(const ToolEvent&) {
    const intptr_t object = ObjectUnderCursor(gClipperCallback);
    // Locking is not tested here, so a locked line still shows the trim cursor and is refused only
    // at the click.
    return object != 0 && IsTrimmable(TypeOf(object)) ? kTrimCursor : kNoTrimCursor;
}

int32_t Click(const ToolEvent&) {
    // The framework's routine at every click; nothing of its answer is used.
    media::Dispatch(kClickSelector, 0);
    const intptr_t object = ObjectUnderCursor(gClipperCallback);
    // A click on empty space is the one case answered with a value other than 0; refusals with a
    // message still return 0.
    if (object == 0)
        return kNothingUnderClick;
    if (!IsTrimmable(TypeOf(object))) {
        HostShowMessageFromList(gClipperCallback, kRefusals, kNotTrimmable);
        return 0;
    }
    Vector2D click;
    const bool locked = HostIsObjectLocked(gClipperCallback, object);
    // The lock is tested first, so for a locked object the click point is never requested and
    // stays unused.
    if (locked || !HostGetClickPoint(gClipperCallback, 0, HostAddress(click))) {
        const bool anySelected = HostCountSelectedObjects(gClipperCallback) > 0;
        // The locked message needs both a locked object and some selection in the drawing. A
        // locked object with nothing selected, or a click point that cannot be read, gives the
        // general refusal.
        HostShowMessageFromList(gClipperCallback, kRefusals,
                                locked && anySelected ? kLocked : kCannotTrim);
        return 0;
    }
    Trim(object, click);
    return 0;
}

int32_t Status(const ToolEvent&) {
    return static_cast<int32_t>(HostGetOneClickToolStatus(gClipperCallback));
}

constexpr ToolHandler kHandlers[] = {Activate, CursorQuery, Click, Status};

constexpr int32_t kFirstAction = 3;
// The table spans 103 actions from 3 to 105, so the size must grow with any pair added beyond 105.
// The handler count passed along is one past the last valid index.
constexpr auto kCases = MakeToolCases<103>(kFirstAction, static_cast<uint8_t>(std::size(kHandlers)),
                                           {{3, 0}, {5, 1}, {104, 2}, {105, 3}});
constexpr ToolDispatchTable kTable{kFirstAction, kCases, kHandlers};

} // namespace

int32_t EdgeClipperMain(int32_t action, intptr_t message1, intptr_t message2, UserDataSlot userData,
                        HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback,
                        &gClipperCallback);
}

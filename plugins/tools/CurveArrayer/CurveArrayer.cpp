// The path copy tool: copies of the selected objects (at most 29) at regular
// intervals along a path, a line or shape picked in the drawing (mode 1) or
// a path drawn with clicks (mode 2), with live outlines of the copies; the
// copies are made in one undo event when the gesture completes.
#include "ArrayDialog.h"
#include "ArrayState.h"
#include "PathLayout.h"

#include "StoredLength.h"
#include "ToolData.h"
#include "ToolFrame.h"
#include "ToolMessages.h"
#include "ToolPick.h"
#include "ToolUndo.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PluginEntry.h"

#include <cmath>

SX_PLUGIN_MAIN int32_t CurveArrayerMain(int32_t action, intptr_t message1, intptr_t message2,
                                        UserDataSlot userData,
                                        HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

struct ArrayToolData {
    ArraySettings settings;
    ArrayWorkingState state;
};

// The values are those of ArraySettings::mode and also the ones the mode bar reports for its first
// group.
enum Mode : int32_t { kPickMode = 1, kDrawMode = 2 };
constexpr int32_t kMessages = 11001;
enum Message : int32_t { kDrawText = 4, kPickText = 7 };
constexpr int32_t kAlerts = 11002;
enum Alert : int32_t { kZeroInterval = 1, kNoPath = 2, kNothingSelected = 4 };
enum ModeGroup : int16_t { kModeGroup = 1, kSettingsButton = 2 };
enum Picture : int32_t { kPickPicture = 11000, kDrawPicture = 11001, kButtonPicture = 11002 };
enum Cursor : int32_t { kPickCursor = 140, kDrawCursor = 103 };
constexpr int32_t kRefused = 2;
constexpr int32_t kConstantAnswer = 8;
constexpr int32_t kUndoKind = 21;
constexpr int16_t kPlacedSymbol = 15;
constexpr intptr_t kPolygonOfOutline = 1, kResolution = 512;
constexpr intptr_t kDeleteFree = 0;

HostCallbackProc Cb() {
    return gHostCallback;
}

// The result can be null, so handlers that use the data test it before going on.
ArrayToolData* Data(const ToolEvent& event) {
    return ToolData<ArrayToolData>(event.dataSlot);
}

void ShowMessage(int32_t item) {
    ShowToolMessage(Cb(), kMessages, item);
}

// Starts from a default state, which empties the source list and forgets the path. A path made by
// the tool must therefore be deleted with ResetArrayGesture before this call, or its handle is
// lost. The stored interval is converted back to document length, the unit the layout works in.
void LoadArrayState(ArrayToolData& data) {
    const ArraySettings& s = data.settings;
    ArrayWorkingState& w = data.state;
    w = ArrayWorkingState();
    w.byInterval = s.byInterval;
    w.intervalFromDrag = s.intervalFromDrag;
    w.count = s.count;
    w.startOffset = s.startOffset;
    w.startAtClick = s.startAtClick;
    w.rotate = s.rotate;
    w.mode = s.mode;
    LengthFromStored(s.interval, w.interval);
}

// The mode goes back as well, so the state must have been loaded since the last mode change, or an
// old mode would overwrite the new one. The settings button loads before it saves, and a mode
// change clears the path, which keeps FinishArrayGesture from saving a stale state.
void SaveArraySettings(ArrayToolData& data) {
    ArraySettings& s = data.settings;
    const ArrayWorkingState& w = data.state;
    s.interval = LengthToStored(w.interval);
    s.byInterval = w.byInterval;
    s.intervalFromDrag = w.intervalFromDrag;
    s.count = w.count;
    s.startOffset = w.startOffset;
    s.startAtClick = w.startAtClick;
    s.rotate = w.rotate;
    s.mode = w.mode;
}

void EnableModeBar(bool on) {
    HostEnableModeGroup(Cb(), kModeGroup, on);
    HostEnableModeGroup(Cb(), kSettingsButton, on);
}

// Deletes the path only when the tool made it; an object of the drawing used directly as the path
// stays. Clearing the handle makes a second reset harmless, which matters because several handlers
// call this without knowing whether a gesture is under way. The sources and the other values are
// left as they are.
void ResetArrayGesture(ArrayWorkingState& state) {
    EnableModeBar(true);
    if (state.path != 0 && state.temporaryPath != 0)
        HostDeleteObject(Cb(), state.path, kDeleteFree);
    state.path = 0;
}

// Called by the host for each object of the traversal started in ArrayClick, with the working
// state as user data. Objects after the 29th are ignored, both as sources and in the bounds.
void CollectCopySource(intptr_t object, HostCallbackProc cb, intptr_t stateAddress) {
    ArrayWorkingState& state = *reinterpret_cast<ArrayWorkingState*>(stateAddress);
    CopySourceSet& sources = state.sources;
    if (sources.count >= kMaxCopySources)
        return;
    Rect2D bounds;
    HostGetObjectBounds(cb, object, HostAddress(bounds));
    // The first object sets the bounds outright, because uniting with the default rectangle could
    // bring in an area that belongs to no source.
    if (sources.count == 0)
        state.sourceBounds = bounds;
    else
        state.sourceBounds.Unite(bounds);
    sources.handles[sources.count++] = object;
}

// The object under the cursor, else the object at the cursor point.
intptr_t PathObjectAtCursor() {
    if (const intptr_t object = ObjectUnderCursor(Cb()))
        return object;
    Vector2D cursor;
    if (!HostGetCursorPoint(Cb(), HostAddress(cursor)))
        return 0;
    return HostFindObjectAtPoint(Cb(), HostAddress(cursor));
}

// The object found is turned into a polygon where the conversion gives one, so the layout can walk
// its segments. When nothing is found, the host's clicks are reset here and ArrayClick resets the
// gesture on the false result.
bool PickArrayPath(ArrayWorkingState& state) {
    const intptr_t object = PathObjectAtCursor();
    if (object == 0) {
        HostShowAlertFromList(Cb(), kAlerts, kNoPath);
        HostResetToolClicks(Cb());
        return false;
    }
    state.path = ConvertToPathPolygon(Cb(), object, kPolygonOfOutline, kResolution);
    // The conversion may hand back the object itself. Comparing the handles tells that case from a
    // new polygon, so that ResetArrayGesture never deletes the picked object.
    state.temporaryPath = state.path != object;
    return true;
}

// Handles the first click in drawing mode. There is no path yet, because a segment needs two
// points; StartDrawnPath makes it at the second click. An interval of 0 opens the dialog: entering
// 50 saves it and lets the gesture go on, while leaving the dialog without OK keeps the 0 and ends
// the gesture with an alert.
bool CheckDrawnPathInterval(ArrayToolData& data) {
    ArrayWorkingState& state = data.state;
    state.path = 0;
    if (state.interval == 0 && state.byInterval != 0) {
        EditArraySettings(state);
        if (state.interval == 0 && state.byInterval != 0) {
            HostShowAlertFromList(Cb(), kAlerts, kZeroInterval);
            HostResetToolClicks(Cb());
            return false;
        }
        SaveArraySettings(data);
    }
    // Shown after the dialog, which puts its own text in the message line.
    ShowMessage(kDrawText);
    return true;
}

void AddCorner(intptr_t polygon, const Vector2D& point) {
    HostAddPolygonVertex(Cb(), polygon, HostAddress(point), 0, 0.0, 1);
}

// Makes the hidden polygon at the second click; click points are numbered from 0. It ends with one
// vertex more than there are clicks, so three here. ExtendDrawnPath and BacktrackDrawnPath keep
// that rule, and PreviewDrawnPath relies on it when it moves the last vertex to the cursor.
bool StartDrawnPath(ArrayWorkingState& state) {
    Vector2D first, second;
    if (!HostGetClickPoint(Cb(), 0, HostAddress(first)) ||
        !HostGetClickPoint(Cb(), 1, HostAddress(second))) {
        HostResetToolClicks(Cb());
        return false;
    }
    state.path = HostCreatePolygon(Cb());
    state.temporaryPath = 1;
    HostSetObjectVisible(Cb(), state.path, 0);
    AddCorner(state.path, first);
    AddCorner(state.path, second);
    HostSetObjectSelected(Cb(), state.path, 0);
    // The vertex that follows the cursor.
    AddCorner(state.path, second);
    return true;
}

bool ExtendDrawnPath(ArrayWorkingState& state, int32_t clicks) {
    Vector2D point;
    if (state.path == 0 || !HostGetClickPoint(Cb(), clicks - 1, HostAddress(point))) {
        HostResetToolClicks(Cb());
        return false;
    }
    // The last vertex, which has been following the cursor, is fixed at the click and a new one is
    // added to follow it. At the third click vertex 3 is set and vertex 4 added, which again makes
    // clicks plus one.
    const int16_t m = HostGetVertexCount(Cb(), state.path);
    HostSetPolygonVertex(Cb(), state.path, m, HostAddress(point), 0, 0.0, 1);
    AddCorner(state.path, point);
    return true;
}

// The reference point: a single placed symbol's insertion point, else the
// centre of the sources' bounds.
void SetReferencePoint(ArrayWorkingState& state) {
    CopySourceSet& sources = state.sources;
    sources.reference = state.sourceBounds.Center();
    if (sources.count == 1 && HostGetObjectType(Cb(), sources.handles[0]) == kPlacedSymbol) {
        double matrix[12] = {};
        HostGetObjectMatrix(Cb(), sources.handles[0], HostAddress(matrix));
        // Elements 9 and 10 of the twelve hold the x and y of the symbol's position.
        sources.reference = Vector2D(matrix[9], matrix[10]);
    }
}

// The first click loads the state, collects the sources and picks a path or checks the interval;
// later clicks extend a drawn path. In pick mode a second click matches no branch, since
// FinishArrayGesture does the placing. An empty selection is refused before redraw is turned off.
int32_t ArrayClick(ArrayToolData& data) {
    const int32_t clicks = static_cast<int32_t>(HostGetClickCount(Cb()));
    if (HostCountSelectedObjects(Cb()) < 1) {
        HostShowAlertFromList(Cb(), kAlerts, kNothingSelected);
        HostResetToolClicks(Cb());
        return kRefused;
    }
    HostSetRedrawEnabled(Cb(), 0);
    ArrayWorkingState& state = data.state;
    // Failures are noted here instead of returning at once, so every branch reaches the call that
    // turns redraw back on.
    bool ok = true;
    if (clicks == 1) {
        // What an unfinished gesture left (a hidden path) goes before the reload.
        ResetArrayGesture(state);
        LoadArrayState(data);
        SetUpToolDataBar(Cb());
        // Must follow ResetArrayGesture, which turns the mode bar on. The bar then stays off until
        // the gesture finishes or is reset.
        EnableModeBar(false);
        HostForEachObject(Cb(), 0, reinterpret_cast<intptr_t>(&CollectCopySource),
                          reinterpret_cast<intptr_t>(&state));
        // Needs the complete source list and its bounds, so it comes after the traversal.
        SetReferencePoint(state);
        ok = state.mode == kPickMode ? PickArrayPath(state) : CheckDrawnPathInterval(data);
    } else if (clicks == 2 && state.mode == kDrawMode) {
        ok = StartDrawnPath(state);
    } else if (clicks >= 3 && state.mode == kDrawMode) {
        ok = ExtendDrawnPath(state, clicks);
    }
    if (!ok)
        ResetArrayGesture(state);
    HostSetRedrawEnabled(Cb(), 1);
    return 0;
}

// Draws the outlines for the current cursor position. With one click in drawing mode there is no
// polygon yet, so that preview works from the two points alone. The early returns come before
// redraw is turned off, so they leave it on.
void ArrayFeedback(ArrayToolData& data) {
    ArrayWorkingState& state = data.state;
    const int32_t clicks = static_cast<int32_t>(HostGetClickCount(Cb()));
    if (clicks < 1 || state.sources.count == 0)
        return;
    Vector2D click, cursor;
    // Pick mode measures the drag from its first click. Drawing mode starts from the latest one:
    // with three clicks the index is 2.
    const int32_t clickIndex = state.mode == kPickMode ? 0 : clicks - 1;
    if (!HostGetClickPoint(Cb(), clickIndex, HostAddress(click)) ||
        !HostGetCursorPoint(Cb(), HostAddress(cursor)))
        return;
    HostSetRedrawEnabled(Cb(), 0);
    if (state.mode == kPickMode)
        PreviewAlongPickedPath(Cb(), click, cursor, state);
    else if (clicks == 1)
        PreviewFirstDrawnSegment(Cb(), click, cursor, state);
    else
        PreviewDrawnPath(Cb(), click, cursor, state);
    HostSetRedrawEnabled(Cb(), 1);
}

// Makes the real copies, using the interval and start offset that the previews left in the state.
// Without sources or a path nothing is placed and no settings are saved, but the gesture is still
// reset. The path is deleted last, since the layout reads it.
void FinishArrayGesture(ArrayToolData& data) {
    ArrayWorkingState& state = data.state;
    EnableModeBar(true);
    if (state.sources.count > 0 && state.path != 0) {
        BeginToolUndoEvent(kUndoKind);
        const CopyLayout layout{state.rotate != 0, false, state.sourceBounds, &state.sources, Cb()};
        LayoutAlongPath(state.path, state.interval, PlacementCount(state), state.startOffset,
                        layout);
        // A drag against the path leaves a negative interval, which the layout above needs for its
        // direction. The setting keeps the size alone: -50 is saved as 50.
        if (state.mode == kPickMode)
            state.interval = std::fabs(state.interval);
        SaveArraySettings(data);
        // The new copies were selected as they were made, so deselecting the sources moves the
        // selection to the copies.
        for (int16_t i = 0; i < state.sources.count; ++i) {
            HostRecordUndoChange(Cb(), state.sources.handles[i]);
            HostSetObjectSelected(Cb(), state.sources.handles[i], 0);
        }
        // The event stays only when the drawing changed.
        EndToolUndoEvent();
    }
    ResetArrayGesture(state);
}

// Brings the path back into step with the clicks that remain. With none left the whole gesture is
// reset; otherwise the sources and settings stay and drawing can go on.
void BacktrackDrawnPath(ArrayWorkingState& state) {
    const int32_t clicks = static_cast<int32_t>(HostGetClickCount(Cb()));
    if (clicks < 1) {
        ResetArrayGesture(state);
        return;
    }
    if (state.path == 0)
        return;
    // One click is the stage before StartDrawnPath, so the polygon goes and the next second click
    // makes a new one.
    if (clicks == 1) {
        HostDeleteObject(Cb(), state.path, kDeleteFree);
        state.path = 0;
        return;
    }
    // Vertices are removed from the end, so the remaining numbers do not shift. With two clicks
    // left and four vertices, vertex 4 goes and three stay.
    for (int32_t i = HostGetVertexCount(Cb(), state.path); i > clicks + 1; --i)
        HostDeletePolygonVertex(Cb(), state.path, i);
}

void ArrayModeBarChange(ArrayToolData& data, int16_t group, int16_t value) {
    if (group == kModeGroup) {
        // A value other than 1 or 2 counts as the current mode, and so changes nothing.
        const int32_t mode = value == 1 ? kPickMode : value == 2 ? kDrawMode : data.settings.mode;
        if (mode == data.settings.mode)
            return;
        ResetArrayGesture(data.state);
        HostResetToolClicks(Cb());
        ShowMessage(mode == kPickMode ? kPickText : kDrawText);
        data.settings.mode = mode;
    } else if (group == kSettingsButton) {
        // A gesture in progress would lose its path to the reload.
        ResetArrayGesture(data.state);
        LoadArrayState(data);
        EditArraySettings(data.state);
        // This also runs when the dialog ends without OK; the state then still holds what
        // LoadArrayState put there, so the settings keep their values.
        SaveArraySettings(data);
    }
}

int32_t Create(const ToolEvent& event) {
    CreateToolData<ArrayToolData>(event.dataSlot);
    return 0;
}

int32_t Dispose(const ToolEvent& event) {
    // A hidden path of a pending gesture does not outlive the tool.
    if (ArrayToolData* data = Data(event))
        ResetArrayGesture(data->state);
    DisposeToolData<ArrayToolData>(event.dataSlot);
    return 0;
}

// The settings decide the initial button and the message, because the working state may be from an
// earlier gesture in the other mode.
int32_t Activate(const ToolEvent& event) {
    ArrayToolData* data = Data(event);
    if (data == nullptr)
        return -1;
    HostAddModeRadioGroup(Cb(), data->settings.mode, 2, kPickPicture, kDrawPicture, 0, 0, 0, 0);
    HostAddModeButton(Cb(), kButtonPicture);
    ShowMessage(data->settings.mode == kPickMode ? kPickText : kDrawText);
    if (MessageValue(event.message1) != 1)
        ResetArrayGesture(data->state);
    return 0;
}

// Reads the mode from the settings, since the working state does not learn of a mode change until
// the next load.
int32_t CursorQuery(const ToolEvent& event) {
    const ArrayToolData* data = Data(event);
    if (data == nullptr)
        return 0;
    return data->settings.mode == kPickMode ? kPickCursor : kDrawCursor;
}

int32_t ModeBarChange(const ToolEvent& event) {
    if (ArrayToolData* data = Data(event))
        ArrayModeBarChange(*data, MessageValue(event.message1), MessageValue(event.message2));
    return 0;
}

int32_t Click(const ToolEvent& event) {
    ArrayToolData* data = Data(event);
    return data != nullptr ? ArrayClick(*data) : 0;
}

int32_t ConstantQuery(const ToolEvent&) {
    return kConstantAnswer;
}

int32_t Feedback(const ToolEvent& event) {
    if (ArrayToolData* data = Data(event))
        ArrayFeedback(*data);
    return 0;
}

int32_t Complete(const ToolEvent& event) {
    if (ArrayToolData* data = Data(event))
        FinishArrayGesture(*data);
    return 0;
}

// The modes take different numbers of clicks: picking follows the host's two-click status, drawing
// its polyline status.
int32_t Status(const ToolEvent& event) {
    const ArrayToolData* data = Data(event);
    if (data == nullptr)
        return 0;
    return static_cast<int32_t>(data->settings.mode == kPickMode ? HostGetTwoClickToolStatus(Cb())
                                                                 : HostGetPolylineToolStatus(Cb()));
}

// Drawing mode goes back to the clicks that remain, while pick mode drops the whole gesture, as
// its path comes from a single click.
int32_t Cancel(const ToolEvent& event) {
    ArrayToolData* data = Data(event);
    if (data == nullptr)
        return 0;
    if (data->settings.mode == kDrawMode)
        BacktrackDrawnPath(data->state);
    else
        ResetArrayGesture(data->state);
    return 0;
}

constexpr ToolHandler kHandlers[] = {Create,        Dispose, Activate,      CursorQuery,
                                     ModeBarChange, Click,   ConstantQuery, Feedback,
                                     Complete,      Status,  Cancel};
// The first number of a pair is the action, the second an index into kHandlers: action 100 has
// index 5, which is Click. Reordering or inserting handlers means renumbering the pairs.
constexpr auto kCases = MakeToolCases<106>(1, static_cast<uint8_t>(std::size(kHandlers)),
                                           {{1, 0},
                                            {2, 1},
                                            {3, 2},
                                            {5, 3},
                                            {7, 4},
                                            {100, 5},
                                            {102, 6},
                                            {103, 7},
                                            {104, 8},
                                            {105, 9},
                                            {106, 10}});
constexpr ToolDispatchTable kTable{1, kCases, kHandlers};

} // namespace

int32_t CurveArrayerMain(int32_t action, intptr_t message1, intptr_t message2,
                         UserDataSlot userData, HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback);
}

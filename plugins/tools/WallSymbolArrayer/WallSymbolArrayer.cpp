// The wall symbol array tool: the first click picks a wall, the drag along
// it shows the outlines of evenly spaced copies of the active symbol, and
// completion inserts that many instances into the wall as wall items, in
// one undo event. The first copy sits at the click or at a fixed distance
// from the nearer wall end; the spacing is the drag or a fixed value whose
// sign follows the drag; the number of copies may be capped.
#include "WallArrayDialog.h"
#include "WallArrayState.h"

#include "LineShape.h"
#include "PathGeometry.h"
#include "ToolData.h"
#include "ToolFrame.h"
#include "ToolMessages.h"
#include "ToolPick.h"
#include "ToolUndo.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "NumericHelpers.h"
#include "PluginEntry.h"
#include "Rect2D.h"
#include "TypedValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

SX_PLUGIN_MAIN int32_t WallSymbolArrayerMain(int32_t action, intptr_t message1, intptr_t message2,
                                             UserDataSlot userData,
                                             HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

// The tool's data from Create to Dispose. The settings outlive a gesture; the state is rebuilt
// from them and owns the preview instance, which EndGesture deletes.
struct WallArrayData {
    WallArraySettings settings;
    WallArrayState state;
};

constexpr int32_t kMessages = 11001;
enum Message : int32_t { kMirrorText = 1, kNoMirrorText = 2, kWallPickedText = 3, kIdleText = 4 };
constexpr int32_t kAlerts = 11002;
enum Alert : int32_t { kNoWall = 1, kNoSymbol = 3 };
enum ModeGroup : int16_t { kMirrorGroup = 1, kOptionsButton = 2 };
enum Picture : int32_t { kButtonPicture = 11000, kMirrorPicture = 11001, kNoMirrorPicture = 11002 };
enum Cursor : int32_t { kWallCursor = 103, kNoWallCursor = 147 };
constexpr int16_t kWallType = 68, kSymbolDefinitionType = 16;
constexpr int32_t kSymbolItem = 1, kExtensionItem = 4;
constexpr double kStartItemOffset = -1.0, kEndItemOffset = 2147483647.0;
// Marks an extent that no extension item has supplied. ReadEndExtents turns it into 0 before
// anyone else sees it.
constexpr double kUnset = 2147483647.0;
constexpr int32_t kUndoKind = 21;
constexpr int32_t kSymbolItemService = 3477;
constexpr int32_t kRefused = 2;
constexpr int32_t kUnlimited = std::numeric_limits<int32_t>::max();
constexpr intptr_t kDeleteFree = 0;
// The symbol's variables that place it in the wall's thickness; a symbol
// definition keeps them at 125 and 126, other definitions at 123 and 124.
constexpr int32_t kPlacementVariable = 125, kAlignmentVariable = 126;
constexpr int32_t kOtherPlacementVariable = 123, kOtherAlignmentVariable = 124;
// A copy is outlined only when the spacing exceeds this share of its width.
constexpr double kOutlineShare = 10;

HostCallbackProc Cb() {
    return gHostCallback;
}

WallArrayData* Data(const ToolEvent& event) {
    return ToolData<WallArrayData>(event.dataSlot);
}

void ShowMessage(int32_t item) {
    ShowToolMessage(Cb(), kMessages, item);
}

// The wall as a line from its start to its end.
struct WallLine {
    Vector2D start, end;
    double length = 0;
    Vector2D direction, normal;

    // The position of a vector along the wall; 0 for a wall without length.
    double Position(const Vector2D& v) const {
        // Projects the vector onto the wall, so a part across the wall is ignored: with a wall
        // from (0, 0) to (400, 0), the vector (100, 30) gives 40000 / 400 = 100. A vector pointing
        // back past the start gives a negative position.
        return length == 0 ? 0 : DotProduct2D(v, end - start) / length;
    }
};

WallLine LoadWall(intptr_t wall) {
    LineShape line;
    line.Load(Cb(), wall);
    WallLine w;
    w.start = line.Start();
    w.end = line.End();
    w.length = (w.end - w.start).Length();
    w.direction = line.Direction();
    w.normal = line.Normal();
    return w;
}

// 1 when the point lies right of the wall or on its line.
uint8_t SideOf(const WallLine& wall, const Vector2D& point) {
    return DotProduct2D(UnitVector(point - wall.start), wall.normal) <= 0 ? 1 : 0;
}

// A variable of the symbol definition as a 16-bit value, or the fallback.
int16_t ShortVariable(intptr_t definition, int32_t number, int16_t fallback) {
    TypedValue value;
    int16_t result = fallback;
    // The fallback is returned by name because a failed GetShort might already have written to
    // result.
    if (!HostGetObjectVariable(Cb(), definition, number, HostAddress(value)) ||
        !value.GetShort(result))
        return fallback;
    return result;
}

// Deletes the preview instance and forgets the wall. Clearing the handle makes a second call
// harmless, so the handlers can call this whether or not a gesture is pending. It has to run
// before LoadWallArrayState, which would overwrite the handle and leave the instance in the
// document.
void EndGesture(WallArrayState& state) {
    state.wall = 0;
    if (state.preview != 0)
        HostDeleteObject(Cb(), state.preview, kDeleteFree);
    state.preview = 0;
}

bool OnExtensionItem(intptr_t, intptr_t, double offset, intptr_t kind, intptr_t data,
                     HostCallbackProc, intptr_t environment) {
    // Items of other kinds, without data or at other offsets leave the extents untouched. Of the
    // two doubles, the first is the A value and the second the B value of that end.
    auto& ends = *reinterpret_cast<WallEndExtents*>(environment);
    if (kind != kExtensionItem || data == 0)
        return false;
    double pair[2];
    std::memcpy(pair, reinterpret_cast<const void*>(data), sizeof pair);
    if (offset == kStartItemOffset) {
        ends.startB = pair[1];
        ends.startA = pair[0];
    } else if (offset == kEndItemOffset) {
        ends.endB = pair[1];
        ends.endA = pair[0];
    }
    return false;
}

WallEndExtents ReadEndExtents(intptr_t wall) {
    WallEndExtents ends{kUnset, kUnset, kUnset, kUnset};
    HostForEachWallItem(Cb(), wall, reinterpret_cast<intptr_t>(&OnExtensionItem),
                        HostAddress(ends));
    // A wall without extension items at an end gets 0 there, so its limit is the plain end of the
    // wall line. Without this step the marker would count as a huge extent in Fits.
    for (double* value : {&ends.startB, &ends.startA, &ends.endB, &ends.endA}) {
        if (*value == kUnset)
            *value = 0;
    }
    return ends;
}

// The offset of the first copy from the wall start, along the wall.
Vector2D FirstCopyOffset(const WallArrayState& state, const WallLine& wall) {
    Vector2D v = wall.direction * state.firstDistance;
    if (state.firstAtClick != 0)
        return v;
    // A fixed first distance is measured from the wall's extended end on the clicked side, so that
    // end's extent is added. Past the middle, firstDistance was already turned round by
    // FirstClick: with length 4000 and distance 3700, 2000 > 3700 fails, the end extents apply,
    // and an endA of -50 puts the copy at 3650.
    const WallEndExtents& e = state.ends;
    const double extent = wall.length / 2 > state.firstDistance
                              ? (state.clickSide != 0 ? e.startA : e.startB)
                              : (state.clickSide != 0 ? e.endA : e.endB);
    return v + wall.direction * extent;
}

// Whether a copy of the preview instance at position x lies within the
// wall and its end extents.
bool Fits(const WallArrayState& state, const WallLine& wall, double x) {
    Rect2D bounds;
    if (state.preview == 0 || !HostGetObjectBounds(Cb(), state.preview, HostAddress(bounds)))
        return false;
    double matrix[12] = {};
    HostGetObjectMatrix(Cb(), state.preview, HostAddress(matrix));
    const double insertion = matrix[9];
    // The reaches of the instance on either side of its insertion point; mirroring swaps them.
    // With bounds from -20 to 80 and insertion 0, a is 20 and b is 80: at x = 50 a plain copy
    // covers 30 to 130, a mirrored one -30 to 70, which fails when the start extents are 0.
    const double a = insertion - bounds.left, b = bounds.right - insertion;
    const double low = state.mirror != 0 ? x - b : x - a;
    const double high = state.mirror != 0 ? x + a : x + b;
    const WallEndExtents& e = state.ends;
    // The start extents are offsets from position 0 and the end extents offsets from the wall's
    // length. The more generous side counts at both ends.
    return low >= std::min(e.startB, e.startA) && high <= std::max(e.endB, e.endA) + wall.length;
}

int32_t MaxCopies(const WallArrayState& state) {
    // With the cap on, a maximum of 0 or less lets WalkCopies visit nothing; with it off, Fits
    // ends the walk.
    return state.maxApplies != 0 ? state.maxCopies : kUnlimited;
}

// Walks the positions of the copies that fit, at most the maximum of them,
// calling visit(v, x) for each; visit answers false to stop. A step too
// small to move the offset vector along the wall ends the walk.
template <class Visit>
void WalkCopies(const WallArrayState& state, const WallLine& wall, Visit visit) {
    Vector2D v = FirstCopyOffset(state, wall);
    double x = v.Length();
    // The walk stops at the first copy that does not fit and does not look beyond it. On a 1000
    // long wall without extents, a symbol reaching 50 to either side, first at 100 with spacing
    // 300, is visited at 100, 400 and 700; at 1000 it would reach 1050. Preview and insertion
    // share this walk, so both use the same positions.
    for (int32_t handled = 0; handled < MaxCopies(state) && Fits(state, wall, x); ++handled) {
        if (!visit(v, x))
            return;
        // Without this comparison a wall without length, or a spacing lost to rounding, would
        // visit the same position again and again, up to the maximum integer when no cap applies.
        const double before = wall.Position(v);
        v += wall.direction * state.spacing;
        x = wall.Position(v);
        if (x == before)
            return;
    }
}

void DrawLine(Vector2D from, Vector2D to) {
    HostDrawLine(Cb(), HostAddress(from), HostAddress(to));
}

void DrawCopyOutline(const WallArrayState& state, const WallLine& wall, const Rect2D& bounds,
                     const Vector2D& insertion, const Vector2D& v, double shift) {
    // The bounds are made relative to the insertion point, because the flips and the rotation
    // below turn about that point.
    double left = bounds.left - insertion.x, right = bounds.right - insertion.x;
    double top = bounds.top - insertion.y, bottom = bounds.bottom - insertion.y;
    if (HostGetModeGroupValue(Cb(), kMirrorGroup) == 1) {
        // Mirroring negates both sides and swaps them, so the old left must be saved first: -20
        // and 80 become -80 and 20. The top and bottom are flipped in the same way when the cursor
        // is on the right of the wall.
        const double oldLeft = left;
        left = -right;
        right = -oldLeft;
    }
    if (state.cursorSide != 0) {
        const double oldTop = top;
        top = -bottom;
        bottom = -oldTop;
    }
    double m[4];
    RotationFromDirection2D(wall.end - wall.start, m);
    // The rotation turns the symbol's x axis into the wall's direction. For a wall pointing along
    // positive y, cosine is 0 and sine is 1, and the corner (80, 0) lands at (0, 80) from the
    // copy's origin.
    const double cosine = m[0], sine = m[1];
    const Vector2D origin = wall.start + v + wall.normal * shift;
    const Vector2D corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    Vector2D placed[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2D& c = corners[i];
        placed[i] = origin + Vector2D(cosine * c.x - sine * c.y, sine * c.x + cosine * c.y);
    }
    for (int i = 0; i < 4; ++i)
        DrawLine(placed[i], placed[(i + 1) % 4]);
}

// Half the wall's thickness across the wall when the symbol sits at a face.
double PerpendicularShift(const WallArrayState& state) {
    const intptr_t definition = HostGetActiveSymbol(Cb());
    const bool symbol = HostGetObjectType(Cb(), definition) == kSymbolDefinitionType;
    const int16_t placement =
        ShortVariable(definition, symbol ? kPlacementVariable : kOtherPlacementVariable, 0);
    const int16_t alignment =
        ShortVariable(definition, symbol ? kAlignmentVariable : kOtherAlignmentVariable, 1);
    // Unreadable variables fall back to 0 and 1, which means no shift. Otherwise the result is a
    // signed distance along the wall's normal towards the cursor's side: a thickness of 200 gives
    // -100 with the cursor on the right and 100 on the left.
    if (placement != 1 && alignment != 3)
        return 0;
    double thickness = 0;
    HostGetWallThickness(Cb(), state.wall, HostAddress(thickness));
    return state.cursorSide != 0 ? -thickness / 2 : thickness / 2;
}

void DrawPreview(WallArrayState& state, const WallLine& wall) {
    Rect2D bounds;
    HostGetObjectBounds(Cb(), state.preview, HostAddress(bounds));
    double matrix[12] = {};
    HostGetObjectMatrix(Cb(), state.preview, HostAddress(matrix));
    const Vector2D insertion(matrix[9], matrix[10]);
    const double shift = PerpendicularShift(state);
    // A zero spacing has no direction to walk in, and InsertCopies refuses it too, so nothing is
    // outlined.
    if (state.spacing == 0)
        return;
    WalkCopies(state, wall, [&](const Vector2D& v, double) {
        // For a symbol 500 wide the spacing must exceed 50. Denser copies are left undrawn but
        // still walked, and InsertCopies has no such limit, so they are inserted all the same.
        if (std::fabs(state.spacing) > (bounds.right - bounds.left) / kOutlineShare)
            DrawCopyOutline(state, wall, bounds, insertion, v, shift);
        state.wallPicked = 0;
        return true;
    });
}

int32_t FirstClick(WallArrayData& data) {
    WallArrayState& state = data.state;
    // The symbol is checked before anything is changed, so a refused click leaves the settings and
    // the working state as they were.
    const intptr_t symbol = HostGetActiveSymbol(Cb());
    if (symbol == 0 || HostGetObjectType(Cb(), symbol) != kSymbolDefinitionType) {
        HostShowAlertFromList(Cb(), kAlerts, kNoSymbol);
        HostResetToolClicks(Cb());
        return kRefused;
    }
    EndGesture(state);
    LoadWallArrayState(data.settings, state);
    // The dialog opens once on its own; the flag is cleared even when the user cancels. The
    // settings are saved here, before the first distance is turned round for this wall, so that
    // change stays within the gesture.
    if (data.settings.openDialog != 0) {
        RunWallArrayDialog(state);
        SaveWallArraySettings(state, data.settings);
        data.settings.openDialog = 0;
    }
    HostSetRedrawEnabled(Cb(), 0);
    SetUpToolDataBar(Cb());
    const intptr_t object = ObjectUnderCursor(Cb());
    // The reload above left wall and preview at 0, so after this exit Track and InsertCopies find
    // nothing to work on. Redrawing has to be switched on again here as well as at the end.
    if (object == 0 || HostGetObjectType(Cb(), object) != kWallType) {
        HostShowAlertFromList(Cb(), kAlerts, kNoWall);
        if (object == 0)
            HostResetToolClicks(Cb());
        HostSetRedrawEnabled(Cb(), 1);
        return 0;
    }
    ShowMessage(kWallPickedText);
    state.wall = object;
    state.wallPicked = 1;
    Vector2D pick;
    int32_t value = 0;
    HostGetPickPoint(Cb(), HostAddress(pick), HostAddress(value));
    // The preview instance is placed at the origin without rotation, so its bounds give the
    // symbol's extent along its own x axis. Fits and DrawCopyOutline depend on that and apply the
    // wall's direction themselves.
    const Vector2D origin;
    state.preview = HostPlaceSymbol(Cb(), symbol, HostAddress(origin), 0.0);
    state.ends = ReadEndExtents(object);
    const WallLine wall = LoadWall(object);
    // A fixed first distance counts from the nearer end, but is held as a distance from the start.
    // On a wall 4000.4 long with distance 300, a click at 3500 lies past 2000.2, so the distance
    // becomes 4000 - 300 = 3700.
    if (state.firstAtClick == 0 && wall.length / 2 < wall.Position(pick - wall.start))
        state.firstDistance = RoundToInt(wall.length) - state.firstDistance;
    state.clickSide = SideOf(wall, pick);
    HostSetRedrawEnabled(Cb(), 1);
    return 0;
}

void Track(WallArrayState& state) {
    Vector2D click, cursor;
    // These exits come before redrawing is switched off, so no path leaves it off.
    if (HostGetClickCount(Cb()) < 1 || state.preview == 0 || state.wall == 0 ||
        !HostGetClickPoint(Cb(), 0, HostAddress(click)) ||
        !HostGetCursorPoint(Cb(), HostAddress(cursor)))
        return;
    HostSetRedrawEnabled(Cb(), 0);
    const WallLine wall = LoadWall(state.wall);
    const double drag = wall.Position(cursor) - wall.Position(click);
    // A fixed spacing keeps its size and takes the sign of the drag: 600 becomes -600 at a drag of
    // -50 and 600 again at 20. At a drag of exactly 0 the last sign stays.
    if (state.spacingFromDrag != 0)
        state.spacing = drag;
    else if ((drag < 0 && state.spacing > 0) || (drag > 0 && state.spacing < 0))
        state.spacing = -state.spacing;
    state.cursorSide = SideOf(wall, cursor);
    // Spacing, side and first distance must be up to date before DrawPreview reads them. They also
    // stay in the state, where InsertCopies finds them on completion.
    if (state.firstAtClick != 0)
        state.firstDistance = wall.Position(click - wall.start);
    DrawPreview(state, wall);
    HostSetRedrawEnabled(Cb(), 1);
}

WallItemRecord ItemRecord(const WallArrayState& state) {
    const intptr_t definition = HostGetActiveSymbol(Cb());
    WallItemRecord record;
    record.object = static_cast<uint32_t>(state.preview);
    record.flipAcross = state.cursorSide;
    // The flip along the wall is the mirror choice, inverted when the cursor is on the right:
    // right without mirror gives 1, right with mirror 0, left without mirror 0 and left with
    // mirror 1.
    record.flipAlong = state.cursorSide != 0 ? state.mirror == 0 : state.mirror != 0;
    record.variable125 = ShortVariable(definition, kPlacementVariable, 0);
    // On the right side a placement of 1 is written as 2; other values pass through unchanged.
    if (record.variable125 == 1 && state.cursorSide != 0)
        record.variable125 = 2;
    record.variable126 = ShortVariable(definition, kAlignmentVariable, 1);
    return record;
}

bool OnSymbolItem(intptr_t, intptr_t, double, intptr_t kind, intptr_t data, HostCallbackProc cb,
                  intptr_t) {
    if (kind != kSymbolItem || data == 0)
        return false;
    // The item's object goes to the host as its own in and out blocks.
    uint32_t word = 0;
    // The object handle is the first four bytes of the item's data, as in WallItemRecord.
    std::memcpy(&word, reinterpret_cast<const void*>(data), sizeof word);
    const auto object = static_cast<intptr_t>(word);
    HostCallByCode(cb, kSymbolItemService, object, object);
    return false;
}

void InsertCopies(WallArrayState& state) {
    // Checked before the undo event begins, so a gesture without a wall, preview or spacing leaves
    // no empty event behind.
    if (state.preview == 0 || state.wall == 0 || state.spacing == 0)
        return;
    BeginToolUndoEvent(kUndoKind);
    // The wall is recorded before its items change, so that the undo event holds its earlier
    // state.
    HostRecordUndoChange(Cb(), state.wall);
    const WallItemRecord record = ItemRecord(state);
    const WallLine wall = LoadWall(state.wall);
    // One record serves all the copies, which differ in their position x alone. A result of 0 from
    // the host ends the walk; copies already added stay.
    WalkCopies(state, wall, [&](const Vector2D&, double x) {
        return HostAddWallItem(Cb(), state.wall, x, kSymbolItem, HostAddress(record)) != 0;
    });
    HostResetObject(Cb(), state.wall);
    // This passes over the wall's symbol items in general, not just those added now.
    HostForEachWallItem(Cb(), state.wall, reinterpret_cast<intptr_t>(&OnSymbolItem), 0);
    HostEndUndoEvent(Cb());
}

int32_t Create(const ToolEvent& event) {
    CreateToolData<WallArrayData>(event.dataSlot);
    return 0;
}

int32_t Dispose(const ToolEvent& event) {
    // The preview instance of a pending gesture does not outlive the tool.
    if (WallArrayData* data = Data(event))
        EndGesture(data->state);
    DisposeToolData<WallArrayData>(event.dataSlot);
    return 0;
}

int32_t Activate(const ToolEvent& event) {
    WallArrayData* data = Data(event);
    if (data == nullptr)
        return -1;
    // The group comes first and the button second, matching kMirrorGroup = 1 and kOptionsButton =
    // 2, by which ModeBarChange tells them apart. Choice 1 is mirrored, 2 is not.
    HostAddModeRadioGroup(Cb(), data->settings.mirror != 0 ? 1 : 2, 2, kMirrorPicture,
                          kNoMirrorPicture, 0, 0, 0, 0);
    HostAddModeButton(Cb(), kButtonPicture);
    ShowMessage(kIdleText);
    EndGesture(data->state);
    return 0;
}

int32_t CursorQuery(const ToolEvent&) {
    return HostGetObjectType(Cb(), ObjectUnderCursor(Cb())) == kWallType ? kWallCursor
                                                                         : kNoWallCursor;
}

int32_t ModeBarChange(const ToolEvent& event) {
    WallArrayData* data = Data(event);
    if (data == nullptr)
        return 0;
    const int16_t group = MessageValue(event.message1), value = MessageValue(event.message2);
    if (group == kMirrorGroup && (value == 1 || value == 2)) {
        // The choice goes into the settings, and the working state takes it over at its next load.
        data->settings.mirror = value == 1;
        ShowMessage(value == 1 ? kMirrorText : kNoMirrorText);
    } else if (group == kOptionsButton) {
        // Reloading the working state would lose a pending gesture's preview instance.
        EndGesture(data->state);
        LoadWallArrayState(data->settings, data->state);
        RunWallArrayDialog(data->state);
        SaveWallArraySettings(data->state, data->settings);
        // The user has now seen the options, so the next first click does not open them again.
        data->settings.openDialog = 0;
    }
    return 0;
}

int32_t Click(const ToolEvent& event) {
    WallArrayData* data = Data(event);
    if (data == nullptr || HostGetClickCount(Cb()) != 1)
        return 0;
    return FirstClick(*data);
}

int32_t Feedback(const ToolEvent& event) {
    if (WallArrayData* data = Data(event))
        Track(data->state);
    return 0;
}

int32_t Complete(const ToolEvent& event) {
    WallArrayData* data = Data(event);
    if (data == nullptr)
        return 0;
    // Insertion needs the wall and the preview instance, both of which EndGesture clears, so the
    // order matters.
    InsertCopies(data->state);
    EndGesture(data->state);
    ShowMessage(kIdleText);
    return 0;
}

int32_t Status(const ToolEvent&) {
    return static_cast<int32_t>(HostGetTwoClickToolStatus(Cb()));
}

constexpr ToolHandler kHandlers[] = {Create, Dispose,  Activate, CursorQuery, ModeBarChange,
                                     Click,  Feedback, Complete, Status};
// Each pair maps an action to an index in kHandlers: action 100 goes to index 5, Click. The
// handler count, 9, is an index that no handler has. Adding a handler in the middle of kHandlers
// shifts the indexes after it, and the pairs must follow.
constexpr auto kCases = MakeToolCases<105>(
    1, static_cast<uint8_t>(std::size(kHandlers)),
    {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {7, 4}, {100, 5}, {103, 6}, {104, 7}, {105, 8}});
constexpr ToolDispatchTable kTable{1, kCases, kHandlers};

} // namespace

int32_t WallSymbolArrayerMain(int32_t action, intptr_t message1, intptr_t message2,
                              UserDataSlot userData, HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback);
}

/*
 * Scales or shears the selected objects with three clicks: an origin, a reference point and a
 * target. The first click resets the gesture; the second is checked, opens an undo event and
 * converts objects to polygons where needed. While two clicks stand, tracking maps the objects
 * with the cursor as target and only draws the result. After the third click the same pass runs
 * with kApplyingFlag set, which writes the result back, and the undo event is closed.
 * TransformToolData carries origin, matrix, flags and the open event from one host event to the
 * next.
 */
#include "TransformTool.h"

#include "ToolData.h"
#include "ToolMessages.h"
#include "ToolUndo.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "RecordMemory.h"
#include "Rect2D.h"

#include <vector>

namespace {

// Prompts and refusal alerts are items of this one list.
constexpr int32_t kTransformTexts = 11000;
enum TransformText : int32_t { kIdleText = 2, kFirstClickText = 3 };
// The refusals of a second click: on the origin, on its horizontal, on its
// vertical.
enum Refusal : int32_t { kAccepted = 0, kOnOrigin = 4, kOnHorizontal = 5, kOnVertical = 6 };
// The scale's data bar labels.
constexpr int32_t kScaleDataBarLabels = 11001;
enum Cursor : int16_t { kGestureCursor = 107, kIdleCursor = 154 };
enum Status : int32_t { kOneClickStatus = 6, kTwoClickStatus = 7 };
constexpr int32_t kTransformUndoKind = 17;
// HostForEachObject's option word for the objects a tool works on.
constexpr intptr_t kSelectedObjects = 37;
// Preference 0: the host finishes a three-click gesture at its second click.
constexpr int32_t kTwoClickPreference = 0;

enum ObjectType : int16_t {
    kLine = 2,
    kRectangle = 3,
    kOval = 4,
    kPolygon = 5,
    kArc = 6,
    kText = 10,
    kGroup = 11,
    kLastConvertible = 13,
    kPolyline = 21,
};

int32_t ClickCount() {
    return static_cast<int32_t>(HostGetClickCount(gHostCallback));
}

// Index 0 is the origin, 1 the reference and 2 the target. On false the callers give up without
// using the point.
bool ClickPoint(int32_t index, Vector2D& point) {
    return HostGetClickPoint(gHostCallback, index, HostAddress(point));
}

void ShowText(int32_t item) {
    ShowToolMessage(gHostCallback, kTransformTexts, item);
}

// undoOpen lets each way out of a gesture call this: the first call closes the event and later
// ones do nothing. Even with keepChanges, EndToolUndoEvent cancels an event without changes.
void EndOpenUndo(TransformToolData& data, bool keepChanges) {
    if (data.undoOpen == 0)
        return;
    if (keepChanges)
        EndToolUndoEvent();
    else
        HostCancelUndoEvent(gHostCallback);
    data.undoOpen = 0;
}

// A gesture that starts again drops what an abandoned one left open.
void ResetGesture(TransformToolData& data) {
    EndOpenUndo(data, false);
    data.reference = {};
    data.target = {};
    // Keeps the low fourteen flag bits and clears those above.
    data.flags &= 0x3FFF;
    data.cursor = kIdleCursor;
    data.origin = {};
}

// Works relative to the origin, which therefore stays where it is under either transform.
Vector2D MapTransformPoint(const TransformToolData& data, const Vector2D& point) {
    const Vector2D q = point - data.origin;
    const double x = data.row1.x * q.x + data.row2.x * q.y;
    const double y = data.row1.y * x + data.row2.y * q.y;
    return data.origin + Vector2D(x, y);
}

// Reads origin, reference and target from data, so all three must be set first. The rows start as
// the identity, and a term that is not computed keeps that value.
void SetTransform(TransformToolData& data, TransformKind kind) {
    data.row1 = {1, 0};
    data.row2 = {0, 1};
    if (kind == TransformKind::Scale) {
        const Vector2D d = data.target - data.origin;
        const Vector2D e = data.reference - data.origin;
        // With origin (0, 0), reference (2, 4) and target (6, 2) the factors are 3 and 0.5. The 1
        // stands in for a zero divisor.
        data.row1.x = d.x / (e.x == 0 ? 1 : e.x);
        data.row2.y = d.y / (e.y == 0 ? 1 : e.y);
        return;
    }
    const Vector2D d = data.target - data.reference;
    const Vector2D e = data.reference - data.origin;
    // With origin (0, 0), reference (4, 2) and target (5, 2), row2.x is 1 / 2 and the reference
    // maps to (5, 2). A zero offset from the origin leaves the matching term at 0 instead of
    // dividing by it.
    if (e.x != 0)
        data.row1.y = d.y / e.x;
    if (e.y != 0)
        data.row2.x = d.x / e.y;
}

// The mapped vertices of a polygon, written back when applying.
std::vector<Vector2D> MapVertices(const TransformToolData& data, intptr_t polygon, bool applying) {
    std::vector<Vector2D> mapped;
    const int16_t count = HostGetVertexCount(gHostCallback, polygon);
    // The host counts vertices from 1. Type and value are read only to be written back unchanged
    // with the moved point.
    for (int16_t i = 1; i <= count; ++i) {
        Vector2D point;
        int16_t vertexType = 0;
        double value = 0;
        HostGetPolygonVertex(gHostCallback, polygon, i, HostAddress(point), HostAddress(vertexType),
                             HostAddress(value));
        mapped.push_back(MapTransformPoint(data, point));
        if (applying)
            HostSetPolygonVertex(gHostCallback, polygon, i, HostAddress(mapped.back()), vertexType,
                                 value, 1);
    }
    return mapped;
}

void DrawLine(Vector2D from, Vector2D to) {
    HostDrawLine(gHostCallback, HostAddress(from), HostAddress(to));
}

// A polygon's preview is drawn closed, whether it is or not.
void DrawClosed(const std::vector<Vector2D>& points) {
    // The modulo joins the last point to the first; without points the loop body, and with it a
    // modulo by zero, is never reached.
    for (size_t i = 0; i < points.size(); ++i)
        DrawLine(points[i], points[(i + 1) % points.size()]);
}

// A polygon and, for a polyline, the polylines of its auxiliary list.
void MapPolygon(const TransformToolData& data, intptr_t polygon, int16_t type, bool applying) {
    // All parts are collected before the first one is mapped; auxiliary objects of other types are
    // left out.
    std::vector<intptr_t> parts{polygon};
    if (type == kPolyline) {
        for (intptr_t aux = HostGetFirstAuxObject(gHostCallback, polygon); aux != 0;
             aux = HostGetNextObject(gHostCallback, aux)) {
            if (HostGetObjectType(gHostCallback, aux) == kPolyline)
                parts.push_back(aux);
        }
    }
    for (const intptr_t part : parts) {
        const std::vector<Vector2D> mapped = MapVertices(data, part, applying);
        if (!applying)
            DrawClosed(mapped);
    }
}

void MapLine(const TransformToolData& data, intptr_t line, TransformKind kind, bool applying) {
    Vector2D start, end;
    HostGetObjectEndPoints(gHostCallback, line, HostAddress(start), HostAddress(end));
    start = MapTransformPoint(data, start);
    end = MapTransformPoint(data, end);
    if (!applying) {
        DrawLine(start, end);
        return;
    }
    if (kind == TransformKind::Scale)
        HostDrawObject(gHostCallback, line, 1);
    HostSetObjectEndPoints(gHostCallback, line, HostAddress(start), HostAddress(end));
}

// Rectangles, ovals and groups keep their kind: their bounds are spanned
// again by the mapped corners.
void MapBounds(const TransformToolData& data, intptr_t object, int16_t type, bool applying) {
    BoundingRect bounds;
    HostGetObjectBounds(gHostCallback, object, HostAddress(bounds));
    // A scale keeps the sides level and upright, so two opposite corners determine the result.
    Rect2D mapped = Rect2D::FromCorners(MapTransformPoint(data, bounds.TopLeft()),
                                        MapTransformPoint(data, bounds.BottomRight()));
    // Groups change only when applying and draw no preview.
    if (applying)
        HostSetObjectBounds(gHostCallback, object, HostAddress(mapped));
    else if (type == kOval)
        HostDrawOval(gHostCallback, HostAddress(mapped));
    else if (type == kRectangle)
        HostDrawRect(gHostCallback, HostAddress(mapped));
}

// Cases that return skip the shear's reset and redraw at the end. Rectangles and ovals meet a
// shear as polygons, converted at the second click; a shear leaves groups alone, and texts are
// skipped by both transforms.
void MapObject(intptr_t object, const TransformToolData& data, TransformKind kind) {
    if (object == 0)
        return;
    const bool applying = (data.flags & kApplyingFlag) != 0;
    const int16_t type = HostGetObjectType(gHostCallback, object);
    switch (type) {
    case kLine:
        MapLine(data, object, kind, applying);
        break;
    case kRectangle:
    case kOval:
    case kGroup:
        if (kind == TransformKind::Scale)
            MapBounds(data, object, type, applying);
        return;
    case kPolygon:
    case kPolyline:
        MapPolygon(data, object, type, applying);
        if (applying && kind == TransformKind::Scale)
            HostDrawObject(gHostCallback, object, 1);
        break;
    default:
        return;
    }
    if (applying && kind == TransformKind::Shear) {
        HostResetObject(gHostCallback, object);
        HostDrawObject(gHostCallback, object, 1);
    }
}

// Tracking and applying share this pass, so the preview shows the mapping that is written later.
// The origin comes from SecondClick, and both points must be stored before SetTransform reads
// them.
void RunPass(TransformToolData& data, TransformKind kind, const Vector2D& reference,
             const Vector2D& target) {
    data.reference = reference;
    data.target = target;
    SetTransform(data, kind);
    ForEachDrawingObject([&](intptr_t object) { MapObject(object, data, kind); }, kSelectedObjects);
}

// Lines, texts and groups are never converted; a scale keeps rectangles and
// ovals too.
bool KeepsItsKind(int16_t type, TransformKind kind) {
    // Polylines, at 21, lie past the limit and are mapped through their own vertices without
    // conversion.
    if (type <= 1 || type > kLastConvertible)
        return true;
    if (type == kLine || type == kText || type == kGroup)
        return true;
    // An arc therefore becomes a polygon under both transforms, a rectangle or oval only for a
    // shear.
    return kind == TransformKind::Scale && (type == kRectangle || type == kOval);
}

// The host's polygon of an open arc closes it with an extra last vertex; the
// shear drops it again so that the arc stays open. A polygon that comes back
// open already has nothing to drop.
void ReopenArcPolygon(intptr_t polygon, double sweep) {
    // A sweep of 360 either way is a full turn, and its polygon stays closed.
    if (!(sweep > -360 && sweep < 360) || polygon == 0 ||
        !HostIsPolygonClosed(gHostCallback, polygon))
        return;
    HostSetPolygonClosed(gHostCallback, polygon, 0);
    // Vertices count from 1, so the count is also the index of the last one.
    HostDeletePolygonVertex(gHostCallback, polygon, HostGetVertexCount(gHostCallback, polygon));
}

void ConvertToPolygon(intptr_t object, TransformKind kind) {
    const int16_t type = HostGetObjectType(gHostCallback, object);
    if (KeepsItsKind(type, kind))
        return;
    // Read before the conversion: the converted object is no arc any more.
    double start = 0, sweep = 360, radiusX = 0, radiusY = 0;
    Vector2D centre;
    if (type == kArc)
        HostGetArcGeometry(gHostCallback, object, HostAddress(start), HostAddress(sweep),
                           HostAddress(centre), HostAddress(radiusX), HostAddress(radiusY));
    const intptr_t polygon = HostConvertToPolygon(gHostCallback, object, 0);
    if (type == kArc && kind == TransformKind::Shear)
        ReopenArcPolygon(polygon, sweep);
}

// Opens the gesture's undo event, then converts the objects inside it.
void BeginChange(TransformToolData& data, TransformKind kind) {
    // The event must be open before the conversions, so that cancelling an abandoned gesture also
    // takes back the polygons.
    BeginToolUndoEvent(kTransformUndoKind);
    data.undoOpen = 1;
    ForEachDrawingObject([kind](intptr_t object) { ConvertToPolygon(object, kind); },
                         kSelectedObjects);
}

void RestartClicks() {
    HostResetToolClicks(gHostCallback);
    ShowText(kIdleText);
}

// The alert item that refuses the second click q, kAccepted when it is taken.
int32_t RefusalOf(const Vector2D& origin, const Vector2D& q, TransformKind kind) {
    // A shear can work with a single nonzero offset, since SetTransform leaves out the term of the
    // other.
    if (kind == TransformKind::Shear)
        return q != origin ? kAccepted : kOnHorizontal;
    // A scale divides by both offsets, so neither may be 0: from origin (2, 3), a click at (2, 7)
    // gives kOnVertical and one at (5, 3) kOnHorizontal.
    if (q.x != origin.x && q.y != origin.y)
        return kAccepted;
    if (q == origin)
        return kOnOrigin;
    return q.y == origin.y ? kOnHorizontal : kOnVertical;
}

// Both early returns come before BeginChange, so a rejected click leaves no undo event and no
// converted object behind, and the clicks start over.
void SecondClick(TransformToolData& data, TransformKind kind) {
    Vector2D q;
    if (!ClickPoint(0, data.origin) || !ClickPoint(1, q)) {
        RestartClicks();
        return;
    }
    if (const int32_t refusal = RefusalOf(data.origin, q, kind); refusal != kAccepted) {
        HostShowAlertFromList(gHostCallback, kTransformTexts, refusal);
        RestartClicks();
        return;
    }
    if (kind == TransformKind::Scale)
        SetUpToolDataBar(gHostCallback, kScaleDataBarLabels);
    BeginChange(data, kind);
}

int32_t CreateTransformData(const ToolEvent& event) {
    CreateToolData<TransformToolData>(event.dataSlot);
    return 0;
}

int32_t DisposeTransformData(const ToolEvent& event) {
    // The open event must go first, because undoOpen is lost with the data.
    if (TransformToolData* data = ToolData<TransformToolData>(event.dataSlot))
        EndOpenUndo(*data, false);
    DisposeToolData<TransformToolData>(event.dataSlot);
    return 0;
}

int32_t ActivateTransformTool(const ToolEvent& event) {
    TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    if (data == nullptr)
        return -1;
    // A message value of 1 keeps the gesture and its undo event. DeactivateTransformTool makes the
    // same exception, and the two together carry a gesture across.
    if (MessageValue(event.message1) != 1)
        ResetGesture(*data);
    ShowText(kIdleText);
    return 0;
}

// Leaving with a value other than 1 cancels the open event, and with it the conversions of the
// second click.
int32_t DeactivateTransformTool(const ToolEvent& event) {
    TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    if (data != nullptr && MessageValue(event.message1) != 1)
        EndOpenUndo(*data, false);
    return 0;
}

int32_t TransformCursor(const ToolEvent& event) {
    const TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    return data != nullptr ? data->cursor : 0;
}

// The host's own three-click status answers for all counts except 1, and except 2 when the
// preference is set.
int32_t TransformStatus(const ToolEvent&) {
    switch (ClickCount()) {
    case 1:
        return kOneClickStatus;
    case 2: {
        uint8_t twoClicks = 0;
        if (HostGetPreference(gHostCallback, kTwoClickPreference, HostAddress(twoClicks)) &&
            twoClicks != 0)
            return kTwoClickStatus;
        break;
    }
    default:
        break;
    }
    return static_cast<int32_t>(HostGetThreeClickToolStatus(gHostCallback));
}

int32_t TransformClick(const ToolEvent& event, TransformKind kind) {
    TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    if (data == nullptr)
        return 0;
    switch (ClickCount()) {
    case 1:
        ResetGesture(*data);
        ShowText(kFirstClickText);
        // ResetGesture sets the idle cursor, so the gesture cursor has to be set after it.
        data->cursor = kGestureCursor;
        break;
    case 2:
        SecondClick(*data, kind);
        break;
    // A third click does nothing here; CompleteTransform applies it.
    default:
        break;
    }
    return 0;
}

// Works only between the second and the third click. kApplyingFlag is set only inside
// CompleteTransform, so this pass draws the mapped outlines without changing the objects.
int32_t TrackTransform(const ToolEvent& event, TransformKind kind) {
    TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    Vector2D reference, cursor;
    if (data == nullptr || ClickCount() != 2 || !ClickPoint(1, reference) ||
        !HostGetCursorPoint(gHostCallback, HostAddress(cursor)))
        return 0;
    // Redraw is off just for the pass; a return between the two calls would leave it off.
    HostSetRedrawEnabled(gHostCallback, 0);
    RunPass(*data, kind, reference, cursor);
    HostSetRedrawEnabled(gHostCallback, 1);
    return 0;
}

// Without three clicks and both points nothing happens, and an open undo event stays until
// ResetGesture, deactivation or disposal cancels it.
int32_t CompleteTransform(const ToolEvent& event, TransformKind kind) {
    TransformToolData* data = ToolData<TransformToolData>(event.dataSlot);
    Vector2D reference, target;
    if (data == nullptr || ClickCount() != 3 || !ClickPoint(1, reference) || !ClickPoint(2, target))
        return 0;
    if (kind == TransformKind::Shear)
        HostPrepareObjectsForChange(gHostCallback, 0, 1);
    // MapObject writes only while this flag is set; left on, it would make the next tracking pass
    // change the objects.
    data->flags |= kApplyingFlag;
    RunPass(*data, kind, reference, target);
    data->flags &= ~kApplyingFlag;
    ShowText(kIdleText);
    data->cursor = kIdleCursor;
    // Closed only after the pass, so that the conversions and the mapping form one undo step.
    EndOpenUndo(*data, true);
    if (kind == TransformKind::Shear)
        ForEachDrawingObject([](intptr_t object) { HostResetObject(gHostCallback, object); },
                             kSelectedObjects);
    return 0;
}

// A ToolHandler receives only the event, so the kind is bound as a template argument.
template <TransformKind Kind> int32_t Click(const ToolEvent& event) {
    return TransformClick(event, Kind);
}
template <TransformKind Kind> int32_t Track(const ToolEvent& event) {
    return TrackTransform(event, Kind);
}
template <TransformKind Kind> int32_t Complete(const ToolEvent& event) {
    return CompleteTransform(event, Kind);
}

// The order is tied to the indices in kCases; moving a handler means changing its index there as
// well.
template <TransformKind Kind>
constexpr ToolHandler kHandlers[] = {
    CreateTransformData, DisposeTransformData, ActivateTransformTool, DeactivateTransformTool,
    TransformCursor,     Click<Kind>,          Track<Kind>,           Complete<Kind>,
    TransformStatus};

// Each pair maps an action code to a handler index: action 103 goes to 6, Track. The second
// argument is the number of handlers, 9, an index that RunToolEvent answers with 0.
constexpr auto kCases = MakeToolCases<105>(
    1, static_cast<uint8_t>(std::size(kHandlers<TransformKind::Scale>)),
    {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {100, 5}, {103, 6}, {104, 7}, {105, 8}});

// Both tables share kCases and differ only in the three handlers bound to a kind.
template <TransformKind Kind> constexpr ToolDispatchTable kTable{1, kCases, kHandlers<Kind>};

} // namespace

// RunToolEvent sets the callback before it calls a handler; the order matters because the helpers
// here reach the host through gHostCallback.
int32_t RunTransformTool(TransformKind kind, const ToolEvent& event, HostCallbackProc callback) {
    return RunToolEvent(kind == TransformKind::Scale ? kTable<TransformKind::Scale>
                                                     : kTable<TransformKind::Shear>,
                        event, callback);
}

// The angle measuring tool. In mode 1 the first click picks a reference edge
// of a line, rectangle or polygon, and the data bar shows the angle between
// it and the edge under the cursor, at their intersection. In mode 2 the
// first two clicks give a point on a ray and the vertex, and the data bar
// shows the angle at the vertex up to the cursor. It changes nothing in the
// drawing.
#include "PathGeometry.h"
#include "ToolData.h"
#include "ToolFrame.h"
#include "ToolMessages.h"

#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "PluginEntry.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include "win/Beep.h"

#include <cmath>
#include <optional>

SX_PLUGIN_MAIN int32_t AngleGaugeMain(int32_t action, intptr_t message1, intptr_t message2,
                                      UserDataSlot userData,
                                      HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

enum Mode : int16_t { kEdgeMode = 1, kVertexMode = 2 };

struct GaugeData {
    int16_t mode = kEdgeMode;
    // The reference edge (mode 1).
    Vector2D a;
    Vector2D b;
    // The edge under the cursor (mode 1).
    Vector2D c;
    Vector2D d;
    // The last first click in mode 1 picked a measurable object.
    uint8_t measurablePick = 0;
};

constexpr int32_t kTexts = 11000;
constexpr int32_t kAngleLabel = 3;
constexpr int32_t kFirstModePicture = 11001;
constexpr int32_t kSecondModePicture = 11002;
constexpr int32_t kAngleField = 1;
constexpr int32_t kDataBarFields = 6;
constexpr int32_t kAngleFieldKind = 65;
constexpr int32_t kMeasureCursor = 103;
constexpr int32_t kRefuseCursor = 147;
constexpr int32_t kNoBlockAnswer = -1;
constexpr unsigned kSimpleBeep = static_cast<unsigned>(-1);
// Edges count as under the cursor within this many screen pixels.
constexpr intptr_t kEdgePixels = 5;

enum ObjectType : int16_t {
    kLineType = 2,
    kRectType = 3,
    kPolygonType = 5,
    kOvalType = 13,
    kPathType = 21,
};

template <class T> intptr_t AddressOf(T& value) {
    return reinterpret_cast<intptr_t>(&value);
}

HostCallbackProc Host() {
    return gHostCallback;
}

int32_t ClickCount() {
    return static_cast<int32_t>(HostGetClickCount(Host()));
}

std::optional<Vector2D> ClickPoint(int32_t index) {
    Vector2D point;
    if (!HostGetClickPoint(Host(), index, AddressOf(point)))
        return std::nullopt;
    return point;
}

std::optional<Vector2D> CursorPoint() {
    Vector2D point;
    if (!HostGetCursorPoint(Host(), AddressOf(point)))
        return std::nullopt;
    return point;
}

// The object under the cursor when it is a line, rectangle or polygon picked
// as an object; 0 otherwise.
intptr_t MeasurableObjectAtCursor() {
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    HostPickObjectAtCursor(Host(), AddressOf(object), AddressOf(kind), AddressOf(value));
    if (object == 0 || (kind != 2 && kind != 3))
        return 0;
    switch (HostGetObjectType(Host(), object)) {
    case kLineType:
    case kRectType:
    case kPolygonType:
    case kOvalType:
    case kPathType:
        return object;
    default:
        return 0;
    }
}

// The side of the bounds nearest to p: left, then right, top and bottom when
// strictly nearer, each directed around the rectangle.
void NearestSide(const Rect2D& r, const Vector2D& p, Vector2D& a, Vector2D& b) {
    const Vector2D topLeft(r.left, r.top), topRight(r.right, r.top);
    const Vector2D bottomLeft(r.left, r.bottom), bottomRight(r.right, r.bottom);
    struct Side {
        double distance;
        Vector2D from, to;
    };
    const Side sides[] = {{std::fabs(p.x - r.left), topLeft, bottomLeft},
                          {std::fabs(p.x - r.right), bottomRight, topRight},
                          {std::fabs(p.y - r.top), topLeft, topRight},
                          {std::fabs(p.y - r.bottom), bottomRight, bottomLeft}};
    const Side* best = &sides[0];
    for (const Side& side : sides) {
        if (side.distance < best->distance)
            best = &side;
    }
    a = best->from;
    b = best->to;
}

Vector2D PolygonVertex(intptr_t object, int32_t number) {
    Vector2D point;
    int16_t type = 0;
    double value = 0;
    HostGetPolygonVertex(Host(), object, number, AddressOf(point), AddressOf(type),
                         AddressOf(value));
    return point;
}

// The first edge (b, a) that p lies on within 5 pixels; else the closing edge
// of a closed polygon, or its last vertex twice when it is open.
void NearestPolygonEdge(intptr_t object, const Vector2D& p, Vector2D& a, Vector2D& b) {
    const int32_t count = HostGetVertexCount(Host(), object);
    if (count < 1)
        return;
    double tolerance = 0;
    HostPixelsToWorld(Host(), kEdgePixels, AddressOf(tolerance));
    b = PolygonVertex(object, 1);
    a = b;
    for (int32_t i = 2; i <= count; ++i) {
        a = PolygonVertex(object, i);
        const Vector2D normal = LeftNormal(UnitVector(b - a));
        if (IsPointBetween2D(p, b, a) && std::fabs(DotProduct2D(p - a, normal)) <= tolerance)
            return;
        b = a;
    }
    if (HostIsPolygonClosed(Host(), object))
        a = PolygonVertex(object, 1);
}

// The edge of the object nearest to p; a and b stay as they were for other objects.
void NearestEdge(intptr_t object, const Vector2D& p, Vector2D& a, Vector2D& b) {
    switch (HostGetObjectType(Host(), object)) {
    case kLineType:
        HostGetObjectEndPoints(Host(), object, AddressOf(a), AddressOf(b));
        return;
    case kRectType:
    case kOvalType: {
        Rect2D bounds;
        HostGetObjectBounds(Host(), object, AddressOf(bounds));
        NearestSide(bounds, p, a, b);
        return;
    }
    case kPolygonType:
    case kPathType:
        NearestPolygonEdge(object, p, a, b);
        return;
    default:
        return;
    }
}

Vector2D Foot(const Vector2D& p, const Vector2D& a, const Vector2D& b) {
    Vector2D foot;
    ProjectPointOnLine2D(p, a, b, foot);
    return foot;
}

// Degrees from 0 to 180; exactly 0 or 180 for nearly (anti)parallel vectors,
// 90 when either is zero.
double AngleBetween(const Vector2D& p, const Vector2D& q) {
    constexpr double kParallel = 1e-13;
    const double c = DotProduct2D(UnitVector(p), UnitVector(q));
    if (c > 0 && NearlyEqualWithin(c, 1, kParallel))
        return 0;
    if (c < 0 && NearlyEqualWithin(c, -1, kParallel))
        return 180;
    return std::acos(c) * DegreesPerRadian;
}

void ShowAngle(double degrees) {
    unsigned char text[256] = {};
    HostFormatAngle(Host(), degrees, AddressOf(text));
    HostSetDataBarText(Host(), kAngleField, AddressOf(text));
}

template <class T> void SetPreference(int32_t number, T value) {
    HostSetPreference(Host(), number, AddressOf(value));
}

// Field 1 shows the angle (0 for now), the others are blank.
void SetUpAngleField() {
    unsigned char empty[256] = {};
    for (int32_t field = 1; field <= kDataBarFields; ++field)
        HostSetDataBarField(Host(), field, 0, AddressOf(empty));
    unsigned char label[256] = {};
    HostGetIndexedString(Host(), kTexts, kAngleLabel, AddressOf(label), 1);
    HostSetDataBarField(Host(), kAngleField, kAngleFieldKind, AddressOf(label));
    ShowAngle(0);
    HostUpdateDataBar(Host(), 0);
}

// The host's drag and snapping preferences and the data bar for the mode
// and the clicks made so far.
void ApplyMode(const GaugeData& data) {
    constexpr int32_t kDragA = 402, kDragB = 403, kSnapping = 404, kDataBarMode = 406;
    constexpr int16_t kAngleBar = 25, kPlainBar = 1;
    const bool edgeMode = data.mode == kEdgeMode;
    SetPreference<int32_t>(kDragA, edgeMode ? 0 : 1);
    SetPreference<int32_t>(kDragB, 0);
    SetPreference<int32_t>(kSnapping, edgeMode ? 2 : 1);
    const int32_t clicks = ClickCount();
    const bool measuring = edgeMode ? clicks == 1 : clicks >= 2;
    SetPreference<int16_t>(kDataBarMode, edgeMode || measuring ? kAngleBar : kPlainBar);
    if (measuring)
        SetUpAngleField();
}

int32_t Create(const ToolEvent& event) {
    CreateToolData<GaugeData>(event.dataSlot);
    return 0;
}

int32_t Dispose(const ToolEvent& event) {
    DisposeToolData<GaugeData>(event.dataSlot);
    return 0;
}

int32_t Activate(const ToolEvent& event) {
    const GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr)
        return kNoBlockAnswer;
    HostAddModeRadioGroup(Host(), data->mode, 2, kFirstModePicture, kSecondModePicture, 0, 0, 0, 0);
    ShowToolMessage(Host(), kTexts, data->mode);
    ApplyMode(*data);
    return 0;
}

int32_t CursorQuery(const ToolEvent& event) {
    const GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr)
        return 0;
    if (data->mode != kEdgeMode || MeasurableObjectAtCursor() != 0)
        return kMeasureCursor;
    return kRefuseCursor;
}

// The mode bar offers modes 1 and 2; another choice keeps the mode.
int32_t ChooseMode(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr)
        return 0;
    const int16_t chosen = MessageValue(event.message2);
    if ((chosen == kEdgeMode || chosen == kVertexMode) && chosen != data->mode) {
        HostResetToolClicks(Host());
        ShowToolMessage(Host(), kTexts, chosen);
        data->mode = chosen;
    }
    ApplyMode(*data);
    return 0;
}

// In mode 1 a first click off any measurable object beeps and is discarded.
int32_t Click(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr)
        return 0;
    const std::optional<Vector2D> first =
        data->mode == kEdgeMode ? ClickPoint(0) : std::optional<Vector2D>();
    if (first) {
        const intptr_t object = MeasurableObjectAtCursor();
        data->measurablePick = object != 0 ? 1 : 0;
        if (object == 0) {
            win::MessageBeep(kSimpleBeep);
            HostDiscardLastClick(Host());
        } else {
            NearestEdge(object, *first, data->a, data->b);
        }
    } else if (ClickCount() != 1) {
        data->measurablePick = 0;
    }
    ApplyMode(*data);
    return 0;
}

// Mode 1: the angle at the intersection of the reference edge and the edge
// under the cursor, from the cursor's foot to the first click's foot; 0 when
// they are parallel or anything cannot be read.
double EdgeAngle(GaugeData& data) {
    const intptr_t object = MeasurableObjectAtCursor();
    const std::optional<Vector2D> cursor = CursorPoint();
    const std::optional<Vector2D> first = ClickPoint(0);
    if (object == 0 || !cursor || !first)
        return 0;
    NearestEdge(object, *cursor, data.c, data.d);
    uint8_t parallel = 0, onSegments = 0;
    Vector2D crossing;
    HostIntersectLines(Host(), AddressOf(data.a), AddressOf(data.b), AddressOf(data.c),
                       AddressOf(data.d), AddressOf(parallel), AddressOf(onSegments),
                       AddressOf(crossing));
    if (parallel != 0)
        return 0;
    return AngleBetween(Foot(*cursor, data.c, data.d) - crossing,
                        Foot(*first, data.a, data.b) - crossing);
}

int32_t Measure(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    const int32_t clicks = ClickCount();
    if (data == nullptr || clicks < 1)
        return 0;
    if (data->mode == kEdgeMode) {
        ShowAngle(EdgeAngle(*data));
        return 0;
    }
    if (clicks > 2)
        return 0;
    const std::optional<Vector2D> ray = ClickPoint(0), vertex = ClickPoint(1);
    const std::optional<Vector2D> cursor = CursorPoint();
    if (ray && vertex && cursor)
        ShowAngle(AngleBetween(*ray - *vertex, *cursor - *vertex));
    return 0;
}

// Mode 1: a line from the first click's foot on the reference edge to the cursor.
int32_t Feedback(const ToolEvent& event) {
    const GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr || ClickCount() < 1)
        return 0;
    const std::optional<Vector2D> cursor = CursorPoint();
    const std::optional<Vector2D> first = ClickPoint(0);
    if (data->mode == kEdgeMode && cursor && first) {
        Vector2D from = Foot(*first, data->a, data->b);
        Vector2D to = *cursor;
        HostDrawLine(Host(), AddressOf(from), AddressOf(to));
    } else {
        HostDrawDefaultToolFeedback(Host());
    }
    return 0;
}

// Without a data block, as in mode 1.
int32_t Status(const ToolEvent& event) {
    const GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr || data->mode == kEdgeMode)
        return static_cast<int32_t>(HostGetTwoClickToolStatus(Host()));
    return static_cast<int32_t>(HostGetThreeClickToolStatus(Host()));
}

int32_t Cancel(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data == nullptr)
        return 0;
    ApplyMode(*data);
    data->measurablePick = 0;
    return 0;
}

constexpr ToolHandler kHandlers[] = {Create, Dispose, Activate, CursorQuery, ChooseMode,
                                     Click,  Measure, Feedback, Status,      Cancel};

constexpr auto kCases = MakeToolCases<106>(
    1, static_cast<uint8_t>(std::size(kHandlers)),
    {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {7, 4}, {100, 5}, {101, 6}, {103, 7}, {105, 8}, {106, 9}});
constexpr ToolDispatchTable kTable{1, kCases, kHandlers};

} // namespace

int32_t AngleGaugeMain(int32_t action, intptr_t message1, intptr_t message2, UserDataSlot userData,
                       HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback);
}

// The distance measuring tool: each click adds a point to a chain; while the
// cursor moves, the data bar shows the length from the last click to the
// cursor and the length of the whole chain up to the cursor, in the
// document's display unit. It changes nothing in the drawing.
#include "ToolData.h"
#include "ToolFrame.h"
#include "ToolMessages.h"

#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "PluginEntry.h"
#include "Vector2D.h"

#include <array>
#include <cmath>
#include <cstring>

// Turns tool events into two running lengths on the data bar. RunToolEvent picks a handler through
// kTable and is given the address of gGaugeCallback, which the helpers here then use to call the
// host. The clicks stay with the host and are read back at every update; the tool's own data holds
// just the last cursor point. SetUpDisplay has to run before UpdateDisplay, because it clears the
// bar and creates the fields that the update fills. Moves and feedback refresh the stored point
// first, while completing or cancelling a click reuses it.
SX_PLUGIN_MAIN int32_t DistanceGaugeMain(int32_t action, intptr_t message1, intptr_t message2,
                                         UserDataSlot userData,
                                         HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

// The handlers reach the host through this second global.
HostCallbackProc gGaugeCallback = nullptr;

// The cursor point of the values shown.
struct GaugeData {
    Vector2D lastCursor;
};

constexpr int32_t kTexts = 11002;
enum TextItem : int32_t { kTotalLabel = 1, kSegmentLabel = 2, kStartText = 3, kDoneText = 4 };
enum Field : int32_t { kSegmentField = 1, kTotalField = 2 };
constexpr int32_t kLengthFieldKind = 65;
constexpr int32_t kNumberStyle = 10;
constexpr int32_t kDataBarPreference = 406;
constexpr int32_t kConstantAnswer = 8;
constexpr int32_t kNoClickStatus = 5;
constexpr int32_t kChainStatus = 6;
constexpr int16_t kFeetUnitKind = 2;

intptr_t AddressOf(const void* value) {
    return reinterpret_cast<intptr_t>(value);
}

int32_t ClickCount() {
    return static_cast<int32_t>(HostGetClickCount(gGaugeCallback));
}

// Internal lengths per displayed one: 25.4 over the units per inch, twelve
// times that for feet; 1 when the host gives no usable units.
double DisplayFactor() {
    // The buffer starts as zeros, so if the host writes nothing the units per inch read as 0 and
    // the factor falls back to 1. The double sits at byte 10, which is not aligned for it, hence
    // memcpy instead of a cast.
    std::array<unsigned char, 64> units{};
    HostGetUnits(gGaugeCallback, AddressOf(units.data()));
    int16_t kind = 0;
    double unitsPerInch = 0;
    std::memcpy(&kind, units.data() + 8, sizeof kind);
    std::memcpy(&unitsPerInch, units.data() + 10, sizeof unitsPerInch);
    // The negated comparison also catches NaN. Infinity needs its own test, since it would make
    // the factor 0 and UpdateDisplay divides by it.
    if (!(unitsPerInch > 0) || !std::isfinite(unitsPerInch))
        return 1;
    // With 1 unit per inch the factor is 25.4, so an internal length of 254 shows as 10; for the
    // feet kind it is 304.8, and 3048 shows as 10.
    const double factor = 25.4 / unitsPerInch;
    return kind == kFeetUnitKind ? factor * 12 : factor;
}

void ShowLength(int32_t field, double length) {
    unsigned char text[256] = {};
    HostFormatNumber(gGaugeCallback, kNumberStyle, 0, 0, length, AddressOf(text));
    HostSetDataBarText(gGaugeCallback, field, AddressOf(text));
}

void SetUpDisplay() {
    HostClearDataBar(gGaugeCallback);
    for (const auto& [field, label] :
         {std::pair{kSegmentField, kSegmentLabel}, std::pair{kTotalField, kTotalLabel}}) {
        unsigned char text[256] = {};
        HostGetIndexedString(gGaugeCallback, kTexts, label, AddressOf(text), 1);
        HostSetDataBarField(gGaugeCallback, field, kLengthFieldKind, AddressOf(text));
        HostSetDataBarValue(gGaugeCallback, field, 0.0);
    }
    HostUpdateDataBar(gGaugeCallback, 0);
    ShowToolMessage(gGaugeCallback, kTexts, kStartText);
}

// The segment from the last click that can be read to the cursor, and the
// chain up to it.
void UpdateDisplay(const GaugeData& data) {
    // With no clicks, or when the first one cannot be read, both lengths stay 0 and are still
    // shown.
    double segment = 0, total = 0;
    const int32_t count = ClickCount();
    Vector2D previous;
    if (count > 0 && HostGetClickPoint(gGaugeCallback, 0, AddressOf(&previous))) {
        for (int32_t i = 1; i < count; ++i) {
            Vector2D click;
            if (!HostGetClickPoint(gGaugeCallback, i, AddressOf(&click)))
                break;
            // For clicks (0,0) and (3,4) with the cursor at (3,10), the loop gives 5, the open
            // segment is 6 and the total becomes 11.
            total += std::hypot(click.x - previous.x, click.y - previous.y);
            previous = click;
        }
        segment = std::hypot(data.lastCursor.x - previous.x, data.lastCursor.y - previous.y);
        total += segment;
    }
    // The units are read again for each update, so no factor is kept that could go stale when the
    // document's units change.
    const double factor = DisplayFactor();
    ShowLength(kSegmentField, segment / factor);
    ShowLength(kTotalField, total / factor);
}

Vector2D CursorPoint() {
    Vector2D cursor;
    HostGetCursorPoint(gGaugeCallback, AddressOf(&cursor));
    return cursor;
}

int32_t Create(const ToolEvent& event) {
    CreateToolData<GaugeData>(event.dataSlot);
    return 0;
}

int32_t Dispose(const ToolEvent& event) {
    DisposeToolData<GaugeData>(event.dataSlot);
    return 0;
}

int32_t Activate(const ToolEvent&) {
    // Fields are built here only if a chain already exists; otherwise the first click does it.
    if (ClickCount() >= 1)
        SetUpDisplay();
    return 0;
}

int32_t Click(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    // Just the first click builds the fields, since doing it again would reset both to zero.
    // Storing the cursor now keeps Feedback from recomputing until the cursor leaves this point.
    if (data != nullptr && ClickCount() == 1) {
        SetUpDisplay();
        data->lastCursor = CursorPoint();
    }
    return 0;
}

int32_t Move(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data != nullptr && ClickCount() >= 1) {
        data->lastCursor = CursorPoint();
        UpdateDisplay(*data);
    }
    return 0;
}

int32_t Constant(const ToolEvent&) {
    return kConstantAnswer;
}

// Recomputes only when the cursor has moved.
int32_t Feedback(const ToolEvent& event) {
    GaugeData* data = ToolData<GaugeData>(event.dataSlot);
    if (data != nullptr && ClickCount() >= 1) {
        const Vector2D cursor = CursorPoint();
        if (!NearlyEqualDefault(cursor.x, data->lastCursor.x) ||
            !NearlyEqualDefault(cursor.y, data->lastCursor.y)) {
            data->lastCursor = cursor;
            UpdateDisplay(*data);
        }
    }
    HostDrawDefaultToolFeedback(gGaugeCallback);
    return 0;
}

int32_t Complete(const ToolEvent& event) {
    // Uses the stored cursor point, so the final values belong to the last point that Click, Move
    // or Feedback recorded.
    if (const GaugeData* data = ToolData<GaugeData>(event.dataSlot))
        UpdateDisplay(*data);
    ShowToolMessage(gGaugeCallback, kTexts, kDoneText);
    return 0;
}

int32_t Status(const ToolEvent&) {
    const int32_t count = ClickCount();
    if (count <= 0)
        return kNoClickStatus;
    if (count == 1)
        return static_cast<int32_t>(HostGetTwoClickToolStatus(gGaugeCallback));
    return kChainStatus;
}

int32_t Cancel(const ToolEvent& event) {
    // With no click left the bar is emptied and the preference is set to 1. Otherwise the fields
    // are rebuilt and filled from the clicks that remain, so the chain shortens at once.
    if (ClickCount() <= 0) {
        HostClearDataBar(gGaugeCallback);
        const int16_t on = 1;
        HostSetPreference(gGaugeCallback, kDataBarPreference, AddressOf(&on));
        return 0;
    }
    SetUpDisplay();
    if (const GaugeData* data = ToolData<GaugeData>(event.dataSlot))
        UpdateDisplay(*data);
    return 0;
}

constexpr ToolHandler kHandlers[] = {Create,   Dispose,  Activate, Click,  Move,
                                     Constant, Feedback, Complete, Status, Cancel};

// Each pair maps an action number to an index in kHandlers, so reordering that array means
// changing the pairs as well.
constexpr auto kCases = MakeToolCases<106>(
    1, static_cast<uint8_t>(std::size(kHandlers)),
    {{1, 0}, {2, 1}, {3, 2}, {100, 3}, {101, 4}, {102, 5}, {103, 6}, {104, 7}, {105, 8}, {106, 9}});
constexpr ToolDispatchTable kTable{1, kCases, kHandlers};

} // namespace

int32_t DistanceGaugeMain(int32_t action, intptr_t message1, intptr_t message2,
                          UserDataSlot userData, HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback, &gGaugeCallback);
}

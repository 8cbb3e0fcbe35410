// A tool that reports every call; its `main` is its own, as in every tool.
// It draws a line with two clicks: the first must fall on an object (else it
// alerts and refuses the gesture) and opens an undo event, which stays open
// between the clicks; the line is made when the gesture completes, and the
// event is left open for the host to end. Its texts come from its own
// resource file.
#include "Probe.h"

#include "HostRoutines.h"
#include "PluginEntry.h"
#include "Vector2D.h"

#include <cmath>

SX_PLUGIN_MAIN int32_t TestToolMain(int32_t action, intptr_t message1, intptr_t message2,
                                    UserDataSlot userData,
                                    HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

constexpr int32_t kStrings = 128;

struct Text {
    explicit Text(int32_t item) {
        HostGetIndexedString(gHostCallback, kStrings, item, Address(), 1);
    }
    intptr_t Address() { return reinterpret_cast<intptr_t>(bytes); }
    unsigned char bytes[256] = {};
};

template <class T> intptr_t AddressOf(T& value) {
    return reinterpret_cast<intptr_t>(&value);
}

Vector2D Click(int32_t index) {
    Vector2D point;
    HostGetClickPoint(gHostCallback, index, AddressOf(point));
    return point;
}

Vector2D Cursor() {
    Vector2D point;
    HostGetCursorPoint(gHostCallback, AddressOf(point));
    return point;
}

void Activate() {
    HostSetMessageText(gHostCallback, Text(1).Address());
    HostSetDataBarField(gHostCallback, 1, 65, Text(2).Address());
}

int32_t MouseDown() {
    if (HostGetClickCount(gHostCallback) != 1)
        return 0;
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    HostPickObjectAtCursor(gHostCallback, AddressOf(object), AddressOf(kind), AddressOf(value));
    if (object == 0) {
        HostShowAlertFromList(gHostCallback, kStrings, 3);
        return 2;
    }
    HostBeginUndoEvent(gHostCallback, 21);
    HostSetUndoEventName(gHostCallback, Text(4).Address());
    return 0;
}

void ShowLength() {
    const Vector2D start = Click(0), cursor = Cursor();
    double length = std::hypot(cursor.x - start.x, cursor.y - start.y);
    HostSetDataBarValue(gHostCallback, 1, length);
}

void DrawFeedback() {
    Vector2D start = Click(0), cursor = Cursor();
    HostDrawLine(gHostCallback, AddressOf(start), AddressOf(cursor));
}

void Complete() {
    Vector2D start = Click(0), end = Click(1);
    const intptr_t line = HostCreateLine(gHostCallback, AddressOf(start), AddressOf(end));
    if (line != 0)
        HostRecordUndoCreate(gHostCallback, line);
}

int32_t Dispatch(int32_t action) {
    switch (action) {
    case 3:
        Activate();
        break;
    case 5:
        return 103;
    case 100:
        return MouseDown();
    case 101:
        ShowLength();
        return 0;
    case 103:
        DrawFeedback();
        return 0;
    case 104:
        Complete();
        return 0;
    case 105:
        return static_cast<int32_t>(HostGetTwoClickToolStatus(gHostCallback));
    case 106:
        HostCancelUndoEvent(gHostCallback);
        return 0;
    }
    return HandlerResult(action);
}

} // namespace

int32_t TestToolMain(int32_t action, intptr_t, intptr_t, UserDataSlot, HostCallbackProc callback) {
    SavedHostCallback saved;
    SetHostCallback(callback);
    ProbeEntered(action);
    const int32_t result = Dispatch(action);
    ProbeLeaving(action);
    return result;
}

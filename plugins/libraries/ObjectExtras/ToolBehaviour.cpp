/*
 * Gives script tools ready-made answers to the standard tool events, through a family of behaviour
 * classes. MakeToolBehaviour or MakeScriptBehaviour picks the class; its HandleEvent then takes
 * the event from the call block, calls the host where needed and leaves the answer in the same
 * block. The special classes treat a few events themselves and pass the others to
 * StandardToolBehaviour. Two things outlive a single call: polylineFeedback, shared by all
 * polyline gestures, and the captured object, which sits in a variable of the caller.
 */
#include "ToolBehaviour.h"

#include "TypeService.h"

#include "ToolEvents.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostBlock.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"

namespace ObjectExtras {
namespace {

// The numbers a script passes to choose a behaviour. Those up to 4 can also be stored as kind_ and
// select the host's status routine; those from 101 on only select a class.
enum BehaviourKind : int32_t {
    kKind0 = 0,
    kOneClick = 1,
    kTwoClick = 2,
    kThreeClick = 3,
    kPolyline = 4,
    kRubberRectangle = 101,
    kRubberOval = 102,
    kCapture = 103,
};

constexpr int16_t kPolygonType = 5;
constexpr size_t kEventSlot = 1;
constexpr size_t kAnswerSlot = 5;
constexpr size_t kMaxRoutineNameLength = 19;

// Tool commands of the host's type service and the preferences that the
// capture gesture sets first.
enum ToolCommand : int32_t {
    kBeginCapture = 12,
    kCancelCapture = 13,
    kDrawCapture = 14,
    kFinishCapture = 15,
    kTrackCapture = 16,
};
constexpr int32_t kDragPreferences[][2] = {{402, 0}, {403, 0}, {404, 2}};

// The id of the polygon shown as the gesture's feedback; 0 when none.
intptr_t polylineFeedback = 0;

int32_t EventOf(const LibraryCallBlock& block) {
    return SlotLong(block.slots[kEventSlot]);
}

void Answer(LibraryCallBlock& block, int32_t answer) {
    SetSlotLong(block.slots[kAnswerSlot], answer);
}

intptr_t ClickCount() {
    return HostGetClickCount(gHostCallback);
}

// The base of the other behaviours: what they don't treat themselves ends here, decided by the
// kind they passed to the constructor.
class StandardToolBehaviour : public ToolBehaviour {
public:
    explicit StandardToolBehaviour(int32_t kind) : kind_(kind) {}

    void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) override {
        SavedHostCallback saved;
        SetHostCallback(callback);
        // Set before the switch, so an event that has no answer of its own, such as a click,
        // returns 0 and not what the slot held before.
        Answer(block, 0);
        switch (EventOf(block)) {
        case kToolCursorQuery:
            Answer(block, kOrdinaryToolCursor);
            break;
        case kToolClick:
        case kToolCancel:
            // A cancel is handled like a click because it too can change the click count: going
            // from three clicks to two still calls the update, which then removes the old polygon
            // and shows none.
            if (kind_ == kPolyline && ClickCount() > 1)
                UpdatePolylineFeedback();
            break;
        case kToolQuery:
            // With one click the answer is 2 for every kind. With any other count a polyline tool
            // answers 8 and the others 0.
            Answer(block, ClickCount() == 1 ? 2 : (kind_ == kPolyline ? 8 : 0));
            break;
        case kToolDrawFeedback:
            HostDrawDefaultToolFeedback(gHostCallback);
            break;
        case kToolStatusQuery:
            Answer(block, static_cast<int32_t>(Status()));
            break;
        default:
            break;
        }
    }

private:
    // Asks the host for the status that fits the kind. Two-click tools have no case of their own
    // and take the default branch.
    intptr_t Status() const {
        switch (kind_) {
        case kKind0:
            return HostGetToolStatusKind0(gHostCallback);
        case kOneClick:
            return HostGetOneClickToolStatus(gHostCallback);
        case kThreeClick:
            return HostGetThreeClickToolStatus(gHostCallback);
        case kPolyline:
            return HostGetPolylineToolStatus(gHostCallback);
        default:
            return HostGetTwoClickToolStatus(gHostCallback);
        }
    }

    int32_t kind_;
};

// Answers as a two-click tool, but never refuses a query.
class DefaultToolBehaviour : public StandardToolBehaviour {
public:
    DefaultToolBehaviour() : StandardToolBehaviour(kTwoClick) {}

    void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) override {
        // Answered without a host call, so no callback is installed. The base would answer 2 here
        // when the click count is 1.
        if (EventOf(block) == kToolQuery) {
            Answer(block, 0);
            return;
        }
        StandardToolBehaviour::HandleEvent(block, callback);
    }
};

// A two-click tool that differs from the base only in how it draws its feedback: the shape between
// the first click and the cursor.
class RubberBandBehaviour : public StandardToolBehaviour {
public:
    explicit RubberBandBehaviour(bool rectangle)
        : StandardToolBehaviour(kTwoClick), rectangle_(rectangle) {}

    void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) override {
        if (EventOf(block) != kToolDrawFeedback) {
            StandardToolBehaviour::HandleEvent(block, callback);
            return;
        }
        SavedHostCallback saved;
        // DrawRubberBand takes no callback and uses the plug-in's current one, so this must come
        // first.
        SetHostCallback(callback);
        DrawRubberBand(rectangle_);
    }

private:
    bool rectangle_;
};

// Turns a gesture into host capture commands: clicks begin, moves track, a draw event draws,
// completion keeps the resulting object and a cancel drops the gesture. The object stays in
// captured_ until Finish deletes it or a later capture replaces it.
class CaptureToolBehaviour : public StandardToolBehaviour {
public:
    explicit CaptureToolBehaviour(intptr_t& captured)
        : StandardToolBehaviour(kKind0), captured_(captured) {}

    void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) override {
        SavedHostCallback saved;
        SetHostCallback(callback);
        switch (EventOf(block)) {
        case kToolClick:
            // The preferences are set once per gesture, before its first begin command; later
            // clicks send only the command.
            if (ClickCount() == 1) {
                for (const auto& [number, value] : kDragPreferences)
                    HostSetPreference(gHostCallback, number, HostAddress(value));
            }
            SendCommand(kBeginCapture);
            break;
        case kToolMove:
            SendCommand(kTrackCapture);
            break;
        case kToolDrawFeedback:
            SendCommand(kDrawCapture);
            break;
        case kToolComplete:
            Capture();
            break;
        case kToolCancel:
            SendCommand(kCancelCapture);
            break;
        case kToolStatusQuery:
            // The base was built with kind 0 and would ask for another status, so the two-click
            // status is fetched here. The return keeps this answer from being overwritten by the 0
            // below.
            Answer(block, static_cast<int32_t>(HostGetTwoClickToolStatus(gHostCallback)));
            return;
        default:
            StandardToolBehaviour::HandleEvent(block, callback);
            return;
        }
        Answer(block, 0);
    }

    // Deletes the captured object, so whoever needs it must use it before this call. Setting the
    // variable to 0 makes a second call harmless and tells Capture that there is nothing left to
    // delete.
    void Finish(HostCallbackProc callback) override {
        SavedHostCallback saved;
        SetHostCallback(callback);
        if (captured_ != 0)
            HostDeleteObject(gHostCallback, captured_, 0);
        captured_ = 0;
    }

private:
    // The record is one call slot {kind 3, the command}; command 16 also
    // takes it as its out block.
    static void SendCommand(int32_t command) {
        HostBlock record(sizeof(CallSlot));
        record.Put<int16_t>(0, kSlotLong);
        record.Put<int32_t>(2, command);
        CallTypeService(kToolCommand, &record, command == kTrackCapture ? record.Address() : 0);
    }

    // The host answers the finished gesture's object in the first word of
    // the out block; the library keeps a copy of it and deletes it.
    void Capture() {
        HostBlock record(sizeof(CallSlot));
        record.Put<int16_t>(0, kSlotLong);
        record.Put<int32_t>(2, kFinishCapture);
        HostBlock out(sizeof(CallSlot));
        if (!out.Valid() || !CallTypeService(kToolCommand, &record, out.Address()))
            return;
        // A 0 here means no new object; the function then returns with any earlier capture
        // untouched.
        const intptr_t object = out.Get<uint32_t>(0);
        if (object == 0)
            return;
        // A capture that no Finish deleted (the script chose another
        // behaviour during the gesture) goes before the new one is kept.
        if (captured_ != 0)
            HostDeleteObject(gHostCallback, captured_, 0);
        captured_ = HostDuplicateObject(gHostCallback, object);
        HostDeleteObject(gHostCallback, object, 0);
    }

    // Refers to the caller's variable, which must outlive this behaviour. An object stored there
    // survives the behaviour, so a later capture behaviour can still find and delete it.
    intptr_t& captured_;
};

// Offers each event to a script routine first and falls back to the polyline behaviour when the
// routine leaves it unhandled.
class ScriptRoutineBehaviour : public StandardToolBehaviour {
public:
    explicit ScriptRoutineBehaviour(const SlotString& name)
        : StandardToolBehaviour(kPolyline), name_(name) {}

    void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) override {
        SavedHostCallback saved;
        SetHostCallback(callback);
        // The routine's block is host memory: the host hands it to the script.
        HostBlock routineBlock(sizeof(LibraryCallBlock));
        if (!routineBlock.Valid()) {
            Answer(block, 0);
            return;
        }
        auto& call = *reinterpret_cast<LibraryCallBlock*>(routineBlock.Data());
        // The routine gets two arguments: the event by value, and a long variable in which it can
        // leave its answer.
        SetSlotKind(call.slots[0], kSlotLong);
        SetSlotLong(call.slots[0], EventOf(block));
        SetSlotKind(call.slots[1], kSlotLongVariable);
        if (!HostCallScriptRoutine(gHostCallback, reinterpret_cast<intptr_t>(name_.data()),
                                   routineBlock.Address(), 0)) {
            Answer(block, 0);
            return;
        }
        // A nonzero first byte in the result slot means the routine handled the event, and its
        // variable becomes the answer. With zero the variable is ignored.
        if (call.slots[LibraryCallBlock::kResultSlot].value[0] != 0) {
            Answer(block, SlotLong(call.slots[1]));
            return;
        }
        StandardToolBehaviour::HandleEvent(block, callback);
    }

private:
    SlotString name_;
};

} // namespace

void ToolBehaviour::Finish(HostCallbackProc) {}

// The count starts at 1 for the installer. If a script replaces a behaviour during a call, the
// count goes from 2 to 1 and the object lives on until the BehaviourHold ends and brings it to 0.
// The caller must not touch the object afterwards.
void ToolBehaviour::Release() {
    if (--holders_ == 0)
        delete this;
}

void DrawRubberBand(bool rectangle) {
    Vector2D click, cursor;
    if (!HostGetClickPoint(gHostCallback, 0, reinterpret_cast<intptr_t>(&click)) ||
        !HostGetCursorPoint(gHostCallback, reinterpret_cast<intptr_t>(&cursor)))
        return;
    const Rect2D bounds = Rect2D::FromCorners(click, cursor);
    if (rectangle)
        HostDrawRect(gHostCallback, reinterpret_cast<intptr_t>(&bounds));
    else
        HostDrawOval(gHostCallback, reinterpret_cast<intptr_t>(&bounds));
}

// A number without a case, such as 7, gets the default behaviour, so an unknown kind is not an
// error. The reference to captured is kept only by the capture behaviour.
ToolBehaviour* MakeToolBehaviour(int32_t kind, intptr_t& captured) {
    switch (kind) {
    case kKind0:
    case kTwoClick:
    case kThreeClick:
    case kPolyline:
        return new StandardToolBehaviour(kind);
    case kRubberRectangle:
    case kRubberOval:
        return new RubberBandBehaviour(kind == kRubberRectangle);
    case kCapture:
        return new CaptureToolBehaviour(captured);
    default:
        return new DefaultToolBehaviour;
    }
}

// The length byte is tested first, so the host is never asked about a name that is too long. A
// rejected name still yields a behaviour, the default one.
ToolBehaviour* MakeScriptBehaviour(const SlotString& routineName) {
    if (routineName[0] <= kMaxRoutineNameLength &&
        HostScriptRoutineExists(gHostCallback, reinterpret_cast<intptr_t>(routineName.data())))
        return new ScriptRoutineBehaviour(routineName);
    return new DefaultToolBehaviour;
}

// Builds the polygon anew from the host's click list on each call; nothing is added to the one
// already shown.
void UpdatePolylineFeedback() {
    const intptr_t clicks = ClickCount();
    if (polylineFeedback != 0) {
        HostRemoveToolFeedbackObject(gHostCallback, polylineFeedback);
        polylineFeedback = 0;
    }
    if (clicks < 3)
        return;
    // Redraw stays off while the temporary polygon exists. Don't return between here and the last
    // line, or it would remain off.
    HostSetRedrawEnabled(gHostCallback, 0);
    const intptr_t polygon = HostCreatePolygon(gHostCallback);
    if (polygon != 0 && HostGetObjectType(gHostCallback, polygon) == kPolygonType) {
        Vector2D point;
        // Ends at the first index for which the host has no click. The last argument is 1 only for
        // the final click: with four clicks, at i = 3.
        for (intptr_t i = 0;
             HostGetClickPoint(gHostCallback, i, reinterpret_cast<intptr_t>(&point)); ++i) {
            HostAddPolygonVertex(gHostCallback, polygon, reinterpret_cast<intptr_t>(&point), 0, 0.0,
                                 i + 1 == clicks ? 1 : 0);
        }
        // Keeps the id the host returns for the feedback object, not that of the polygon, which is
        // deleted next. The following update removes the feedback by this id.
        polylineFeedback = HostAddToolFeedbackObject(gHostCallback, polygon);
    }
    // The polygon is a temporary of this call, whatever type the host made.
    if (polygon != 0)
        HostDeleteObject(gHostCallback, polygon, 1);
    HostSetRedrawEnabled(gHostCallback, 1);
}

} // namespace ObjectExtras

/*
 * Carries tool events between the host, a script and the installed tool behaviour.
 * DispatchToolEvent decides for each event who is asked and in which order. SendToolEvent leaves
 * the event in members, which the script reads through GetEventInfo and answers through
 * SetEventResult while the host call is still running. The manager also keeps values per plug-in
 * type, the resource file in use and a captured object. It owns one behaviour at a time, and
 * Install is the place where that changes hands.
 */
#include "EventManager.h"

#include "CallBlockAccess.h"
#include "HostRoutines.h"
#include "TXString.h"
#include "ToolEvents.h"

#include <cstring>
#include <new>

namespace ObjectExtras {
namespace {

constexpr intptr_t kUndoKind = 21;
// The answer to activation when the script chose no behaviour.
constexpr int32_t kNoBehaviourAnswer = 2;
constexpr int16_t kNoResourceFile = -1;

// The script routines of the host's event support, asked in this order.
constexpr const char* kEventSupportRoutines[] = {"kstSetEventResult", "kstSetRsrcFile",
                                                 "kstSetDataLong", "kstGetDataLong"};

// The answer is kept for the whole module after the first question, so routines that appear or
// vanish later make no difference.
bool eventSupportKnown = false;
bool eventSupport = false;

} // namespace

bool EventSupportAvailable() {
    if (!eventSupportKnown) {
        eventSupport = true;
        for (const char* name : kEventSupportRoutines) {
            const TXString routine(name);
            if (!HostScriptRoutineExists(gHostCallback,
                                         reinterpret_cast<intptr_t>(routine.GetPString()))) {
                eventSupport = false;
                break;
            }
        }
        eventSupportKnown = true;
    }
    return eventSupport;
}

// A capture still held (no Finish of a capture gesture deleted it) goes
// with the manager.
EventManager::~EventManager() {
    // The behaviour goes before the captured object, since tool behaviours are made with
    // captured_.
    Install(nullptr);
    if (captured_ != 0)
        HostDeleteObject(gHostCallback, captured_, 0);
}

// Takes over the reference that comes with the new behaviour and releases the old one; null just
// empties the place.
void EventManager::Install(ToolBehaviour* behaviour) {
    if (behaviour_ != nullptr)
        behaviour_->Release();
    behaviour_ = behaviour;
}

int32_t EventManager::SendToolEvent(int16_t typeIndex, int32_t event, int32_t data1,
                                    int32_t data2) {
    // Without the script routines nothing is sent, the answer is 0 and the stored event stays as
    // it was.
    if (!EventSupportAvailable())
        return 0;
    eventCode_ = event;
    eventData1_ = data1;
    eventData2_ = data2;
    // Cleared before sending, so a script that sets no result answers 0 and not the result of the
    // event before.
    eventResult_ = 0;
    int32_t data = 0;
    SendPluginTypeEvent(typeIndex, PluginTypeKey(typeIndex), 0, event, data);
    // The script set the result through this library while the host
    // delivered the event.
    return eventResult_;
}

void EventManager::DispatchToolEvent(LibraryCallBlock& block) {
    const int16_t typeIndex = SlotShort(block.slots[0]);
    const int32_t event = SlotLong(block.slots[1]);
    CallSlot& answer = block.slots[5];
    const auto send = [&] {
        SetSlotLong(answer, SendToolEvent(typeIndex, event, SlotLong(block.slots[2]),
                                          SlotLong(block.slots[4])));
    };
    // The behaviour installed when the step runs; a script may replace it
    // while the host delivers an event, so each step looks again.
    const auto handle = [&] {
        if (behaviour_ == nullptr)
            return;
        ToolBehaviour* behaviour = behaviour_;
        // A script run from HandleEvent may install another behaviour, and Install then releases
        // this one; the hold keeps it alive until the call returns.
        BehaviourHold hold(behaviour);
        behaviour->HandleEvent(block, gHostCallback);
    };
    switch (event) {
    case kToolActivate:
        HostBeginUndoEvent(gHostCallback, kUndoKind);
        // Emptied before the script hears of the activation, so a behaviour found afterwards was
        // chosen during this event. If there is none, the fixed answer replaces the script's own
        // result.
        Install(nullptr);
        send();
        if (behaviour_ == nullptr)
            SetSlotLong(answer, kNoBehaviourAnswer);
        HostEndUndoEvent(gHostCallback);
        break;
    case kToolDeactivate:
        // The script is not told of the deactivation, and the answer slot is left as it came.
        Install(nullptr);
        break;
    case kToolModeChange:
        HostBeginUndoEvent(gHostCallback, kUndoKind);
        send();
        HostEndUndoEvent(gHostCallback);
        break;
    case kToolClick:
    case kToolCancel:
        // The script goes first, so a behaviour it installs during the click already handles that
        // same click.
        send();
        handle();
        break;
    case kToolComplete:
        // The order is reversed here: the behaviour handles the completion before the script hears
        // of it. Finish comes last and goes to whichever behaviour is installed once the script
        // has returned.
        handle();
        send();
        if (behaviour_ != nullptr) {
            ToolBehaviour* behaviour = behaviour_;
            BehaviourHold hold(behaviour);
            behaviour->Finish(gHostCallback);
        }
        break;
    default:
        // Other events go to the behaviour alone; without one nothing happens.
        handle();
        break;
    }
}

void EventManager::SetEventInfo(LibraryCallBlock& block) {
    eventCode_ = SlotLong(block.slots[0]);
    eventData1_ = SlotLong(block.slots[1]);
    eventData2_ = SlotLong(block.slots[2]);
    eventResult_ = 0;
    const int16_t file = SlotShort(block.slots[3]);
    // Getting back the number already held changes nothing, so a file the library opened itself
    // keeps its ownership mark.
    if (file == kNoResourceFile || file == resourceFile_)
        return;
    // A file the library opened itself would stay open unreachable.
    CloseOwnResourceFile();
    resourceFile_ = file;
    // The file came from the caller, so CloseOwnResourceFile will leave it open; CloseResourceFile
    // closes it all the same.
    ownsResourceFile_ = false;
}

void EventManager::GetEventInfo(LibraryCallBlock& block) {
    SetSlotLong(block.slots[0], eventCode_);
    SetSlotLong(block.slots[1], eventData1_);
    SetSlotLong(block.slots[2], eventData2_);
}

void EventManager::SetEventResult(LibraryCallBlock& block) {
    eventResult_ = SlotLong(block.slots[0]);
}

void EventManager::GetEventResult(LibraryCallBlock& block) {
    SetSlotLong(block.slots[0], eventResult_);
}

// Values are kept by plug-in type and then by id, so two types can use the same id without
// meeting. Storing under a known id replaces the old value. The third slot tells whether the value
// was kept, which needs a current type.
void EventManager::StoreTypeData(LibraryCallBlock& block) {
    TypeKey type = kNoType;
    CallSlot& stored = block.slots[2];
    if (!GetCurrentTypeKey(type) || type == kNoType) {
        SetSlotBoolean(stored, false);
        return;
    }
    const int32_t id = SlotLong(block.slots[0]);
    const CallSlot value = block.slots[1];
    try {
        const auto found = dataStore_.find(type);
        if (found != dataStore_.end()) {
            found->second.insert_or_assign(id, value);
        } else {
            // The map for a new type is filled before it enters the store, so running out of
            // memory on the way leaves no empty entry behind.
            HostMap<int32_t, CallSlot> slots;
            slots.emplace(id, value);
            dataStore_.emplace(type, std::move(slots));
        }
        SetSlotBoolean(stored, true);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as not stored, so the exception does not leave this
        // call.
        SetSlotBoolean(stored, false);
    }
}

// When there is no current type, or nothing under the id, the value slot stays untouched and the
// third slot says false.
void EventManager::FetchTypeData(LibraryCallBlock& block) {
    TypeKey type = kNoType;
    bool found = false;
    if (GetCurrentTypeKey(type) && type != kNoType) {
        const auto slots = dataStore_.find(type);
        if (slots != dataStore_.end()) {
            const auto it = slots->second.find(SlotLong(block.slots[0]));
            if (it != slots->second.end()) {
                // The value only: the slot keeps the kind the caller gave it.
                std::memcpy(block.slots[1].value, it->second.value, sizeof it->second.value);
                found = true;
            }
        }
    }
    SetSlotBoolean(block.slots[2], found);
}

void EventManager::SetResourceFile(LibraryCallBlock& block) {
    const SlotString name = SlotPString(block.slots[0]);
    // The file held before is closed first, so that none stays open unowned.
    CloseResourceFile();
    // An empty name only closes the file held before.
    if (name[0] == 0)
        return;
    TXString file(name.data());
    // Only the script's name is converted; the suffix is added afterwards, so Icons opens
    // Icons.qtr.
    file.ConvertToSystemText();
    file.Append(".qtr");
    resourceFile_ =
        HostOpenResourceFile(gHostCallback, reinterpret_cast<intptr_t>(file.GetPString()), 0);
    ownsResourceFile_ = resourceFile_ != kNoResourceFile;
}

void EventManager::GetResourceFile(LibraryCallBlock& block) {
    SetSlotShort(block.slots[0], resourceFile_);
}

// Closes the held file whether the library opened it or not. Both members are reset, so a second
// call does nothing.
void EventManager::CloseResourceFile() {
    if (resourceFile_ != kNoResourceFile)
        HostCloseResourceFile(gHostCallback, resourceFile_);
    resourceFile_ = kNoResourceFile;
    ownsResourceFile_ = false;
}

void EventManager::CloseOwnResourceFile() {
    if (ownsResourceFile_)
        CloseResourceFile();
}

void EventManager::InResourceFile(const std::function<void()>& call, bool unconditional) const {
    // Decided once before the call, so the switch and the switch back stay paired even if the call
    // changes the held file. With unconditional set, the switch happens even when no file is held,
    // and -1 is passed on.
    const bool switchFile = unconditional || resourceFile_ != kNoResourceFile;
    const int16_t previous = HostGetCurrentResourceFile(gHostCallback);
    if (switchFile)
        HostSetCurrentResourceFile(gHostCallback, resourceFile_);
    call();
    if (switchFile)
        HostSetCurrentResourceFile(gHostCallback, previous);
}

void EventManager::InstallToolBehaviour(LibraryCallBlock& block) {
    // Releasing the old behaviour in a step of its own puts that before the making of the new one
    // and its use of captured_.
    Install(nullptr);
    Install(MakeToolBehaviour(SlotLong(block.slots[0]), captured_));
}

void EventManager::InstallScriptBehaviour(LibraryCallBlock& block) {
    Install(nullptr);
    Install(MakeScriptBehaviour(SlotPString(block.slots[0])));
}

void EventManager::SetSpare(LibraryCallBlock& block) {
    spare_ = SlotShort(block.slots[0]);
}

void EventManager::GetSpare(LibraryCallBlock& block) {
    SetSlotShort(block.slots[0], spare_);
}

// Places a duplicate and keeps the captured object, so the same capture can be placed repeatedly.
// The result is 0 when nothing is captured or the duplication yields nothing.
void EventManager::PlaceCapturedObject(LibraryCallBlock& block) {
    intptr_t copy = 0;
    if (captured_ != 0)
        copy = HostDuplicateObject(gHostCallback, captured_);
    if (copy != 0) {
        // The copy joins the active layer first, and its creation is then recorded for undo.
        HostAddObjectToContainer(gHostCallback, copy, HostGetActiveLayer(gHostCallback));
        HostRecordUndoCreate(gHostCallback, copy);
    }
    SetResultHandle(block, static_cast<uint32_t>(copy));
}

} // namespace ObjectExtras

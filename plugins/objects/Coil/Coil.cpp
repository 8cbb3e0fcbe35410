// The helix object's entry and events: regeneration (3) and the properties of
// its definition (5); every other event does nothing. Its handler takes only
// the event, the object and the message.
#include "HelixRegeneration.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectEvents.h"
#include "PluginEntry.h"

namespace {

int32_t SetDefinitionProperties(intptr_t definition) {
    if (!HostSetObjectPropertyByte(gHostCallback, definition, 1, 2) ||
        !HostSetObjectPropertyByte(gHostCallback, definition, 3, 3))
        return kObjectEventFailed;
    return kObjectEventDone;
}

int32_t HandleHelixEvent(int32_t event, intptr_t object, intptr_t message) {
    switch (event) {
    case kObjectRegenerate:
        RegenerateHelix(object);
        return kObjectEventDone;
    case kObjectDefinitionProperties:
        return SetDefinitionProperties(message);
    default:
        return kObjectEventDone;
    }
}

} // namespace

SX_PLUGIN_MAIN int32_t CoilEntry(int32_t action, intptr_t object, intptr_t message, UserDataSlot,
                                 HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

int32_t CoilEntry(int32_t action, intptr_t object, intptr_t message, UserDataSlot,
                  HostCallbackProc callback) {
    SavedHostCallback saved;
    SetHostCallback(callback);
    return HandleHelixEvent(action, object, message);
}

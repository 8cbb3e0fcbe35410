// The tapered extrude object's events: regeneration (3), the defaults dialog
// (4), the properties of its definition (5) and the reshape mode (10 to 14,
// 18 to 20); every other event does nothing.
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectEvents.h"
#include "PluginEntry.h"
#include "TaperDialog.h"
#include "TaperRegeneration.h"
#include "TaperReshape.h"

namespace {

int32_t SetDefinitionProperties(intptr_t definition) {
    if (!HostSetObjectPropertyByte(gHostCallback, definition, 1, 1) ||
        !HostSetObjectPropertyBool(gHostCallback, definition, 5, 1))
        return kObjectEventFailed;
    return kObjectEventDone;
}

} // namespace

int32_t HandleObjectEvent(int32_t event, intptr_t object, intptr_t message, UserDataSlot userData) {
    switch (event) {
    case kObjectRegenerate:
        return RegenerateTaperedExtrude(object);
    case kObjectEditDefaults:
        return EditTaperDefaults(object, message);
    case kObjectDefinitionProperties:
        return SetDefinitionProperties(message);
    default:
        return HandleTaperToolEvent(event, message, userData);
    }
}

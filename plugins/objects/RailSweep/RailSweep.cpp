// The sweep object's events: regeneration (3); every other event does
// nothing.
#include "ObjectEvents.h"
#include "PluginEntry.h"
#include "SweepRegeneration.h"

int32_t HandleObjectEvent(int32_t event, intptr_t object, intptr_t, UserDataSlot) {
    return event == kObjectRegenerate ? RegenerateSweep(object) : kObjectEventDone;
}

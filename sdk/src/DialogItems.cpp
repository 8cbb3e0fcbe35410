/*
 * Reads and sets dialog items through the host callback. Each read passes the address of a local
 * that already holds a fallback, so the caller gets a defined answer even if the host stores
 * nothing.
 */
#include "DialogItems.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"

double ItemReal(intptr_t dialog, int32_t item, int32_t kind, double current) {
    double value = current;
    // The host's value counts only when the call reports success; otherwise current is returned.
    return HostGetItemReal(gHostCallback, dialog, item, kind, HostAddress(value)) ? value : current;
}

int32_t ItemInteger(intptr_t dialog, int32_t item, int32_t current) {
    int32_t value = current;
    return HostGetItemInteger(gHostCallback, dialog, item, HostAddress(value)) ? value : current;
}

bool ItemBoolean(intptr_t dialog, int32_t item) {
    uint8_t state = 0;
    HostGetItemBoolean(gHostCallback, dialog, item, HostAddress(state));
    return state != 0;
}

void SetItemBoolean(intptr_t dialog, int32_t item, bool on) {
    HostSetItemBoolean(gHostCallback, dialog, item, on ? 1 : 0);
}

void EnableItem(intptr_t dialog, int32_t item, bool on) {
    HostEnableItem(gHostCallback, dialog, item, on ? 1 : 0);
}

int16_t SelectedChoice(intptr_t dialog, int32_t item) {
    // Stays -1 when the host stores no index.
    int16_t index = -1;
    HostGetSelectedChoice(gHostCallback, dialog, item, HostAddress(index));
    return index;
}

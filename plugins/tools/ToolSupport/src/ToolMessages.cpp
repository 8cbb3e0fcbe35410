/*
 * Fetches texts from the host's string lists and passes them on as the tool's message or as data
 * bar labels.
 */
#include "ToolMessages.h"

#include "HostRoutines.h"

namespace {

// Used as a temporary: the buffer lives until the end of the full expression, so its address holds
// for the host call around it.
struct ListText {
    ListText(HostCallbackProc cb, int32_t list, int32_t item) {
        HostGetIndexedString(cb, list, item, Address(), 1);
    }
    intptr_t Address() { return reinterpret_cast<intptr_t>(bytes); }
    unsigned char bytes[256] = {};
};

void DefineField(HostCallbackProc cb, int32_t labels, int32_t field, int32_t kind,
                 int32_t labelItem) {
    HostSetDataBarField(cb, field, kind, ListText(cb, labels, labelItem).Address());
}

} // namespace

void ShowToolMessage(HostCallbackProc cb, int32_t list, int32_t item) {
    HostSetMessageText(cb, ListText(cb, list, item).Address());
}

void SetUpToolDataBar(HostCallbackProc cb, int32_t labels) {
    HostClearDataBar(cb);
    // Fields 1 to 4 take kinds and labels 3 to 6; kinds 1 and 2 follow as fields 5 and 6.
    for (int32_t field = 1; field <= 4; ++field)
        DefineField(cb, labels, field, field + 2, field + 2);
    DefineField(cb, labels, 5, 1, 1);
    DefineField(cb, labels, 6, 2, 2);
    HostUpdateDataBar(cb, 0);
}

// The menu command that deletes the resources nothing uses: the user chooses
// the kinds in its dialog and confirms that the purge cannot be undone. The
// user data slot holds the flags word itself; the command never writes it.
#include "PurgeDialog.h"
#include "PurgeUnused.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PluginEntry.h"

namespace {

constexpr int32_t kShowExtraPreference = 240;
constexpr int32_t kUndoKind = 0;

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot userData) {
    if (action != 3 || userData == nullptr)
        return 0;
    PurgeFlags flags = static_cast<PurgeFlags>(*userData);
    uint8_t extra = 0;
    if (!HostGetPreference(gHostCallback, kShowExtraPreference, HostAddress(extra)))
        extra = 0;
    if (!RunPurgeDialog(flags, extra == 1))
        return 0;
    if (!HostConfirmNoUndo(gHostCallback))
        return 0;
    HostBeginUndoEvent(gHostCallback, kUndoKind);
    PurgeUnused(flags);
    return 0;
}

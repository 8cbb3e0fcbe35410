/*
 * Edits the wall symbol array's options in a dialog and converts them between stored settings and
 * working state. RunWallArrayDialog copies the state into a run record whose address reaches
 * WallDialogEvent as user data; radio and check box events change that copy at once, while the
 * three numbers are read from their items on OK. The copy replaces the caller's state when the
 * dialog ends with OK. LoadWallArrayState clears the handles of a pending gesture, so a caller
 * must release the preview instance first.
 */
#include "WallArrayDialog.h"

#include "StoredLength.h"

#include "DialogItems.h"
#include "HostCallback.h"
#include "HostRoutines.h"

namespace {

constexpr int32_t kDialogId = 14000;
enum Item : int32_t {
    kOK = 1,
    kFixedFirstRadio = 10,
    kFirstAtClickRadio = 11,
    kFixedSpacingRadio = 12,
    kDragSpacingRadio = 13,
    kMaxCheck = 14,
    kFirstItem = 15,
    kSpacingItem = 16,
    kMaxItem = 17,
};
constexpr int32_t kSetupEvent = -2605;

struct WallDialogRun {
    intptr_t dialog = 0;
    WallArrayState copy;
};

void Select(intptr_t dialog, int32_t item) {
    HostSelectItemText(gHostCallback, dialog, item);
}

// Both buttons of a radio pair are set from the same flag, so exactly one of them is on, and the
// number item of a switched-off choice is disabled. The numbers themselves are left alone, so
// typed text is not overwritten by a change of choice before OK.
void ShowChoices(const WallDialogRun& run) {
    const WallArrayState& s = run.copy;
    SetItemBoolean(run.dialog, kFixedFirstRadio, s.firstAtClick == 0);
    SetItemBoolean(run.dialog, kFirstAtClickRadio, s.firstAtClick != 0);
    SetItemBoolean(run.dialog, kFixedSpacingRadio, s.spacingFromDrag == 0);
    SetItemBoolean(run.dialog, kDragSpacingRadio, s.spacingFromDrag != 0);
    SetItemBoolean(run.dialog, kMaxCheck, s.maxApplies != 0);
    EnableItem(run.dialog, kFirstItem, s.firstAtClick == 0);
    EnableItem(run.dialog, kSpacingItem, s.spacingFromDrag == 0);
    EnableItem(run.dialog, kMaxItem, s.maxApplies != 0);
}

void SetUp(const WallDialogRun& run) {
    const WallArrayState& s = run.copy;
    ShowChoices(run);
    HostSetItemReal(gHostCallback, run.dialog, kFirstItem, kRealLength, s.firstDistance);
    HostSetItemReal(gHostCallback, run.dialog, kSpacingItem, kRealLength, s.spacing);
    HostSetItemInteger(gHostCallback, run.dialog, kMaxItem, s.maxCopies);
    if (s.firstAtClick == 0)
        Select(run.dialog, kFirstItem);
    else if (s.spacingFromDrag != 0)
        Select(run.dialog, kMaxItem);
    else
        Select(run.dialog, kSpacingItem);
}

void WallDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& run = *reinterpret_cast<WallDialogRun*>(userData);
    WallArrayState& s = run.copy;
    switch (*reinterpret_cast<int32_t*>(itemAddress)) {
    case kSetupEvent:
        SetUp(run);
        return;
    case kFixedFirstRadio:
        s.firstAtClick = 0;
        ShowChoices(run);
        Select(run.dialog, kFirstItem);
        return;
    case kFirstAtClickRadio:
        s.firstAtClick = 1;
        ShowChoices(run);
        return;
    case kFixedSpacingRadio:
        s.spacingFromDrag = 0;
        ShowChoices(run);
        Select(run.dialog, kSpacingItem);
        return;
    case kDragSpacingRadio:
        s.spacingFromDrag = 1;
        ShowChoices(run);
        return;
    case kMaxCheck:
        // A radio event already tells the new value, but a check box can go either way, so its
        // state is read back from the item.
        s.maxApplies = ItemBoolean(run.dialog, kMaxCheck) ? 1 : 0;
        ShowChoices(run);
        if (s.maxApplies != 0)
            Select(run.dialog, kMaxItem);
        return;
    case kOK:
        // The numbers are read whatever the choices are, so a fixed spacing is kept for later even
        // while the drag sets the spacing.
        s.firstDistance = ItemReal(run.dialog, kFirstItem, kRealLength, s.firstDistance);
        s.spacing = ItemReal(run.dialog, kSpacingItem, kRealLength, s.spacing);
        s.maxCopies = ItemInteger(run.dialog, kMaxItem, s.maxCopies);
        return;
    default:
        return;
    }
}

} // namespace

void LoadWallArrayState(const WallArraySettings& settings, WallArrayState& state) {
    // Starting from the defaults leaves nothing of an earlier gesture in the wall, preview, end
    // extents and side flags.
    state = WallArrayState();
    LengthFromStored(settings.firstDistance, state.firstDistance);
    state.firstAtClick = settings.firstAtClick;
    LengthFromStored(settings.spacing, state.spacing);
    state.spacingFromDrag = settings.spacingFromDrag;
    state.mirror = settings.mirror;
    state.maxCopies = settings.maxCopies;
    state.maxApplies = settings.maxApplies;
}

// openDialog has no counterpart in the working state and is left as it is; the callers clear it
// themselves.
void SaveWallArraySettings(const WallArrayState& state, WallArraySettings& settings) {
    settings.firstDistance = LengthToStored(state.firstDistance);
    settings.firstAtClick = state.firstAtClick;
    settings.spacing = LengthToStored(state.spacing);
    settings.spacingFromDrag = state.spacingFromDrag;
    settings.mirror = state.mirror;
    settings.maxCopies = state.maxCopies;
    settings.maxApplies = state.maxApplies;
}

void RunWallArrayDialog(WallArrayState& state) {
    WallDialogRun run{HostCreateDialogFromResource(gHostCallback, kDialogId), state};
    if (!HostVerifyDialog(gHostCallback, run.dialog))
        return;
    if (HostRunDialog(gHostCallback, run.dialog, reinterpret_cast<intptr_t>(&WallDialogEvent),
                      reinterpret_cast<intptr_t>(&run)) == kOK)
        state = run.copy;
}

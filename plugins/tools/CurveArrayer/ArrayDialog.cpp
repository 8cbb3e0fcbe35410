/*
 * Lets the user edit the interval or count, the start offset and the rotation of a path copy in a
 * host dialog. EditArraySettings gives the host an ArrayDialogRun, which holds the dialog and a
 * copy of the working state, and the host passes its address back to ArrayDialogEvent. The handler
 * writes a radio or check box choice into the copy at once but reads the number fields when OK is
 * pressed. UpdateItems then enables and selects the items that fit the choices. Validation can
 * turn OK down, and the caller's state changes only when the run ends with OK.
 */
#include "ArrayDialog.h"

#include "ToolMessages.h"

#include "DialogItems.h"
#include "HostCallback.h"
#include "HostRoutines.h"

#include <initializer_list>

namespace {

constexpr int32_t kDialogId = 14000;
// These numbers are both item numbers and event numbers. UpdateItems tests the four interval and
// count radios as one range, 6 to 9, so they must stay consecutive.
enum Item : int32_t {
    kOK = 1,
    kByIntervalRadio = 6,
    kByCountRadio = 7,
    kTypedIntervalRadio = 8,
    kDragIntervalRadio = 9,
    kIntervalItem = 10,
    kCountLabel = 11,
    kCountItem = 12,
    kStartLabel = 13,
    kTypedStartRadio = 14,
    kStartAtClickRadio = 15,
    kStartItem = 16,
    kRotateCheck = 17,
};
constexpr int32_t kSetupEvent = -2605, kClosingEvent = -2607;
constexpr int32_t kAlerts = 11002;
enum Alert : int32_t { kIntervalNotPositive = 1, kTooFewCopies = 3 };
constexpr int32_t kMessages = 11001;
enum Message : int32_t { kStartAtClickText = 1, kTypedStartText = 2 };
constexpr int32_t kDrawMode = 2;
constexpr int32_t kMinimumCount = 2;

// Lives on the stack of EditArraySettings for the whole run, because the handler gets its address
// as user data. The copy includes the path and the source handles, so writing it back on OK keeps
// a gesture in progress intact.
struct ArrayDialogRun {
    intptr_t dialog = 0;
    ArrayWorkingState copy;
};

void Select(intptr_t dialog, int32_t item) {
    HostSelectItemText(gHostCallback, dialog, item);
}

void SetRadios(intptr_t dialog, int32_t on, int32_t off) {
    SetItemBoolean(dialog, on, true);
    SetItemBoolean(dialog, off, false);
}

// Runs after OK has read the number fields. A failed check shows an alert, resets the value in the
// copy and in the field together, and returns false: a count of 1 becomes 2 in both. The interval
// is checked only when it is typed and the count only when copying by count, so a number that is
// not in use cannot block OK.
bool ValidateArraySettings(ArrayDialogRun& run) {
    ArrayWorkingState& s = run.copy;
    // The drag flag must drop when copying by count: PlacementCount returns 0 while it is set, and
    // the count would have no effect.
    s.intervalFromDrag = s.intervalFromDrag != 0 && s.byInterval != 0;
    if (s.byInterval != 0 && s.intervalFromDrag == 0 && s.interval <= 0) {
        HostShowAlertFromList(gHostCallback, kAlerts, kIntervalNotPositive);
        s.interval = 0;
        HostSetItemReal(gHostCallback, run.dialog, kIntervalItem, kRealLength, 0.0);
        return false;
    }
    if (s.byInterval == 0 && s.count < kMinimumCount) {
        HostShowAlertFromList(gHostCallback, kAlerts, kTooFewCopies);
        s.count = kMinimumCount;
        HostSetItemInteger(gHostCallback, run.dialog, kCountItem, kMinimumCount);
        return false;
    }
    return true;
}

void SetUpItems(ArrayDialogRun& run) {
    ArrayWorkingState& s = run.copy;
    const intptr_t dialog = run.dialog;
    // UpdateItems disables the drag radio in drawing mode, so the flag is cleared here before the
    // radios are set from it.
    if (s.mode == kDrawMode)
        s.intervalFromDrag = 0;
    SetItemBoolean(dialog, kByIntervalRadio, s.byInterval != 0);
    SetItemBoolean(dialog, kByCountRadio, s.byInterval == 0);
    SetItemBoolean(dialog, kTypedIntervalRadio, s.intervalFromDrag == 0);
    SetItemBoolean(dialog, kDragIntervalRadio, s.intervalFromDrag != 0);
    HostSetItemReal(gHostCallback, dialog, kIntervalItem, kRealLength, s.interval);
    HostSetItemInteger(gHostCallback, dialog, kCountItem, s.count);
    HostSetItemReal(gHostCallback, dialog, kStartItem, kRealLength, s.startOffset);
    // Drawing mode shows the start at the click whatever the copy says; startAtClick itself is
    // left alone.
    if (HostGetModeGroupValue(gHostCallback, 1) == kDrawMode || s.startAtClick != 0) {
        SetItemBoolean(dialog, kStartAtClickRadio, true);
    } else {
        SetItemBoolean(dialog, kTypedStartRadio, true);
        if (s.intervalFromDrag != 0 && s.byInterval != 0)
            Select(dialog, kStartItem);
    }
    SetItemBoolean(dialog, kRotateCheck, s.rotate != 0);
}

// Enables and selects the items after an event; a marked event keeps the
// text selection where it is.
void UpdateItems(const ArrayDialogRun& run, int32_t event, bool marked) {
    const ArrayWorkingState& s = run.copy;
    const intptr_t dialog = run.dialog;
    const bool setup = event == kSetupEvent;
    const bool byInterval = s.byInterval != 0, fromDrag = s.intervalFromDrag != 0;
    if (setup || (event >= kByIntervalRadio && event <= kDragIntervalRadio)) {
        EnableItem(dialog, kIntervalItem, byInterval && !fromDrag);
        EnableItem(dialog, kTypedIntervalRadio, byInterval);
        EnableItem(dialog, kDragIntervalRadio, byInterval && s.mode != kDrawMode);
        EnableItem(dialog, kCountLabel, !byInterval);
        EnableItem(dialog, kCountItem, !byInterval);
        if (!marked && byInterval && !fromDrag)
            Select(dialog, kIntervalItem);
        if (!marked && !byInterval)
            Select(dialog, kCountItem);
    }
    if (setup || event == kTypedStartRadio || event == kStartAtClickRadio) {
        EnableItem(dialog, kStartItem, s.startAtClick == 0);
        if (!marked && !byInterval && fromDrag)
            Select(dialog, kStartItem);
    }
    // This comes last because the block above may just have enabled the start field, which has to
    // end up disabled in drawing mode.
    if (setup && s.mode == kDrawMode) {
        for (const int32_t item : {kStartLabel, kTypedStartRadio, kStartItem, kStartAtClickRadio})
            EnableItem(dialog, item, false);
    }
}

// The item comes by address, so the handler can also answer through it. The event number is copied
// first, because a refused OK overwrites the item while UpdateItems still needs the original
// number.
void ArrayDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& run = *reinterpret_cast<ArrayDialogRun*>(userData);
    auto& item = *reinterpret_cast<int32_t*>(itemAddress);
    ArrayWorkingState& s = run.copy;
    const int32_t event = item;
    // Left false, this lets UpdateItems move the text selection, so choosing an interval or count
    // radio puts it in the field that has become active.
    bool marked = false;
    switch (event) {
    case kSetupEvent:
        SetUpItems(run);
        break;
    case kByIntervalRadio:
        s.byInterval = 1;
        SetRadios(run.dialog, kByIntervalRadio, kByCountRadio);
        break;
    case kByCountRadio:
        s.byInterval = 0;
        SetRadios(run.dialog, kByCountRadio, kByIntervalRadio);
        break;
    case kTypedIntervalRadio:
        s.intervalFromDrag = 0;
        SetRadios(run.dialog, kTypedIntervalRadio, kDragIntervalRadio);
        break;
    case kDragIntervalRadio:
        s.intervalFromDrag = 1;
        SetRadios(run.dialog, kDragIntervalRadio, kTypedIntervalRadio);
        break;
    case kTypedStartRadio:
        s.startAtClick = 0;
        SetRadios(run.dialog, kTypedStartRadio, kStartAtClickRadio);
        marked = true;
        break;
    case kStartAtClickRadio:
        s.startAtClick = 1;
        SetRadios(run.dialog, kStartAtClickRadio, kTypedStartRadio);
        marked = true;
        break;
    case kRotateCheck:
        s.rotate = ItemBoolean(run.dialog, kRotateCheck) ? 1 : 0;
        marked = true;
        break;
    case kIntervalItem:
    case kCountItem:
    case kStartItem:
    case kClosingEvent:
        marked = true;
        break;
    case kOK:
        s.interval = ItemReal(run.dialog, kIntervalItem, kRealLength, s.interval);
        s.count = ItemInteger(run.dialog, kCountItem, s.count);
        s.startOffset = ItemReal(run.dialog, kStartItem, kRealLength, s.startOffset);
        // Zero replaces kOK in the host's item, so values that failed the check are not accepted.
        if (!ValidateArraySettings(run))
            item = 0;
        marked = true;
        break;
    default:
        break;
    }
    UpdateItems(run, event, marked);
}

} // namespace

void EditArraySettings(ArrayWorkingState& state) {
    ArrayDialogRun run{HostCreateDialogFromResource(gHostCallback, kDialogId), state};
    // The && keeps an unverified dialog from being run. In that case, and when the run ends
    // without OK, state stays as it was, and the message below is still shown.
    if (HostVerifyDialog(gHostCallback, run.dialog) &&
        HostRunDialog(gHostCallback, run.dialog, reinterpret_cast<intptr_t>(&ArrayDialogEvent),
                      reinterpret_cast<intptr_t>(&run)) == kOK)
        state = run.copy;
    ShowToolMessage(gHostCallback, kMessages,
                    state.startAtClick != 0 ? kStartAtClickText : kTypedStartText);
}

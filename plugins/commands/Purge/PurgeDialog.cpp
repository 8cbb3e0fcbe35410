/*
 * Lets the user edit a copy of the purge flags through check boxes and hands the copy back only on
 * OK. RunPurgeDialog builds the dialog from the host's string lists, then gives the host an event
 * procedure and the address of a DialogState on its own stack, which stays valid because the run
 * ends before the function returns. Events pass through PurgeDialogEvent to OnEvent. The flags
 * word leads and the boxes follow: All, None and set-up change the flags first and then tick the
 * boxes from them.
 */
#include "PurgeDialog.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PString.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kLabels = 11002;
constexpr int32_t kHelpTexts = 11001;
constexpr int32_t kTitleItem = 13;
constexpr int32_t kDialogFlag = 1;

// Item numbers double as entries of both string lists: box 5 takes its label from entry 5 of list
// 11002 and its help from entry 5 of list 11001. Number 13 is no item, since that label entry
// holds the title.
enum Item : int32_t {
    kOk = 1,
    kCancel = 2,
    kFirstCheckBox = 3,
    kLastCheckBox = 12,
    kAll = 14,
    kNone = 15,
};

constexpr int32_t kAllIndent = 3;
// Ticked at set-up only when the host shows extra kinds.
constexpr int32_t kExtraItems[] = {12, 9};
// The order in which All and None tick and untick the boxes.
constexpr int32_t kTickOrder[] = {3, 4, 5, 6, 7, 12, 9, 8, 10, 11};
// Item 11 is absent because OnEvent ticks it last, after this list.
constexpr int32_t kSetupOrder[] = {3, 4, 5, 6, 7, 12, 9, 8, 10};
constexpr int32_t kSymbolsItem = 11;

struct DialogState {
    intptr_t dialog = 0;
    PurgeFlags flags = 0;
    bool showExtra = false;
};

// Used as a temporary in a host call, it lives until the full expression ends, so its address must
// not be kept beyond that call.
struct ListText {
    unsigned char text[kPStringBufferSize] = {};
    ListText(int32_t list, int32_t item) {
        HostGetIndexedString(gHostCallback, list, item, HostAddress(text), 1);
    }
    intptr_t Address() const { return HostAddress(text); }
};

// An item without a box gives 0, which leaves the flags as they are whether it is set or cleared.
PurgeFlags BitOf(int32_t item) {
    for (const PurgeCheckBox& box : kPurgeCheckBoxes) {
        if (box.item == item)
            return box.bit;
    }
    return 0;
}

bool IsExtra(int32_t item) {
    for (const int32_t extra : kExtraItems) {
        if (extra == item)
            return true;
    }
    return false;
}

void TickFromFlags(const DialogState& state, int32_t item) {
    SetItemBoolean(state.dialog, item, (state.flags & BitOf(item)) != 0);
}

void OnEvent(DialogState& state, int32_t item, intptr_t data) {
    if (item >= kFirstCheckBox && item <= kLastCheckBox) {
        // Unticking box 5 with all kinds set clears bit 1: 0x3FF becomes 0x3FD.
        if (data != 0)
            state.flags |= BitOf(item);
        else
            state.flags &= ~BitOf(item);
        return;
    }
    if (item == kAll || item == kNone) {
        state.flags = item == kAll ? kPurgeAll : 0;
        for (const int32_t box : kTickOrder)
            TickFromFlags(state, box);
    } else if (item == kSetupEvent) {
        // Boxes that do not show their kind start unticked, and so do
        // their kinds: an unticked box never purges.
        for (const int32_t box : kExtraItems) {
            // This only sets the starting state: All, or a click on the box, can still set these
            // kinds later.
            if (!state.showExtra)
                state.flags &= ~BitOf(box);
        }
        for (const int32_t box : kSetupOrder) {
            if (state.showExtra || !IsExtra(box))
                TickFromFlags(state, box);
        }
    } else {
        return;
    }
    TickFromFlags(state, kSymbolsItem);
}

void PurgeDialogEvent(intptr_t, intptr_t itemAddress, intptr_t data, intptr_t userData) {
    auto* state = reinterpret_cast<DialogState*>(userData);
    if (state == nullptr || itemAddress == 0)
        return;
    // The number is copied out and never written back, so this handler cannot change which item
    // the host acts on.
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    OnEvent(*state, item, data);
}

intptr_t BuildDialog() {
    const ListText title(kLabels, kTitleItem), ok(kLabels, kOk), cancel(kLabels, kCancel);
    const intptr_t dialog = HostCreateDialog(gHostCallback, title.Address(), kDialogFlag,
                                             ok.Address(), cancel.Address());
    if (dialog == 0)
        return 0;
    for (const PurgeCheckBox& box : kPurgeCheckBoxes)
        HostCreateCheckBox(gHostCallback, dialog, box.item, ListText(kLabels, box.item).Address());
    for (const int32_t button : {kAll, kNone})
        HostCreatePushButton(gHostCallback, dialog, button, ListText(kLabels, button).Address());
    for (int32_t item = kOk; item <= kNone; ++item) {
        if (item != kTitleItem)
            HostSetItemHelpText(gHostCallback, dialog, item, ListText(kHelpTexts, item).Address());
    }
    HostSetFirstLayoutItem(gHostCallback, dialog, kFirstCheckBox);
    // Boxes are stacked by item number, not in creation order: 12 was created after 7 but stands
    // below 11.
    for (int32_t item = kFirstCheckBox + 1; item <= kLastCheckBox; ++item)
        HostPlaceItemBelow(gHostCallback, dialog, item - 1, item, 0, 0);
    HostPlaceItemBelow(gHostCallback, dialog, kLastCheckBox, kAll, kAllIndent, 0);
    HostPlaceItemRight(gHostCallback, dialog, kAll, kNone, 0, 0);
    return dialog;
}

} // namespace

bool RunPurgeDialog(PurgeFlags& flags, bool showExtra) {
    DialogState state;
    state.flags = flags;
    state.showExtra = showExtra;
    state.dialog = BuildDialog();
    if (state.dialog == 0 || !HostVerifyDialog(gHostCallback, state.dialog))
        return false;
    const HostDialogEventProc handler = &PurgeDialogEvent;
    // On any result but OK the caller's flags keep their old value, because the edits went to the
    // copy in the state.
    if (HostRunDialog(gHostCallback, state.dialog, reinterpret_cast<intptr_t>(handler),
                      HostAddress(state)) != kOk)
        return false;
    flags = state.flags;
    return true;
}

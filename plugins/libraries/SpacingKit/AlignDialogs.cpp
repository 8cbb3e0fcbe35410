/*
 * Runs the settings dialogs and writes the user's choices straight into the state. The host calls
 * one handler per dialog with an item number and the state's address; the setup event fills the
 * controls from the state, and other items change it. Tables of item numbers let both dialogs
 * share the same logic for an axis. Because the state changes while the dialog is open, a copy
 * taken beforehand is put back unless the dialog ends with OK.
 */
#include "AlignDialogs.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace SpacingKit {
namespace {

// Reaches the handlers in place of a clicked item's number.
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kOk = 1;
constexpr intptr_t kPlanDialog = 14000;
constexpr intptr_t kSpaceDialog = 14001;
constexpr intptr_t kStrings = 11000;
constexpr int32_t kPicture = 30;
constexpr int32_t kFirstPicture = 14100;
// Dialog 14001: the frame radios and the axis labels with their texts in
// the string list (world axes first, then the current transform's).
constexpr int32_t kWorldFrame = 4;
constexpr int32_t kCurrentFrame = 5;
// The axis labels are items 27, 28 and 29, and their texts are three consecutive strings: 5 to 7
// for the world axes, 8 to 10 for the current transform's.
constexpr int32_t kFirstLabel = 27;
constexpr int16_t kWorldLabels = 5;
constexpr int16_t kCurrentLabels = 8;

// The items of one axis: its two check boxes and its radios for the values
// 0, 1, 2 and for equal gaps.
struct AxisItems {
    int32_t alignBox;
    int32_t distributeBox;
    // A radio's position in this array is the setting value it stands for.
    std::array<int32_t, 4> radios;
};

// The rows stand in axis order, since AxesEvent uses a row's position as the axis.
constexpr AxisItems kPlanAxes[] = {{20, 21, {15, 16, 17, 18}}, {25, 26, {10, 11, 12, 13}}};
// The y row lists its first radios in descending order: item 18 is value 0 (top edge) and item 16
// is value 2 (bottom edge).
constexpr AxisItems kSpaceAxes[] = {
    {8, 9, {10, 11, 12, 13}}, {14, 15, {18, 17, 16, 19}}, {20, 21, {22, 23, 24, 25}}};

// The radios of an axis stay exclusive.
void Choose(intptr_t dialog, const AxisItems& items, int32_t value) {
    // Clamping comes before the cast, so a stored value outside the range still selects a radio:
    // -1 selects the first and 7 the last.
    const auto chosen = static_cast<size_t>(std::clamp(value, 0, 3));
    for (size_t i = 0; i < items.radios.size(); ++i)
        SetItemBoolean(dialog, items.radios[i], i == chosen);
}

// Aligning offers the values 0 to 2, distributing all four.
void EnableRadios(intptr_t dialog, const AxisItems& items, AxisMode mode) {
    for (size_t i = 0; i < items.radios.size(); ++i)
        EnableItem(dialog, items.radios[i], mode == kDistribute || (mode == kAlign && i < 3));
}

void SetUpAxis(intptr_t dialog, const AxisItems& items, const AlignState& state, int axis) {
    const auto mode = static_cast<AxisMode>(state.mode[axis]);
    SetItemBoolean(dialog, items.alignBox, mode == kAlign);
    SetItemBoolean(dialog, items.distributeBox, mode == kDistribute);
    Choose(dialog, items,
           mode == kDistribute ? state.distributeMode[axis] : state.alignReference[axis]);
    // A stored mode that is neither align nor distribute disables all four radios, as leaving the
    // axis does.
    EnableRadios(dialog, items, mode == kDistribute || mode == kAlign ? mode : kLeave);
}

// The boxes of an axis exclude each other: the clicked one keeps its new
// state, the other goes off.
bool ClickBox(intptr_t dialog, int32_t clicked, int32_t other) {
    // The new state is read before either box is written, and a click that turns the box off
    // leaves both off.
    const bool on = ItemBoolean(dialog, clicked);
    SetItemBoolean(dialog, other, false);
    SetItemBoolean(dialog, clicked, on);
    return on;
}

// Gets every clicked item for every axis; an item that belongs to another axis matches nothing
// here and changes nothing.
void AxisEvent(intptr_t dialog, const AxisItems& items, AlignState& state, int axis, int32_t item) {
    if (item == items.alignBox) {
        const bool on = ClickBox(dialog, items.alignBox, items.distributeBox);
        state.mode[axis] = on ? kAlign : kLeave;
        // Equal gaps are no alignment: the centres take their place.
        if (on && ItemBoolean(dialog, items.radios[3])) {
            Choose(dialog, items, 1);
            state.alignReference[axis] = 1;
        }
        EnableRadios(dialog, items, on ? kAlign : kLeave);
        return;
    }
    if (item == items.distributeBox) {
        const bool on = ClickBox(dialog, items.distributeBox, items.alignBox);
        state.mode[axis] = on ? kDistribute : kLeave;
        EnableRadios(dialog, items, on ? kDistribute : kLeave);
        return;
    }
    const auto radio = std::find(items.radios.begin(), items.radios.end(), item);
    if (radio == items.radios.end())
        return;
    const auto value = static_cast<int32_t>(radio - items.radios.begin());
    Choose(dialog, items, value);
    // Values 0 to 2 set both the align reference and the distribute mode. Equal gaps set only the
    // latter, so the align reference keeps its last edge or centre.
    if (value < kEqualGaps)
        state.alignReference[axis] = value;
    state.distributeMode[axis] = value;
}

void AxesEvent(intptr_t dialog, std::span<const AxisItems> axes, AlignState& state, int32_t item) {
    for (size_t axis = 0; axis < axes.size(); ++axis) {
        if (item == kSetupEvent)
            SetUpAxis(dialog, axes[axis], state, static_cast<int>(axis));
        else
            AxisEvent(dialog, axes[axis], state, static_cast<int>(axis), item);
    }
}

// The picture of the plan settings: 8 columns for x, 8 rows for y; the
// last of each stands for leaving the axis.
int32_t PictureIndex(const AlignState& state, int axis) {
    // The index is 0 to 2 for the align references, 3 to 6 for the distribute modes and 7 for an
    // axis left alone.
    if (state.mode[axis] == kLeave)
        return 7;
    if (state.mode[axis] == kDistribute)
        return state.distributeMode[axis] + 3;
    return state.alignReference[axis];
}

void ShowFrame(intptr_t dialog, const AlignState& state) {
    const bool current = state.frameChoice == 1;
    SetItemBoolean(dialog, kWorldFrame, !current);
    SetItemBoolean(dialog, kCurrentFrame, current);
    const int16_t first = current ? kCurrentLabels : kWorldLabels;
    for (int16_t i = 0; i < kAxes; ++i) {
        // Cleared for each axis, so no text of the previous label remains in the buffer.
        unsigned char label[kPStringBufferSize] = {};
        HostGetIndexedString(gHostCallback, kStrings, first + i, HostAddress(label), 1);
        HostSetItemText(gHostCallback, dialog, kFirstLabel + i, HostAddress(label));
    }
}

// The event's item and the state of a dialog event; false without them.
bool EventParts(intptr_t itemAddress, intptr_t userData, int32_t& item, AlignState*& state) {
    if (itemAddress == 0 || userData == 0)
        return false;
    // The address points at a 32-bit item number; copying its bytes makes no demand on alignment.
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    state = reinterpret_cast<AlignState*>(userData);
    return true;
}

void PlanEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    int32_t item = 0;
    AlignState* state = nullptr;
    if (!EventParts(itemAddress, userData, item, state))
        return;
    AxesEvent(dialog, kPlanAxes, *state, item);
    // Computed after AxesEvent so that it shows the new settings. With x aligned by centres (1)
    // and y distributed with equal gaps (6), it is 1 + 8 * 6 = 49, picture 14149.
    const int32_t picture = PictureIndex(*state, kX) + 8 * PictureIndex(*state, kY);
    HostSetItemValue(gHostCallback, dialog, kPicture, kFirstPicture + picture);
}

void SpaceEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    int32_t item = 0;
    AlignState* state = nullptr;
    if (!EventParts(itemAddress, userData, item, state))
        return;
    AxesEvent(dialog, kSpaceAxes, *state, item);
    // The choice is stored before ShowFrame reads it to set both radios and the labels. Other
    // clicks leave these as they are.
    if (item == kWorldFrame || item == kCurrentFrame)
        state->frameChoice = item == kCurrentFrame ? 1 : 0;
    if (item == kSetupEvent || item == kWorldFrame || item == kCurrentFrame)
        ShowFrame(dialog, *state);
}

void SetAxis(AlignState& state, int axis, int32_t reference) {
    state.mode[axis] = kLeave;
    state.alignReference[axis] = reference;
    state.distributeMode[axis] = reference;
}

void SetDefaults(AlignState& state, bool plan) {
    SetAxis(state, kX, 0);
    if (plan) {
        SetAxis(state, kY, 0);
    } else {
        state.frameChoice = 0;
        // On y, value 2 is the bottom edge, so 3D starts with left, bottom and lowest, while the
        // plan starts with left and top.
        SetAxis(state, kY, 2);
        SetAxis(state, kZ, 0);
    }
    // Later runs with this state start from the last accepted settings. After a cancelled first
    // run the restored copy clears this flag again, and the next run sets the defaults anew.
    state.defaultsSet = 1;
}

} // namespace

bool RunSettingsDialog(AlignState& state, bool plan) {
    // Must precede every change, including the plan flag and the defaults, for the restore at the
    // end to be complete.
    const AlignState backup = state;
    const intptr_t dialog =
        HostCreateDialogFromResource(gHostCallback, plan ? kPlanDialog : kSpaceDialog);
    if (!HostVerifyDialog(gHostCallback, dialog))
        return false;
    // The collection and the moves read this flag later, so the dialog that ran decides between
    // plan and 3D.
    state.planFlag = plan ? 1 : 0;
    if (state.defaultsSet == 0)
        SetDefaults(state, plan);
    const auto handler = plan ? &PlanEvent : &SpaceEvent;
    if (HostRunDialog(gHostCallback, dialog, reinterpret_cast<intptr_t>(handler),
                      HostAddress(state)) == kOk)
        return true;
    state = backup;
    return false;
}

} // namespace SpacingKit

/*
 * Keeps one module-wide copy of the host's preview context and ties seven dialog items to it.
 * RefreshContext fills the copy through a host call; creating, setting and placing then read from
 * it by byte offset. PreviewControlEvent writes a click into the copy, and SendContext hands the
 * whole block back. Because the functions share gContext, a refresh has to come before the
 * controls are created or set, or they show the state of an earlier call.
 */
#include "PreviewContext.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"
#include "TXString.h"

#include <array>
#include <cstring>

namespace MaterialTuner {
namespace {

using namespace ShaderParameters;

constexpr intptr_t kStrings = 10000;
// Items of list 10000: the group's title, the caption, the check boxes, the
// status texts for one and for several, the radios, and the first of the
// seven help texts.
enum Text : int16_t {
    kGroupTitle = 6,
    kCaption = 7,
    kFirstCheckText = 8,
    kSecondCheckText = 9,
    kStatusOne = 10,
    kStatusMany = 11,
    kFirstRadioText = 12,
    kSecondRadioText = 13,
    kFirstHelp = 14,
};
constexpr int16_t kBelowPreviewArea = 32;

// All zero until the first successful refresh, so flags read as off and the status count as 0
// until then.
std::array<std::byte, kContextSize> gContext{};

// The buffer starts zeroed, so a host call that writes nothing leaves length byte 0, an empty
// Pascal string.
TXString ListText(int16_t item) {
    unsigned char text[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, kStrings, item, HostAddress(text), 1);
    return TXString(text);
}

// Copies the bytes out, since a field at an arbitrary byte offset need not be aligned for a direct
// 32-bit read.
int32_t ContextLong(ContextOffset offset) {
    int32_t value = 0;
    std::memcpy(&value, gContext.data() + offset, sizeof value);
    return value;
}

// The status line: the context's name for ^0 and, for more than one, its
// count for ^1.
TXString StatusText() {
    const int32_t count = ContextLong(kCount);
    TXString text = ListText(count == 1 ? kStatusOne : kStatusMany);
    text.Replace("^0", reinterpret_cast<const char*>(gContext.data() + kName), false);
    if (count > 1) {
        unsigned char number[kPStringBufferSize] = {};
        FormatPString(number, sizeof number, "%ld", static_cast<long>(count));
        text.Replace("^1", TXString(number).GetCString(), false);
    }
    return text;
}

void CreateStatic(intptr_t dialog, int32_t item, const TXString& text) {
    unsigned char label[kPStringBufferSize] = {};
    text.CopyToPString(label);
    // The last argument is the label's length byte plus one: 12 characters pass 13, an empty label
    // passes 1.
    HostCreateStaticText(gHostCallback, dialog, item, HostAddress(label), label[0] + 1);
}

// A radio button or check box with a text of the list.
void CreateButton(bool radio, intptr_t dialog, int32_t item, int16_t text) {
    unsigned char label[kPStringBufferSize] = {};
    ListText(text).CopyToPString(label);
    (radio ? HostCreateRadioButton : HostCreateCheckBox)(gHostCallback, dialog, item,
                                                         HostAddress(label));
}

void PlaceBelow(intptr_t dialog, int32_t reference, int32_t item, int32_t indent) {
    HostPlaceItemBelow(gHostCallback, dialog, reference, item, indent, 0);
}

} // namespace

void RefreshContext() {
    // The host writes into a scratch copy, so a call that fails halfway cannot leave gContext half
    // updated. Starting from the present content also keeps the old value of bytes the host does
    // not write.
    std::array<std::byte, kContextSize> fresh = gContext;
    if (!HostCallByCode(gHostCallback, kFillContextCode, 0, HostAddress(fresh)))
        return;
    gContext = fresh;
    // StatusText reads the name as a C string inside this block; the forced NUL stops that read at
    // the block's end even if the host sent no terminator.
    gContext.back() = std::byte{0};
}

void SendContext() {
    HostCallByCode(gHostCallback, kTakeContextCode, HostAddress(gContext), 0);
}

uint8_t ContextByte(ContextOffset offset) {
    return std::to_integer<uint8_t>(gContext[offset]);
}

void SetContextByte(ContextOffset offset, bool on) {
    gContext[offset] = std::byte{on};
}

int16_t ContextShort(ContextOffset offset) {
    int16_t value = 0;
    std::memcpy(&value, gContext.data() + offset, sizeof value);
    return value;
}

void CreatePreviewControls(intptr_t dialog, int32_t first, PreviewControlIds& ids) {
    // The ids run without gaps in this order: first = 20 gives group 20, caption 21 and so on to
    // status 26. The help text loop at the end relies on it.
    ids = {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6};
    unsigned char title[kPStringBufferSize] = {};
    ListText(kGroupTitle).CopyToPString(title);
    HostCreateGroupBox(gHostCallback, dialog, ids.group, HostAddress(title), 1);
    PlaceBelow(dialog, first - 2, ids.group, 0);
    CreateStatic(dialog, ids.caption, ListText(kCaption));
    // The caption opens the group, and the radios and check boxes are then chained below it, each
    // placed against the one before. The status line is placed against the group itself.
    HostSetFirstGroupItem(gHostCallback, dialog, ids.group, ids.caption);
    CreateButton(true, dialog, ids.firstRadio, kFirstRadioText);
    PlaceBelow(dialog, ids.caption, ids.firstRadio, 2);
    CreateButton(true, dialog, ids.secondRadio, kSecondRadioText);
    PlaceBelow(dialog, ids.firstRadio, ids.secondRadio, 0);
    CreateButton(false, dialog, ids.firstCheck, kFirstCheckText);
    // The -2 takes back the 2 given to the first radio, so the check boxes return to the caption's
    // indent.
    PlaceBelow(dialog, ids.secondRadio, ids.firstCheck, -2);
    CreateButton(false, dialog, ids.secondCheck, kSecondCheckText);
    PlaceBelow(dialog, ids.firstCheck, ids.secondCheck, 0);
    CreateStatic(dialog, ids.status, StatusText());
    PlaceBelow(dialog, ids.group, ids.status, 0);
    // Item first + i takes text 14 + i, so texts 14 to 20 must stand in the same order as the ids.
    for (int32_t i = 0; i < 7; ++i) {
        unsigned char help[kPStringBufferSize] = {};
        ListText(static_cast<int16_t>(kFirstHelp + i)).CopyToPString(help);
        HostSetItemHelpText(gHostCallback, dialog, first + i, HostAddress(help));
    }
}

void SetPreviewControls(intptr_t dialog, const PreviewControlIds& ids) {
    // One byte drives both radios, so exactly one of them is set: 0 means the first, anything else
    // the second.
    const bool second = ContextByte(kSecondRadio) != 0;
    SetItemBoolean(dialog, ids.firstRadio, !second);
    SetItemBoolean(dialog, ids.secondRadio, second);
    SetItemBoolean(dialog, ids.firstCheck, ContextByte(kLivePreview) != 0);
    SetItemBoolean(dialog, ids.secondCheck, ContextByte(kSecondCheck) != 0);
}

void PlaceOverPreview(intptr_t dialog) {
    if (ContextByte(kPlaceOverPreview) == 0 || ContextByte(kPreviewControls) == 0)
        return;
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    HostGetDialogBounds(gHostCallback, dialog, HostAddress(top), HostAddress(left),
                        HostAddress(bottom), HostAddress(right));
    const auto width = static_cast<int16_t>(right - left);
    // Only the horizontal position is centred. With area left 100, area width 800 and a dialog 300
    // wide, x is 100 + 400 - 150 = 350; an area top of 50 gives y = 82.
    const auto x =
        static_cast<int16_t>(ContextShort(kAreaLeft) + ContextShort(kAreaWidth) / 2 - width / 2);
    const auto y = static_cast<int16_t>(ContextShort(kAreaTop) + kBelowPreviewArea);
    HostSetDialogPosition(gHostCallback, dialog, x, y);
}

bool PreviewControlEvent(intptr_t dialog, const PreviewControlIds& ids, int32_t item) {
    // Without controls the ids are all 0, and an event for item 0 would otherwise pass for the
    // first radio.
    if (!ids.Exist())
        return false;
    if (item == ids.firstRadio || item == ids.secondRadio) {
        // The pair stays exclusive.
        const bool on = ItemBoolean(dialog, item);
        const int32_t other = item == ids.firstRadio ? ids.secondRadio : ids.firstRadio;
        SetItemBoolean(dialog, other, !on);
        // The byte tells whether the second radio is on, so a click on the first stores the
        // opposite of that item's state.
        SetContextByte(kSecondRadio, item == ids.firstRadio ? !on : on);
        SendContext();
        return true;
    }
    if (item == ids.firstCheck) {
        SetContextByte(kLivePreview, ItemBoolean(dialog, item));
        SendContext();
        return false;
    }
    if (item == ids.secondCheck) {
        SetContextByte(kSecondCheck, ItemBoolean(dialog, item));
        SendContext();
        // Whether this box asks for a preview is decided by another byte of the context, not by
        // the box's new state.
        return ContextByte(kSecondCheckPreviews) != 0;
    }
    return false;
}

} // namespace MaterialTuner

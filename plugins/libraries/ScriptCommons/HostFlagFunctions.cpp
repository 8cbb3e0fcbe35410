// Redraw, the message line, the host's integer for a text and its path text.
#include "ScriptCommonsFunctions.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"

#include <array>

namespace ScriptCommons {

void GetRedrawState(LibraryCallBlock& block) {
    SetResultBoolean(block, HostGetRedrawEnabled(gHostCallback));
}

void SetRedrawState(LibraryCallBlock& block) {
    HostSetRedrawEnabled(gHostCallback, SlotBoolean(block.slots[0]) ? 1 : 0);
}

void ShowMessageText(LibraryCallBlock& block) {
    const SlotString text = SlotPString(block.slots[0]);
    HostSetMessageText(gHostCallback, HostAddress(text));
}

// The result's kind says 16-bit, but all four bytes of the host's integer are
// written: a script that reads the kind sees the low half.
void StringToInteger(LibraryCallBlock& block) {
    const SlotString text = SlotPString(block.slots[0]);
    const auto value =
        static_cast<int32_t>(HostGetIntegerForString(gHostCallback, HostAddress(text)));
    SetSlotKind(ResultSlot(block), kSlotShort);
    SetSlotLong(ResultSlot(block), value);
}

void GetHostPathText(LibraryCallBlock& block) {
    // The host's path buffer holds 267 bytes, NUL-terminated.
    std::array<char, 267> path{};
    uint8_t flag = 0;
    HostGetPathText(gHostCallback, HostAddress(path), HostAddress(flag));
    path.back() = '\0';
    SlotString text{};
    CStringToPString(path.data(), text.data(), text.size());
    SetResultPString(block, text.data());
}

} // namespace ScriptCommons

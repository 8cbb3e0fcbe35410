/*
 * Builds the parameter dialog, holds menu texts for it until it opens, and handles its events
 * while it runs. BuildDialog creates the items and records one control number per parameter;
 * AddChoices queues texts that the setup event later moves into the menus. RunParameterDialog
 * passes the dialog's address to DialogEvent, which fills the controls, checks entries, copies
 * them to the caller's records and asks for previews. The events also use the module's globals, so
 * SetModuleState has to run before them.
 */
#include "ParameterDialog.h"

#include "ParameterValues.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"
#include "TXString.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace MaterialTuner {
namespace {

using namespace ShaderParameters;

constexpr intptr_t kStrings = 10000;
constexpr intptr_t kNotes = 10010;
// Positions in string list 10000. The title string carries a ^0 that BuildDialog replaces with the
// caller's name.
enum Text : int16_t { kOkText = 1, kCancelText = 2, kTitle = 3, kOkHelp = 4, kCancelHelp = 5 };
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kFirstItem = 3;
constexpr size_t kChoiceText = 64;

// Not owned here: the library's state block holds the ids, and the pointer is null when there is
// no such block.
PreviewControlIds* gPreview = nullptr;
int16_t gResourceFile = -1;
// An edit of a parameter since the last preview.
bool gChanged = false;

using PString = unsigned char[kPStringBufferSize];

void ListText(int16_t item, PString& out) {
    HostGetIndexedString(gHostCallback, kStrings, item, HostAddress(out), 1);
}

void ToPString(const std::string& text, PString& out) {
    CharsToPString(text.data(), text.size(), out, sizeof out);
}

// T must have the element size that the array was made with: int32_t for controls, ChoiceEntry for
// choices. The copy avoids any demand on the element's alignment.
template <class T> T LoadElement(const HandleArray& array, int16_t index) {
    T value{};
    std::memcpy(&value, array.ElementAddress(index), sizeof value);
    return value;
}

template <class T> void StoreElement(const HandleArray& array, int16_t index, const T& value) {
    std::memcpy(array.ElementAddress(index), &value, sizeof value);
}

void* HostBlock(uint32_t address) {
    return CallerBytes(address);
}

void FreeHostBlock(uint32_t address) {
    if (address != 0)
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(HostBlock(address)));
}

// The addresses are packed 32-bit words, not native pointers; i must be below the entry's count.
uint32_t TextAddress(const ChoiceEntry& entry, int16_t i) {
    uint32_t text = 0;
    std::memcpy(&text, CallerBytes(entry.texts) + sizeof(uint32_t) * static_cast<size_t>(i),
                sizeof text);
    return text;
}

void FreeTexts(const ChoiceEntry& entry) {
    if (entry.texts == 0)
        return;
    // The texts go first, because their addresses can be read only while the array still exists.
    for (int16_t i = 0; i < entry.count; ++i)
        FreeHostBlock(TextAddress(entry, i));
    FreeHostBlock(entry.texts);
}

// Frees the entry's texts and their array; the entry keeps no texts.
void ReleaseTexts(const HandleArray& choices, int16_t index) {
    ChoiceEntry entry = LoadElement<ChoiceEntry>(choices, index);
    FreeTexts(entry);
    // Storing the cleared entry is what prevents a double free: DisposeDialog releases each entry
    // again, including those that the setup event has already emptied.
    entry.count = 0;
    entry.texts = 0;
    StoreElement(choices, index, entry);
}

void FillChoices(const ParameterDialog& d) {
    for (int16_t e = 0; e < d.choices.Count(); ++e) {
        const auto entry = LoadElement<ChoiceEntry>(d.choices, e);
        for (int16_t i = 0; i < entry.count; ++i) {
            PString text = {};
            // A text that could not be allocated has address 0 and goes in as an empty choice, so
            // the later choices keep their positions.
            if (const uint32_t address = TextAddress(entry, i); address != 0)
                CStringToPString(static_cast<const char*>(HostBlock(address)), text, sizeof text);
            HostInsertChoice(gHostCallback, d.dialog, entry.item, HostAddress(text), i);
        }
        ReleaseTexts(d.choices, e);
    }
}

// The parameters with their controls, in order.
template <class Visit> void ForEachControl(const ParameterDialog& d, Visit visit) {
    const ParameterList list(d.list);
    // The list is read afresh from the caller's memory on each pass, and the smaller count wins,
    // so neither the records nor the control numbers are read past their end.
    const int16_t n = std::min(list.Count(), d.controls.Count());
    for (int16_t i = 0; i < n; ++i) {
        std::byte* record = list.Record(i);
        if (!visit(record, LoadElement<int32_t>(d.controls, i)))
            return;
    }
}

void SetControls(const ParameterDialog& d) {
    ForEachControl(d, [&d](std::byte* record, int32_t control) {
        // A parameter without a control carries the item number of an earlier one, so it must be
        // skipped here and in ReadControls.
        if (HasControl(KindOf(record)))
            SetControl(d.dialog, control, record);
        return true;
    });
}

void ReadControls(const ParameterDialog& d) {
    ForEachControl(d, [&d](std::byte* record, int32_t control) {
        if (HasControl(KindOf(record)))
            ReadControl(d.dialog, control, record);
        return true;
    });
}

// True when every entry is valid; with alerts, the first invalid one is
// reported and its text selected.
bool Validate(const ParameterDialog& d, bool alerts) {
    bool valid = true;
    ForEachControl(d, [&](std::byte* record, int32_t control) {
        const EntryCheck check = CheckEntry(d.dialog, control, KindOf(record));
        if (check.valid)
            return true;
        valid = false;
        if (alerts) {
            // Some invalid entries have no note; their text is selected without an alert.
            if (check.note != 0)
                HostShowNoteFromList(gHostCallback, kNotes, check.note);
            HostSelectItemText(gHostCallback, d.dialog, control);
        }
        return false;
    });
    return valid;
}

bool IsParameterControl(int32_t item) {
    // Parameter items lie between the first label and the preview caption. With two parameters on
    // items 3 to 6 and the caption at 7, items 4 to 6 count. Without preview controls the caption
    // is 0 and nothing counts.
    return gPreview != nullptr && item > kFirstItem && item < gPreview->caption;
}

void DialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    if (itemAddress == 0 || userData == 0)
        return;
    const auto& d = *reinterpret_cast<const ParameterDialog*>(userData);
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    // Strings and notes are looked up in the module's resource file, so it is made current for the
    // event and the host's own choice is put back at the end. A return added in between would have
    // to restore it too.
    const int16_t outer = HostGetCurrentResourceFile(gHostCallback);
    HostSetCurrentResourceFile(gHostCallback, gResourceFile);
    RefreshContext();
    if (item == kSetupEvent) {
        // The menus need their choices before SetControls can select one of them.
        FillChoices(d);
        SetControls(d);
        if (gPreview != nullptr && gPreview->Exist())
            SetPreviewControls(d.dialog, *gPreview);
        PlaceOverPreview(d.dialog);
    } else if (item == kOk) {
        if (Validate(d, true)) {
            ReadControls(d);
        } else {
            // Writes 0 over the item number in the host's variable as well as the local copy, so a
            // refused OK is not taken for OK afterwards.
            item = 0;
            std::memcpy(reinterpret_cast<void*>(itemAddress), &item, sizeof item);
        }
    }
    if (IsParameterControl(item))
        gChanged = true;
    // Evaluated on its own line so that the preview controls see every event, even when another
    // condition already calls for a preview.
    const bool requested = gPreview != nullptr && PreviewControlEvent(d.dialog, *gPreview, item);
    const bool preview = (item == kSetupEvent && ContextByte(kPreviewAtOpen) != 0) ||
                         (gChanged && ContextByte(kLivePreview) != 0) || requested;
    // If an entry is invalid, gChanged stays set, so with live preview on, a later event tries
    // again once the entry is valid. No alert appears, as the user may still be typing.
    if (preview && Validate(d, false)) {
        // The render call gets only the list's address, so the values must be in the caller's
        // records first. The records can therefore change before OK is pressed.
        ReadControls(d);
        HostCallByCode(gHostCallback, kRenderPreviewCode,
                       reinterpret_cast<intptr_t>(HostBlock(d.list)), 0);
        gChanged = false;
    }
    HostSetCurrentResourceFile(gHostCallback, outer);
}

} // namespace

void SetModuleState(PreviewControlIds* preview, int16_t resourceFile) {
    gPreview = preview;
    gResourceFile = resourceFile;
}

void BuildDialog(ParameterDialog& d, const std::string& name, PreviewControlIds& preview) {
    // Cleared first, so the ids are 0 even when the dialog cannot be created.
    preview = {};
    RefreshContext();
    PString title = {}, ok = {}, cancel = {};
    ListText(kTitle, title);
    TXString titleText(title);
    titleText.Replace("^0", name.c_str(), false);
    titleText.CopyToPString(title);
    ListText(kOkText, ok);
    ListText(kCancelText, cancel);
    d.dialog = HostCreateDialog(gHostCallback, HostAddress(title), 1, HostAddress(ok),
                                HostAddress(cancel));
    if (d.dialog == 0)
        return;
    for (const auto& [button, help] : {std::pair{kOk, kOkHelp}, std::pair{kCancel, kCancelHelp}}) {
        PString text = {};
        ListText(help, text);
        HostSetItemHelpText(gHostCallback, d.dialog, button, HostAddress(text));
    }
    const ParameterList list(d.list);
    size_t width = 0;
    for (int16_t i = 0; i < list.Count(); ++i) {
        // Check boxes (kind 5) show their name beside the box, so they do not widen the label
        // column. The width later gets one more character for the colon.
        if (KindOf(list.Record(i)) != 5)
            width = std::max(width, FieldText(list.Record(i)).size());
    }
    int32_t next = kFirstItem;
    int32_t previous = 0;
    for (int16_t i = 0; i < list.Count(); ++i) {
        const std::byte* record = list.Record(i);
        const int32_t kind = KindOf(record);
        if (!HasControl(kind)) {
            // Repeats the previous control, or 0 at the start, so that entry i still belongs to
            // parameter i. A real, a parameter without a control and a check box give 4, 4, 6, and
            // the next free item is 7.
            d.controls.Add(previous);
            continue;
        }
        const std::string name = FieldText(record + kNameOffset);
        PString label = {}, help = {}, blank = {};
        ToPString(kind == 5 ? "&" + name : "&" + name + ":", label);
        ToPString(FieldText(record + kHelpOffset), help);
        ToPString(" ", blank);
        const int32_t labelItem = next++;
        const int32_t control = next++;
        if (kind == 5)
            HostCreateStaticText(gHostCallback, d.dialog, labelItem, HostAddress(blank), 1);
        else
            HostCreateStaticText(gHostCallback, d.dialog, labelItem, HostAddress(label),
                                 static_cast<intptr_t>(width + 1));
        HostSetItemHelpText(gHostCallback, d.dialog, labelItem, HostAddress(help));
        if (labelItem == kFirstItem)
            HostSetFirstLayoutItem(gHostCallback, d.dialog, labelItem);
        else
            HostPlaceItemBelow(gHostCallback, d.dialog, labelItem - 2, labelItem, 0, 0);
        CreateControl(d.dialog, control, kind, label);
        HostSetItemHelpText(gHostCallback, d.dialog, control, HostAddress(help));
        HostPlaceItemRight(gHostCallback, d.dialog, labelItem, control, 0, 0);
        d.controls.Add(control);
        previous = control;
    }
    ForEachControl(d, [&d](std::byte* record, int32_t control) {
        const int32_t kind = KindOf(record);
        if (HasControl(kind) && kind != 5 && !IsSlider(kind))
            HostSetItemLayoutOption(gHostCallback, d.dialog, control, 1, 1);
        return true;
    });
    if (ContextByte(kPreviewControls) != 0)
        CreatePreviewControls(d.dialog, next, preview);
}

void AddChoices(ParameterDialog& d, int32_t parameter, int32_t n, uint32_t textArray) {
    // Computed in 64 bits so that a large parameter cannot overflow before the range check.
    // Parameter 0 gives item 4; 16381 gives 32766, the last that fits the 16-bit field.
    const int64_t item = 4 + 2 * int64_t{parameter};
    if (textArray == 0 || n < 1 || n > std::numeric_limits<int16_t>::max() ||
        item > std::numeric_limits<int16_t>::max() || item < 0)
        return;
    const intptr_t array = HostAllocateBlock(gHostCallback, sizeof(uint32_t) * size_t(n));
    if (array == 0)
        return;
    const std::byte* sources = CallerBytes(textArray);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t source = 0;
        std::memcpy(&source, sources + sizeof source * size_t(i), sizeof source);
        const intptr_t block = HostAllocateBlock(gHostCallback, kChoiceText);
        if (block != 0) {
            auto* text = reinterpret_cast<char*>(block);
            text[0] = '\0';
            if (source != 0)
                CStringCopy(reinterpret_cast<const char*>(CallerBytes(source)), text, kChoiceText);
        }
        // Host memory lies below 4 GiB: 32 bits hold its addresses.
        const auto address = static_cast<uint32_t>(block);
        // Written even when the block is 0, because FreeTexts and FillChoices later read all n
        // words.
        std::memcpy(reinterpret_cast<std::byte*>(array) + sizeof address * size_t(i), &address,
                    sizeof address);
    }
    const ChoiceEntry entry{static_cast<int16_t>(item), static_cast<int16_t>(n),
                            static_cast<uint32_t>(array)};
    // An entry that was not added has no owner, so its texts are freed here.
    if (!d.choices.Add(entry))
        FreeTexts(entry);
}

int RunParameterDialog(ParameterDialog& d) {
    if (d.dialog == 0 || !HostVerifyDialog(gHostCallback, d.dialog))
        return -1;
    // The flag is shared by all dialogs; an edit left over from an earlier run must not trigger a
    // preview in this one.
    gChanged = false;
    const intptr_t closedBy = HostRunDialog(
        gHostCallback, d.dialog, reinterpret_cast<intptr_t>(&DialogEvent), HostAddress(d));
    return closedBy == kOk ? 1 : 0;
}

void DisposeDialog(ParameterDialog& d) {
    // Covers a dialog that never reached its setup event. The entries have to be released before
    // the array that holds them.
    for (int16_t e = 0; e < d.choices.Count(); ++e)
        ReleaseTexts(d.choices, e);
    d.controls.Dispose();
    d.choices.Dispose();
}

} // namespace MaterialTuner

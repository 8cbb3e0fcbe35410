// Dialog 12002: one list of sizes or line thicknesses.
#include "SizeListEditDlg.h"

#include "DialogSupport.h"
#include "SizeEntryEditors.h"

#include "HostRoutines.h"

#include <utility>

namespace UI {
namespace {

// One dialog serves two kinds of list, and thicknessMode_ decides whether sizes or thicknesses is
// shown, edited and saved. OnSetup fills the list box and sets the buttons; after that HandleItem
// applies each command to the list in memory, refills the box and sets the buttons again. Adding
// and editing go through EditEntry, which runs the entry dialog that EditorOf names for the entry
// type. The list is saved in OnOK.
constexpr int32_t kListDialog = 12002;
// The alert when the list's file cannot be written.
constexpr int16_t kListNotSavedItem = 9;

enum ListItem : int32_t { kEntries = 3, kAdd = 4, kDelete = 5, kEdit = 6, kUp = 7, kDown = 8 };

// The entry editor of each kind of list.
template <class Entry> struct EditorOf;
// The general template has no body, so a list of another entry type does not compile until it gets
// its own line here.
template <> struct EditorOf<data::tagSizePair> { using Type = CSizePairEditDlg; };
template <> struct EditorOf<data::tagLineThickness> { using Type = CLineThicknessEditDlg; };

// Opens the entry editor on the entry; true, with the edited entry, on OK.
template <class Entry> bool EditEntry(Entry& entry) {
    typename EditorOf<Entry>::Type editor;
    // The editor changes its own copy, so a cancelled edit, or a dialog that cannot be created,
    // leaves the caller's entry untouched.
    editor.entry = entry;
    if (!editor.Create() || editor.Run() != 1)
        return false;
    entry = editor.entry;
    return true;
}

} // namespace

CSizeListEditDlg::CSizeListEditDlg(bool thicknessMode) : thicknessMode_(thicknessMode) {}
CSizeListEditDlg::~CSizeListEditDlg() = default;

bool CSizeListEditDlg::Create() {
    return CreateFromResource(kListDialog);
}

template <class List> void CSizeListEditDlg::Fill(const List& list) {
    HostRemoveAllChoices(gHostCallback, GetDialogID(), kEntries);
    // Each choice is inserted at its array index, which lets HandleItem store the chosen position
    // directly in list.selected.
    for (uint32_t i = 0; i < list.count; ++i)
        InsertChoice(GetDialogID(), kEntries, list.entries[i].Format(), static_cast<int32_t>(i));
}

// Up and down need a valid selection, whatever the list's selected holds.
template <class List> void CSizeListEditDlg::UpdateButtons(const List& list) {
    const int32_t dialog = GetDialogID();
    SelectChoice(dialog, kEntries, list.selected);
    const bool valid = HasChosenEntry(list);
    EnableItem(dialog, kAdd, list.count < data::kListCapacity);
    EnableItem(dialog, kDelete, list.count > 0);
    EnableItem(dialog, kEdit, list.count > 0);
    EnableItem(dialog, kUp, valid && list.selected > 0);
    // valid is tested first, so a negative selection is never cast. With 3 entries and selected 2,
    // 2 + 1 < 3 fails and Down is off.
    EnableItem(dialog, kDown, valid && static_cast<uint32_t>(list.selected) + 1 < list.count);
}

template <class List> void CSizeListEditDlg::HandleItem(List& list, int32_t item) {
    using Entry = typename std::decay_t<decltype(list.entries[0])>;
    // A selection of -1 becomes 4294967295 here, so Delete, Up and Down ask HasChosenEntry before
    // they use it.
    const auto selected = static_cast<uint32_t>(list.selected);
    switch (item) {
    case kEntries:
        list.selected = SelectedChoice(GetDialogID(), kEntries);
        break;
    case kAdd: {
        Entry entry = Entry::Blank();
        if (EditEntry(entry))
            list.Append(entry);
        break;
    }
    case kDelete:
        if (HasChosenEntry(list))
            list.Remove(selected);
        break;
    case kEdit: {
        Entry entry = HasChosenEntry(list) ? list.entries[selected] : Entry::Blank();
        if (EditEntry(entry))
            list.Replace(selected, entry);
        break;
    }
    case kUp:
        if (HasChosenEntry(list) && selected > 0) {
            // The selection moves with the entry: Up on entry 2 swaps entries 1 and 2 and leaves 1
            // selected, so repeated clicks carry the same entry upwards.
            std::swap(list.entries[selected - 1], list.entries[selected]);
            --list.selected;
        }
        break;
    case kDown:
        if (HasChosenEntry(list) && selected + 1 < list.count) {
            std::swap(list.entries[selected], list.entries[selected + 1]);
            ++list.selected;
        }
        break;
    default:
        return;
    }
    // Choosing an entry changes only the selection, so the box needs no refill.
    if (item != kEntries)
        Fill(list);
    UpdateButtons(list);
}

void CSizeListEditDlg::OnSetup() {
    DxDialog::OnSetup();
    if (thicknessMode_) {
        Fill(thicknesses);
        UpdateButtons(thicknesses);
    } else {
        Fill(sizes);
        UpdateButtons(sizes);
    }
}

void CSizeListEditDlg::OnOK() {
    // A failed save raises the alert, but the base OnOK still runs afterwards.
    const bool saved = thicknessMode_ ? thicknesses.Save() : sizes.Save();
    if (!saved)
        HostShowAlertFromList(gHostCallback, kMainDialogTexts, kListNotSavedItem);
    DxDialog::OnOK();
}

void CSizeListEditDlg::OnItem(int32_t item, intptr_t) {
    if (thicknessMode_)
        HandleItem(thicknesses, item);
    else
        HandleItem(sizes, item);
}

} // namespace UI

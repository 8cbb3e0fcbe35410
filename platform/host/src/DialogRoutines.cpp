// Modal dialogs: building them from resources or item by item, reading and
// writing their items, and running them with the scripted user.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"
#include "simhost/UnitText.h"

#include <charconv>
#include <cmath>

namespace simhost {
namespace {

constexpr uint32_t kDialogResourceType = FourCharCode("DLOG");

Dialog* FindDialog(intptr_t id) {
    return Host().User().Find(static_cast<int32_t>(id));
}

// A missing dialog and a missing item both give null, so callers need a single test.
DialogItem* FindItem(intptr_t dialog, intptr_t item) {
    Dialog* found = FindDialog(dialog);
    return found == nullptr ? nullptr : found->Find(static_cast<int32_t>(item));
}

// Accepts null, so the result of FindItem can be passed straight in and a true answer also proves
// that the item exists.
bool IsPopup(const DialogItem* item) {
    return item != nullptr && item->kind == DialogItemKind::PullDown;
}

bool IsPicturePopup(const DialogItem* item) {
    return item != nullptr && item->kind == DialogItemKind::PicturePopup;
}

// The texts are filled in before AddMissingButtons copies them into items 1 and 2. Those numbers
// are then taken, so AddItem refuses them later. The second argument is ignored.
intptr_t CreateDialog(intptr_t title, intptr_t, intptr_t okText, intptr_t cancelText) {
    Dialog dialog;
    dialog.title = ReadPString(title);
    dialog.okText = ReadPString(okText);
    dialog.cancelText = ReadPString(cancelText);
    dialog.AddMissingButtons();
    return Host().User().CreateDialog(std::move(dialog));
}

// The id is cut to 16 bits before the lookup. A missing resource and one that fails to parse both
// return 0, and the parser's message is dropped.
intptr_t CreateDialogFromResource(intptr_t resourceId) {
    const auto id = static_cast<int16_t>(resourceId);
    const std::vector<std::string>* lines = Host().Res().Find(kDialogResourceType, id);
    Dialog dialog;
    dialog.resourceId = id;
    std::string error;
    if (lines == nullptr || !DialogFromResource(*lines, dialog, error))
        return 0;
    return Host().User().CreateDialog(std::move(dialog));
}

// Adds an item to a dialog being built; an item number already in use is
// refused.
DialogItem* AddItem(intptr_t dialog, intptr_t number, DialogItemKind kind, intptr_t text = 0) {
    Dialog* found = FindDialog(dialog);
    // Numbers start at 1, as SetHelpText uses 0 for the dialog itself.
    if (found == nullptr || number <= 0 || found->items.count(static_cast<int32_t>(number)) != 0)
        return nullptr;
    DialogItem& item = found->items[static_cast<int32_t>(number)];
    item.kind = kind;
    item.text = ReadPString(text);
    return &item;
}

// One body for the kinds that need nothing but a text; the registration picks check box, button or
// radio button.
template <DialogItemKind Kind> void CreateTextItem(intptr_t dialog, intptr_t item, intptr_t text) {
    AddItem(dialog, item, Kind, text);
}

void CreateGroupBox(intptr_t dialog, intptr_t item, intptr_t title, intptr_t) {
    AddItem(dialog, item, DialogItemKind::GroupBox, title);
}

// The list starts without choices; InsertChoice adds them.
void CreatePullDown(intptr_t dialog, intptr_t number, intptr_t width) {
    if (DialogItem* item = AddItem(dialog, number, DialogItemKind::PullDown))
        item->width = static_cast<int32_t>(width);
}

void CreateStaticText(intptr_t dialog, intptr_t number, intptr_t text, intptr_t width) {
    if (DialogItem* item = AddItem(dialog, number, DialogItemKind::StaticText, text))
        item->width = static_cast<int32_t>(width);
}

void CreateCustomControl(intptr_t dialog, intptr_t number, intptr_t kind, intptr_t text,
                         intptr_t range) {
    const DialogItemKind itemKind = kind == 2 ? DialogItemKind::Color : DialogItemKind::Slider;
    // Kinds other than 2 and 3 leave before an item is added, so the Slider fallback above is used
    // for 3 alone.
    if (kind != 2 && kind != 3)
        return;
    if (DialogItem* item = AddItem(dialog, number, itemKind, text))
        item->range = static_cast<int32_t>(range);
}

// The value is kept as text, the same field that GetItemInteger parses and SetItemInteger
// rewrites.
void CreateEditInteger(intptr_t dialog, intptr_t number, intptr_t value, intptr_t width) {
    if (DialogItem* item = AddItem(dialog, number, DialogItemKind::EditInteger)) {
        item->text = std::to_string(static_cast<int32_t>(value));
        item->width = static_cast<int32_t>(width);
    }
}

// Kind 2 is an angle, 3 a length, and other kinds are plain decimals. ParseReal must use the same
// numbering, or a value written by one would be read back in another unit.
std::string FormatReal(int32_t kind, double value) {
    switch (kind) {
    case 2:
        return FormatAngle(value, Host().Prefs());
    case 3:
        return FormatLength(value, Host().Prefs());
    default:
        return FormatDecimal(value, 6);
    }
}

std::optional<double> ParseReal(int32_t kind, const std::string& text) {
    switch (kind) {
    case 2:
        return ParseAngle(text);
    case 3:
        return ParseLength(text, Host().Prefs());
    default:
        return ParseDecimal(text);
    }
}

// The kind is stored on the item first, because the next line formats the value with it.
void CreateEditReal(intptr_t dialog, intptr_t number, intptr_t kind, double value, intptr_t width) {
    if (DialogItem* item = AddItem(dialog, number, DialogItemKind::EditReal)) {
        item->realKind = static_cast<int32_t>(kind);
        item->text = FormatReal(item->realKind, value);
        item->width = static_cast<int32_t>(width);
    }
}

// Layout: the dialog and both items must exist.
bool HasItems(intptr_t dialog, std::initializer_list<intptr_t> items) {
    Dialog* found = FindDialog(dialog);
    if (found == nullptr)
        return false;
    // Stops at the first missing item. A true result lets the layout routines use the dialog
    // pointer without testing it again.
    for (const intptr_t item : items) {
        if (found->Find(static_cast<int32_t>(item)) == nullptr)
            return false;
    }
    return true;
}

bool SetFirstLayoutItem(intptr_t dialog, intptr_t item) {
    if (!HasItems(dialog, {item}))
        return false;
    FindDialog(dialog)->layout.firstItem = static_cast<int32_t>(item);
    return true;
}

// Records which item comes first inside a group box; a second call for the same group replaces the
// first.
bool SetFirstGroupItem(intptr_t dialog, intptr_t group, intptr_t first) {
    const DialogItem* box = FindItem(dialog, group);
    // HasItems runs first, so box is known to be non-null by the time its kind is read.
    if (!HasItems(dialog, {group, first}) || box->kind != DialogItemKind::GroupBox)
        return false;
    FindDialog(dialog)->layout.firstOfGroup[static_cast<int32_t>(group)] =
        static_cast<int32_t>(first);
    return true;
}

// Stores where an item sits relative to another one. Right is true for routine 592 and false for
// 593, and the last argument is ignored. An item can't be placed against itself, and placing it
// again replaces its earlier position.
template <bool Right>
bool PlaceItem(intptr_t dialog, intptr_t reference, intptr_t item, intptr_t indent, intptr_t) {
    if (!HasItems(dialog, {reference, item}) || reference == item)
        return false;
    FindDialog(dialog)->layout.placement[static_cast<int32_t>(item)] = {
        static_cast<int32_t>(reference), Right, static_cast<int32_t>(indent)};
    return true;
}

// The two numbers are stored as given, and a second call for the item replaces them.
bool SetLayoutOption(intptr_t dialog, intptr_t item, intptr_t first, intptr_t second) {
    if (!HasItems(dialog, {item}))
        return false;
    FindDialog(dialog)->layout.options[static_cast<int32_t>(item)] = {static_cast<int32_t>(first),
                                                                      static_cast<int32_t>(second)};
    return true;
}

// Number 0 sets the help of the dialog itself, other numbers that of an item; an unknown number
// changes nothing.
void SetHelpText(intptr_t dialog, intptr_t number, intptr_t text) {
    Dialog* found = FindDialog(dialog);
    if (found == nullptr)
        return;
    if (number == 0)
        found->help = ReadPString(text);
    else if (DialogItem* item = found->Find(static_cast<int32_t>(number)))
        item->help = ReadPString(text);
}

// Checks that items 1 and 2 are present, whatever their kind; the layout is not looked at.
bool VerifyDialog(intptr_t dialog) {
    const Dialog* found = FindDialog(dialog);
    return found != nullptr && found->items.count(1) != 0 && found->items.count(2) != 0;
}

void SetItemText(intptr_t dialog, intptr_t number, intptr_t text) {
    if (DialogItem* item = FindItem(dialog, number))
        item->text = ReadPString(text);
}

// A missing item writes an empty string, so the output doesn't keep an old text.
void GetItemText(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    WritePString(out, item ? item->text : std::string());
}

// The low byte alone decides, so 0x100 counts as off. SetItemFlag below tests the whole argument
// instead.
void SetItemBoolean(intptr_t dialog, intptr_t number, intptr_t state) {
    if (DialogItem* item = FindItem(dialog, number))
        item->checked = (state & 0xFF) != 0;
}

// Writes a single byte, 0 when the item is missing.
void GetItemBoolean(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    PutAt<uint8_t>(out, item != nullptr && item->checked ? 1 : 0);
}

// The member pointer chooses the flag: enabled for routine 601, visible for 981.
template <bool DialogItem::*Flag> void SetItemFlag(intptr_t dialog, intptr_t number, intptr_t on) {
    if (DialogItem* item = FindItem(dialog, number))
        item->*Flag = on != 0;
}

void InsertChoice(intptr_t dialog, intptr_t number, intptr_t text, intptr_t index) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPopup(item))
        return;
    // An index out of range is moved to the nearest end: with three choices, -1 inserts at the
    // front and 10 appends at 3.
    const auto at = std::clamp<intptr_t>(index, 0, std::ssize(item->choices));
    item->choices.insert(item->choices.begin() + at, ReadPString(text));
    // Keeps the same choice selected: inserting at 1 while 1 is selected moves the selection to 2.
    // With nothing selected, -1 is below every position and stays.
    if (item->selected >= at)
        ++item->selected;
}

// Unlike InsertChoice, an index out of range is refused, not clamped.
void RemoveChoice(intptr_t dialog, intptr_t number, intptr_t index) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPopup(item) || index < 0 || index >= std::ssize(item->choices))
        return;
    item->choices.erase(item->choices.begin() + index);
    // Removing the selected choice leaves none selected. Removing an earlier one shifts the
    // selection down, so 3 becomes 2 when choice 1 goes.
    if (item->selected == index)
        item->selected = -1;
    else if (item->selected > index)
        --item->selected;
}

void RemoveAllChoices(intptr_t dialog, intptr_t number) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPopup(item))
        return;
    item->choices.clear();
    // The old index would point past the emptied list.
    item->selected = -1;
}

// A zero flag clears the selection if this choice is the selected one; otherwise the selection
// stays.
void SelectChoice(intptr_t dialog, intptr_t number, intptr_t index, intptr_t flag) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPopup(item) || index < 0 || index >= std::ssize(item->choices))
        return;
    if (flag != 0)
        item->selected = static_cast<int16_t>(index);
    else if (item->selected == index)
        item->selected = -1;
}

// Indexes start at 0, so -1 reports that nothing is selected. Items that are missing or of another
// kind give the same answer.
void GetSelectedChoice(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    PutAt<int16_t>(out, IsPopup(item) ? item->selected : int16_t{-1});
}

void GetChoiceText(intptr_t dialog, intptr_t number, intptr_t index, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    // The tests run from left to right, so the choices are not touched unless the item is a popup.
    const bool exists = IsPopup(item) && index >= 0 && index < std::ssize(item->choices);
    WritePString(out, exists ? item->choices[static_cast<size_t>(index)] : std::string());
}

// An empty popup and an item that isn't a popup both report 0; GetImagePopupCount tells the two
// apart.
void GetChoiceCount(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    PutAt<int16_t>(out, IsPopup(item) ? static_cast<int16_t>(item->choices.size()) : int16_t{0});
}

// Sets a mark on the item and leaves the text itself unchanged.
void SelectItemText(intptr_t dialog, intptr_t number) {
    if (DialogItem* item = FindItem(dialog, number))
        item->textSelected = true;
}

// This number is separate from the text, so GetItemInteger doesn't see it and GetItemValue reads
// it back.
void SetItemValue(intptr_t dialog, intptr_t number, intptr_t value) {
    if (DialogItem* item = FindItem(dialog, number))
        item->value = static_cast<int32_t>(value);
}

void GetItemValue(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    PutAt<int32_t>(out, item ? item->value : 0);
}

// The callback arrives as an integer and is cast back to a function pointer, so it must be the
// address of a function with the HostDialogEventProc signature. The user data is passed on
// unchanged.
intptr_t RunDialog(intptr_t dialog, intptr_t callback, intptr_t userData) {
    return Host().User().Run(static_cast<int32_t>(dialog),
                             reinterpret_cast<HostDialogEventProc>(callback), userData);
}

// Works on an object of the drawing, not on a dialog item, so it is looked up in the document.
void HighlightObject(intptr_t object, intptr_t flag) {
    if (HostObject* found = Doc().Find(object))
        found->highlighted = flag != 0;
}

// The output is written on success alone: a missing item, text that doesn't parse or a fraction
// such as 12.5 returns false and leaves it untouched.
bool GetItemInteger(intptr_t dialog, intptr_t number, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    if (item == nullptr)
        return false;
    const std::optional<double> value = ParseDecimal(item->text);
    if (!value || *value != static_cast<double>(static_cast<int64_t>(*value)) ||
        *value < INT32_MIN || *value > INT32_MAX)
        return false;
    PutAt<int32_t>(out, static_cast<int32_t>(*value));
    return true;
}

// The text is read by the kind the caller passes, not by the one stored when the item was created.
// Infinite and undefined values are refused, and on failure the output is left alone.
bool GetItemReal(intptr_t dialog, intptr_t number, intptr_t kind, intptr_t out) {
    const DialogItem* item = FindItem(dialog, number);
    if (item == nullptr)
        return false;
    const std::optional<double> value = ParseReal(static_cast<int32_t>(kind), item->text);
    if (!value || !std::isfinite(*value))
        return false;
    PutAt<double>(out, *value);
    return true;
}

void SetItemInteger(intptr_t dialog, intptr_t number, intptr_t value) {
    if (DialogItem* item = FindItem(dialog, number))
        item->text = std::to_string(static_cast<int32_t>(value));
}

// Formats by the caller's kind and leaves the item's stored kind as it was.
void SetItemReal(intptr_t dialog, intptr_t number, intptr_t kind, double value) {
    if (DialogItem* item = FindItem(dialog, number))
        item->text = FormatReal(static_cast<int32_t>(kind), value);
}

// Returns the number of the new entry, counted from 1, so the first picture gives 1 and 0 is free
// to report failure. The same picture may be added more than once.
int16_t AddImagePopupEntry(intptr_t dialog, intptr_t number, intptr_t resourceIndex) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPicturePopup(item))
        return 0;
    item->pictures.push_back(static_cast<int32_t>(resourceIndex));
    return static_cast<int16_t>(item->pictures.size());
}

// Entries count from 1 while the vector counts from 0: entry 1 reads element 0. An entry out of
// range returns 0.
intptr_t GetImagePopupResource(intptr_t dialog, intptr_t number, intptr_t entry) {
    const DialogItem* item = FindItem(dialog, number);
    if (!IsPicturePopup(item) || entry < 1 || entry > std::ssize(item->pictures))
        return 0;
    return item->pictures[static_cast<size_t>(entry - 1)];
}

bool ClearImagePopup(intptr_t dialog, intptr_t number) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPicturePopup(item))
        return false;
    item->pictures.clear();
    // With entries counted from 1, 0 means that none is selected.
    item->pictureSelection = 0;
    return true;
}

// Returns -1 for an item that isn't a picture popup, so 0 means an empty one.
int16_t GetImagePopupCount(intptr_t dialog, intptr_t number) {
    const DialogItem* item = FindItem(dialog, number);
    return IsPicturePopup(item) ? static_cast<int16_t>(item->pictures.size()) : int16_t{-1};
}

// The entry counts from 1, as returned by AddImagePopupEntry. A refused entry keeps the earlier
// selection.
bool SelectImagePopupEntry(intptr_t dialog, intptr_t number, intptr_t entry) {
    DialogItem* item = FindItem(dialog, number);
    if (!IsPicturePopup(item) || entry < 1 || entry > std::ssize(item->pictures))
        return false;
    item->pictureSelection = static_cast<int16_t>(entry);
    return true;
}

// An item that isn't a picture popup also gives 0, the value ClearImagePopup leaves behind.
int16_t GetImagePopupSelection(intptr_t dialog, intptr_t number) {
    const DialogItem* item = FindItem(dialog, number);
    return IsPicturePopup(item) ? item->pictureSelection : int16_t{0};
}

// Nothing is written for a missing item, so the caller's colour keeps its earlier value.
void GetItemColor(intptr_t dialog, intptr_t number, intptr_t out) {
    if (const DialogItem* item = FindItem(dialog, number))
        PutAt(out, item->color);
}

// Reads three 16-bit parts, six bytes, from the given address; an address of 0 leaves the colour
// unchanged.
void SetItemColor(intptr_t dialog, intptr_t number, intptr_t color) {
    if (DialogItem* item = FindItem(dialog, number); item != nullptr && color != 0)
        item->color = GetAt<std::array<uint16_t, 3>>(color);
}

// The position is kept in 16 bits, and GetDialogBounds reports it as left and top.
bool SetDialogPosition(intptr_t dialog, intptr_t x, intptr_t y) {
    Dialog* found = FindDialog(dialog);
    if (found == nullptr)
        return false;
    found->x = static_cast<int16_t>(x);
    found->y = static_cast<int16_t>(y);
    return true;
}

// The outputs run top, left, bottom, right, while SetDialogPosition takes x before y. The far
// edges come from adding the size: x 10 and width 200 give a right edge of 210. Each output is 16
// bits wide.
bool GetDialogBounds(intptr_t dialog, intptr_t top, intptr_t left, intptr_t bottom,
                     intptr_t right) {
    const Dialog* found = FindDialog(dialog);
    if (found == nullptr)
        return false;
    PutAt<int16_t>(top, found->y);
    PutAt<int16_t>(left, found->x);
    PutAt<int16_t>(bottom, static_cast<int16_t>(found->y + found->height));
    PutAt<int16_t>(right, static_cast<int16_t>(found->x + found->width));
    return true;
}

} // namespace

// Callers reach the routines by these numbers, so a number must stay with its routine and argument
// order. The template instances bind one body to several numbers, as with 592 and 593.
void RegisterDialogRoutines(HostRoutineRegistry& r) {
    r.Set<579>(&CreateDialog);
    r.Set<580>(&CreateTextItem<DialogItemKind::CheckBox>);
    r.Set<582>(&CreateGroupBox);
    r.Set<584>(&CreatePullDown);
    r.Set<585>(&CreateTextItem<DialogItemKind::Button>);
    r.Set<586>(&CreateTextItem<DialogItemKind::RadioButton>);
    r.Set<587>(&CreateStaticText);
    r.Set<588>(&SetHelpText);
    r.Set<589>(&VerifyDialog);
    r.Set<590>(&SetFirstLayoutItem);
    r.Set<591>(&SetFirstGroupItem);
    r.Set<592>(&PlaceItem<true>);
    r.Set<593>(&PlaceItem<false>);
    r.Set<596>(&SetLayoutOption);
    r.Set<597>(&CreateCustomControl);
    r.Set<598>(&SetItemText);
    r.Set<599>(&GetItemText);
    r.Set<600>(&SetItemBoolean);
    r.Set<601>(&SetItemFlag<&DialogItem::enabled>);
    r.Set<602>(&GetItemBoolean);
    r.Set<603>(&InsertChoice);
    r.Set<604>(&RemoveChoice);
    r.Set<606>(&SelectChoice);
    r.Set<607>(&GetSelectedChoice);
    r.Set<608>(&GetChoiceText);
    r.Set<609>(&GetChoiceCount);
    r.Set<610>(&SelectItemText);
    r.Set<611>(&CreateDialogFromResource);
    r.Set<612>(&SetItemValue);
    r.Set<613>(&GetItemValue);
    r.Set<620>(&RunDialog);
    r.Set<671>(&HighlightObject);
    r.Set<702>(&CreateEditInteger);
    r.Set<703>(&CreateEditReal);
    r.Set<704>(&GetItemInteger);
    r.Set<705>(&GetItemReal);
    r.Set<706>(&SetItemInteger);
    r.Set<707>(&SetItemReal);
    r.Set<813>(&AddImagePopupEntry);
    r.Set<815>(&GetImagePopupResource);
    r.Set<816>(&ClearImagePopup);
    r.Set<818>(&GetImagePopupCount);
    r.Set<819>(&SelectImagePopupEntry);
    r.Set<820>(&GetImagePopupSelection);
    r.Set<831>(&GetItemColor);
    r.Set<832>(&SetItemColor);
    r.Set<838>(&RemoveAllChoices);
    r.Set<959>(&SetDialogPosition);
    r.Set<960>(&GetDialogBounds);
    r.Set<981>(&SetItemFlag<&DialogItem::visible>);
}

} // namespace simhost

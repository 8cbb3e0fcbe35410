/*
 * Plays a person's part at the host's dialogs. Run takes one queued script per dialog; for an
 * action that is no button press, Apply changes the item, DataWord reads the changed item and Send
 * calls the handler, in that order. Button presses go through Press, which tells whether the
 * handler lets the dialog close. Events, refused actions and the closing button gather in a
 * DialogRun that ends up in runs_, while Confirm draws on a separate queue of answers.
 */
#include "simhost/ScriptedUser.h"

namespace simhost {

// An empty queue answers yes; otherwise each call uses up the oldest answer.
bool ScriptedUser::Confirm() {
    if (confirmations.empty())
        return true;
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
}

int32_t ScriptedUser::CreateDialog(Dialog dialog) {
    dialog.id = nextId_++;
    // Copied out first, because the dialog is moved into the map on the next line.
    const int32_t id = dialog.id;
    dialogs_[id] = std::move(dialog);
    return id;
}

Dialog* ScriptedUser::Find(int32_t id) {
    const auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : &it->second;
}

int32_t ScriptedUser::Send(DialogRun& run, HostDialogEventProc proc, intptr_t userData,
                           int32_t item, intptr_t data) {
    // Logged before the call with the number as sent, so the record keeps it even if the handler
    // overwrites its copy.
    run.events.push_back({item, data});
    int32_t number = item;
    proc(run.dialog, reinterpret_cast<intptr_t>(&number), data, userData);
    return number;
}

// False leaves the item as it was: it is missing, not usable, or of a kind the action does not
// fit. Run then lists the action as refused and sends no event for it.
bool ScriptedUser::Apply(Dialog& dialog, const UserAction& action) {
    DialogItem* item = dialog.Find(action.item);
    if (item == nullptr || !dialog.Usable(action.item))
        return false;
    switch (action.kind) {
    case UserAction::Kind::Type:
        if (item->kind != DialogItemKind::EditText && item->kind != DialogItemKind::EditInteger &&
            item->kind != DialogItemKind::EditReal)
            return false;
        item->text = action.text;
        return true;
    case UserAction::Kind::Choose:
        // Pull-down choices count from 0 and pictures from 1: with three entries, a pull-down
        // takes 0 to 2 and a picture popup 1 to 3.
        if (item->kind == DialogItemKind::PullDown && action.value >= 0 &&
            action.value < std::ssize(item->choices)) {
            item->selected = static_cast<int16_t>(action.value);
            return true;
        }
        if (item->kind == DialogItemKind::PicturePopup && action.value >= 1 &&
            action.value <= std::ssize(item->pictures)) {
            item->pictureSelection = static_cast<int16_t>(action.value);
            return true;
        }
        return false;
    case UserAction::Kind::Colour:
        if (item->kind != DialogItemKind::Color)
            return false;
        item->color = action.colour;
        return true;
    case UserAction::Kind::Hit:
        if (item->kind == DialogItemKind::CheckBox)
            item->checked = !item->checked;
        if (item->kind == DialogItemKind::RadioButton)
            item->checked = true;
        // A slider moves to the position that the data word gives.
        if (item->kind == DialogItemKind::Slider)
            item->value = action.value;
        return true;
    default:
        return true;
    }
}

// Needs a successful Apply beforehand: that proves the item exists, and a check box then already
// has its new state, so hitting an unchecked box gives 1. A nonzero value in the action takes
// precedence.
intptr_t ScriptedUser::DataWord(Dialog& dialog, const UserAction& action) {
    switch (action.kind) {
    case UserAction::Kind::Type:
    case UserAction::Kind::Colour:
        return 0;
    case UserAction::Kind::Hit: {
        const DialogItem& item = *dialog.Find(action.item);
        if (action.value == 0 && item.kind == DialogItemKind::RadioButton)
            return 1;
        if (action.value == 0 && item.kind == DialogItemKind::CheckBox)
            return item.checked ? 1 : 0;
        return action.value;
    }
    default:
        return action.value;
    }
}

int32_t ScriptedUser::Press(DialogRun& run, HostDialogEventProc proc, intptr_t userData,
                            int32_t button) {
    // The handler keeps the dialog open by putting another number in the
    // button's place (0 or the item to go back to).
    return Send(run, proc, userData, button, 0) == button ? button : 0;
}

int32_t ScriptedUser::Run(int32_t id, HostDialogEventProc proc, intptr_t userData) {
    Dialog* dialog = Find(id);
    if (dialog == nullptr || proc == nullptr)
        return 0;
    std::vector<UserAction> script;
    if (!scripts_.empty()) {
        script = std::move(scripts_.front());
        scripts_.pop_front();
    }
    // Runs opened from inside this one are recorded after it.
    const size_t slot = runs_.size();
    // The place is kept as an index, since a nested run may make runs_ reallocate; the entry stays
    // blank until this run finishes.
    runs_.emplace_back();
    DialogRun run;
    run.dialog = id;
    run.title = dialog->title;
    Send(run, proc, userData, kSetupEvent, 0);
    int32_t closedBy = 0;
    for (const UserAction& action : script) {
        // Actions left over after the dialog closes are dropped, not listed as refused.
        if (closedBy != 0)
            break;
        const bool button =
            action.kind == UserAction::Kind::OK || action.kind == UserAction::Kind::Cancel ||
            (action.kind == UserAction::Kind::Hit && (action.item == 1 || action.item == 2));
        if (!Apply(*dialog, action)) {
            run.refused.push_back(action);
            continue;
        }
        if (button) {
            closedBy = Press(run, proc, userData, action.item);
            continue;
        }
        Send(run, proc, userData, action.item, DataWord(*dialog, action));
    }
    // The default answer never presses a disabled or hidden button; a dialog
    // that cannot or will not close on it is closed as cancelled.
    auto pressIfUsable = [&](int32_t button) {
        return dialog->Usable(button) ? Press(run, proc, userData, button) : 0;
    };
    // If the default is button 1 and the handler answers it with 0, button 2 is tried next; if
    // that is refused too, the result is still 2.
    const int32_t defaultButton = defaultAnswer == UserAction::Kind::Cancel ? 2 : 1;
    if (closedBy == 0)
        closedBy = pressIfUsable(defaultButton);
    if (closedBy == 0 && defaultButton != 2)
        closedBy = pressIfUsable(2);
    if (closedBy == 0)
        closedBy = 2;
    Send(run, proc, userData, kClosingEvent, 0);
    run.result = closedBy;
    runs_[slot] = std::move(run);
    return closedBy;
}

} // namespace simhost

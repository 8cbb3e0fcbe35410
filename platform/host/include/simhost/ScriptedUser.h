// The user who answers the host's modal dialogs and questions: a test (or
// the command line) queues one script per dialog run, and every run is
// recorded with the events it delivered and the item that closed it.
#pragma once

#include "simhost/Dialog.h"

#include "HostCallback.h"

#include "win/FileDialogs.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

struct UserAction {
    enum class Kind { Hit, Type, Choose, Colour, OK, Cancel };
    Kind kind = Kind::OK;
    int32_t item = 0;
    std::string text;  // typed text
    int32_t value = 0; // a choice (0-based) or picture entry (1-based), else the data word
    std::array<uint16_t, 3> colour{}; // a colour item's new red, green and blue

    // A radio button hit without a data word delivers 1: the button is on; a
    // check box hit without one delivers the box's new state (1 ticked); a
    // slider hit moves the slider to the data word.
    static UserAction Hit(int32_t item, int32_t data = 0) { return {Kind::Hit, item, {}, data}; }
    static UserAction Type(int32_t item, std::string text) {
        return {Kind::Type, item, std::move(text), 0};
    }
    static UserAction Choose(int32_t item, int32_t index) {
        return {Kind::Choose, item, {}, index};
    }
    static UserAction Colour(int32_t item, std::array<uint16_t, 3> rgb) {
        return {Kind::Colour, item, {}, 0, rgb};
    }
    static UserAction OK() { return {Kind::OK, 1, {}, 0}; }
    static UserAction Cancel() { return {Kind::Cancel, 2, {}, 0}; }
};

struct DialogEvent {
    int32_t item;
    intptr_t data;
    bool operator==(const DialogEvent&) const = default;
};

// A folder browser or open-file dialog of the system, as asked, and the path
// chosen (nothing when cancelled).
struct FileDialogRun {
    win::FileDialogRequest request;
    std::optional<std::string> chosen;
};

struct DialogRun {
    int32_t dialog = 0;
    std::string title;
    std::vector<DialogEvent> events;
    // Actions on items that are missing, disabled or hidden: not delivered.
    std::vector<UserAction> refused;
    int32_t result = 0;
};

class ScriptedUser {
public:
    static constexpr int32_t kSetupEvent = -2605;
    static constexpr int32_t kClosingEvent = -2607;

    // Scripts are used one per run, in order of opening (a dialog run from
    // inside another takes the next script). A run without a script, or
    // whose script ends with the dialog open, is answered with the default
    // answer; when the dialog refuses to close then, Cancel closes it.
    void QueueScript(std::vector<UserAction> script) { scripts_.push_back(std::move(script)); }
    UserAction::Kind defaultAnswer = UserAction::Kind::OK;
    // Answers to yes/no questions, in order; true when none is queued.
    std::deque<bool> confirmations;
    bool Confirm();
    // Paths chosen in the system's file and folder dialogs, in order; nothing
    // is a cancel, and so is a dialog without a queued answer.
    std::deque<std::optional<std::string>> fileChoices;
    std::optional<std::string> AnswerFileDialog(const win::FileDialogRequest& request);
    const std::vector<FileDialogRun>& FileDialogRuns() const { return fileRuns_; }

    int32_t CreateDialog(Dialog dialog);
    Dialog* Find(int32_t id);
    // 1 for OK, 2 for Cancel; 0 for an unknown dialog or no callback.
    int32_t Run(int32_t id, HostDialogEventProc proc, intptr_t userData);

    // In order of opening.
    const std::vector<DialogRun>& Runs() const { return runs_; }

private:
    // Delivers one event; the item number as the callback left it.
    int32_t Send(DialogRun& run, HostDialogEventProc proc, intptr_t userData, int32_t item,
                 intptr_t data);
    // Carries out an action on the dialog; false when its item cannot take it.
    bool Apply(Dialog& dialog, const UserAction& action);
    // The data word an applied action delivers with its item's event.
    static intptr_t DataWord(Dialog& dialog, const UserAction& action);
    // Presses OK or Cancel; the closing item, or 0 when the dialog stays open.
    int32_t Press(DialogRun& run, HostDialogEventProc proc, intptr_t userData, int32_t button);

    std::map<int32_t, Dialog> dialogs_;
    int32_t nextId_ = 1;
    std::deque<std::vector<UserAction>> scripts_;
    std::vector<DialogRun> runs_;
    std::vector<FileDialogRun> fileRuns_;
};

} // namespace simhost

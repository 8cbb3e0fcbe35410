// The system's file and folder dialogs, answered by the scripted user of the
// current host.
#include "simhost/RoutineTables.h"
#include "simhost/SimHost.h"

namespace simhost {
namespace {

class CurrentHostUser : public win::FileDialogUser {
public:
    std::optional<std::string> Answer(const win::FileDialogRequest& request) override {
        SimHost* host = SimHost::Current();
        return host == nullptr ? std::nullopt : host->User().AnswerFileDialog(request);
    }
};

} // namespace

std::optional<std::string> ScriptedUser::AnswerFileDialog(const win::FileDialogRequest& request) {
    std::optional<std::string> chosen;
    if (!fileChoices.empty()) {
        chosen = std::move(fileChoices.front());
        fileChoices.pop_front();
    }
    fileRuns_.push_back({request, chosen});
    return chosen;
}

void RegisterFileDialogUser() {
    static CurrentHostUser user;
    win::SetFileDialogUser(&user);
}

} // namespace simhost

// The roof framing command: its settings live in host memory from set-up to
// tear-down; a run frames the selected roof or roof faces with the members of
// the families the user switches on in the main framing dialog.
#include "MainRafterKitDlg.h"
#include "RafterKitSystem.h"
#include "Selection.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"
#include "PluginEntry.h"

#include <memory>
#include <new>

namespace {

constexpr int16_t kCommandTexts = 12000;
constexpr int16_t kNothingSelectedItem = 1;
constexpr int32_t kAlertService = 700;
constexpr double kFramingTolerance = 0.001;

// Shows the dialog on a working copy; true, with the settings replaced by
// what the user confirmed, on OK.
bool RunMainFramingDialog(data::tagFramerData& settings) {
    auto dialog = std::make_unique<UI::CMainRafterKitDlg>(settings);
    if (!dialog->Create() || dialog->Run() != 1)
        return false;
    settings = dialog->Settings();
    return true;
}

void RunFramingCommand(data::tagFramerData& settings) {
    HandleList handles;
    CollectSelection(handles);
    if (handles.empty()) {
        unsigned char text[kPStringBufferSize] = {};
        HostGetIndexedString(gHostCallback, kCommandTexts, kNothingSelectedItem, HostAddress(text),
                             1);
        HostCallByCode(gHostCallback, kAlertService, HostAddress(text), 0);
        return;
    }
    ClassifySelection(settings, handles);
    if (!RunMainFramingDialog(settings))
        return;
    auto system = std::make_unique<RafterKit::CRafterKitSystem>(settings, kFramingTolerance);
    system->Run(handles);
}

} // namespace

int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot userData) {
    if (userData == nullptr)
        return 0;
    auto* settings = reinterpret_cast<data::tagFramerData*>(*userData);
    switch (action) {
    case 1: {
        void* block =
            reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(data::tagFramerData)));
        *userData =
            block == nullptr ? 0 : reinterpret_cast<intptr_t>(new (block) data::tagFramerData);
        break;
    }
    case 2:
        if (settings != nullptr) {
            settings->~tagFramerData();
            HostFreeBlock(gHostCallback, *userData);
            *userData = 0;
        }
        break;
    case 3:
        if (settings != nullptr)
            RunFramingCommand(*settings);
        break;
    default:
        break;
    }
    return 0;
}

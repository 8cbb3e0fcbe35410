// The base of every modal dialog a plug-in builds from a host dialog
// resource: it creates and runs the host dialog and turns the host's item
// events into calls of the virtual operations that derived dialogs override.
#pragma once

#include <cstdint>

namespace DxFC::DxUI {

class DxDialog {
public:
    // Events that are no item numbers.
    static constexpr int32_t kSetupEvent = -2605;
    static constexpr int32_t kClosingEvent = -2607;

    DxDialog() = default;
    DxDialog(const DxDialog&) = delete;
    DxDialog& operator=(const DxDialog&) = delete;
    // The host dialog is not disposed of: that is the host's business.
    virtual ~DxDialog();

    // Creates the host dialog; false when the host cannot create or verify it.
    virtual bool CreateFromResource(int32_t resourceId);
    // Each derived dialog creates itself from its own resource.
    virtual bool Create() = 0;
    // Runs the dialog modally: the item that closed it (1 OK, 2 Cancel), or 0
    // without showing anything when there is no valid dialog.
    virtual int32_t Run();
    virtual void OnSetup();
    virtual void OnClosing();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnOther(int32_t argument);
    virtual void OnItem(int32_t item, intptr_t data);

    int32_t GetDialogID() const { return dialogId_; }
    // Routes the item number at itemAddress to the virtual operation for it.
    void DispatchEvent(intptr_t itemAddress, intptr_t data);
    // The event callback given to the host; userData is the dialog.
    static void EventCallback(intptr_t first, intptr_t itemAddress, intptr_t data,
                              intptr_t userData);

private:
    int32_t dialogId_ = 0;
};

} // namespace DxFC::DxUI

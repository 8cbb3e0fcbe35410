// Creating and running host dialogs, and routing their events.
#include "DxDialog.h"

#include "HostRoutines.h"

#include <cstring>

namespace DxFC::DxUI {

DxDialog::~DxDialog() = default;

// Id 0 stands for "no dialog". The id stays stored when the verification fails, so Run repeats
// that check itself.
bool DxDialog::CreateFromResource(int32_t resourceId) {
    dialogId_ = static_cast<int32_t>(HostCreateDialogFromResource(gHostCallback, resourceId));
    if (dialogId_ == 0)
        return false;
    return HostVerifyDialog(gHostCallback, dialogId_);
}

int32_t DxDialog::Run() {
    if (dialogId_ == 0 || !HostVerifyDialog(gHostCallback, dialogId_))
        return 0;
    // The host gets the callback and this object as plain integers, so the object must stay at the
    // same address, alive, while the dialog runs.
    const HostDialogEventProc handler = &DxDialog::EventCallback;
    return static_cast<int32_t>(HostRunDialog(gHostCallback, dialogId_,
                                              reinterpret_cast<intptr_t>(handler),
                                              reinterpret_cast<intptr_t>(this)));
}

void DxDialog::OnSetup() {}
void DxDialog::OnClosing() {}
void DxDialog::OnOK() {}
void DxDialog::OnCancel() {}
void DxDialog::OnOther(int32_t) {}
void DxDialog::OnItem(int32_t, intptr_t) {}

void DxDialog::DispatchEvent(intptr_t itemAddress, intptr_t data) {
    int32_t item = 0;
    // The item number sits in host memory; copying it out avoids relying on the alignment or type
    // of that address.
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    // Items 1 and 2 mean OK and Cancel and so do not reach OnItem; the same goes for the setup and
    // closing numbers.
    switch (item) {
    case 1:
        OnOK();
        break;
    case 2:
        OnCancel();
        break;
    case kSetupEvent:
        OnSetup();
        break;
    case kClosingEvent:
        OnClosing();
        break;
    default:
        OnItem(item, data);
        break;
    }
}

// Undoes the cast made in Run: userData is the dialog's own address. A zero user value or item
// address drops the event.
void DxDialog::EventCallback(intptr_t, intptr_t itemAddress, intptr_t data, intptr_t userData) {
    if (userData != 0 && itemAddress != 0)
        reinterpret_cast<DxDialog*>(userData)->DispatchEvent(itemAddress, data);
}

} // namespace DxFC::DxUI

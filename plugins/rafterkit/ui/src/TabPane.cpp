// What every pane does: its check box, size pop-up, class pop-up and the
// classes and attributes buttons; the panes of plates, trimmers, hips and
// valleys have nothing more.
#include "TabPanes.h"

#include "DialogSupport.h"
#include "MainRafterKitDlg.h"

namespace UI {

CTabPane::CTabPane(CMainRafterKitDlg* dialog, bool* enabled, data::tagMemberAttributes* attributes,
                   Items items)
    : dialog_(dialog), items_(items), enabled_(enabled), attributes_(attributes) {}

CTabPane::~CTabPane() = default;

int32_t CTabPane::DialogId() const {
    return dialog_->GetDialogID();
}

void CTabPane::Setup() {
    SetItemBoolean(DialogId(), items_.enabled, *enabled_);
    dialog_->FillSizePopup(ShownSizes(), items_.sizes);
    dialog_->FillClassPopup(items_.classes, *attributes_);
    ShowValues();
    ApplyRules();
}

void CTabPane::Refresh() {
    dialog_->FillClassPopup(items_.classes, *attributes_);
    ApplyRules();
}

// Pop-ups act only for a non-negative event datum.
void CTabPane::OnItem(int32_t item, intptr_t data) {
    if (item == items_.enabled) {
        *enabled_ = ItemBoolean(DialogId(), item);
        ApplyRules();
    } else if (item == items_.sizes) {
        if (data >= 0)
            dialog_->OnSizePopup(item, ShownSizes());
    } else if (item == items_.classes) {
        if (data >= 0)
            dialog_->OnClassPopup(item, *attributes_);
    } else if (item == items_.classes + 1) {
        dialog_->OpenClassesDialog(items_.classes, *attributes_);
    } else if (item == items_.classes + 2) {
        dialog_->EditAttributes(*attributes_);
    } else {
        OnOwnItem(item, data);
    }
}

bool CTabPane::IsValid() {
    return !*enabled_ || HasChosenEntry(ShownSizes());
}

CTabPaneMembers::CTabPaneMembers(CMainRafterKitDlg* dialog, data::tagMemberSettings* members,
                                 int32_t firstItem)
    : CTabPane(dialog, &members->enabled, &members->attributes,
               {firstItem, firstItem + 2, firstItem + 4}),
      members_(members) {}

} // namespace UI

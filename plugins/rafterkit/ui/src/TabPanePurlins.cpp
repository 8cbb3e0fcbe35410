// The purlins pane: rows per face, the height they start from and the offset
// along the slope.
#include "TabPanes.h"

#include "MainRafterKitDlg.h"

#include "HostRoutines.h"

namespace UI {
namespace {

// The pane shows three numbers from the purlin settings and writes each one back when its item
// changes. Its check box, sizes and classes are left to the base class, which also claims items
// 111 and 112 after kClasses.
enum PurlinItem : int32_t {
    kEnabled = 100,
    kSizes = 102,
    kRowCount = 104,
    kStartHeight = 106,
    kOffset = 108,
    kClasses = 110,
};

} // namespace

CTabPanePurlins::CTabPanePurlins(CMainRafterKitDlg* dialog, data::tagPurlinSettings* purlins)
    : CTabPane(dialog, &purlins->enabled, &purlins->attributes, {kEnabled, kSizes, kClasses}),
      purlins_(purlins) {}

void CTabPanePurlins::ShowValues() {
    const int32_t dialog = DialogId();
    HostSetItemInteger(gHostCallback, dialog, kRowCount, purlins_->rowCount);
    HostSetItemReal(gHostCallback, dialog, kStartHeight, kRealLength, purlins_->startHeight);
    HostSetItemReal(gHostCallback, dialog, kOffset, kRealLength, purlins_->offset);
}

void CTabPanePurlins::OnOwnItem(int32_t item, intptr_t) {
    const int32_t dialog = DialogId();
    if (item == kRowCount)
        purlins_->rowCount = ItemInteger(dialog, item, purlins_->rowCount);
    else if (item == kStartHeight)
        purlins_->startHeight = ItemReal(dialog, item, kRealLength, purlins_->startHeight);
    else if (item == kOffset)
        purlins_->offset = ItemReal(dialog, item, kRealLength, purlins_->offset);
}

// With purlins on, a size must be chosen and there must be at least one row, so a count of 0
// fails. With purlins off, neither is checked.
bool CTabPanePurlins::IsValid() {
    return CTabPane::IsValid() && (!purlins_->enabled || purlins_->rowCount > 0);
}

} // namespace UI

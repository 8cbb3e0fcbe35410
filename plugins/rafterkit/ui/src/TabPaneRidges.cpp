// The ridges pane: how the ridge meets the rafters (four styles, one radio
// button each), the rafters' drop for style 1 and the height offset for
// style 3, and the picture of the style.
#include "TabPanes.h"

#include "MainRafterKitDlg.h"

#include "HostRoutines.h"

#include <algorithm>
#include <iterator>

namespace UI {
namespace {

// The pane keeps the ridge style as an index into kStyleRadios, and that style drives the radio
// buttons, the picture and which of the two edits is open. ShowStyle redraws the buttons and
// picture, both at setup and after a click. The drop and the height offset are stored separately,
// so changing the style discards neither. IsValid checks only the one the style uses.
enum RidgeItem : int32_t {
    kPicture = 34,
    kEnabled = 120,
    kSizes = 122,
    kDrop = 126,
    kHeightOffset = 129,
    kClasses = 131,
};

// The radio button of each style 0 to 3.
constexpr int32_t kStyleRadios[] = {124, 125, 127, 128};
constexpr int32_t kDropStyle = 1;
constexpr int32_t kHeightOffsetStyle = 3;

constexpr int32_t kRaisedRidgePicture = 11007;
constexpr int32_t kRidgePicture = 11008;

} // namespace

CTabPaneRidges::CTabPaneRidges(CMainRafterKitDlg* dialog, data::tagRidgeSettings* ridges)
    : CTabPane(dialog, &ridges->enabled, &ridges->attributes, {kEnabled, kSizes, kClasses}),
      ridges_(ridges) {}

void CTabPaneRidges::ShowValues() {
    const int32_t dialog = DialogId();
    HostSetItemReal(gHostCallback, dialog, kDrop, kRealLength, ridges_->ridgeDrop);
    HostSetItemReal(gHostCallback, dialog, kHeightOffset, kRealLength, ridges_->ridgeHeightOffset);
    ShowStyle();
}

void CTabPaneRidges::ShowStyle() {
    const int32_t dialog = DialogId();
    // Every button is set on each pass, which clears the previous choice. A stored style outside 0
    // to 3 would leave all four off and show kRidgePicture.
    for (int32_t style = 0; style < static_cast<int32_t>(std::size(kStyleRadios)); ++style)
        SetItemBoolean(dialog, kStyleRadios[style], style == ridges_->ridgeStyle);
    HostSetItemValue(gHostCallback, dialog, kPicture,
                     ridges_->ridgeStyle == kHeightOffsetStyle ? kRaisedRidgePicture
                                                               : kRidgePicture);
}

void CTabPaneRidges::ApplyRules() {
    EnableItem(DialogId(), kDrop, ridges_->ridgeStyle == kDropStyle && ridges_->enabled);
    EnableItem(DialogId(), kHeightOffset,
               ridges_->ridgeStyle == kHeightOffsetStyle && ridges_->enabled);
}

void CTabPaneRidges::OnOwnItem(int32_t item, intptr_t data) {
    const int32_t dialog = DialogId();
    if (item == kDrop) {
        ridges_->ridgeDrop = ItemReal(dialog, item, kRealLength, ridges_->ridgeDrop);
        return;
    }
    if (item == kHeightOffset) {
        ridges_->ridgeHeightOffset =
            ItemReal(dialog, item, kRealLength, ridges_->ridgeHeightOffset);
        return;
    }
    const auto radio = std::find(std::begin(kStyleRadios), std::end(kStyleRadios), item);
    // Items that are not style buttons end here, as do events with datum 0 and buttons that read
    // as off, so the style changes only for a button that is on.
    if (radio == std::end(kStyleRadios) || data == 0 || !ItemBoolean(dialog, item))
        return;
    // The position in the table is the style: item 127 is at index 2, so it gives style 2.
    // Reordering the table would change the meaning of stored styles.
    ridges_->ridgeStyle = static_cast<int32_t>(radio - std::begin(kStyleRadios));
    // The edits follow the style alone here, whether or not ridges are on.
    EnableItem(dialog, kDrop, ridges_->ridgeStyle == kDropStyle);
    EnableItem(dialog, kHeightOffset, ridges_->ridgeStyle == kHeightOffsetStyle);
    ShowStyle();
}

bool CTabPaneRidges::IsValid() {
    const data::tagRidgeSettings& r = *ridges_;
    // Zero is accepted for both lengths. A drop of -5 fails under style 1 but passes under style
    // 2, which uses neither length, and nothing is checked while ridges are off.
    return CTabPane::IsValid() &&
           (!r.enabled || ((r.ridgeStyle != kHeightOffsetStyle || r.ridgeHeightOffset >= 0) &&
                           (r.ridgeStyle != kDropStyle || r.ridgeDrop >= 0)));
}

} // namespace UI

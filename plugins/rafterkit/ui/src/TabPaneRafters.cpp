// The rafters pane: sizes for main and dormer faces, the spacings and the
// aligned layout, which only a roof of several main faces offers.
#include "TabPanes.h"

#include "MainRafterKitDlg.h"

#include "HostRoutines.h"

namespace UI {
namespace {

// The pane edits the rafter settings through the whole framer data, because spacings and alignment
// are reached through its accessors. The base class runs the main size pop-up, while the dormer
// pop-up is filled and handled here. ApplyRules switches items on and off from the current
// settings, and IsValid demands only the values that those settings make relevant.
enum RafterItem : int32_t {
    kEnabled = 50,
    kSizes = 52,
    kDormerLabel = 53,
    kDormerSizes = 54,
    kMinSpacing = 56,
    kMaxLabel = 57,
    kMaxSpacing = 58,
    kAlign = 59,
    kClasses = 61,
};

} // namespace

CTabPaneRafters::CTabPaneRafters(CMainRafterKitDlg* dialog, data::tagFramerData* settings)
    : CTabPane(dialog, &settings->rafters.enabled, &settings->rafters.attributes,
               {kEnabled, kSizes, kClasses}),
      settings_(settings) {}

void CTabPaneRafters::Setup() {
    // Alignment is cleared in the settings themselves, and before the base Setup, which shows the
    // box and applies the rules from that value.
    if (!settings_->rafters.multipleMainFaces)
        settings_->SetAlignRafters(false);
    CTabPane::Setup();
}

void CTabPaneRafters::ShowValues() {
    const int32_t dialog = DialogId();
    dialog_->FillSizePopup(settings_->rafters.dormerSizes, kDormerSizes);
    HostSetItemReal(gHostCallback, dialog, kMinSpacing, kRealLength, settings_->MinSpacing());
    HostSetItemReal(gHostCallback, dialog, kMaxSpacing, kRealLength, settings_->MaxSpacing());
    SetItemBoolean(dialog, kAlign, settings_->AlignRafters());
}

void CTabPaneRafters::ApplyRules() {
    const int32_t dialog = DialogId();
    const data::tagRafterSettings& r = settings_->rafters;
    // The maximum spacing belongs to the aligned layout, so it is off whenever alignment or the
    // rafters are off.
    const bool aligned = settings_->AlignRafters() && r.enabled;
    EnableItem(dialog, kMaxLabel, aligned);
    EnableItem(dialog, kMaxSpacing, aligned);
    EnableItem(dialog, kAlign, r.multipleMainFaces && r.enabled);
    EnableItem(dialog, kDormerLabel, r.dormerFaces && r.enabled);
    EnableItem(dialog, kDormerSizes, r.dormerFaces && r.enabled);
}

void CTabPaneRafters::OnOwnItem(int32_t item, intptr_t data) {
    const int32_t dialog = DialogId();
    switch (item) {
    case kDormerSizes:
        if (data >= 0)
            dialog_->OnSizePopup(item, settings_->rafters.dormerSizes);
        break;
    case kMinSpacing:
        settings_->SetMinSpacing(ItemReal(dialog, item, kRealLength, settings_->MinSpacing()));
        break;
    case kMaxSpacing:
        settings_->SetMaxSpacing(ItemReal(dialog, item, kRealLength, settings_->MaxSpacing()));
        break;
    case kAlign:
        settings_->SetAlignRafters(ItemBoolean(dialog, item));
        // The box decides whether the maximum spacing can be edited, so the rules are applied
        // again.
        ApplyRules();
        break;
    default:
        break;
    }
}

bool CTabPaneRafters::IsValid() {
    const data::tagRafterSettings& r = settings_->rafters;
    if (!r.enabled)
        return true;
    // The dormer size counts only with dormer faces, and the maximum spacing only with several
    // main faces and alignment on: a maximum of 0 passes in the unaligned layout and fails in the
    // aligned one.
    return HasChosenEntry(r.sizes) && (!r.dormerFaces || HasChosenEntry(r.dormerSizes)) &&
           settings_->MinSpacing() > 0 &&
           (!r.multipleMainFaces || !settings_->AlignRafters() || settings_->MaxSpacing() > 0);
}

} // namespace UI

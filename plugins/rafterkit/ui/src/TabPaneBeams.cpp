// The beams pane: joists, flush beams or collar ties, how often, their
// height, and the picture of the choice.
#include "TabPanes.h"

#include "MainRafterKitDlg.h"

#include "HostRoutines.h"

#include <algorithm>

namespace UI {
namespace {

// The pane edits the beam settings in place: each event writes its value to beams_ and then
// refreshes whatever depends on it. The kind decides which size list the pane shows, whether the
// height can be edited and, together with the frequency, which picture appears. The base class
// handles the check box, the size pop-up and the class items, and passes the other items to
// OnOwnItem.
enum BeamItem : int32_t {
    kPicture = 31,
    kEnabled = 70,
    kKind = 72,
    kSizes = 74,
    kFrequency = 76,
    kHeightLabel = 77,
    kHeight = 78,
    // The base class also takes the next two numbers, 81 and 82, as its classes and attributes
    // buttons, so no item of this pane may use them.
    kClasses = 80,
};

constexpr int32_t kChoices = 3;
constexpr int16_t kFirstText = 3;
constexpr const char* kDefaultTexts[] = {
    "joist",        "flush beam",         "collar tie",
    "every rafter", "every other rafter", "every third rafter"};

enum Picture : int32_t {
    kFlushBeamSpaced = 11001,
    kFlushBeamEveryRafter = 11002,
    kTieSpaced = 11003,
    kTieEveryRafter = 11004,
};

// A chosen index above the last entry counts as the last.
int32_t ChoiceOf(int32_t dialog, int32_t item, int32_t current) {
    const int16_t index = SelectedChoice(dialog, item);
    // With three choices, index 5 becomes 2, while a negative index keeps the current value.
    return index < 0 ? current : std::min<int32_t>(index, kChoices - 1);
}

} // namespace

CTabPaneBeams::CTabPaneBeams(CMainRafterKitDlg* dialog, data::tagBeamSettings* beams)
    : CTabPane(dialog, &beams->enabled, &beams->attributes, {kEnabled, kSizes, kClasses}),
      beams_(beams) {
    // Texts 3 to 5 name the kinds and 6 to 8 the frequencies. The index also runs through
    // kDefaultTexts, so texts_ must not be longer than its six entries.
    for (size_t i = 0; i < texts_.size(); ++i)
        texts_[i] =
            ListText(kMainDialogTexts, static_cast<int16_t>(kFirstText + i), kDefaultTexts[i]);
}

// Joists have their own size list; the other kinds share beamSizes, selection included.
data::tagSizeList& CTabPaneBeams::ShownSizes() {
    return beams_->beamKind == data::tagBeamSettings::kJoist ? beams_->joistSizes
                                                             : beams_->beamSizes;
}

void CTabPaneBeams::ShowValues() {
    const int32_t dialog = DialogId();
    for (int32_t i = 0; i < kChoices; ++i) {
        InsertChoice(dialog, kKind, texts_[static_cast<size_t>(i)], i);
        InsertChoice(dialog, kFrequency, texts_[static_cast<size_t>(kChoices + i)], i);
    }
    SelectChoice(dialog, kKind, beams_->beamKind);
    SelectChoice(dialog, kFrequency, beams_->frequency);
    HostSetItemReal(gHostCallback, dialog, kHeight, kRealLength, beams_->beamHeight);
    ShowPicture();
}

void CTabPaneBeams::ApplyRules() {
    const bool height = beams_->beamKind != data::tagBeamSettings::kJoist && beams_->enabled;
    EnableItem(DialogId(), kHeightLabel, height);
    EnableItem(DialogId(), kHeight, height);
}

void CTabPaneBeams::ShowPicture() {
    const bool everyRafter = beams_->frequency == 0;
    // Joists use the tie pictures too, and frequencies 1 and 2 share the spaced picture.
    int32_t picture = everyRafter ? kTieEveryRafter : kTieSpaced;
    if (beams_->beamKind == data::tagBeamSettings::kFlushBeam)
        picture = everyRafter ? kFlushBeamEveryRafter : kFlushBeamSpaced;
    HostSetItemValue(gHostCallback, DialogId(), kPicture, picture);
}

void CTabPaneBeams::OnOwnItem(int32_t item, intptr_t data) {
    const int32_t dialog = DialogId();
    switch (item) {
    case kKind:
        if (data < 0)
            break;
        beams_->beamKind = ChoiceOf(dialog, kKind, beams_->beamKind);
        // ShownSizes depends on the kind, so the pop-up is refilled after beamKind is set;
        // otherwise it would still list the sizes of the previous kind.
        dialog_->FillSizePopup(ShownSizes(), kSizes);
        ApplyRules();
        ShowPicture();
        break;
    case kFrequency:
        if (data < 0)
            break;
        beams_->frequency = ChoiceOf(dialog, kFrequency, beams_->frequency);
        ShowPicture();
        break;
    case kHeight:
        beams_->beamHeight = ItemReal(dialog, kHeight, kRealLength, beams_->beamHeight);
        break;
    default:
        break;
    }
}

} // namespace UI

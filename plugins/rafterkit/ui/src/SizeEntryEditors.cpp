// Dialogs 12003 (a size) and 12004 (a line thickness).
#include "SizeEntryEditors.h"

#include "DialogSupport.h"

#include "HostRoutines.h"

#include <algorithm>
#include <iterator>

namespace UI {
namespace {

// Two dialogs each edit a single entry held in their entry member. The caller fills entry before
// Create, OnSetup shows it, and OnItem writes each change straight back into it, so the result can
// be read once Run returns. A size goes in and out through the entry's millimetre accessors. A
// thickness is a number plus a separate unit, and kUnitRadios ties each unit to its radio button
// and its cap.
constexpr int32_t kSizeDialog = 12003;
constexpr int32_t kThicknessDialog = 12004;

enum SizeItem : int32_t { kWidth = 4, kDepth = 6 };
enum ThicknessItem : int32_t { kValue = 4, kPoints = 6, kMils = 7, kMillimetres = 8 };

struct UnitRadio {
    int32_t item;
    int32_t unit;
    double cap; // the largest value whose line weight is at most 255 mils
};

// 18.2142857 is 255 / 14 and 6.53846 is 255 / 39 cut short, so the caps count 14 mils to a point
// and 39 to a millimetre.
constexpr UnitRadio kUnitRadios[] = {
    {kMils, data::tagLineThickness::kMils, 255},
    {kPoints, data::tagLineThickness::kPoints, 18.2142857},
    {kMillimetres, data::tagLineThickness::kMillimetres, 6.53846},
};

} // namespace

CSizePairEditDlg::CSizePairEditDlg() : entry(data::tagSizePair::Blank()) {}
CSizePairEditDlg::~CSizePairEditDlg() = default;

bool CSizePairEditDlg::Create() {
    return CreateFromResource(kSizeDialog);
}

void CSizePairEditDlg::OnSetup() {
    DxDialog::OnSetup();
    HostSetItemReal(gHostCallback, GetDialogID(), kWidth, kRealLength, entry.WidthInMillimetres());
    HostSetItemReal(gHostCallback, GetDialogID(), kDepth, kRealLength, entry.DepthInMillimetres());
}

void CSizePairEditDlg::OnItem(int32_t item, intptr_t) {
    if (item == kWidth)
        entry.SetWidthFromMillimetres(
            ItemReal(GetDialogID(), kWidth, kRealLength, entry.WidthInMillimetres()));
    else if (item == kDepth)
        entry.SetDepthFromMillimetres(
            ItemReal(GetDialogID(), kDepth, kRealLength, entry.DepthInMillimetres()));
}

CLineThicknessEditDlg::CLineThicknessEditDlg() = default;
CLineThicknessEditDlg::~CLineThicknessEditDlg() = default;

bool CLineThicknessEditDlg::Create() {
    return CreateFromResource(kThicknessDialog);
}

void CLineThicknessEditDlg::OnSetup() {
    DxDialog::OnSetup();
    HostSetItemReal(gHostCallback, GetDialogID(), kValue, kRealNumber, entry.value);
    for (const UnitRadio& radio : kUnitRadios)
        SetItemBoolean(GetDialogID(), radio.item, entry.unit == radio.unit);
}

// Changing the unit leaves the number as it is, so the cap is applied here, against the final
// unit: 10 mils switched to millimetres stays 10 until OK turns it into 6.53846.
void CLineThicknessEditDlg::OnOK() {
    DxDialog::OnOK();
    for (const UnitRadio& radio : kUnitRadios) {
        if (entry.unit == radio.unit)
            entry.value = std::min(entry.value, radio.cap);
    }
}

void CLineThicknessEditDlg::OnItem(int32_t item, intptr_t data) {
    if (item == kValue) {
        entry.value = ItemReal(GetDialogID(), kValue, kRealNumber, entry.value);
        return;
    }
    const auto radio = std::find_if(std::begin(kUnitRadios), std::end(kUnitRadios),
                                    [item](const UnitRadio& r) { return r.item == item; });
    // An event with datum 0 is ignored, so the unit can be replaced but not cleared.
    if (radio == std::end(kUnitRadios) || data == 0)
        return;
    entry.unit = radio->unit;
    for (const UnitRadio& other : kUnitRadios)
        SetItemBoolean(GetDialogID(), other.item, other.item == item);
}

} // namespace UI

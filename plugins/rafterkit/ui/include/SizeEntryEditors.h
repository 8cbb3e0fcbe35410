// The two small dialogs that edit one entry of a list: a member size (width
// and depth, shown in the document's units) and a line thickness (a value in
// mils, points or millimetres).
#pragma once

#include "DxDialog.h"
#include "SizeTables.h"

namespace UI {

class CSizePairEditDlg : public DxFC::DxUI::DxDialog {
public:
    CSizePairEditDlg();
    ~CSizePairEditDlg() override;

    bool Create() override;
    void OnSetup() override;
    void OnItem(int32_t item, intptr_t data) override;

    // The blank size until the caller assigns the one to edit.
    data::tagSizePair entry;
};

class CLineThicknessEditDlg : public DxFC::DxUI::DxDialog {
public:
    CLineThicknessEditDlg();
    ~CLineThicknessEditDlg() override;

    bool Create() override;
    void OnSetup() override;
    // Caps the value at the largest that gives a line weight of 255 mils.
    void OnOK() override;
    void OnItem(int32_t item, intptr_t data) override;

    // 1.0 mils until the caller assigns the one to edit.
    data::tagLineThickness entry;
};

} // namespace UI

// The dialog that maintains a size list or the line thickness list: add,
// delete, edit, move up and down; OK writes the list back to its file at once.
#pragma once

#include "DxDialog.h"
#include "SizeTables.h"

namespace UI {

class CSizeListEditDlg : public DxFC::DxUI::DxDialog {
public:
    // thicknessMode false: edits sizes; true: line thicknesses.
    explicit CSizeListEditDlg(bool thicknessMode);
    ~CSizeListEditDlg() override;

    bool Create() override;
    void OnSetup() override;
    // Writes the list's file; the user is told when it cannot be written.
    void OnOK() override;
    void OnItem(int32_t item, intptr_t data) override;

    // The caller puts the list to edit into the member of the mode and reads
    // it back after OK.
    data::tagSizeList sizes;
    data::tagLineThicknessList thicknesses;

private:
    template <class List> void HandleItem(List& list, int32_t item);
    template <class List> void Fill(const List& list);
    template <class List> void UpdateButtons(const List& list);

    const bool thicknessMode_;
};

} // namespace UI

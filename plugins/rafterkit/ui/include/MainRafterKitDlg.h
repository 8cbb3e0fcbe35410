// The dialog the roof framing command shows before it frames a roof: one pane
// per member family on a working copy of the settings, whose size and
// thickness files it reads when it is made. OK is enabled while at least one
// family is on and every pane is complete.
#pragma once

#include "DialogSupport.h"
#include "DxDialog.h"
#include "FakeSymbolsRepository.h"
#include "FramerData.h"

#include <memory>
#include <vector>

namespace UI {

class CTabPane;

class CMainRafterKitDlg : public DxFC::DxUI::DxDialog {
public:
    explicit CMainRafterKitDlg(const data::tagFramerData& settings);
    // Deletes the temporary symbols before anything else.
    ~CMainRafterKitDlg() override;

    bool Create() override;
    void OnSetup() override;
    void OnItem(int32_t item, intptr_t data) override;

    // What the user confirmed, when Run returned 1.
    const data::tagFramerData& Settings() const { return working_; }

    // Operations the panes share.
    void FillSizePopup(const data::tagSizeList& list, int32_t item);
    // A size, or the list editor for the separator and edit entries.
    void OnSizePopup(int32_t item, data::tagSizeList& list);
    void FillClassPopup(int32_t item, data::tagMemberAttributes& attributes);
    void OnClassPopup(int32_t item, data::tagMemberAttributes& attributes);
    void OpenClassesDialog(int32_t item, data::tagMemberAttributes& attributes);
    void EditAttributes(data::tagMemberAttributes& attributes);
    void UpdateOKButton();

private:
    data::tagFramerData working_;
    CFakeSymbolsRepository repository_;
    std::vector<std::unique_ptr<CTabPane>> panes_;
    PText separator_;
    PText editEntry_;
};

} // namespace UI

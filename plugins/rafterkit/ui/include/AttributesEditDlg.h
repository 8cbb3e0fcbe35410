// The dialog that edits one family's member attributes: fill and pen styles
// with their colours and patterns (offered as pictures of the repository's
// symbols or of the document's hatches, gradients and images), the line
// thickness, and the texture with its mapping.
#pragma once

#include "DialogSupport.h"
#include "DxDialog.h"
#include "FakeSymbolsRepository.h"
#include "MemberAttributes.h"

#include <array>
#include <vector>

namespace UI {

class CAttributesEditDlg : public DxFC::DxUI::DxDialog {
public:
    // The repository is the main dialog's; it may be null.
    explicit CAttributesEditDlg(CFakeSymbolsRepository* repository);
    ~CAttributesEditDlg() override;

    bool Create() override;
    void OnSetup() override;
    // Turns the chosen pattern and dash pictures into pattern and dash numbers.
    void OnOK() override;
    void OnItem(int32_t item, intptr_t data) override;

    // Block defaults until the caller assigns the attributes to edit.
    data::tagMemberAttributes attributes;

private:
    // The fill or the pen: its style pop-up, picture pop-up and colour items.
    struct StyleControls;
    static const StyleControls kFill;
    static const StyleControls kPen;

    // A stored style the editor does not know becomes none.
    void NormaliseStyle(const StyleControls& controls);
    void FillStylePopups();
    void ShowStyle(const StyleControls& controls);
    void RefillPictures(const StyleControls& controls);
    // Adds the document's resources of a type (hatches, gradients, images)
    // to a picture pop-up; the position of the one that equals wanted.
    int16_t AddDocumentResources(int32_t item, int16_t type, int32_t wanted);
    void OnStylePopup(const StyleControls& controls);
    void OnPicturePopup(const StyleControls& controls);

    void FillThicknessPopup();
    void OnThicknessPopup();

    void FillTexturePopup();
    void OnTexturePopup();
    void ApplyMappingRules();

    const PText& Text(int16_t item) const { return texts_[static_cast<size_t>(item)]; }

    CFakeSymbolsRepository* repository_;
    // Items 1 to 20 of the editor's string list.
    std::array<PText, 21> texts_{};
    // The resource index of each texture entry after "none", in order.
    std::vector<int32_t> textures_;
};

} // namespace UI

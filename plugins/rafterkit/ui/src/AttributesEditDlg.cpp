// Dialog 12005: setup, the item table, the thickness and mapping items, and
// the pattern and dash numbers worked out on OK.
#include "AttributesEditDlg.h"

#include "AttributesEditSupport.h"
#include "SizeListEditDlg.h"

#include "HostAddress.h"
#include "HostRoutines.h"

namespace UI {
namespace {

constexpr int32_t kAttributesDialog = 12005;

// Defaults of the editor's texts, by item of its string list.
constexpr const char* kDefaultTexts[21] = {
    "",     "------------",  "edit list",    "none",     "solid",       "pattern",
    "dash", "hatch",         "gradient",     "image",    "class style", "",
    "",     "plane",         "sphere",       "cylinder", "perimeter",   "",
    "none", "-------------", "class texture"};

enum TextItem : int16_t {
    kSeparatorText = 1,
    kEditListText = 2,
    kClassStyleText = 10,
    kPlaneText = 13,
};

enum Item : int32_t {
    kThicknessPopup = 22,
    kMappingPopup = 35,
    kMappingRadius = 38,
    kMappingScale = 44,
    kMappingOffsetX = 46,
    kMappingOffsetY = 48,
    kMappingAngle = 50,
};

constexpr int32_t kMappingKinds = 3; // plane, sphere, cylinder are offered

struct OptionItem {
    int32_t item;
    bool data::tagMemberAttributes::*option;
};
// Setup and item handling both walk this table, so an option added here is shown and stored
// without further code.
constexpr OptionItem kOptionItems[] = {
    {39, &data::tagMemberAttributes::mappingOption1},
    {40, &data::tagMemberAttributes::mappingOption2},
    {41, &data::tagMemberAttributes::mappingOption3},
    {42, &data::tagMemberAttributes::mappingOption4},
};

struct RealItem {
    int32_t item;
    int32_t kind;
    double data::tagMemberAttributes::*value;
};
// The kind tells the host how to format and parse a value. The same row serves writing in OnSetup
// and reading in OnItem, so both directions use the same kind for an item.
constexpr RealItem kRealItems[] = {
    {kMappingRadius, kRealLength, &data::tagMemberAttributes::mappingRadius},
    {kMappingScale, kRealNumber, &data::tagMemberAttributes::mappingScale},
    {kMappingOffsetX, kRealLength, &data::tagMemberAttributes::mappingOffsetX},
    {kMappingOffsetY, kRealLength, &data::tagMemberAttributes::mappingOffsetY},
    {kMappingAngle, kRealAngle, &data::tagMemberAttributes::mappingAngle},
};

// The four colour items and the colour each edits.
struct ColourItem {
    int32_t item;
    data::RGBColor data::tagMemberAttributes::*colour;
};
// Items 14, 15, 19 and 20 are also the colour items of kFill and kPen, which enable and disable
// them by style; the numbers must agree in both places.
constexpr ColourItem kColourItems[] = {
    {14, &data::tagMemberAttributes::fillForeColor},
    {15, &data::tagMemberAttributes::fillBackColor},
    {19, &data::tagMemberAttributes::penForeColor},
    {20, &data::tagMemberAttributes::penBackColor},
};

// Items enabled with a texture; those that a mapping kind other than plane
// needs besides; those never enabled.
constexpr int32_t kTextureItems[] = {34, 35, 39, 40, 43, 44, 45, 46, 47, 48, 49, 50};
// These are switched apart from the list above because they depend on the mapping kind as well as
// on the texture.
constexpr int32_t kRoundMappingItems[] = {37, 38};
constexpr int32_t kDisabledOptionItems[] = {41, 42};

} // namespace

// Text 0 stays empty because the index into texts_ is the item number in the string list, and the
// loop starts at 1. kDefaultTexts needs an entry for each index below texts_.size(). The
// repository may be null; the pattern and dash pictures are then left out and OnOK works out no
// numbers.
CAttributesEditDlg::CAttributesEditDlg(CFakeSymbolsRepository* repository)
    : repository_(repository) {
    for (int16_t item = 1; item < static_cast<int16_t>(texts_.size()); ++item)
        texts_[static_cast<size_t>(item)] = ListText(kAttributesTexts, item, kDefaultTexts[item]);
}

CAttributesEditDlg::~CAttributesEditDlg() = default;

bool CAttributesEditDlg::Create() {
    return CreateFromResource(kAttributesDialog);
}

// Fills the controls from attributes, which the caller has to set before the dialog runs. The
// style pop-ups come first, then ShowStyle enables the colours and loads the pictures, which can
// already change the stored resources. The mapping rules come last because they look at both the
// texture and the mapping kind.
void CAttributesEditDlg::OnSetup() {
    DxDialog::OnSetup();
    const int32_t dialog = GetDialogID();
    FillStylePopups();
    for (const ColourItem& c : kColourItems)
        HostSetItemColor(gHostCallback, dialog, c.item, HostAddress(attributes.*c.colour));
    ShowStyle(kFill);
    ShowStyle(kPen);
    FillThicknessPopup();
    FillTexturePopup();
    EnableItem(dialog, kTexturePreview, false);
    // The pop-up index is the mapping kind itself: kind 1 takes text 13 + 1 = 14, the sphere. The
    // three texts must therefore stay consecutive and in this order.
    for (int16_t kind = 0; kind < kMappingKinds; ++kind)
        InsertChoice(dialog, kMappingPopup, Text(static_cast<int16_t>(kPlaneText + kind)), kind);
    SelectChoice(dialog, kMappingPopup, attributes.mappingKind);
    for (const RealItem& r : kRealItems)
        HostSetItemReal(gHostCallback, dialog, r.item, r.kind, attributes.*r.value);
    for (const OptionItem& o : kOptionItems)
        SetItemBoolean(dialog, o.item, attributes.*o.option);
    ApplyMappingRules();
}

// Writes each change straight into attributes, so OnOK only has to add the pattern and dash
// numbers. The tables are searched first, and a match ends the search; the thickness, texture and
// mapping pop-ups need handling of their own.
void CAttributesEditDlg::OnItem(int32_t item, intptr_t) {
    const int32_t dialog = GetDialogID();
    for (const StyleControls* controls : {&kFill, &kPen}) {
        if (item == controls->stylePopup) {
            OnStylePopup(*controls);
            return;
        }
        if (item == controls->picturePopup) {
            OnPicturePopup(*controls);
            return;
        }
    }
    for (const ColourItem& c : kColourItems) {
        if (item == c.item) {
            HostGetItemColor(gHostCallback, dialog, item, HostAddress(attributes.*c.colour));
            return;
        }
    }
    for (const RealItem& r : kRealItems) {
        if (item == r.item) {
            attributes.*r.value = ItemReal(dialog, item, r.kind, attributes.*r.value);
            return;
        }
    }
    for (const OptionItem& o : kOptionItems) {
        if (item == o.item) {
            attributes.*o.option = ItemBoolean(dialog, item);
            return;
        }
    }
    if (item == kThicknessPopup)
        OnThicknessPopup();
    else if (item == kTexturePopup)
        OnTexturePopup();
    else if (item == kMappingPopup) {
        const int16_t index = SelectedChoice(dialog, kMappingPopup);
        // A negative index, meaning that nothing is chosen, falls back to 0, the plane.
        attributes.mappingKind = index >= 1 && index <= 3 ? index : 0;
        ApplyMappingRules();
    }
}

// Turns the chosen symbols' resource indices back into pattern and dash numbers, since the symbols
// are temporary and their indices mean nothing without them. The result relies on the repository's
// symbols having consecutive indices: with pattern symbol 0 at 40 and a fill resource of 45, the
// fill pattern is 45 - 40 + 3 = 8. All this has to happen while the repository's symbols still
// exist.
void CAttributesEditDlg::OnOK() {
    int32_t firstPattern = 0;
    if (repository_ != nullptr &&
        HostGetResourceIndex(gHostCallback, HostAddress(repository_->PatternName(0)),
                             HostAddress(firstPattern))) {
        // Has to equal the first pattern number used by the repository and by RefillPictures.
        constexpr int32_t kFirstPattern = 3;
        if (attributes.fillStyle == data::tagMemberAttributes::kPattern)
            attributes.fillPattern =
                static_cast<int16_t>(attributes.fillResource - firstPattern + kFirstPattern);
        if (attributes.penStyle == data::tagMemberAttributes::kPattern)
            attributes.penPattern =
                static_cast<uint16_t>(attributes.penResource - firstPattern + kFirstPattern);
        int32_t firstDash = 0;
        // A dash needs no offset: the distance from the symbol of dash 0 is the dash number.
        if (attributes.penStyle == data::tagMemberAttributes::kDash &&
            HostGetResourceIndex(gHostCallback, HostAddress(repository_->DashName(0)),
                                 HostAddress(firstDash)))
            attributes.penPattern = static_cast<uint16_t>(attributes.penResource - firstDash);
    }
    DxDialog::OnOK();
}

// Entries are the thicknesses, then the class style, the separator and the edit entry. With three
// thicknesses these are 0 to 2, 3, 4 and 5. A selected value equal to count therefore means the
// class style, and OnThicknessPopup depends on this order.
void CAttributesEditDlg::FillThicknessPopup() {
    const int32_t dialog = GetDialogID();
    const data::tagLineThicknessList& list = attributes.lineThicknesses;
    HostRemoveAllChoices(gHostCallback, dialog, kThicknessPopup);
    const auto count = static_cast<int32_t>(list.count);
    for (int32_t i = 0; i < count; ++i)
        InsertChoice(dialog, kThicknessPopup, list.entries[static_cast<size_t>(i)].Format(), i);
    InsertChoice(dialog, kThicknessPopup, Text(kClassStyleText), count);
    InsertChoice(dialog, kThicknessPopup, Text(kSeparatorText), count + 1);
    InsertChoice(dialog, kThicknessPopup, Text(kEditListText), count + 2);
    SelectChoice(dialog, kThicknessPopup, list.selected);
}

// An index up to count chooses a thickness or the class's; the separator and
// the edit entry open the list editor.
void CAttributesEditDlg::OnThicknessPopup() {
    const int32_t dialog = GetDialogID();
    data::tagLineThicknessList& list = attributes.lineThicknesses;
    const int16_t index = SelectedChoice(dialog, kThicknessPopup);
    if (index < 0)
        return;
    if (static_cast<uint32_t>(index) <= list.count) {
        list.selected = index;
        return;
    }
    CSizeListEditDlg editor(true);
    if (editor.Create()) {
        editor.thicknesses = list;
        // The class style is stored as count, which is no thickness in the editor's list, so the
        // last thickness is preselected instead: with five entries, 5 becomes 4. An empty list
        // gives -1.
        if (editor.thicknesses.selected < 0 ||
            static_cast<uint32_t>(editor.thicknesses.selected) >= list.count)
            editor.thicknesses.selected = static_cast<int32_t>(list.count) - 1;
        // Only a result of 1 takes over the edited copy, including its selection; the pop-up is
        // then rebuilt because the number of entries may differ.
        if (editor.Run() == 1) {
            list = editor.thicknesses;
            FillThicknessPopup();
            return;
        }
    }
    // Without an accepted edit the pop-up still shows the separator or the edit entry, so the
    // stored choice is put back.
    SelectChoice(dialog, kThicknessPopup, list.selected);
}

// Has to run after each change of texture or mapping kind. Only a positive texture counts, as 0
// stands for none and -1 for the class texture. Texture 12 with kind 0 enables the common items
// but leaves 37 and 38 off; kind 1 or 2 enables those too.
void CAttributesEditDlg::ApplyMappingRules() {
    const int32_t dialog = GetDialogID();
    const bool textured = attributes.texture > 0;
    for (const int32_t item : kTextureItems)
        EnableItem(dialog, item, textured);
    for (const int32_t item : kRoundMappingItems)
        EnableItem(dialog, item, textured && attributes.mappingKind != 0);
    for (const int32_t item : kDisabledOptionItems)
        EnableItem(dialog, item, false);
}

} // namespace UI

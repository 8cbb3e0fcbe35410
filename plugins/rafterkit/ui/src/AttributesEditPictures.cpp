// The attributes editor's pop-ups that offer resources: fill and pen styles
// with their picture pop-ups, and the document's textures.
#include "AttributesEditSupport.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>

namespace UI {
namespace {

// Containers among the drawing header's auxiliary objects that hold the
// document's resources, and the resource types the editor offers.
constexpr int16_t kResourceList = 57;
constexpr int16_t kSecondResourceList = 65;
constexpr int16_t kHatch = 66;
constexpr int16_t kImage = 119;
constexpr int16_t kGradient = 120;
constexpr int16_t kTexture = 97;

// Symbol i of the repository shows pattern i + 3. OnOK and the repository use the same offset, and
// all three have to change together.
constexpr int16_t kFirstPatternNumber = 3;

enum TextItem : int16_t {
    kNoneTexture = 18,
    kTextureSeparator = 19,
    kClassTexture = 20,
};

// Texts and styles are parallel arrays: entry i of the pop-up shows text i and gives style i, so
// both must keep the same length and order. The fill leaves out style 3, dash, which makes entry 3
// hatch with text 7 and style 4. The class style must stay last, because FillStylePopups falls
// back to the last entry.
constexpr int16_t kFillTexts[] = {3, 4, 5, 7, 8, 9, 10};
constexpr int32_t kFillStyles[] = {0, 1, 2, 4, 5, 6, 7};
// The pen leaves out hatch, gradient and image, so its entry 4 is already style 7, the class
// style.
constexpr int16_t kPenTexts[] = {3, 4, 5, 6, 10};
constexpr int32_t kPenStyles[] = {0, 1, 2, 3, 7};

// What a style enables: the picture pop-up, the fill's two colours and the
// pen's two colours.
struct StyleEnabling {
    bool picture, fillFore, fillBack, penFore, penBack;
};

// One table serves both fill and pen, and ShowStyle picks the columns that apply. They differ for
// the same style: solid enables the background colour of a fill but the foreground colour of a
// pen. No style and the class style reach the default and disable everything.
StyleEnabling EnablingOf(int32_t style) {
    switch (style) {
    case data::tagMemberAttributes::kSolid:
        return {false, false, true, true, false};
    case data::tagMemberAttributes::kPattern:
        return {true, true, true, true, true};
    case data::tagMemberAttributes::kDash:
        return {true, true, false, false, true};
    case data::tagMemberAttributes::kHatch:
    case data::tagMemberAttributes::kGradient:
    case data::tagMemberAttributes::kImage:
        return {true, false, false, false, false};
    default:
        return {false, false, false, false, false};
    }
}

// Calls visit(name, resource index) for every member of the given type in
// the header's resource containers that the host finds by name.
template <class Visit> void ForEachDocumentResource(int16_t type, bool bothLists, Visit visit) {
    const intptr_t header = HostGetDrawingHeader(gHostCallback);
    for (intptr_t list = HostGetFirstAuxObject(gHostCallback, header); list != 0;
         list = HostGetNextObject(gHostCallback, list)) {
        const int16_t listType = HostGetObjectType(gHostCallback, list);
        // The second container type counts only when asked for: fill resources are looked up in
        // both types, textures in the first alone.
        if (listType != kResourceList && !(bothLists && listType == kSecondResourceList))
            continue;
        for (intptr_t member = HostGetFirstMember(gHostCallback, list); member != 0;
             member = HostGetNextObject(gHostCallback, member)) {
            if (HostGetObjectType(gHostCallback, member) != type)
                continue;
            PText name{};
            HostGetObjectName(gHostCallback, member, HostAddress(name));
            int32_t index = 0;
            // Members whose name the host cannot resolve are passed over without a visit, so
            // callers that count visits get positions without gaps.
            if (HostGetResourceIndex(gHostCallback, HostAddress(name), HostAddress(index)))
                visit(name, index);
        }
    }
}

// Called only for styles from kHatch to kImage, so the default case stands for the image.
int16_t ResourceTypeOfStyle(int32_t style) {
    switch (style) {
    case data::tagMemberAttributes::kHatch:
        return kHatch;
    case data::tagMemberAttributes::kGradient:
        return kGradient;
    default:
        return kImage;
    }
}

} // namespace

// The initialisers are positional and follow the order of StyleControls: style pop-up, picture
// pop-up, foreground and background colour items, then the members and entries. The colour items
// must match kColourItems in the dialog's main file.
const CAttributesEditDlg::StyleControls CAttributesEditDlg::kFill = {
    12,
    13,
    14,
    15,
    &data::tagMemberAttributes::fillStyle,
    &data::tagMemberAttributes::fillResource,
    kFillTexts,
    kFillStyles,
    std::size(kFillStyles),
    true};
const CAttributesEditDlg::StyleControls CAttributesEditDlg::kPen = {
    17,
    18,
    19,
    20,
    &data::tagMemberAttributes::penStyle,
    &data::tagMemberAttributes::penResource,
    kPenTexts,
    kPenStyles,
    std::size(kPenStyles),
    false};

// Entry index and style number differ, because each pop-up leaves some styles out, so the stored
// style has to be searched for: a fill of style 4 is entry 3. Pop-ups are filled once, from
// OnSetup, and are not cleared first.
void CAttributesEditDlg::FillStylePopups() {
    const int32_t dialog = GetDialogID();
    for (const StyleControls* c : {&kFill, &kPen}) {
        NormaliseStyle(*c);
        for (size_t i = 0; i < c->entryCount; ++i)
            InsertChoice(dialog, c->stylePopup, Text(c->entryTexts[i]), static_cast<int32_t>(i));
        const int32_t* end = c->entryStyles + c->entryCount;
        const int32_t* found = std::find(c->entryStyles, end, attributes.*c->style);
        // Styles the pop-up does not offer show as the class style.
        const auto shown = found == end ? c->entryCount - 1 : size_t(found - c->entryStyles);
        SelectChoice(dialog, c->stylePopup, static_cast<int32_t>(shown));
    }
}

// Corrects the stored style in place: a value outside kNone to kClassStyle becomes kNone. Gaps in
// what a pop-up offers are no concern here; a dash fill passes unchanged.
void CAttributesEditDlg::NormaliseStyle(const StyleControls& c) {
    int32_t& style = attributes.*c.style;
    if (style < data::tagMemberAttributes::kNone || style > data::tagMemberAttributes::kClassStyle)
        style = data::tagMemberAttributes::kNone;
}

// Brings the picture pop-up and the two colour items into line with the stored style. It must run
// after each style change, and since it refills the pictures, it can also replace the stored
// resource.
void CAttributesEditDlg::ShowStyle(const StyleControls& c) {
    NormaliseStyle(c);
    const StyleEnabling on = EnablingOf(attributes.*c.style);
    const int32_t dialog = GetDialogID();
    EnableItem(dialog, c.picturePopup, on.picture);
    EnableItem(dialog, c.foreColour, c.fill ? on.fillFore : on.penFore);
    EnableItem(dialog, c.backColour, c.fill ? on.fillBack : on.penBack);
    RefillPictures(c);
}

// Appends the matching resources to an image pop-up and returns the zero-based position of the
// wanted one. If it is not among them, or nothing was added, the result is 0, which makes the
// first entry the default.
int16_t CAttributesEditDlg::AddDocumentResources(int32_t item, int16_t type, int32_t wanted) {
    int16_t added = 0, position = 0;
    ForEachDocumentResource(type, true, [&](const PText&, int32_t index) {
        HostAddImagePopupEntry(gHostCallback, GetDialogID(), item, index);
        if (index == wanted)
            position = added;
        ++added;
    });
    return position;
}

// Rebuilds the picture pop-up for the current style, selects the stored picture and then stores
// the resource actually selected. Position counts the entries really added, not the loop index,
// because symbols the host cannot find are left out: if pattern symbol 2 is missing, symbol 5 sits
// at position 4.
void CAttributesEditDlg::RefillPictures(const StyleControls& c) {
    const int32_t dialog = GetDialogID();
    const int32_t item = c.picturePopup;
    HostClearImagePopup(gHostCallback, dialog, item);
    const int32_t style = attributes.*c.style;
    int16_t added = 0, position = 0;
    // Adds a repository symbol found by name; chosen when it is the one asked for.
    const auto addSymbol = [&](const PText& name, auto isChosen) {
        int32_t index = 0;
        if (!HostGetResourceIndex(gHostCallback, HostAddress(name), HostAddress(index)))
            return;
        HostAddImagePopupEntry(gHostCallback, dialog, item, index);
        if (isChosen(index))
            position = added;
        ++added;
    };
    if (style == data::tagMemberAttributes::kPattern && repository_ != nullptr) {
        // A pattern is recognised by its number rather than by its resource, because the symbol's
        // resource index belongs to a temporary symbol. Pattern 8 is matched by i = 5.
        const int32_t pattern = c.fill ? attributes.fillPattern : attributes.penPattern;
        for (int32_t i = 0; i < repository_->PatternCount(); ++i)
            addSymbol(repository_->PatternName(i),
                      [&](int32_t) { return i + kFirstPatternNumber == pattern; });
    } else if (style == data::tagMemberAttributes::kDash && repository_ != nullptr) {
        for (int32_t i = 0; i < repository_->DashCount(); ++i)
            addSymbol(repository_->DashName(i),
                      [&](int32_t index) { return index == attributes.penResource; });
    } else if (style >= data::tagMemberAttributes::kHatch &&
               style <= data::tagMemberAttributes::kImage) {
        position = AddDocumentResources(item, ResourceTypeOfStyle(style), attributes.fillResource);
    }
    // An empty pop-up fails this test, and the stored resource then stays unchanged. This is the
    // case for solid, none and the class style, which add no pictures.
    if (position < HostGetImagePopupCount(gHostCallback, dialog, item)) {
        // Positions here count from 0, the host's entries from 1.
        HostSelectImagePopupEntry(gHostCallback, dialog, item, position + 1);
        // Reading the resource back keeps the attributes equal to the display when the wanted
        // picture was not found and the first entry was taken instead.
        attributes.*c.resource = static_cast<int16_t>(
            HostGetImagePopupResource(gHostCallback, dialog, item, position + 1));
    }
}

// Translates the entry index through entryStyles; an index beyond the entries gives style 0.
// Nothing changes when there is no selection.
void CAttributesEditDlg::OnStylePopup(const StyleControls& c) {
    const int16_t index = SelectedChoice(GetDialogID(), c.stylePopup);
    if (index < 0)
        return;
    attributes.*c.style =
        static_cast<size_t>(index) < c.entryCount ? c.entryStyles[index] : int32_t{0};
    ShowStyle(c);
}

void CAttributesEditDlg::OnPicturePopup(const StyleControls& c) {
    const int32_t dialog = GetDialogID();
    // The host's entry number already counts from 1, so it goes back to the host without an
    // offset.
    const int16_t entry = HostGetImagePopupSelection(gHostCallback, dialog, c.picturePopup);
    attributes.*c.resource = static_cast<int16_t>(
        HostGetImagePopupResource(gHostCallback, dialog, c.picturePopup, entry));
}

// Entry 0 is no texture, entries 1 to n are textures_[0] to textures_[n - 1], followed by the
// separator and the class texture. With two textures the separator is 3 and the class texture 4.
// OnTexturePopup decodes the choice by the same layout, so textures_ must stay in step with the
// pop-up.
void CAttributesEditDlg::FillTexturePopup() {
    const int32_t dialog = GetDialogID();
    HostRemoveAllChoices(gHostCallback, dialog, kTexturePopup);
    textures_.clear();
    InsertChoice(dialog, kTexturePopup, Text(kNoneTexture), 0);
    ForEachDocumentResource(kTexture, false, [&](const PText& name, int32_t index) {
        textures_.push_back(index);
        // The size after push_back is the new entry's position: the first texture goes to 1, after
        // the entry for none.
        InsertChoice(dialog, kTexturePopup, name, static_cast<int32_t>(textures_.size()));
    });
    const auto count = static_cast<int32_t>(textures_.size());
    InsertChoice(dialog, kTexturePopup, Text(kTextureSeparator), count + 1);
    InsertChoice(dialog, kTexturePopup, Text(kClassTexture), count + 2);
    if (attributes.texture < 0) {
        SelectChoice(dialog, kTexturePopup, count + 2);
    } else if (attributes.texture == 0) {
        SelectChoice(dialog, kTexturePopup, 0);
    } else {
        const auto found = std::find(textures_.begin(), textures_.end(), attributes.texture);
        // A texture that the document does not list leaves the pop-up without a new selection, and
        // the attribute keeps its value.
        if (found != textures_.end())
            SelectChoice(dialog, kTexturePopup,
                         static_cast<int32_t>(found - textures_.begin()) + 1);
    }
}

// Stores 0 for none, -1 for the class texture, otherwise the resource index. The preview is
// cleared first, so that it holds a picture only for a texture of the document.
void CAttributesEditDlg::OnTexturePopup() {
    const int32_t dialog = GetDialogID();
    const int16_t index = SelectedChoice(dialog, kTexturePopup);
    if (index < 0)
        return;
    HostClearImagePopup(gHostCallback, dialog, kTexturePreview);
    EnableItem(dialog, kTexturePreview, false);
    const auto count = static_cast<int16_t>(textures_.size());
    if (index == 0) {
        attributes.texture = 0;
    } else if (index > count) {
        // Both the separator and the class entry end up here, so the selection is moved to the
        // class entry in case the separator was picked.
        attributes.texture = -1;
        SelectChoice(dialog, kTexturePopup, count + 2);
    } else {
        attributes.texture = textures_[static_cast<size_t>(index - 1)];
        HostAddImagePopupEntry(gHostCallback, dialog, kTexturePreview, attributes.texture);
    }
    ApplyMappingRules();
}

} // namespace UI

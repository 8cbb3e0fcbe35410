// What the attributes editor's files share: the controls of the fill and of
// the pen, and the texture items.
#pragma once

#include "AttributesEditDlg.h"

#include <cstddef>
#include <cstdint>

namespace UI {

inline constexpr int32_t kTexturePopup = 32;
inline constexpr int32_t kTexturePreview = 33;

struct CAttributesEditDlg::StyleControls {
    int32_t stylePopup;
    int32_t picturePopup;
    int32_t foreColour;
    int32_t backColour;
    int32_t data::tagMemberAttributes::*style;
    int16_t data::tagMemberAttributes::*resource;
    // The pop-up's entries: their texts (items of the string list) and the
    // style each gives; the last entry is the class style.
    const int16_t* entryTexts;
    const int32_t* entryStyles;
    size_t entryCount;
    bool fill;
};

} // namespace UI

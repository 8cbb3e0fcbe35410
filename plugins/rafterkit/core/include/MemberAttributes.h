// The class, fill, pen, line thickness and texture that the framing members
// of one family receive when they are inserted.
#pragma once

#include "SizeTables.h"

#include <cstdint>

namespace data {

struct RGBColor {
    uint16_t red = 0, green = 0, blue = 0;
};

struct tagMemberAttributes {
    enum Style : int32_t {
        kNone = 0,
        kSolid = 1,
        kPattern = 2,
        kDash = 3,
        kHatch = 4,
        kGradient = 5,
        kImage = 6,
        kClassStyle = 7
    };

    int32_t classIndex = -1;
    int32_t fillStyle = kClassStyle;
    // Set by the attributes editor: the fill value for hatches, gradients
    // and images, and the pattern number for patterns.
    int16_t fillResource = 0;
    int16_t fillPattern = 0;
    RGBColor fillForeColor{65535, 65535, 65535};
    RGBColor fillBackColor{0, 0, 0};
    int32_t penStyle = kClassStyle;
    int16_t penResource = 0;
    // The pattern number for patterns, the dash style for dashes.
    uint16_t penPattern = 0;
    RGBColor penForeColor{0, 0, 0};
    RGBColor penBackColor{65535, 65535, 65535};
    // selected at or above count: the class's thickness.
    tagLineThicknessList lineThicknesses;
    // 0 none, -1 the class's texture, above 0 a texture of the document.
    int32_t texture = -1;
    // 0 plane, 1 sphere, 2 cylinder, 3 perimeter.
    int32_t mappingKind = 0;
    double mappingRadius = 1.0;
    double mappingScale = 1.0;
    double mappingAngle = 0; // degrees
    double mappingOffsetX = 0;
    double mappingOffsetY = 0;
    bool mappingOption1 = false;
    bool mappingOption2 = false;
    bool mappingOption3 = true; // shown by the editor, not applied
    bool mappingOption4 = true;

    tagMemberAttributes();

    // Gives a host object the block's attributes and has the host reset it;
    // nothing for a null handle.
    void ApplyTo(intptr_t object) const;
};

// The line weight in mils that a thickness gives: 0 to 255.
int16_t LineWeightMils(const tagLineThickness& thickness);

} // namespace data

// Member attributes onto a host object.
#include "MemberAttributes.h"

#include "Angles.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "TypedValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace data {
namespace {

// Whole-number factors: 1000 mils to the inch gives about 13.9 a point and 39.4 a millimetre.
constexpr double kMilsPerPoint = 14;
constexpr double kMilsPerMillimetre = 39;
// Capping here also keeps the cast to int16_t in range.
constexpr double kMaxLineWeight = 255;

uint8_t ColorIndex(const RGBColor& color) {
    uint8_t index = 0;
    HostRGBToColorIndex(gHostCallback, HostAddress(color), HostAddress(index));
    return index;
}

// The four indices in memory order: fill fore, fill back, pen fore, pen back.
uint32_t PackedColors(const tagMemberAttributes& a) {
    const uint8_t indices[4] = {ColorIndex(a.fillForeColor), ColorIndex(a.fillBackColor),
                                ColorIndex(a.penForeColor), ColorIndex(a.penBackColor)};
    uint32_t packed = 0;
    // Copying the bytes keeps the memory order whatever the machine's byte order; shifting them
    // together would not.
    std::memcpy(&packed, indices, sizeof packed);
    return packed;
}

// Hatch, gradient and image fills share one resource number, passed through the same host call as
// a pattern. An unknown style leaves the object's fill as it was.
void ApplyFill(intptr_t object, const tagMemberAttributes& a) {
    switch (a.fillStyle) {
    case tagMemberAttributes::kNone:
        HostSetFillPattern(gHostCallback, object, 0);
        break;
    case tagMemberAttributes::kPattern:
        HostSetFillPattern(gHostCallback, object, a.fillPattern);
        break;
    case tagMemberAttributes::kHatch:
    case tagMemberAttributes::kGradient:
    case tagMemberAttributes::kImage:
        HostSetFillPattern(gHostCallback, object, a.fillResource);
        break;
    case tagMemberAttributes::kClassStyle:
        HostSetFillByClass1(gHostCallback, object);
        HostSetFillByClass2(gHostCallback, object);
        break;
    default:
        break;
    }
}

void ApplyPen(intptr_t object, const tagMemberAttributes& a) {
    switch (a.penStyle) {
    case tagMemberAttributes::kNone:
        HostSetPenPattern(gHostCallback, object, 0);
        break;
    case tagMemberAttributes::kPattern:
        HostSetPenPattern(gHostCallback, object, a.penPattern);
        break;
    case tagMemberAttributes::kDash:
        // A dash goes through the pattern call as a negative number, which tells it apart from a
        // pattern. The value is widened to intptr_t before the sign changes.
        HostSetPenPattern(gHostCallback, object, -intptr_t{a.penPattern});
        break;
    case tagMemberAttributes::kClassStyle:
        HostSetPenByClass1(gHostCallback, object);
        HostSetPenByClass2(gHostCallback, object);
        break;
    default:
        break;
    }
}

void ApplyLineWeight(intptr_t object, const tagLineThicknessList& thicknesses) {
    tagLineThickness chosen;
    // No valid choice means the class decides; LoadForAttributes sets up that state on purpose by
    // choosing index count.
    if (!thicknesses.GetSelected(chosen))
        HostSetLineWeightByClass(gHostCallback, object);
    else
        HostSetLineWeight(gHostCallback, object, LineWeightMils(chosen));
}

void SetVariable(intptr_t mapping, int32_t number, const TypedValue& value) {
    HostSetObjectVariable(gHostCallback, mapping, number, HostAddress(value));
}

void ApplyTexture(intptr_t object, const tagMemberAttributes& a) {
    // Set even when it is 0 or negative, so the stored value replaces whatever texture the object
    // had. The mapping below is made just for a positive one.
    HostSetObjectTexture(gHostCallback, object, 0, a.texture);
    if (a.texture <= 0)
        return;
    HostCreateTextureMapping(gHostCallback, object, 0);
    const intptr_t mapping = HostGetTextureMapping(gHostCallback, object, 0);
    // Without a mapping there is nothing to hold the variables, so the texture stays with the
    // host's own mapping.
    if (mapping == 0)
        return;
    SetVariable(mapping, 540, TypedValue(static_cast<int16_t>(a.mappingKind)));
    // The settings keep this angle in degrees; the variable is written in radians.
    SetVariable(mapping, 544, TypedValue(a.mappingAngle * kDegreesToRadians));
    SetVariable(mapping, 543, TypedValue(a.mappingScale));
    SetVariable(mapping, 545, TypedValue(a.mappingRadius));
    SetVariable(mapping, 542, TypedValue(Vector2D(a.mappingOffsetX, a.mappingOffsetY)));
    SetVariable(mapping, 546, TypedValue(a.mappingOption1));
    SetVariable(mapping, 547, TypedValue(a.mappingOption2));
}

} // namespace

tagMemberAttributes::tagMemberAttributes() {
    // This names the file without reading it. Until LoadForAttributes runs, the list is empty with
    // -1 chosen, so the class weight applies.
    lineThicknesses.SetFile("Line Thicknesses.txt");
}

// Converts to whole mils from 0 to 255. Mils are cut, points and millimetres rounded: 2.9 mils
// gives 2, 0.5 mm gives 19.5 + 0.5 = 20, and 10 mm gives 390, capped to 255. An unknown unit gives
// 1.
int16_t LineWeightMils(const tagLineThickness& thickness) {
    double mils = 0;
    switch (thickness.unit) {
    case tagLineThickness::kMils:
        mils = std::trunc(thickness.value);
        // A thin but real line such as 0.5 mils would be cut to 0, so it is raised to 1.
        if (mils == 0 && thickness.value > 0.001)
            mils = 1;
        break;
    case tagLineThickness::kPoints:
        mils = std::trunc(thickness.value * kMilsPerPoint + 0.5);
        break;
    case tagLineThickness::kMillimetres:
        mils = std::trunc(thickness.value * kMilsPerMillimetre + 0.5);
        break;
    default:
        return 1;
    }
    // Written as a negated test so that NaN also ends here, before the cast, along with zero and
    // negative values.
    if (!(mils > 0))
        return 0;
    return static_cast<int16_t>(std::min(mils, kMaxLineWeight));
}

// The class goes on first, ahead of the fill, pen and weight calls that may defer to it. The reset
// comes last, once all the attributes are in place. A 0 handle, which the creators return when no
// member was made, is ignored.
void tagMemberAttributes::ApplyTo(intptr_t object) const {
    if (object == 0)
        return;
    HostSetObjectClass(gHostCallback, object, classIndex);
    HostSetObjectColors(gHostCallback, object, PackedColors(*this));
    ApplyFill(object, *this);
    ApplyPen(object, *this);
    ApplyLineWeight(object, lineThicknesses);
    ApplyTexture(object, *this);
    HostResetObject(gHostCallback, object);
}

} // namespace data

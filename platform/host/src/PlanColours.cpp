/*
 * Chooses the pen and fill colours of an object for the plan view. The packed colour word of the
 * object is split into two palette indices, and an index of 0 falls back to a colour picked by the
 * object's kind. Pen and fill fall back separately, so an object can show its own pen beside the
 * fill of its kind.
 */
#include "PlanColours.h"

#include "ColourPalette.h"

#include "simhost/FramingMemberKind.h"

#include "HostObjectTypes.h"

#include <cstdio>
#include <string_view>

namespace simhost {
namespace {

struct MemberColour {
    std::string_view kind;
    const char* colour;
};

// Framing members by the kind their record names.
constexpr MemberColour kMemberColours[] = {
    {"plate", "#a0522d"},  {"rafter", "#1f77b4"}, {"hipvalley", "#d62728"}, {"ridge", "#9467bd"},
    {"purlin", "#2ca02c"}, {"beam", "#17becf"},   {"trimmer", "#bcbd22"}};
// For framing members whose kind is not in the table.
constexpr const char* kOtherMemberColour = "#8c564b";
constexpr const char* kWallColour = "#7f7f7f";
constexpr const char* kTextColour = "#000000";
constexpr const char* kOtherColour = "#606060";

// The palette colour of the object's kind.
std::string KindColourOf(const Document& doc, intptr_t object) {
    const int16_t type = doc.TypeOf(object);
    if (type == kWallObject || type == kSecondWallObject)
        return kWallColour;
    if (type == kTextObject)
        return kTextColour;
    if (!IsFramingMember(doc, object))
        return kOtherColour;
    const std::string kind = FramingMemberKindText(doc, object);
    for (const MemberColour& entry : kMemberColours) {
        if (entry.kind == kind)
            return entry.colour;
    }
    return kOtherMemberColour;
}

std::string PaletteHex(int index) {
    const std::array<uint8_t, 3> rgb = PaletteColor(index);
    // Holds exactly the hash sign, six digits and the closing null; each part is a byte and so
    // never needs more than two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

} // namespace

PlanColours ObjectPlanColours(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    const uint32_t colors = found == nullptr ? 0 : found->attributes.colors;
    // Memory order: fill foreground, fill background, pen foreground, pen
    // background.
    const int fill = static_cast<int>(colors & 0xFF);
    const int pen = static_cast<int>(colors >> 16 & 0xFF);
    const std::string kind = KindColourOf(doc, object);
    return {pen != 0 ? PaletteHex(pen) : kind, fill != 0 ? PaletteHex(fill) : kind};
}

} // namespace simhost

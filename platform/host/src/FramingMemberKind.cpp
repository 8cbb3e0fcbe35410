/*
 * Lays out the record fields of a plug-in object and reads them back to give its plan outline and
 * its kind text. Both readers fetch the record's values afresh through the same lookup and pick
 * fields by position, so the order of the definition's table is what ties them to it. An absent
 * record or a value of another type reads as zero or empty text, not as an error.
 */
#include "simhost/FramingMemberKind.h"

#include "HostObjectTypes.h"

#include <cmath>
#include <numbers>

namespace simhost {
namespace {

// Positions, counted from 1, in the table of FramingMemberDefinition; moving a row there means
// changing these as well.
constexpr int kWidthField = 1;
constexpr int kKindField = 3;
constexpr int kLengthField = 9;

// The values of the member's record; none without a record.
std::vector<FieldValue> MemberValues(const Document& doc, intptr_t object) {
    const intptr_t format = doc.FormatNamed(kFramingMemberName);
    const intptr_t record = doc.FindAuxOfType(object, kRecordObject);
    return format != 0 && record != 0 ? doc.Records().Values(format, record)
                                      : std::vector<FieldValue>{};
}

// Field `number` (from 1) when it holds a T, else a T of its own.
template <class T> T Field(const std::vector<FieldValue>& values, int number) {
    if (static_cast<size_t>(number) > values.size())
        return T{};
    // The type must match exactly: an int32_t stored in a length field reads as 0.0, with no
    // conversion.
    const T* value = std::get_if<T>(&values[number - 1]);
    return value == nullptr ? T{} : *value;
}

} // namespace

PluginDefinition FramingMemberDefinition() {
    PluginDefinition definition;
    definition.name = kFramingMemberName;
    const std::pair<const char*, int16_t> fields[] = {
        {"Width", 7},     {"Depth", 7},          {"Kind", 8},   {"Label", 8},  {"PieceCount", 1},
        {"ShowLabel", 2}, {"Pitch", 3},          {"ValueA", 7}, {"Length", 7}, {"CutLength", 7},
        {"CutKind", 8},   {"SecondCutDepth", 7}, {"AngleC", 3}, {"AngleD", 3}, {"StartAngle", 3},
        {"EndAngle", 3},  {"ValueE", 7},         {"ValueF", 7}, {"Note", 8},   {"Version", 1}};
    for (const auto& [name, type] : fields) {
        // Each pass adds one field and one default, so both lists keep the same order and length.
        // Types 3 and 7 take the real default.
        definition.fields.push_back({name, type});
        switch (type) {
        case 1:
            definition.defaults.emplace_back(int32_t{0});
            break;
        case 2:
            definition.defaults.emplace_back(false);
            break;
        case 8:
            definition.defaults.emplace_back(std::string());
            break;
        default:
            definition.defaults.emplace_back(0.0);
        }
    }
    return definition;
}

bool IsFramingMember(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    return found != nullptr && doc.TypeOf(object) == kProfileGroupObject &&
           found->plugin.pluginName == kFramingMemberName;
}

// The object must exist, as the result of Find is used at once. Without a record, length and width
// are 0 and all four corners fall on the origin.
Chain FramingMemberOutline(const Document& doc, intptr_t object) {
    const HostObject& member = *doc.Find(object);
    const std::vector<FieldValue> values = MemberValues(doc, object);
    const double length = Field<double>(values, kLengthField);
    const double half = Field<double>(values, kWidthField) / 2;
    const double angle = member.plugin.rotation * std::numbers::pi / 180;
    const XY along{std::cos(angle), std::sin(angle)};
    // The length direction turned a quarter counter-clockwise: a rotation of 90 degrees gives
    // along (0, 1) and across (-1, 0).
    const XY across{-along.y, along.x};
    const XY origin{member.matrix[9], member.matrix[10]};
    const auto at = [&](double s, double t) {
        return XY{origin.x + s * along.x + t * across.x, origin.y + s * along.y + t * across.y};
    };
    // With origin (0, 0), rotation 0, length 10 and width 4 the corners are (0, -2), (10, -2),
    // (10, 2) and (0, 2).
    return {{at(0, -half), at(length, -half), at(length, half), at(0, half)}, true};
}

std::string FramingMemberKindText(const Document& doc, intptr_t object) {
    return Field<std::string>(MemberValues(doc, object), kKindField);
}

} // namespace simhost

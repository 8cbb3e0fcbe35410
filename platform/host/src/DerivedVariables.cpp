#include "DerivedVariables.h"

#include "HostObjectTypes.h"
#include "TypedValue.h"

#include "simhost/PlanGeometry.h"
#include "simhost/ShapeGeometry.h"

namespace simhost {
namespace {

constexpr int32_t kTextureShaderVariable = 506;
constexpr int32_t kShaderImageVariable = 526;
constexpr int32_t kFlatGroupVariable = 651;
constexpr int32_t kOuterContourVariable = 652;
constexpr int32_t kLightKindVariable = 55;

// The type of the auxiliary object a derived handle names: the shader of a
// texture, the image of a shader record; 0 for any other pair.
int16_t DerivedAuxType(const Document& doc, intptr_t object, int32_t number) {
    const int16_t type = doc.TypeOf(object);
    if (type == kTextureObject && number == kTextureShaderVariable)
        return kTextureShaderObject;
    if (type == kShaderRecordObject && number == kShaderImageVariable)
        return kImageObject;
    return 0;
}

bool IsFlatGroupVariable(const Document& doc, intptr_t object, int32_t number) {
    return number == kFlatGroupVariable && doc.TypeOf(object) == kGroupObject;
}

// Unless the polygon keeps a value of its own.
bool IsOuterContourVariable(const Document& doc, intptr_t object, int32_t number) {
    const int16_t type = doc.TypeOf(object);
    return number == kOuterContourVariable && (type == kPolygonObject || type == kPolylineObject) &&
           !doc.Find(object)->variables.contains(number);
}

bool IsLightKindVariable(const Document& doc, intptr_t object, int32_t number) {
    return number == kLightKindVariable && doc.TypeOf(object) == kLightObject;
}

} // namespace

std::optional<TypedValueBytes> DerivedVariable(const Document& doc, intptr_t object,
                                               int32_t number) {
    if (IsFlatGroupVariable(doc, object, number)) {
        // Flat: nothing in the group reaches above or below the plan.
        const auto [low, high] = HeightRange(doc, object);
        return StoredTypedValue(uint8_t{low == 0 && high == 0}, TypedValue::kBoolean);
    }
    if (IsOuterContourVariable(doc, object, number)) {
        // Outer contours of outline fonts run clockwise, their holes the
        // other way round.
        const bool clockwise = SignedArea(Outline(doc, object).points) < 0;
        return StoredTypedValue(uint8_t{clockwise}, TypedValue::kBoolean);
    }
    if (IsLightKindVariable(doc, object, number))
        return StoredTypedValue(static_cast<int16_t>(doc.Find(object)->shape.light.kind),
                                TypedValue::kShort);
    const int16_t auxType = DerivedAuxType(doc, object, number);
    if (auxType == 0)
        return std::nullopt;
    // Handles are issued below 4 GiB: the 32-bit value holds them.
    const auto handle = static_cast<uint32_t>(doc.FindAuxOfType(object, auxType));
    return StoredTypedValue(handle, TypedValue::kHandle);
}

bool IsDerivedVariable(const Document& doc, intptr_t object, int32_t number) {
    return DerivedAuxType(doc, object, number) != 0 || IsFlatGroupVariable(doc, object, number) ||
           IsLightKindVariable(doc, object, number);
}

} // namespace simhost

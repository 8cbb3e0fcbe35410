#include "TextureVariables.h"

#include "HostObjectTypes.h"
#include "TypedValue.h"

namespace simhost {
namespace {

constexpr int32_t kTextureShaderVariable = 506;
constexpr int32_t kShaderImageVariable = 526;

// The type of the auxiliary object a derived variable names: the shader of a
// texture, the image of a shader record; 0 for any other pair.
int16_t DerivedAuxType(const Document& doc, intptr_t object, int32_t number) {
    const int16_t type = doc.TypeOf(object);
    if (type == kTextureObject && number == kTextureShaderVariable)
        return kTextureShaderObject;
    if (type == kShaderRecordObject && number == kShaderImageVariable)
        return kImageObject;
    return 0;
}

} // namespace

std::optional<TypedValueBytes> DerivedVariable(const Document& doc, intptr_t object,
                                               int32_t number) {
    const int16_t auxType = DerivedAuxType(doc, object, number);
    if (auxType == 0)
        return std::nullopt;
    // Handles are issued below 4 GiB: the 32-bit value holds them.
    const auto handle = static_cast<uint32_t>(doc.FindAuxOfType(object, auxType));
    return StoredTypedValue(handle, TypedValue::kHandle);
}

bool IsDerivedVariable(const Document& doc, intptr_t object, int32_t number) {
    return DerivedAuxType(doc, object, number) != 0;
}

} // namespace simhost

/*
 * Works out the height-to-width ratio of the image behind an object's texture and fits a texture
 * mapping to a board of a different ratio. ImageAspect follows handles from the texture to the
 * image through host variables. FitTextureMapping takes that ratio and writes the mapping's size
 * and, where the ratios differ, its transform.
 */
#include "PropImage.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "TypedValue.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kTextureShaderVariable = 506;
constexpr int32_t kShaderImageVariable = 526;
constexpr int32_t kImageWidthVariable = 530;
constexpr int32_t kImageHeightVariable = 531;
constexpr int32_t kMappingTransformVariable = 541;
constexpr int32_t kMappingSizeVariable = 543;
constexpr int16_t kShaderRecordType = 93;
constexpr double kMillimetresPerInch = 25.4;

TypedValue* ReadVariable(intptr_t object, int32_t number, TypedValue& value) {
    // A 0 handle stops here, so ImageAspect can chain its lookups without testing each one.
    if (object == 0 || !HostGetObjectVariable(gHostCallback, object, number, HostAddress(value)))
        return nullptr;
    return &value;
}

// An object handle; 0 when the variable is missing or holds something else.
intptr_t HandleVariable(intptr_t object, int32_t number) {
    TypedValue value;
    intptr_t handle = 0;
    if (const TypedValue* read = ReadVariable(object, number, value))
        read->GetHandle(handle);
    return handle;
}

bool LongVariable(intptr_t object, int32_t number, int32_t& out) {
    TypedValue value;
    const TypedValue* read = ReadVariable(object, number, value);
    return read != nullptr && read->GetLong(out);
}

void SetVariable(intptr_t object, int32_t number, const TypedValue& value) {
    HostSetObjectVariable(gHostCallback, object, number, HostAddress(value));
}

} // namespace

double ImageAspect(intptr_t object) {
    const intptr_t texture = HostGetObjectTexture(gHostCallback, object, 0, 1);
    const intptr_t resource = HostGetResourceFromIndex(gHostCallback, texture);
    const intptr_t shader = HandleVariable(resource, kTextureShaderVariable);
    const intptr_t record =
        shader == 0 ? 0 : HostFindAuxObjectOfType(gHostCallback, shader, kShaderRecordType);
    const intptr_t image = HandleVariable(record, kShaderImageVariable);
    int32_t width = 0, height = 0;
    if (!LongVariable(image, kImageWidthVariable, width) ||
        !LongVariable(image, kImageHeightVariable, height) || width == 0)
        return 1;
    return static_cast<double>(height) / width;
}

void FitTextureMapping(intptr_t mapping, double width, double height, double aspect) {
    // A board wider than the image shows the image at the board's height.
    const bool wide = height / width < aspect;
    // A 200 by 100 board with aspect 1 is wide (0.5 < 1): fitted is 100 and the size written is
    // about 3.94 inches. Width and height must be above 0, since both serve as divisors.
    const double fitted = wide ? height / aspect : width;
    SetVariable(mapping, kMappingSizeVariable, TypedValue(fitted / kMillimetresPerInch));
    // For that board the share is 100 / 200 = 0.5, a tilt of 60 degrees. The clamp keeps rounding
    // from taking acos out of its domain.
    const double share = std::clamp(wide ? fitted / width : fitted * aspect / height, 0.0, 1.0);
    const double tilt = std::acos(share);
    if (NearlyEqual(tilt, 0, kSdkTolerance))
        return;
    const double c = std::cos(tilt), n = std::sin(tilt);
    Transform3D transform;
    // The first row leans out of the board, so 200 along x projects to 200 * 0.5 = 100 on it.
    if (wide) {
        transform.row1 = {c, n, 0};
        transform.row2 = {0, 0, 1};
        transform.row3 = {n, -c, 0};
    } else {
        transform.row2 = {0, n, c};
        transform.row3 = {0, -c, n};
    }
    SetVariable(mapping, kMappingTransformVariable, TypedValue(transform));
}

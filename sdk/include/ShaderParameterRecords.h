// The records that a shader editor and the host exchange: the caller's list
// of shader parameters (count and the address of consecutive 522-byte
// records) and the preview context that the host fills (code 3502 of
// HostCallByCode) and takes back (code 3503); code 3501 renders a preview
// from a parameter list. Fields are little-endian and may be unaligned;
// addresses are 32-bit, so every record lies in host memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace ShaderParameters {

static_assert(std::endian::native == std::endian::little);

inline constexpr intptr_t kRenderPreviewCode = 3501;
inline constexpr intptr_t kFillContextCode = 3502;
inline constexpr intptr_t kTakeContextCode = 3503;

// The list: a 16-bit count, then the 32-bit address of the first record.
inline constexpr size_t kListCountOffset = 0;
inline constexpr size_t kListRecordsOffset = 2;
inline constexpr size_t kListSize = 6;

// One parameter: two NUL-terminated texts in fields of 255 bytes, the kind
// (1 to 23) and 8 value bytes laid out by the kind.
inline constexpr size_t kTextField = 255;
inline constexpr size_t kNameOffset = 0;
inline constexpr size_t kHelpOffset = 255;
inline constexpr size_t kKindOffset = 510;
inline constexpr size_t kValueOffset = 514;
inline constexpr size_t kRecordSize = 522;

// How a kind lays out its value: three 16-bit colour components, a float,
// a signed 32-bit integer, a byte, a double, or nothing.
enum class ValueForm { kColour, kFloat, kInteger, kByte, kDouble, kNone };

constexpr ValueForm FormOfKind(int32_t kind) {
    switch (kind) {
    case 1:
        return ValueForm::kColour;
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
        return ValueForm::kFloat;
    case 3:
    case 11:
    case 12:
    case 21:
    case 22:
    case 23:
        return ValueForm::kInteger;
    case 5:
        return ValueForm::kByte;
    case 6:
        return ValueForm::kDouble;
    default:
        return kind >= 13 && kind <= 20 ? ValueForm::kFloat : ValueForm::kNone;
    }
}

// The preview context.
enum ContextOffset : size_t {
    kPlaceOverPreview = 0,     // byte: centre the dialog over the preview area
    kAreaLeft = 2,             // 16-bit
    kAreaTop = 4,              // 16-bit
    kAreaWidth = 6,            // 16-bit
    kSecondRadio = 8,          // byte: 0 selects the first radio, else the second
    kLivePreview = 9,          // byte: first check box; edits render a preview
    kSecondCheck = 10,         // byte: second check box
    kPreviewAtOpen = 11,       // byte
    kPreviewControls = 12,     // byte: the dialog gets the preview controls
    kSecondCheckPreviews = 13, // byte: a change of the second check box renders
    kCount = 14,               // 32-bit, shown in the status text
    kName = 18,                // NUL-terminated, shown in the status text
};
inline constexpr size_t kContextNameSize = 256;
inline constexpr size_t kContextSize = kName + kContextNameSize;

} // namespace ShaderParameters

// What the host keeps about one drawing object beside the object's own memory
// (whose byte 13 holds its type): its place in a list, its auxiliary list and
// members, attributes, name, class, state, transform and the data of its
// kind.
#pragma once

#include "simhost/ShapeData.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace simhost {

// Type codes the host gives its own objects; plug-ins never test them.
enum HostInternalType : int16_t {
    kDrawingHeaderObject = 1,
    kDataNodeObject = 98, // a data node with a tag: its memory is all data
    kTextureMappingObject = 121,
    // A texture resource (97) keeps its colour shader in its auxiliary list;
    // the shader keeps a record of type 93, which keeps the shader's image in
    // its own. The image holds its width and height in pixels as variables
    // 530 and 531.
    kTextureShaderObject = 122,
    kShaderRecordObject = 93,
    kImageObject = 123,
    // The solid model of a plug-in object, attached to it (one at most) by a
    // regeneration that succeeded and left solids among its contents; plug-ins
    // read its presence as "the regeneration made geometry".
    kSolidModelObject = 114,
};

// Which attributes an object takes from its class, one bit each.
enum ByClassBit : uint8_t {
    kAttrByClass1 = 1 << 0,
    kFillByClass1 = 1 << 1,
    kFillByClass2 = 1 << 2,
    kLineWeightByClass = 1 << 3,
    kPenByClass1 = 1 << 4,
    kPenByClass2 = 1 << 5,
};

struct Attributes {
    int32_t fillPattern = 1; // 0 none; -n resource n
    int16_t penPattern = 2;  // -n dash style n
    int16_t lineWeight = 10; // mils
    uint32_t colors = 0;     // fill fore, fill back, pen fore, pen back, a byte each
    uint8_t byClass = 0;     // ByClassBit
    bool operator==(const Attributes&) const = default;
};

// top, left, bottom, right, as the host's rectangle record holds them; y grows
// upwards, so top >= bottom.
struct Bounds {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const Bounds&) const = default;
};

// A 3x3 matrix by rows, then the offset.
using Matrix12 = std::array<double, 12>;
constexpr Matrix12 kIdentityMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

struct LayerData {
    double scale = 1.0;
    double baseHeight = 0.0;
    Matrix12 transform = kIdentityMatrix;
    bool operator==(const LayerData&) const = default;
};

// A typed value as HostGetObjectVariable fills it: 256 value bytes and a
// 32-bit kind.
struct TypedValueBytes {
    std::array<uint8_t, 256> value{};
    int32_t kind = 7;
    bool operator==(const TypedValueBytes&) const = default;
};
static_assert(sizeof(TypedValueBytes) == 260);

// The bytes of a value with their kind.
template <class T> TypedValueBytes StoredTypedValue(const T& value, int32_t kind) {
    static_assert(sizeof(T) <= sizeof(TypedValueBytes::value));
    TypedValueBytes out;
    std::memcpy(out.value.data(), &value, sizeof value);
    out.kind = kind;
    return out;
}

struct PluginObjectData {
    std::string pluginName;
    double rotation = 0.0;
    intptr_t path = 0; // owned free objects, 0 when absent
    intptr_t profile = 0;
    std::vector<int32_t> disabledParameters;
    bool operator==(const PluginObjectData&) const = default;
};

struct HostObject {
    intptr_t handle = 0;
    bool dataNode = false;
    uint32_t tag = 0; // a data node's four-character tag

    intptr_t parent = 0; // container, or owner of the auxiliary list it is in
    bool inAuxList = false;
    std::vector<intptr_t> members;
    std::vector<intptr_t> aux;

    std::string name;
    int32_t classIndex = 0;
    Attributes attributes;
    bool selected = false;
    bool locked = false;
    bool visible = true;
    bool highlighted = false; // marked while a dialog is open
    // Two 16-bit counts that callers check a pair of 1-based indexes against.
    std::array<int16_t, 2> rowColumnCounts{};
    Bounds bounds;
    std::array<int32_t, 3> partTextures{};       // texture resource indexes of parts 0 to 2
    std::map<int32_t, intptr_t> textureMappings; // part -> owned mapping object
    std::map<int32_t, TypedValueBytes> variables;
    int32_t resourceIndex = 0; // members of the resource list: 1, 2, ...
    intptr_t definition = 0;   // symbol instances: their symbol definition
    LayerData layer;
    PluginObjectData plugin;
    // Where the object stands: rotation by rows, then the offset.
    Matrix12 matrix = kIdentityMatrix;
    ShapeData shape;
    bool operator==(const HostObject&) const = default;
};

} // namespace simhost

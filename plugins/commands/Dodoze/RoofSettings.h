// The roof command's settings, kept in the user-data slot between runs. The
// host reads the vertex block of each outline vertex (code 2015) straight from
// this record, from `vertex` to `lengthD`, so the layout is packed and fixed.
#pragma once

#include "Vector2D.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct RoofSettings {
    double upperHeight = -1.0;
    Vector2D vertex;
    double angle = 30.0;
    double run = 0.0;
    double lowerHeight = -1.0;
    int16_t extra = 0;
    // Exactly -1 until the first run has taken the defaults from the walls.
    double lengthA = -1.0;
    double lengthB = 0.0;
    int16_t edgeMode = 3;
    double lengthC = 0.0;
    double lengthD = 0.0;
    int32_t foundLayer = 0;
    unsigned char layerName[22] = {};
    uint8_t placeOnLayer = 1;
    uint8_t enterLengthD = 1;
    // The quantity computed from the other three: 0 angle, 1 upperHeight,
    // 2 lowerHeight, 3 run.
    int32_t slopeMode = 2;
};
#pragma pack(pop)

static_assert(sizeof(RoofSettings) == 116);
static_assert(offsetof(RoofSettings, vertex) == 8);
static_assert(offsetof(RoofSettings, angle) == 24);
static_assert(offsetof(RoofSettings, run) == 32);
static_assert(offsetof(RoofSettings, lowerHeight) == 40);
static_assert(offsetof(RoofSettings, extra) == 48);
static_assert(offsetof(RoofSettings, lengthA) == 50);
static_assert(offsetof(RoofSettings, lengthB) == 58);
static_assert(offsetof(RoofSettings, edgeMode) == 66);
static_assert(offsetof(RoofSettings, lengthC) == 68);
static_assert(offsetof(RoofSettings, lengthD) == 76);
static_assert(offsetof(RoofSettings, foundLayer) == 84);
static_assert(offsetof(RoofSettings, layerName) == 88);
static_assert(offsetof(RoofSettings, placeOnLayer) == 110);
static_assert(offsetof(RoofSettings, enterLengthD) == 111);
static_assert(offsetof(RoofSettings, slopeMode) == 112);

// At most this many characters of the layer name are kept.
inline constexpr size_t kLayerNameMaxLength = 19;

// The host's string lists of the command.
inline constexpr int32_t kMessageList = 11111;
inline constexpr int32_t kUndoNameList = 11115;
inline constexpr int32_t kEdgeModeList = 11116;

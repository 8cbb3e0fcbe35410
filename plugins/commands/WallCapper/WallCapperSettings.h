// The fit-walls command's settings, kept packed in a host handle from load to
// unload: which passes run, their source layers (remembered by name; the
// handles are found again at each run), the top offset, the arc step and the
// fitted wall line.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct WallCapperSettings {
    int32_t dialog = 0;
    uint8_t fitTops = 0;
    uint32_t topLayer = 0;
    unsigned char topLayerName[64] = {};
    uint8_t fitBottoms = 0;
    uint32_t bottomLayer = 0;
    unsigned char bottomLayerName[64] = {};
    double topOffset = 0;
    double arcStep = 0;
    int32_t wallLine = 0;
};
#pragma pack(pop)

static_assert(offsetof(WallCapperSettings, fitTops) == 4);
static_assert(offsetof(WallCapperSettings, topLayer) == 5);
static_assert(offsetof(WallCapperSettings, topLayerName) == 9);
static_assert(offsetof(WallCapperSettings, fitBottoms) == 73);
static_assert(offsetof(WallCapperSettings, bottomLayer) == 74);
static_assert(offsetof(WallCapperSettings, bottomLayerName) == 78);
static_assert(offsetof(WallCapperSettings, topOffset) == 142);
static_assert(offsetof(WallCapperSettings, arcStep) == 150);
static_assert(offsetof(WallCapperSettings, wallLine) == 158);
static_assert(sizeof(WallCapperSettings) == 162);

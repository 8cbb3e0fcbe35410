// The wall symbol array tool's settings, kept between gestures, the working
// state of a gesture (rebuilt from the settings at each first click; the
// options dialog edits a copy of it) and the record of a symbol item that
// the tool inserts into a wall.
#pragma once

#include <cstddef>
#include <cstdint>

struct WallArraySettings {
    double firstDistance = 0.0; // stored divided by 25.4
    uint8_t firstAtClick = 1;
    double spacing = 0.0; // stored divided by 25.4
    uint8_t spacingFromDrag = 1;
    uint8_t openDialog = 1; // on the next first click
    uint8_t mirror = 0;
    int32_t maxCopies = 0;
    uint8_t maxApplies = 0;
};

// The extents at the wall's ends, as its extension items give them.
struct WallEndExtents {
    double startB = 0, startA = 0, endB = 0, endA = 0;
};

struct WallArrayState {
    intptr_t wall = 0;
    double firstDistance = 0.0; // document length
    uint8_t firstAtClick = 1;
    double spacing = 0.0; // document length; may be negative
    uint8_t spacingFromDrag = 1;
    intptr_t preview = 0; // an instance of the active symbol
    WallEndExtents ends;
    uint8_t cursorSide = 1; // the cursor lies right of the wall or on it
    uint8_t clickSide = 1;  // the first click did
    uint8_t mirror = 0;
    int32_t maxCopies = 0;
    uint8_t maxApplies = 0;
    uint8_t wallPicked = 0; // set when a wall is picked, cleared while copies are previewed
};

// The item record of a symbol inserted into a wall.
struct WallItemRecord {
    uint32_t object = 0; // the symbol instance
    uint8_t flipAcross = 0;
    uint8_t flipAlong = 0;
    uint8_t reserved[8] = {};
    int16_t variable125 = 0;
    int16_t variable126 = 0;
    uint8_t tail[2] = {};
};
static_assert(sizeof(WallItemRecord) == 20);
static_assert(offsetof(WallItemRecord, flipAcross) == 4);
static_assert(offsetof(WallItemRecord, flipAlong) == 5);
static_assert(offsetof(WallItemRecord, reserved) == 6);
static_assert(offsetof(WallItemRecord, variable125) == 14);
static_assert(offsetof(WallItemRecord, variable126) == 16);
static_assert(offsetof(WallItemRecord, tail) == 18);

// The settings copied into a fresh working state (lengths multiplied back),
// and the working state's settings copied back.
void LoadWallArrayState(const WallArraySettings& settings, WallArrayState& state);
void SaveWallArraySettings(const WallArrayState& state, WallArraySettings& settings);

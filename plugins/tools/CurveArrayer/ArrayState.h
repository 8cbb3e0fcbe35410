// The path copy tool's settings, kept between gestures, and the working state
// of a gesture, which the first click rebuilds from them.
#pragma once

#include "Rect2D.h"
#include "Vector2D.h"

#include <cstdint>

struct ArraySettings {
    double interval = 0.0; // stored divided by 25.4
    uint8_t intervalFromDrag = 1;
    uint8_t byInterval = 1; // 0: by count
    int32_t count = 0;
    double startOffset = 0.0; // document length, not divided
    uint8_t startAtClick = 1;
    uint8_t rotate = 0;
    int32_t mode = 1; // 1 pick a path, 2 draw one
};

inline constexpr int16_t kMaxCopySources = 29;

// The objects copied along the path and the point of theirs that lands on
// each placement point.
struct CopySourceSet {
    int16_t count = 0;
    intptr_t handles[30] = {};
    Vector2D reference;
};

struct ArrayWorkingState {
    intptr_t path = 0;
    uint8_t temporaryPath = 0; // the tool made the path; the reset deletes it
    uint8_t byInterval = 1;
    double interval = 0.0; // document length
    uint8_t intervalFromDrag = 1;
    int32_t count = 0;
    double startOffset = 0.0;
    uint8_t startAtClick = 1;
    uint8_t rotate = 0;
    Rect2D sourceBounds;
    CopySourceSet sources;
    int32_t mode = 1;
};

// The copies are placed by count only when neither the interval nor the
// drag gives the spacing: the count, else 0.
inline int32_t PlacementCount(const ArrayWorkingState& state) {
    return state.byInterval != 0 || state.intervalFromDrag != 0 ? 0 : state.count;
}

// What the resize and shear tools share: three clicks (origin O, reference
// R, target T), their tool data block, the gesture reset, the undo event that
// a gesture keeps open from its second click, and the pass that maps the
// selected objects through the tool's transform, drawing them while the
// cursor moves and changing them at completion.
#pragma once

#include "ToolFrame.h"

#include "HostCallback.h"

#include "Vector2D.h"

#include <cstdint>

enum class TransformKind {
    Scale, // x and y scaled about O so that R would land on T
    Shear, // x sheared along y, then y along the sheared x
};

// A point P maps to O + (x', y') with q = P - O, x' = row1.x q.x + row2.x q.y
// and y' = row1.y x' + row2.y q.y: a scale when row1.y and row2.x are 0, a
// shear when row1.x and row2.y are 1.
struct TransformToolData {
    Vector2D row1;
    Vector2D row2;
    Vector2D reference;
    Vector2D target;
    int16_t flags = 0; // kApplyingFlag while the objects change
    int16_t cursor = 0;
    Vector2D origin;
    uint8_t undoOpen = 0; // the gesture's undo event is open
};

inline constexpr int16_t kApplyingFlag = 0x4000;

// The `main` of a transform tool after its callback is known: events 1 to 5,
// 100 and 103 to 105 (event 4 cancels the undo event of an abandoned
// gesture), all others ignored.
int32_t RunTransformTool(TransformKind kind, const ToolEvent& event, HostCallbackProc callback);

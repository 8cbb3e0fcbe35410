// The settings and working state of the alignment and spacing command, kept
// in host memory between the script's calls, and the record of one selected
// object during a run.
#pragma once

#include "Box3D.h"
#include "Transform3D.h"

#include <cstdint>
#include <type_traits>

class HandleArray;

namespace SpacingKit {

enum Axis : int { kX = 0, kY = 1, kZ = 2 };
constexpr int kAxes = 3;

// What a run does on an axis.
enum AxisMode : int32_t { kAlign = 0, kDistribute = 1, kLeave = 2 };
// Distribute modes 0 to 2 share the align references' meaning (edge, centre,
// other edge); mode 3 spreads the objects with equal gaps.
constexpr int32_t kEqualGaps = 3;

// A new state: every setting 0, the boxes empty, the transform the identity.
struct AlignState {
    int32_t mode[kAxes] = {};
    int32_t alignReference[kAxes] = {};
    int32_t distributeMode[kAxes] = {};
    uint8_t planFlag = 0;
    // 0 the world axes, 1 the axes of the host's current transform.
    int32_t frameChoice = 0;
    Transform3D working;
    uint8_t skipped = 0;
    int16_t recordCount = 0;
    // Set once a locked object has become the reference.
    uint8_t anchored = 0;
    int32_t referenceObjectCount = 0;
    Box3D referenceBox;
    // The distances over which the last distribution spread the objects.
    double span[kAxes] = {};
    Box3D topmost, bottommost, leftmost, rightmost, highest, lowest;
    // The records of the run in progress; null between runs.
    HandleArray* records = nullptr;
    // Objects with equal sort values are ordered along the selection's
    // diagonal (runs in plan).
    uint8_t tieBreak = 0;
    uint8_t defaultsSet = 0;
};

static_assert(std::is_trivially_copyable_v<AlignState>);

struct AlignRecord {
    uint32_t object = 0;
    Box3D box;
    double move[kAxes] = {};
    int16_t index = 0;
};

static_assert(std::is_trivially_copyable_v<AlignRecord>);

} // namespace SpacingKit

// The offset job of one gesture of the offsetting tool: working copies of the
// objects to offset, with the types they had before any conversion, and the
// settings, click point and working distance that the offset engine uses.
#pragma once

#include "HostCallback.h"
#include "Vector2D.h"

#include <cstdint>

// The tool's settings; the job holds a copy whose distance is the working
// distance of the engine and whose by-click flag is the preview flag.
struct OffsetSettings {
    double distance = 0.0;
    uint8_t byClick = 0;
    uint8_t allObjects = 0;
};

struct OffsetItem {
    intptr_t handle = 0;       // the working copy
    int16_t recordedType = -1; // its type before any conversion; -1 for an empty entry
};

// Curve kinds of a job: 1 for objects that are no curves or whose vertices
// are all corners.
inline constexpr int16_t kCornerCurveKind = 1;

struct OffsetJob {
    OffsetItem* items = nullptr;
    int16_t capacity = 0;
    int16_t visited = 0; // objects offered to the job, taken or not
    OffsetSettings settings;
    int16_t count = 0;
    Vector2D point;
    int16_t curveKind = kCornerCurveKind;
};

// A new job in host memory with no items; null when the host has no memory.
OffsetJob* NewOffsetJob(HostCallbackProc cb);
// Copies the settings and makes room for n items; false (and nothing
// allocated) when n <= 0 or the memory runs out.
bool InitOffsetJob(OffsetJob& job, int16_t n, const OffsetSettings& settings);
// Appends the copy when it is not 0, its type is one the job accepts and
// there is room; counts the visit in every case. True when taken.
bool PushOffsetItem(OffsetJob& job, intptr_t copy, int16_t type);
bool IsAcceptedOffsetType(int16_t type);
// Deletes every item's working copy.
void DeleteWorkingCopies(HostCallbackProc cb, const OffsetJob& job);
// Frees the items and the job's block.
void ReleaseOffsetJob(HostCallbackProc cb, OffsetJob* job);

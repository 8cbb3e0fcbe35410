// What one run of the sweep command keeps: the usable selected objects, the
// path the user chose in the dialog and the scaling along it.
#pragma once

#include "ObjectHandleArray.h"

#include <cstdint>

struct SweepCommandState {
    ObjectHandleArray candidates; // in selection order
    intptr_t path = 0;            // set when the dialog closes with OK
    intptr_t shown = 0;           // the candidate shown (highlighted)
    int32_t index = 0;            // of the shown candidate
    int32_t curveLike = 0;        // 3D polygons, curves and helix objects
    int32_t shapes = 0;           // 2D shapes
    bool deselected = false;      // a selected object could not be used
    uint8_t exponential = 0;
    double uniformFactor = 1;
    double exponentialFactor = 0;
    int32_t dialog = 0;
};

inline constexpr int32_t kSweepTexts = 11003;

// Runs dialog 129 over the candidates; true when it closed with OK (the path
// is then set).
bool RunSweepDialog(SweepCommandState& state);

// A copy of the host's curve for the object (host code 3470); 0, with alert
// 11003 item 3, when there is none.
intptr_t ConvertPathToCurve(intptr_t object);

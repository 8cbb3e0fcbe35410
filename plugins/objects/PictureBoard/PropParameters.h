// The textured prop's parameters: fields 1 to 7 of the instance's parameter
// record, and the aspect lock that keeps its size in the image's proportions.
#pragma once

#include "PropSettings.h"

#include <cstdint>

enum PropField : int {
    kPropHeightField = 1,
    kPropWidthField = 2,
    kPropLockAspectField = 3,
    kPropCrossedPlaneField = 4,
    kPropThirdFlagField = 5,
    kPropLastHeightField = 6,
    kPropLastWidthField = 7,
};

// Reads the parameters into settings, settles height and width (a changed
// side drives the other under the aspect lock; a side of 0 or less takes its
// last value) and writes both back as the current and the last size. Without
// a parameter record the settings stay as they were.
void ReadPropParameters(intptr_t object, PropSettings& settings);

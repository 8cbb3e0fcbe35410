// Round walls (type 89): the host keeps a round wall's ends, its radius (in
// radiusX) and its signed sweep in degrees (counter-clockwise when positive);
// its arc follows from them.
#pragma once

#include "simhost/HostObject.h"
#include "simhost/ShapeData.h"

namespace simhost {

struct WallArc {
    XY centre;
    double radius = 0;
    double start = 0; // degrees
    double sweep = 0; // degrees
};

// False for a wall without an arc: not round, no radius, a sweep of 0 or of
// a full turn or more, or ends farther apart than the diameter.
bool RoundWallArc(const HostObject& wall, int16_t type, WallArc& arc);

// The length along the wall: the arc's for a round wall, else the distance
// between the ends.
double WallLength(const HostObject& wall, int16_t type);

} // namespace simhost

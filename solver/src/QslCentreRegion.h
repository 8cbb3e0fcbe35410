#pragma once

#include <cmath>

#include "geo/geolist.h"
#include "geo/polygon.h"

// The centre regions of an unsized circle, shared by the trackers that narrow them and the
// circle that moves its centre into them.
//
// The polar region around a node on the circle is cut into sectors; sector i holds the centres in
// the direction -pi + i * step from the node, step being a full turn over the count. Its
// narrowing, its polygons and the placement in it all read a sector so.
inline double QslSectorStep(int count) {
    return static_cast<float>(6.28318530718 / count);
}

inline double QslSectorDirection(int sector, int count) {
    return -3.141592653589793 + sector * QslSectorStep(count);
}

// The unit vector of the direction, taken in single precision.
inline void QslSectorVector(double direction, double& ux, double& uy) {
    const float t = static_cast<float>(direction);
    ux = std::cos(t);
    uy = std::sin(t);
}

// Narrows every sector's interval of centre distances [lo, hi] by its direction; whether one
// sector is still open.
template <typename Narrow> bool QslNarrowSectors(double* lo, double* hi, int count, Narrow narrow) {
    bool open = false;
    for (int i = 0; i < count; ++i) {
        narrow(lo + i, hi + i, QslSectorDirection(i, count));
        open = open || lo[i] < hi[i];
    }
    return open;
}

// The region of centres for a given radius keeps what lies within the band; false when nothing
// is left.
inline bool QslKeepWithin(polygon& region, polygon band) {
    geolist_ref common = region && band;
    return region = common;
}

#include "curve_lists.h"

#include "angle_kernel.h"
#include "geo_state.h"
#include "point_kernel.h"

void FreeAngles(double*& angles) {
    std::free(angles);
    angles = nullptr;
    GeoScratchCount() = 0;
}

geolist_ref PointsAtAngles(const CIRCLE& c, double* angles, short n) {
    auto* points = static_cast<G_POINT*>(static_cast<void*>(angles));
    // The last direction is turned first so that no direction is overwritten before it is read.
    for (short i = static_cast<short>(n - 1); i >= 0; --i)
        PolarPoint(points[i], c.center, angles[i], c.radius);
    return OwnedResult(-GEO_POINT, points, n, 1);
}

double MiddleDirection(double from, double to) {
    return WrapAngle(from + ArcSweep(ARC{{{0.0, 0.0}, 0.0}, from, to}) / 2);
}

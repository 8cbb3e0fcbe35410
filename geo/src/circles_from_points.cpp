#include "circles_from_points.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "point_kernel.h"

#include <cmath>

// A sweep below pi puts the centre left of a->b, above pi right of it; pi makes ab a diameter.
bool CircleChordAngle(CIRCLE& out, const G_POINT& a, const G_POINT& b, double sweep) {
    if (!(GeoSnap() < std::fabs(sweep) && std::fabs(sweep) < kFullTurn + GeoSnap()))
        return false;
    const G_POINT* from = &a;
    const G_POINT* to = &b;
    if (sweep < 0) {
        sweep = -sweep;
        from = &b;
        to = &a;
    }
    double half = sweep / 2;
    if (!(half > GeoSnap()))
        return false;
    double t = 0.0;
    if (!DirectionAngle(*from, *to, t))
        return false;
    out.radius = (PointDistance(*from, *to) / 2) / std::sin(half);
    PolarPoint(out.center, *from, t + kHalfPi - half, out.radius);
    return true;
}

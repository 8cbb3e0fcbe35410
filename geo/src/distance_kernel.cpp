#include "distance_kernel.h"

#include "angle_kernel.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "point_kernel.h"

#include <cmath>

double PointDistance(const G_POINT& p, const G_POINT& q) {
    double dx = q.x - p.x;
    double dy = q.y - p.y;
    if (std::fabs(dx) < GeoSnap())
        return std::fabs(dy);
    if (std::fabs(dy) < GeoSnap())
        return std::fabs(dx);
    return std::sqrt(dx * dx + dy * dy);
}

double SegmentParameter(const G_POINT& p, const G_POINT& a, const G_POINT& b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    if (std::fabs(dx) < GeoSnap())
        return std::fabs(dy) > GeoSnap() ? (p.y - a.y) / dy : 0.0;
    if (std::fabs(dy) < GeoSnap())
        return (p.x - a.x) / dx;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

double ArcParameter(const G_POINT& p, const ARC& a) {
    const G_POINT& centre = a.cir.center;
    double point_dir = 0.0;
    DirectionAngle(centre, p, point_dir);
    if (point_dir < 0)
        point_dir += kFullTurn;
    G_POINT start;
    PolarPoint(start, centre, a.start, a.cir.radius);
    double start_dir = 0.0;
    DirectionAngle(centre, start, start_dir);
    double delta = std::fmod(point_dir - start_dir, kFullTurn);
    if (delta < 0)
        delta += kFullTurn;
    return delta / ArcSweep(a);
}

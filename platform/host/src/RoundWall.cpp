#include "simhost/RoundWall.h"

#include "HostObjectTypes.h"

#include <cmath>
#include <numbers>

namespace simhost {

bool RoundWallArc(const HostObject& wall, int16_t type, WallArc& arc) {
    const ShapeData& s = wall.shape;
    const double r = s.radiusX, sweep = s.sweepAngle;
    const double cx = s.end.x - s.start.x, cy = s.end.y - s.start.y;
    const double chord = std::hypot(cx, cy);
    if (type != kSecondWallObject || !(r > 0) || !std::isfinite(r) || sweep == 0 ||
        !(std::abs(sweep) < 360) || chord == 0 || chord > 2 * r)
        return false;
    // The centre lies left of the chord for a counter-clockwise sweep below
    // half a turn, right of it for a clockwise one; beyond half a turn the
    // other way round.
    const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    const double side = (sweep > 0) == (std::abs(sweep) <= 180) ? 1 : -1;
    arc.centre = {(s.start.x + s.end.x) / 2 - side * h * cy / chord,
                  (s.start.y + s.end.y) / 2 + side * h * cx / chord};
    arc.radius = r;
    arc.start =
        std::atan2(s.start.y - arc.centre.y, s.start.x - arc.centre.x) * 180 / std::numbers::pi;
    arc.sweep = sweep;
    return true;
}

double WallLength(const HostObject& wall, int16_t type) {
    WallArc arc;
    if (RoundWallArc(wall, type, arc))
        return std::abs(arc.sweep) * std::numbers::pi / 180 * arc.radius;
    return std::hypot(wall.shape.end.x - wall.shape.start.x, wall.shape.end.y - wall.shape.start.y);
}

} // namespace simhost

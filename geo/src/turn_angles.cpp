/*
 * Interpolates directions by wrapping the difference before scaling it, and doubles a line's slope
 * angle for reflections.
 */
#include "turn_angles.h"

#include "angle_kernel.h"
#include "geo_constants.h"

#include <cmath>

double AngleAtFraction(double s, double e, double t) {
    return WrapAngle(s + WrapAngle(e - s) * t);
}

double MirrorTurn(const LINE& l) {
    return IsSteep(l.ltan) ? kPi : 2 * std::atan(l.ltan);
}

#pragma once

// The nearest points of two segments.

#include "IwVector.h"

#include <algorithm>

namespace nmtlib {

// The nearest points of the segments p0 p1 and q0 q1, as fractions a and b along them (of
// parallel segments, one of the nearest pairs); their distance.
inline double SegmentDistance(const IwVector3d& p0, const IwVector3d& p1, const IwVector3d& q0,
                              const IwVector3d& q1, double& a, double& b) {
    const IwVector3d d1 = p1 - p0;
    const IwVector3d d2 = q1 - q0;
    const IwVector3d r = p0 - q0;
    const double aa = d1.Dot(d1);
    const double ee = d2.Dot(d2);
    const double f = d2.Dot(r);
    if (aa <= 0 && ee <= 0) {
        a = b = 0.0;
    } else if (aa <= 0) {
        a = 0.0;
        b = std::clamp(f / ee, 0.0, 1.0);
    } else {
        const double c = d1.Dot(r);
        if (ee <= 0) {
            b = 0.0;
            a = std::clamp(-c / aa, 0.0, 1.0);
        } else {
            const double bb = d1.Dot(d2);
            const double denominator = aa * ee - bb * bb;
            a = denominator > 0 ? std::clamp((bb * f - c * ee) / denominator, 0.0, 1.0) : 0.0;
            b = (bb * a + f) / ee;
            if (b < 0) {
                b = 0.0;
                a = std::clamp(-c / aa, 0.0, 1.0);
            } else if (b > 1) {
                b = 1.0;
                a = std::clamp((bb - c) / aa, 0.0, 1.0);
            }
        }
    }
    return (p0 + d1 * a).DistanceBetween(q0 + d2 * b);
}

} // namespace nmtlib

#pragma once

// The real roots of a t^2 + b t + c = 0. Inline: the circle parameter mappings solve two for
// every point they carry.

#include <cmath>

// count receives 0, 1 or 2 and root1, root2 the roots found, in no particular order; a double
// root, or a first-degree equation, gives one root.
inline void SolveQuadratic(double a, double b, double c, unsigned& count, double& root1,
                           double& root2) {
    if (std::fabs(a) < 1e-20) {
        if (std::fabs(b) < 1e-20) {
            count = 0;
            return;
        }
        count = 1;
        root1 = -c / b;
        return;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (std::fabs(discriminant) < 1e-10) {
        count = 1;
        root1 = -b / (2.0 * a);
        return;
    }
    if (discriminant < 0.0) {
        count = 0;
        return;
    }
    // The form that adds numbers of the same sign, so that neither root loses its precision.
    const double q =
        b > 0.0 ? -0.5 * (b + std::sqrt(discriminant)) : -0.5 * (b - std::sqrt(discriminant));
    count = 2;
    root1 = q / a;
    root2 = c / q;
}

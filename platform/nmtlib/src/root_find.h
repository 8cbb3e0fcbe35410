#pragma once

// Brent's method: a root of f in [a, b] where f(a) and f(b) differ in sign.

#include <algorithm>
#include <cmath>
#include <utility>

namespace nmtlib {

// f returns false when it cannot be evaluated, which ends the search with false. root is the
// bracketed root to within a relative 1e-15 of the bracket's size.
template <class F> bool FindRoot(F&& f, double a, double b, double fa, double fb, double& root) {
    if (fa == 0.0 || fb == 0.0) {
        root = fa == 0.0 ? a : b;
        return true;
    }
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    const double scale = std::abs(b - a);
    for (int iteration = 0; iteration < 200; ++iteration) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = 1e-15 * (scale + std::abs(b));
        const double middle = 0.5 * (c - b);
        if (std::abs(middle) <= tolerance || fb == 0.0)
            break;
        if (std::abs(e) >= tolerance && std::abs(fa) > std::abs(fb)) {
            // Inverse quadratic interpolation, or the secant step when only two points differ.
            double p;
            double q;
            const double s = fb / fa;
            if (a == c) {
                p = 2.0 * middle * s;
                q = 1.0 - s;
            } else {
                const double r = fb / fc;
                const double t = fa / fc;
                p = s * (2.0 * middle * t * (t - r) - (b - a) * (r - 1.0));
                q = (t - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0)
                q = -q;
            p = std::abs(p);
            if (2.0 * p < std::min(3.0 * middle * q - std::abs(tolerance * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = middle;
                e = d;
            }
        } else {
            d = middle;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::abs(d) > tolerance ? d : (middle > 0 ? tolerance : -tolerance);
        if (!f(b, fb))
            return false;
    }
    root = b;
    return true;
}

} // namespace nmtlib

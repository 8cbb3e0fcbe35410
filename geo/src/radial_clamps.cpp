// Narrowing of the radius range of one angular sector. The forms 1 only tighten one interval and
// empty it by raising its lower bound to the largest double; the forms 2 raise the lower bounds
// of a pair of intervals, one for each branch of a quadratic.
#include "geo/clamps.h"
#include "geo_constants.h"
#include "poly_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEmpty = std::numeric_limits<double>::max();

// Raises lo to r when r lies in (lo, hi); a radius that is not below hi (or not a number)
// empties the interval.
void RaiseLower(double* lo, const double* hi, double r) {
    if (!(r < *hi))
        *lo = kEmpty;
    else if (*lo < r)
        *lo = r;
}

// Both branches from the quadratic c[2]·t² + c[1]·t + c[0] = 0 in the distance t: the smaller
// root bounds the first interval from below, the larger the second, each as √(t² − a²). A root
// smaller than a in magnitude gives no number and leaves its bound.
bool RaiseBranches(double* lo, const double* hi, double a, const double c[3]) {
    double t[2];
    if (SolveQuadratic(c, t) != 2)
        return false;
    double small = std::min(t[0], t[1]);
    double large = std::max(t[0], t[1]);
    double s_small = std::sqrt(small * small - a * a);
    double s_large = std::sqrt(large * large - a * a);
    if (lo[0] < s_small)
        lo[0] = s_small;
    if (lo[1] < s_large)
        lo[1] = s_large;
    return lo[0] < hi[0] || lo[1] < hi[1];
}

} // namespace

bool UpdateLin1ClampRadial(double* lo, double* hi, double a, double theta) {
    if (!(*lo < *hi))
        return false;
    if (std::fabs(theta - kHalfPi - kPi) < 0.01)
        *lo = kEmpty;
    else
        RaiseLower(lo, hi, a / (std::sin(theta) + 1));
    return *lo < *hi;
}

bool UpdateCir1ClampRadial(double* lo, double* hi, double a, double b, double theta) {
    if (!(*lo < *hi))
        return false;
    double squares = a * a - b * b;
    double r1 = squares / (2 * (a * std::cos(theta) + b));
    if (!(r1 > 0))
        *lo = kEmpty;
    else
        RaiseLower(lo, hi, r1);
    if (!(*lo < *hi))
        return false;
    double r2 = squares / (2 * (a * std::cos(theta) - b));
    if (r2 > 0 && *hi > r2)
        *hi = r2;
    return *lo < *hi;
}

bool UpdateLin2ClampRadial(double* lo, double* hi, double a, double b, double c) {
    const double q[3] = {1 - c * c, 2 * b * c, (a * a + b * b) * c * c};
    return RaiseBranches(lo, hi, a, q);
}

bool UpdateCir2ClampRadial(double* lo, double* hi, double a, double b, double c) {
    double g = c * c + a * a;
    const double q[3] = {4 * (b * b + c * c), -4 * a * a * b, g - 4 * c * c * (a * a + b * b)};
    return RaiseBranches(lo, hi, a, q);
}

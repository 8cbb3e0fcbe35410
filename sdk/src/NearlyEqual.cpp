/*
 * Compares doubles with a tolerance that scales with the larger operand, or is absolute when an
 * operand is close to zero. The ordering helpers build on this, so nearly equal values count as
 * equal in them.
 */
#include "NearlyEqual.h"

#include <algorithm>
#include <cmath>

bool NearlyEqual(double a, double b, double tol) {
    const double absA = std::fabs(a);
    const double absB = std::fabs(b);
    const double diff = std::fabs(a - b);
    // Near zero a relative tolerance would shrink to almost nothing. Elsewhere, with tol 1e-9,
    // 1000000 and 1000000.0005 match, as 0.0005 is below 0.001.
    if (absA < kNearlyEqualZeroThreshold || absB <= kNearlyEqualZeroThreshold)
        return diff <= tol;
    return diff <= tol * std::max(absA, absB);
}

bool NearlyEqualDefault(double a, double b) {
    return NearlyEqual(a, b, kSdkTolerance);
}

bool NearlyZero(double x) {
    return NearlyEqual(x, 0.0, kSdkTolerance);
}

bool GreaterOrNearlyEqual(double a, double b) {
    return a > b || NearlyEqualDefault(a, b);
}

bool LessOrNearlyEqual(double a, double b) {
    return a < b || NearlyEqualDefault(a, b);
}

bool DefinitelyGreater(double a, double b) {
    return a > b && !NearlyEqualDefault(a, b);
}

bool NearlyEqualCoarse(double a, double b) {
    const double diff = std::fabs(a - b);
    // Here just an exact zero switches to the absolute test; small nonzero values are still
    // compared relatively.
    if (a == 0.0 || b == 0.0)
        return diff <= kCoarseTolerance;
    return diff <= kCoarseTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool IsNearlyOne(double x) {
    return NearlyEqualCoarse(x, 1.0);
}

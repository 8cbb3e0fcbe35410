/*
 * Rounds doubles to integers, counts their integer digits and splits off fractions that are not
 * mere rounding noise. Digit counts and the splitting tolerance rest on the same search through
 * powers of ten, capped at 16.
 */
#include "NumericHelpers.h"

#include "NearlyEqual.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kLargestInt32 = 2147483647.0;
constexpr int kDigitCap = 16;

// 1, 10, ... 1e16: every one is exact in a double.
constexpr double PowerOfTen(int n) {
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return p;
}

// The exponent of the smallest listed power of ten above |x|, or the cap.
int PowerOfTenIndexAbove(double x) {
    const double a = std::fabs(x);
    // 999 gives 3 and 1000 gives 4, while 0.5 gives 0 because it is below 1. A NaN fails each
    // comparison and gets the cap.
    for (int n = 0; n < kDigitCap; ++n) {
        if (a < PowerOfTen(n))
            return n;
    }
    return kDigitCap;
}

} // namespace

std::int32_t RoundToInt(double x) {
    if (std::isnan(x))
        return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(x);
    if (r >= kLargestInt32)
        return static_cast<std::int32_t>(kLargestInt32);
    // The lower limit is -2147483647, so the smallest int32 value is never returned.
    if (r <= -kLargestInt32)
        return static_cast<std::int32_t>(-kLargestInt32);
    return static_cast<std::int32_t>(r);
}

int CountIntegerDigits(double x) {
    return PowerOfTenIndexAbove(x);
}

int CountDigits(double x) {
    const int capped = CountIntegerDigits(x);
    if (capped < kDigitCap)
        return capped;
    // Infinity and NaN count as DBL_MAX, which gives 309 digits and keeps the cast to int defined.
    // 1e16 gives 17.
    const double a = std::isfinite(x) ? std::fabs(x) : DBL_MAX;
    return static_cast<int>(std::floor(std::log10(a))) + 1;
}

double PowerOfTenAbove(double x) {
    return PowerOfTen(PowerOfTenIndexAbove(x));
}

double SplitNearInteger(double x, double& intPart, double tol) {
    const double fraction = std::modf(x, &intPart);
    const double power = PowerOfTenAbove(x);
    // From 1e15 upward the fraction is discarded, as a double has few bits left for it there.
    if (power == PowerOfTen(kDigitCap))
        return 0.0;
    // The tolerance grows with the digits of x: for 123.0000001 and tol 1e-9 it is 1000 * 1e-9 =
    // 1e-6, so the fraction 1e-7 counts as zero.
    const double t = power * tol;
    if (NearlyEqual(fraction, 0.0, t))
        return 0.0;
    if (NearlyEqual(fraction, 1.0, t)) {
        intPart += 1.0;
        return 0.0;
    }
    return fraction;
}

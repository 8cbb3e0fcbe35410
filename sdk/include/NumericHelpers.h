// Small numeric helpers: squares, minima and maxima, rounding to a 32-bit integer, decimal digit
// counts and the splitting of a value that lies near an integer.
#pragma once

#include <cstdint>

constexpr double Square(double x) {
    return x * x;
}
constexpr double MinDouble(double a, double b) {
    return a < b ? a : b;
}
constexpr double MaxDouble(double a, double b) {
    return a > b ? a : b;
}
constexpr double AbsDouble(double x) {
    return x < 0.0 ? -x : x;
}

// Nearest integer, halves away from zero, clamped to +-2147483647; a NaN gives 0.
std::int32_t RoundToInt(double x);
// The same under the name the plug-in interface gives it.
inline std::int32_t RoundDoubleToInt(double x) {
    return RoundToInt(x);
}

// Decimal digits of the integer part of |x|: 0 below 1, 1 below 10, ... 15 below 1e15 and 16 for
// every larger magnitude (a NaN counts as larger).
int CountIntegerDigits(double x);

// As CountIntegerDigits below 1e15, otherwise floor(log10 |x|) + 1. An infinity or a NaN counts
// as the largest double (309 digits).
int CountDigits(double x);

// The smallest of 1, 10, ... 1e16 that is greater than |x|; 1e16 for every larger magnitude (and
// for a NaN).
double PowerOfTenAbove(double x);

// Stores the integer part of x in intPart and returns the fractional part, snapped to 0 when it
// lies within tol (scaled by the magnitude of x) of 0 or of 1; in the second case intPart grows by
// one. Values of 1e15 and above have no fraction worth keeping and give 0.
double SplitNearInteger(double x, double& intPart, double tol);

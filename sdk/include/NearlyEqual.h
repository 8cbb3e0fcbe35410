// Tolerance comparisons of doubles shared by every plug-in: the SDK tolerance of 1e-13 for
// coordinates and a coarse tolerance of 1e-6 for unit lengths and orthonormality.
#pragma once

// The process-wide SDK tolerance; it never changes.
inline constexpr double kSdkTolerance = 1e-13;
// Below this magnitude NearlyEqual compares absolutely instead of relatively.
inline constexpr double kNearlyEqualZeroThreshold = 1e-13;
// Tolerance of NearlyEqualCoarse, IsNearlyOne and the unit-length tests.
inline constexpr double kCoarseTolerance = 1e-6;

// Absolute test when either value is (nearly) zero, otherwise relative to the larger magnitude.
bool NearlyEqual(double a, double b, double tol);
bool NearlyEqualDefault(double a, double b);
// NearlyEqual under the name the tools use.
inline bool NearlyEqualWithin(double a, double b, double tol) {
    return NearlyEqual(a, b, tol);
}
bool NearlyZero(double x);
bool GreaterOrNearlyEqual(double a, double b);
bool LessOrNearlyEqual(double a, double b);
// a > b by more than the SDK tolerance.
bool DefinitelyGreater(double a, double b);
// Absolute test when a or b is exactly 0, otherwise relative, both with 1e-6.
bool NearlyEqualCoarse(double a, double b);
bool IsNearlyOne(double x);

constexpr bool IsOneOf(int v, int a, int b, int c) {
    return v == a || v == b || v == c;
}

// Degree and radian conversion and the comparison of angles modulo a full turn.
#pragma once

// The process-wide angle factors.
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
// Tolerance of AnglesEqualRadians.
inline constexpr double kAngleTolerance = 1e-8;

constexpr double DegreesToRadians(double degrees) {
    return degrees * kDegreesToRadians;
}

// True when both angles are finite and, brought into [0, 2 pi] (with 2 pi counted as 0), differ
// by at most 1e-8.
bool AnglesEqualRadians(double a, double b);

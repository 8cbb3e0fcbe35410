#pragma once

// Constants shared by the library's routines. The full turn is the library's own rounded value,
// not 2 pi to full precision.
inline constexpr double kFullTurn = 6.28318530718;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
// Radians in one degree.
inline constexpr double kDegree = 0.017453292519943295;
// Slope that marks a vertical line; such a line keeps its x in the intercept.
inline constexpr double kVerticalSlope = 100001.0;

// Most routines take a slope of at least the marker as vertical.
inline bool IsSteep(double slope) {
    return slope >= kVerticalSlope;
}

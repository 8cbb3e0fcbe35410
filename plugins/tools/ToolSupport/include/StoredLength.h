// Lengths that the tools keep in their settings are stored divided by 25.4
// and multiplied back when used.
#pragma once

inline constexpr double kStoredLengthFactor = 25.4;

// out = stored x 25.4; always succeeds.
inline bool LengthFromStored(double stored, double& out) {
    out = stored * kStoredLengthFactor;
    return true;
}

inline double LengthToStored(double length) {
    return length / kStoredLengthFactor;
}

// Classification of doubles and the limits of the single-precision range, for values that are
// handed on as floats.
#pragma once

// The classes FloatClass reports; both signs share a class.
enum FloatClassCode : int {
    kFloatSignalingNaN = 0,
    kFloatQuietNaN = 1,
    kFloatInfinite = 2,
    kFloatZero = 3,
    kFloatNormal = 4,
    kFloatDenormal = 5,
};

int FloatClass(double x);
// A NaN or an infinity.
bool IsNotFinite(double x);

constexpr double SmallestNormalFloat() {
    return 1.1754943508222875e-38;
}
constexpr double LargestFloat() {
    return 3.4028234663852886e38;
}
// x limited to +-LargestFloat(); a NaN passes unchanged.
double ClampToFloatRange(double x);

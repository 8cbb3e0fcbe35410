#include "Angles.h"

#include "FloatClass.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// fmod rather than repeated subtraction of a full turn: the latter never ends for magnitudes at
// which subtracting 2 pi no longer changes the value.
double IntoFullTurn(double angle) {
    double a = std::fmod(angle, kFullTurn);
    if (a < 0.0)
        a += kFullTurn;
    if (std::fabs(a - kFullTurn) <= kAngleTolerance)
        a = 0.0;
    return a;
}

} // namespace

bool AnglesEqualRadians(double a, double b) {
    if (IsNotFinite(a) || IsNotFinite(b))
        return false;
    return std::fabs(IntoFullTurn(a) - IntoFullTurn(b)) <= kAngleTolerance;
}

// The layout of every circular arc and revolution the library builds: equal sectors of at most
// 90 degrees, each a rational quadratic Bezier arc, over the knot range [0, 1].
#pragma once

#include <vector>

namespace nlib {

struct ArcLayout {
    // Per control point: its angle (radians), its distance from the centre in radii and its
    // weight.
    std::vector<double> angles;
    std::vector<double> radii;
    std::vector<double> weights;
    std::vector<double> knots;
};

// The layout of the arc from a0 to a1 degrees; false unless 0 < a1 - a0 <= 360 (with a slack of
// 1e-9 degrees) and both are finite.
bool makeArcLayout(double a0, double a1, ArcLayout& layout);

} // namespace nlib

/*
 * Divides the arc into one to four equal sectors and lays out each as three control points,
 * neighbours sharing the one on their boundary. Nothing is scaled or placed here: angles are in
 * radians and radii are multiples of the circle's radius.
 */
#include "arc_layout.h"

#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

} // namespace

bool nlib::makeArcLayout(double a0, double a1, ArcLayout& layout) {
    const double span = a1 - a0;
    if (!std::isfinite(span) || !(span > 0.0) || span > 360.0 + 1e-9)
        return false;
    const int n = span <= 90.0 + 1e-9 ? 1 : span <= 180.0 + 1e-9 ? 2 : span <= 270.0 + 1e-9 ? 3 : 4;
    const double sector = span / n * kDegree;
    const double w = std::cos(sector / 2.0);
    const double start = a0 * kDegree;
    layout = ArcLayout{};
    layout.angles.push_back(start);
    layout.radii.push_back(1.0);
    layout.weights.push_back(1.0);
    layout.knots = {0.0, 0.0, 0.0};
    for (int k = 0; k < n; ++k) {
        const double from = start + k * sector;
        // Each sector appends its middle and end point; the middle one sits at 1 / w, where the
        // end tangents meet.
        layout.angles.insert(layout.angles.end(), {from + sector / 2.0, from + sector});
        layout.radii.insert(layout.radii.end(), {1.0 / w, 1.0});
        layout.weights.insert(layout.weights.end(), {w, 1.0});
        // From 0 to 270 degrees, n = 3 gives 7 points and knots 0, 0, 0, 1/3, 1/3, 2/3, 2/3, 1, 1,
        // 1.
        const double knot = k + 1 == n ? 1.0 : static_cast<double>(k + 1) / n;
        layout.knots.insert(layout.knots.end(), k + 1 == n ? 3 : 2, knot);
    }
    return true;
}

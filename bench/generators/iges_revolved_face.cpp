#include "exchange_files.h"
#include "iges_builder.h"

#include <cmath>

namespace sx::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDependent = IgesBuilder::kDependent;
// The members of each loop's composite curve.
constexpr int kMembers = 4;

// The point at angle a of a wavy ellipse of the parameter plane about (u, v) with radii ru, rv.
Point Wavy(double u, double v, double ru, double rv, double a) {
    const double wave = 1.0 + 0.05 * std::sin(5.0 * a);
    return {u + ru * wave * std::cos(a), v + rv * wave * std::sin(a), 0.0};
}

// The wavy ellipse as a curve on the surface (142) whose parameter-space curve, the one
// preferred, is a composite (102) of kMembers quadratic curves of spans Bezier spans each, their
// inner knots doubled; counterclockwise in the plane, or clockwise when clockwise.
unsigned AddLoop(IgesBuilder& builder, unsigned surface, double u, double v, double ru, double rv,
                 int spans, bool clockwise) {
    std::vector<IgesValue> members = {kMembers};
    const double step = (clockwise ? -2.0 : 2.0) * kPi / (kMembers * spans);
    for (int m = 0; m < kMembers; ++m) {
        std::vector<double> knots = {0.0, 0.0, 0.0};
        std::vector<Point> controls;
        for (int s = 0; s < spans; ++s) {
            const double a = (m * spans + s) * step;
            const Point start = Wavy(u, v, ru, rv, a);
            const Point middle = Wavy(u, v, ru, rv, a + 0.5 * step);
            const Point end = Wavy(u, v, ru, rv, a + step);
            if (s == 0)
                controls.push_back(start);
            // The span runs through middle halfway.
            controls.push_back({2.0 * middle[0] - 0.5 * (start[0] + end[0]),
                                2.0 * middle[1] - 0.5 * (start[1] + end[1]), 0.0});
            controls.push_back(end);
            knots.insert(knots.end(), s + 1 == spans ? 3 : 2, s + 1.0);
        }
        members.emplace_back(static_cast<int>(AddSpline(builder, 2, knots, controls, {}, true)));
    }
    const unsigned composite = builder.Add(102, 0, members, kDependent);
    return builder.Add(142, 0, {1, static_cast<int>(surface), static_cast<int>(composite), 0, 1},
                       kDependent);
}

} // namespace

std::string GenerateIgesRevolvedFace(unsigned holes, unsigned spans) {
    IgesBuilder builder(1, nullptr);
    // The axis is the x axis; the generatrix the half circle of radius 20 about (0, 50) above
    // the line y = 50, turned all round: half of a ring, parameters u in [0, pi] along the half
    // circle and v in [0, 2 pi] around the axis.
    const unsigned axis = builder.Add(110, 0, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}, kDependent);
    const unsigned generatrix =
        builder.Add(100, 0, {0.0, 0.0, 50.0, 20.0, 50.0, -20.0, 50.0}, kDependent);
    const unsigned surface = builder.Add(
        120, 0, {static_cast<int>(axis), static_cast<int>(generatrix), 0.0, 2.0 * kPi}, kDependent);
    // The outer loop round the middle of the domain, and the holes in a row inside it.
    const int count = static_cast<int>(holes);
    std::vector<IgesValue> trimmed = {static_cast<int>(surface), 1, count};
    trimmed.emplace_back(
        static_cast<int>(AddLoop(builder, surface, 0.5 * kPi, kPi, 1.2, 2.4, spans, false)));
    for (int h = 0; h < count; ++h) {
        const double v = kPi + 3.2 * ((h + 0.5) / count - 0.5);
        trimmed.emplace_back(static_cast<int>(
            AddLoop(builder, surface, 0.5 * kPi, v, 0.4, 1.2 / count, spans, true)));
    }
    builder.Add(144, 0, trimmed);
    return builder.File();
}

} // namespace sx::bench

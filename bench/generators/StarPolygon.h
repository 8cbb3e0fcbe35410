// Star-shaped plan polygons of any size: vertices at even angles round the
// origin with radii drawn between half and the whole radius, so that lines
// through the middle cross many edges. The same seed gives the same polygon.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

struct PlanXY {
    double x = 0, y = 0;
};

inline std::vector<PlanXY> StarPolygon(int vertices, double radius, uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> scale(0.5, 1.0);
    std::vector<PlanXY> points;
    points.reserve(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        const double r = radius * scale(random);
        points.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return points;
}

#pragma once

// A triangulated sphere about the origin: bands between latitude rings, each quadrilateral of a
// band split into two triangles and a fan of triangles at each pole, every triangle
// counter-clockwise seen from outside; 2 x longitudes x (bands - 1) triangles in all.

#include <array>
#include <cmath>
#include <vector>

namespace sx::bench {

using Corner = std::array<double, 3>;
using Triangle = std::array<Corner, 3>;

inline std::vector<Triangle> TriangulatedSphere(double radius, int longitudes, int bands) {
    const double pi = 3.141592653589793;
    const auto at = [&](int ring, int step) {
        const double latitude = pi / 2 - pi * ring / bands;
        const double longitude = 2 * pi * (step % longitudes) / longitudes;
        return Corner{radius * std::cos(latitude) * std::cos(longitude),
                      radius * std::cos(latitude) * std::sin(longitude),
                      radius * std::sin(latitude)};
    };
    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<std::size_t>(2 * longitudes * (bands - 1)));
    for (int ring = 0; ring < bands; ++ring) {
        for (int step = 0; step < longitudes; ++step) {
            const Corner a = at(ring, step);
            const Corner b = at(ring + 1, step);
            const Corner c = at(ring + 1, step + 1);
            const Corner d = at(ring, step + 1);
            if (ring > 0)
                triangles.push_back({a, b, d});
            if (ring + 1 < bands)
                triangles.push_back({d, b, c});
        }
    }
    return triangles;
}

} // namespace sx::bench

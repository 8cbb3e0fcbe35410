// Approximation of a surface known only by its points as a non-rational bicubic: Hermite cells
// on an even grid (derivatives by differences), the grid doubled in each direction until the
// middles of the cells and of their edges are within tolerance, at most 256 cells a direction.
#pragma once

#include "nlib/records.h"

#include <functional>

namespace nlib {

struct ParameterRectangle {
    double u0, u1, v0, v1;
};

// The point at (u, v); a non-zero status when the surface has none there.
using SurfaceSampler = std::function<short(double u, double v, point& p)>;

// Fits the sampled surface over r into out (storage from ws), labelled over r. A status when a
// sample fails or 256 cells a direction do not reach the tolerance.
short fitHermiteSurface(const SurfaceSampler& f, const ParameterRectangle& r, double tolerance,
                        surface* out, stacks* ws);

} // namespace nlib

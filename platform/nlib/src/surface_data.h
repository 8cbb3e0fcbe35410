// A surface's net and knots held in vectors while a routine reshapes it (cutting, knot removal,
// building from patches), and its writing back into a record.
#pragma once

#include "curve_data.h"
#include "nlib/records.h"

#include <vector>

namespace nlib {

struct SurfaceData {
    short degreeU = 0;
    short degreeV = 0;
    std::vector<std::vector<hpoint>> net; // [u][v]
    std::vector<double> knotsU;
    std::vector<double> knotsV;
};

// The data of a record that has passed checkSurface.
SurfaceData readSurface(const surface* s);

// Sizes out for the data (storage from ws) and copies it in; out may be the record the data was
// read from.
short writeSurface(const SurfaceData& data, surface* out, stacks* ws);

// The curve along u through the net's column j (at the j-th control point along v).
CurveData columnAlongU(const SurfaceData& data, std::size_t j);
// Puts points in column j of the net, giving the net as many rows as there are points.
void setColumnAlongU(SurfaceData& data, std::size_t j, const std::vector<hpoint>& points);

// The same surface with u and v exchanged.
SurfaceData swapped(const SurfaceData& data);

// The patch of the surface over [u0, u1] x [v0, v1], clamped in both directions, as cutCurve cuts
// each row and column. A status for values outside the rectangle.
short cutSurface(SurfaceData& data, double u0, double u1, double v0, double v1);

} // namespace nlib

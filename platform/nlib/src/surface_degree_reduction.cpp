// Degree reduction over a whole surface within a tolerance, followed by knot removal: a surface
// carried at a higher degree than its shape needs (a plane or a quadratic given as a bicubic) is
// brought down to the lowest degree and the fewest knots that keep its shape.
#include "curve_data.h"
#include "nlib/errors.h"
#include "nlib/splitting.h"
#include "surface_rework.h"

#include <cmath>

namespace {

hpoint combine(double a, const hpoint& p, double b, const hpoint& q) {
    return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w};
}

// A Bezier segment of degree p (homogeneous points) lowered to degree p - 1 with both ends kept:
// the inner points are solved from the start and from the end and meet in the middle, so the
// result reproduces the segment exactly when it was raised from degree p - 1.
std::vector<hpoint> lowerBezier(const std::vector<hpoint>& P) {
    const int p = static_cast<int>(P.size()) - 1;
    const int r = (p - 1) / 2;
    std::vector<hpoint> Q(static_cast<std::size_t>(p));
    Q[0] = P[0];
    Q[p - 1] = P[p];
    for (int i = 1; i <= r; ++i) {
        const double a = static_cast<double>(i) / p;
        Q[i] = combine(1.0 / (1.0 - a), P[i], -a / (1.0 - a), Q[i - 1]);
    }
    for (int i = p - 2; i > r; --i) {
        const double a = static_cast<double>(i + 1) / p;
        Q[i] = combine(1.0 / a, P[i + 1], -(1.0 - a) / a, Q[i + 1]);
    }
    if (p % 2 == 1) {
        const double a = static_cast<double>(r + 1) / p;
        const hpoint fromEnd = combine(1.0 / a, P[r + 1], -(1.0 - a) / a, Q[r + 1]);
        Q[r] = combine(0.5, Q[r], 0.5, fromEnd);
    }
    return Q;
}

// The u direction of clamped data lowered by one degree, segment by segment, with joints of
// full multiplicity.
nlib::SurfaceData lowerAlongU(const nlib::SurfaceData& data) {
    nlib::SurfaceData lowered = data;
    const short degree = static_cast<short>(data.degreeU - 1);
    lowered.degreeU = degree;
    for (std::size_t j = 0; j < data.net[0].size(); ++j) {
        std::vector<hpoint> points;
        for (const std::vector<hpoint>& segment :
             nlib::bezierSegments(nlib::columnAlongU(data, j))) {
            const std::vector<hpoint> q = lowerBezier(segment);
            points.insert(points.end(), q.begin() + (points.empty() ? 0 : 1), q.end());
        }
        nlib::setColumnAlongU(lowered, j, points);
    }
    const double start = data.knotsU[data.degreeU];
    const double end = data.knotsU[data.net.size()];
    lowered.knotsU.assign(static_cast<std::size_t>(degree) + 1, start);
    for (std::size_t k = 0; k < data.knotsU.size(); ++k) {
        const double u = data.knotsU[k];
        if (u > start && u < end && data.knotsU[k - 1] != u)
            lowered.knotsU.insert(lowered.knotsU.end(), degree, u);
    }
    lowered.knotsU.insert(lowered.knotsU.end(), static_cast<std::size_t>(degree) + 1, end);
    return lowered;
}

// Lowers the u direction of data while the check allows, then removes its knots.
void reduceAlongU(nlib::SurfaceData& data, nlib::SurfaceToleranceCheck& check,
                  bool swappedDirections) {
    const double all = HUGE_VAL;
    if (data.degreeU > 1 &&
        nlib::cutSurface(data, data.knotsU[data.degreeU], data.knotsU[data.net.size()],
                         data.knotsV[data.degreeV], data.knotsV[data.net[0].size()]) == NLIB_OK) {
        while (data.degreeU > 1) {
            nlib::SurfaceData candidate = lowerAlongU(data);
            if (!check.holds(candidate, swappedDirections, -all, all))
                break;
            data = std::move(candidate);
        }
    }
    nlib::removeKnotsAlongU(data, check, swappedDirections);
}

} // namespace

short N_toordp(const surface* s, double tolerance, short directions, surface* out, stacks* ws) {
    return nlib::reworkSurface(s, tolerance, directions, out, ws, "N_TOORDP", reduceAlongU);
}

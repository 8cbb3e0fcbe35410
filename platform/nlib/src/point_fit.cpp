// A smooth curve fitted through a run of points: a C1 cubic interpolant with
// parabola tangents, reduced by knot removal within a tolerance.
#include "curve_data.h"
#include "knot_removal.h"
#include "nlib/approximation.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <vector>

namespace {

// The tangent at the middle of three points of the parabola through them, with h0 and h1 the
// parameter steps before and after it.
point middleTangent(const point& a, const point& b, const point& c, double h0, double h1) {
    const point d0 = nlib::scale(nlib::sub(b, a), 1.0 / h0);
    const point d1 = nlib::scale(nlib::sub(c, b), 1.0 / h1);
    return nlib::scale(nlib::add(nlib::scale(d0, h1), nlib::scale(d1, h0)), 1.0 / (h0 + h1));
}

// The tangent at the first of three points of the parabola through them.
point firstTangent(const point& a, const point& b, const point& c, double h0, double h1) {
    const point d0 = nlib::scale(nlib::sub(b, a), 1.0 / h0);
    const point d1 = nlib::scale(nlib::sub(c, b), 1.0 / h1);
    return nlib::scale(nlib::sub(nlib::scale(d0, 2.0 * h0 + h1), nlib::scale(d1, h0)),
                       1.0 / (h0 + h1));
}

// The tangents at every point, for chord-length parameters t.
std::vector<point> tangents(const point* P, long n, bool closed, const std::vector<double>& t) {
    std::vector<point> D(static_cast<std::size_t>(n) + 1);
    if (n == 1) {
        D[0] = D[1] = nlib::scale(nlib::sub(P[1], P[0]), 1.0 / (t[1] - t[0]));
        return D;
    }
    for (long i = 1; i < n; ++i)
        D[i] = middleTangent(P[i - 1], P[i], P[i + 1], t[i] - t[i - 1], t[i + 1] - t[i]);
    if (closed) {
        D[0] = D[n] = middleTangent(P[n - 1], P[0], P[1], t[n] - t[n - 1], t[1] - t[0]);
    } else {
        D[0] = firstTangent(P[0], P[1], P[2], t[1] - t[0], t[2] - t[1]);
        // The last end is the first end of the reversed run.
        D[n] = nlib::scale(
            firstTangent(P[n], P[n - 1], P[n - 2], t[n] - t[n - 1], t[n - 1] - t[n - 2]), -1.0);
    }
    return D;
}

hpoint euclidean(const point& p) {
    return hpoint{p.x, p.y, p.z, 1.0};
}

} // namespace

short N_fitcae(const point* points, long n, short closed, short startCondition, short endCondition,
               double tolerance, short parameterization, curve* out, stacks* ws) {
    if (points == nullptr || out == nullptr || n < 1 || n > nlib::maxIndex / 3 ||
        startCondition != 2 || endCondition != 2 || parameterization != 1 ||
        !nlib::finite(tolerance) || tolerance < 0.0)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_FITCAE");
    std::vector<double> t(static_cast<std::size_t>(n) + 1, 0.0);
    for (long i = 0; i <= n; ++i) {
        if (!nlib::finitePoint(points[i]))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_FITCAE");
        if (i > 0) {
            const double chord = nlib::length(nlib::sub(points[i], points[i - 1]));
            if (chord <= nlib::nullLength)
                return nlib::fail(NLIB_DEGENERATE, "N_FITCAE");
            t[i] = t[i - 1] + chord;
        }
    }
    for (double& value : t)
        value /= t[n];
    t[n] = 1.0;
    const bool seam =
        closed == 1 && n >= 3 && nlib::length(nlib::sub(points[n], points[0])) <= tolerance;
    const std::vector<point> D = tangents(points, n, seam, t);

    nlib::CurveData data;
    data.degree = 3;
    data.knots.assign(4, 0.0);
    data.points.push_back(euclidean(points[0]));
    for (long i = 0; i < n; ++i) {
        const double h = t[i + 1] - t[i];
        data.points.push_back(euclidean(nlib::add(points[i], nlib::scale(D[i], h / 3.0))));
        data.points.push_back(euclidean(nlib::sub(points[i + 1], nlib::scale(D[i + 1], h / 3.0))));
        data.points.push_back(euclidean(points[i + 1]));
        data.knots.insert(data.knots.end(), i + 1 == n ? 4 : 3, t[i + 1]);
    }
    return nlib::fail(nlib::writeCurve(nlib::removeKnotsWithin(data, data, tolerance), out, ws),
                      "N_FITCAE");
}

// NURBS curves and matrices of the IGES copious data, parametric spline, transformation matrix
// and rational B-spline curve entities.
#include "curve_data.h"
#include "nlib/builders.h"
#include "nlib/matrix.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>

namespace {

// Scales the coordinates by the weight and keeps the weight as the fourth component, so the point
// (1, 2, 3) with weight 2 becomes (2, 4, 6, 2).
hpoint weighted(const point& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// The value of one coordinate of a cubic segment and its Bezier control values over [0, h].
void cubicBezier(const double* a, double h, double b[4]) {
    // The polynomial a[0] + a[1] t + a[2] t^2 + a[3] t^3 is rescaled to [0, 1] by giving each
    // coefficient its power of h. For t^2 over [0, 3] the control values come out as 0, 0, 3, 9,
    // and the outer two are the values at the ends.
    b[0] = a[0];
    b[1] = a[0] + a[1] * h / 3.0;
    b[2] = a[0] + 2.0 * a[1] * h / 3.0 + a[2] * h * h / 3.0;
    b[3] = a[0] + a[1] * h + a[2] * h * h + a[3] * h * h * h;
}

} // namespace

// Builds a polyline as a degree 1 curve whose parameter is the point index. last is the highest
// index, so last + 1 points are read.
short N_igs106(long last, const point* points, short option, curve* out, stacks* ws) {
    if (points == nullptr || out == nullptr || option != 6 || last < 1 || last > nlib::maxIndex)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS106");
    nlib::CurveData data;
    data.degree = 1;
    // The first and last knots are doubled to clamp the ends. With last = 2 the knots become 0, 0,
    // 1, 2, 2, two more than the three points, as degree 1 needs.
    data.knots.push_back(0.0);
    for (long i = 0; i <= last; ++i) {
        if (!nlib::finitePoint(points[i]))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS106");
        data.points.push_back(weighted(points[i], 1.0));
        data.knots.push_back(static_cast<double>(i));
    }
    data.knots.push_back(static_cast<double>(last));
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_IGS106");
}

// coefficients[i][a][j] is the factor of t^j in coordinate a of segment i, with t measured from
// breakpoints[i]. The n segments need n + 1 breakpoints.
short N_igs112(long n, const double* breakpoints, double*** coefficients, curve* out, stacks* ws) {
    // The curve has 3 n + 1 control points, so n is held to a third of maxIndex to keep the
    // highest index, 3 n, within it.
    if (breakpoints == nullptr || coefficients == nullptr || out == nullptr || n < 1 ||
        n > nlib::maxIndex / 3)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS112");
    for (long i = 0; i <= n; ++i) {
        // Written as a negated comparison so that equal, falling and unordered values all fail.
        // Each segment length h is therefore positive.
        if (!nlib::finite(breakpoints[i]) || (i > 0 && !(breakpoints[i] > breakpoints[i - 1])))
            return nlib::fail(NLIB_BAD_KNOTS, "N_IGS112");
    }
    nlib::CurveData data;
    data.degree = 3;
    // Four equal knots clamp the start; each joint then adds three and the end four. Breakpoints
    // 0, 1, 3 give 0 four times, 1 three times and 3 four times, 11 knots for 7 control points of
    // degree 3.
    data.knots.assign(4, breakpoints[0]);
    for (long i = 0; i < n; ++i) {
        const double h = breakpoints[i + 1] - breakpoints[i];
        double b[3][4];
        for (int a = 0; a < 3; ++a) {
            for (int j = 0; j < 4; ++j) {
                if (!nlib::finite(coefficients[i][a][j]))
                    return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS112");
            }
            cubicBezier(coefficients[i][a], h, b[a]);
        }
        const hpoint first{b[0][0], b[1][0], b[2][0], 1.0};
        if (data.points.empty()) {
            data.points.push_back(first);
        } else {
            // The last point stored so far is the end of the previous segment. Averaging it with
            // the start of this one closes a small gap between them and keeps a single control
            // point for the joint, as its three knots require.
            hpoint& joint = data.points.back();
            joint = hpoint{(joint.x + first.x) / 2.0, (joint.y + first.y) / 2.0,
                           (joint.z + first.z) / 2.0, 1.0};
        }
        for (int j = 1; j < 4; ++j)
            data.points.push_back(hpoint{b[0][j], b[1][j], b[2][j], 1.0});
        data.knots.insert(data.knots.end(), i + 1 < n ? 3 : 4, breakpoints[i + 1]);
    }
    // Finite coefficients can still overflow when multiplied by powers of h, so the finished
    // control points are tested as well.
    for (const hpoint& h : data.points) {
        if (!nlib::finitePoint(point{h.x, h.y, h.z}))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS112");
    }
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_IGS112");
}

short N_igs124(const double r[3][3], double t1, double t2, double t3, rmatrix* m, stacks* ws) {
    if (r == nullptr || m == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS124");
    // All twelve numbers are checked before m is touched, so a bad value leaves the caller's
    // matrix as it was.
    const double t[3] = {t1, t2, t3};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!nlib::finite(r[i][j]))
                return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS124");
        }
        if (!nlib::finite(t[i]))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS124");
    }
    // A matrix whose highest row and column index is already 3 is filled in place; otherwise a 4 x
    // 4 one is requested first.
    if ((M_isrman(m) || m->maxRow != 3 || m->maxCol != 3)) {
        if (short status = M_getrma(m, 3, 3, 0, 4, ws))
            return nlib::fail(status, "N_IGS124");
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m->row[i][j] = r[i][j];
        // The translation goes into the last column and the bottom row becomes 0, 0, 0, 1, so the
        // matrix acts on column vectors (x, y, z, 1).
        m->row[i][3] = t[i];
        m->row[3][i] = 0.0;
    }
    m->row[3][3] = 1.0;
    return NLIB_OK;
}

short N_igs126(long k, short m, const double* knots, const double* weights, const point* points,
               const double* range, curve* out, stacks* ws) {
    if (knots == nullptr || weights == nullptr || points == nullptr || range == nullptr ||
        out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS126");
    // k is bounded before it enters the sum k + m + 1 and the array lengths derived from it.
    if (k < 0 || k > nlib::maxIndex)
        return nlib::fail(NLIB_BAD_SIZE, "N_IGS126");
    if (short status = nlib::checkCounts(m, k, k + m + 1))
        return nlib::fail(status, "N_IGS126");
    if (short status = nlib::checkKnots(knots, k + m + 1, m, k))
        return nlib::fail(status, "N_IGS126");
    nlib::CurveData data;
    data.degree = m;
    data.knots.assign(knots, knots + k + m + 2);
    for (long i = 0; i <= k; ++i) {
        if (!nlib::finite(weights[i]) || !(weights[i] > 0.0))
            return nlib::fail(NLIB_BAD_WEIGHT, "N_IGS126");
        if (!nlib::finitePoint(points[i]))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS126");
        data.points.push_back(weighted(points[i], weights[i]));
    }
    // The wanted range is clipped to the domain of the curve, knots[m] to knots[k + 1]. For degree
    // 2 and knots 0, 0, 0, 1, 2, 2, 2 a range of -1 to 1.5 becomes 0 to 1.5. A NaN in range comes
    // first in max and min, so it survives them and is refused below.
    const double start = std::max(range[0], knots[m]);
    const double end = std::min(range[1], knots[k + 1]);
    if (!nlib::finite(start) || !nlib::finite(end) || !(start < end))
        return nlib::fail(NLIB_OUT_OF_RANGE, "N_IGS126");
    nlib::CurveData piece;
    if (short status = nlib::cutCurve(data, start, end, piece))
        return nlib::fail(status, "N_IGS126");
    return nlib::fail(nlib::writeCurve(piece, out, ws), "N_IGS126");
}
